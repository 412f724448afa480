// The inventory's server messages about its contents and records: the
// list, new items, counts, endurance and money, with the hints, sounds,
// script calls, quest counting and item events they give; short messages
// and slots past the records refused without a change.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory_messages_fixture.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;

// Equipment keeps its current endurance in wCountOrEndure, the field that holds a stack's count,
// while the maximum has a field of its own.
zephrin::Item swordAt(uint8_t slot, uint16_t endurance, uint16_t maximum) {
  zephrin::Item item;
  item.nID = kSword;
  item.cSlot = slot;
  item.wCountOrEndure = endurance;
  item.wCurrEndureMax = maximum;
  return item;
}

// The key is left unset here, which gives the 6-byte form of the message.
Bytes countMessage(uint8_t reason, uint8_t slot, uint16_t count) {
  return Encoded(msg::ItemCount{.reason = reason, .slot = slot, .count = count});
}
// The 10-byte form that names the stored item.
Bytes countWithKey(uint8_t reason, uint8_t slot, uint16_t count, uint16_t key) {
  // The flag hasKey has to go with storedKey: it is what makes the encoded message the long form.
  return Encoded(msg::ItemCount{
      .reason = reason, .slot = slot, .count = count, .hasKey = true, .storedKey = key});
}

// The potion at slot 5 is not in the list, so it must be gone afterwards. The refused sword stands
// between two good records, and the herb at 29, the last slot of the room, shows that reading goes
// on after a refusal.
TEST_F(InventoryMessageTest, TheListReplacesEveryRecordAndDropsThoseOutsideTheRoom) {
  CDlgItem& items = inventory();
  put(record(kPotion, 5, 3));
  // Leaves the first page, so that the last check can tell that the message itself goes back to
  // page 0.
  items.setPage(1);
  const Bytes list = Encoded(msg::ItemInventory{msg::InventoryList::of(
      {record(kPotion, 2, 7), record(kSword, 40, 1), record(kHerb, 29, 4)})});
  // A record outside the room is logged and skipped, but the message as a whole still succeeds.
  EXPECT_EQ(send(&CDlgItem::OnA2CInventory, list), 0);
  EXPECT_EQ(uint32_t{at(5).nID}, 0u) << "the old record went";
  EXPECT_EQ(uint32_t{at(2).nID}, kPotion);
  EXPECT_EQ(int{at(2).wCountOrEndure}, 7);
  EXPECT_EQ(uint32_t{at(29).nID}, kHerb);
  EXPECT_EQ(uint32_t{at(40).nID}, 0u) << "slot 40 lies outside a room of 30";
  EXPECT_EQ(errorLines("[CDlgItem::OnA2CInventory]item._cSlot = 40."), 1u);
  EXPECT_EQ(items.currentPage(), 0u);
}

// Reading stops at the nearer of two ends, the length the message states and the bytes that came,
// and a record cut short by either is dropped whole.
TEST_F(InventoryMessageTest, TheListIsReadAsFarAsBothItsLengthAndTheMessageGo) {
  const Bytes first = CompactOf(record(kPotion, 1, 2));
  const Bytes second = CompactOf(record(kHerb, 3, 4));
  struct Case {
    const char* name;
    uint16_t dataLength;
    size_t bytesKept;  // of the two records' bytes
    bool firstRead, secondRead;
  };
  const size_t both = first.size() + second.size();
  // With both - 1 bytes the second record lacks its last byte, so only slot 1 is filled although
  // the stated length of 4000 would allow more.
  const std::vector<Case> cases = {
      {"whole", static_cast<uint16_t>(both), both, true, true},
      {"length ends after the first", static_cast<uint16_t>(first.size()), both, true, false},
      {"length past the message", 4000, both, true, true},
      {"message ends inside the second", 4000, both - 1, true, false},
      {"message ends inside the first", 4000, first.size() - 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    msg::ItemInventory list;
    list.dataLength = c.dataLength;
    list.records = first;
    list.records.insert(list.records.end(), second.begin(), second.end());
    // Cuts the bytes only; dataLength keeps what the case states, so the two can disagree.
    list.records.resize(c.bytesKept);
    EXPECT_EQ(send(&CDlgItem::OnA2CInventory, Encoded(list)), 0);
    // Each list empties the records first, so nothing from the case before counts here: the last
    // case finds slot 1 empty although the fourth had filled it.
    EXPECT_EQ(at(1).nID != 0, c.firstRead);
    EXPECT_EQ(at(3).nID != 0, c.secondRead);
  }
}

TEST_F(InventoryMessageTest, ANewItemIsCountedHintedAndAnnounced) {
  inventory();
  // The quest counting answers with this task, and the handler must pass the answer on to
  // checkTask, hence "check 4" below.
  questTask = 4;
  zephrin::Item potion = record(kPotion, 6, 3);
  const Bytes get = Encoded(msg::ItemGet{.mode = 0, .record = CompactOf(potion)});
  // Drops the script calls made so far, so that the next look sees only those of the message.
  takeCalls();
  EXPECT_EQ(send(&CDlgItem::OnA2CItemGet, get), 0);
  EXPECT_EQ(int{at(6).wCountOrEndure}, 3);
  EXPECT_TRUE(hinted("STRING_ITEM_GET"));
  EXPECT_EQ(takeCalls(), "guide ON_GET_ITEM 1001 3");
  EXPECT_EQ(quests, (std::vector<std::string>{"count 1001 3", "check 4"}));
  // An event carries the item's id and then its slot.
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"1001 6"}));

  // Into an occupied slot: replaced, with an Info line and no hint.
  hints.clear();
  quests.clear();
  potion.wCountOrEndure = 9;
  EXPECT_EQ(send(&CDlgItem::OnA2CItemGet, Encoded(msg::ItemGet{.record = CompactOf(potion)})), 0);
  // The counts are not added up: 3 in the slot and 9 in the message leave 9, not 12.
  EXPECT_EQ(int{at(6).wCountOrEndure}, 9);
  EXPECT_EQ(logLines("[CDlgItem::OnA2CItemGet]6格已经有物品了。可叠加：1"), 1);
  EXPECT_FALSE(hinted("STRING_ITEM_GET"));
  EXPECT_EQ(takeCalls(), "");
}

// Mode 3 silences the hint and the guide only; quests and listeners of the item event must still
// hear of the item.
TEST_F(InventoryMessageTest, AQuietNewItemStillCountsForQuestsAndRaisesTheEvent) {
  inventory();
  const zephrin::Item sword = swordAt(8, 50, 100);
  takeCalls();
  EXPECT_EQ(
      send(&CDlgItem::OnA2CItemGet, Encoded(msg::ItemGet{.mode = 3, .record = CompactOf(sword)})),
      0);
  EXPECT_EQ(uint32_t{at(8).nID}, kSword);
  EXPECT_TRUE(hints.empty());
  EXPECT_EQ(takeCalls(), "") << "no guide event";
  // The sword counts as one although its count field holds an endurance of 50. The task stays at
  // -1 here, so no "check" line follows.
  EXPECT_EQ(quests, (std::vector<std::string>{"count 1004 1"}));
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"1004 8"}));
}

TEST_F(InventoryMessageTest, ANewItemOutsideTheRoomIsRefused) {
  // 30 is the first slot past the room, 150 the first past the records and 255 the largest a byte
  // can hold.
  for (uint8_t slot : {uint8_t{30}, uint8_t{150}, uint8_t{255}}) {
    SCOPED_TRACE(int{slot});
    // Taken anew for each slot, since a refusal must leave all records and locks as they were.
    const std::string before = snapshot();
    log_.clear();
    const Bytes get = Encoded(msg::ItemGet{.record = CompactOf(record(kPotion, slot, 1))});
    EXPECT_EQ(send(&CDlgItem::OnA2CItemGet, get), -1);
    EXPECT_EQ(errorLines("[CDlgItem::OnA2CItemGet]item._cSlot = " + std::to_string(slot)), 1u);
    EXPECT_EQ(snapshot(), before);
  }
  EXPECT_TRUE(takeEvents().empty());
}

// For a container the message counts the content, not the container. The quest amount is the
// change of that count, so 2 potions going to 5 give 3.
TEST_F(InventoryMessageTest, AContainerCountTakesTheKeyOnlyFromTheLongForm) {
  struct Case {
    const char* name;
    Bytes message;
    uint16_t key, count;
    std::string quests;
  };
  // With a key the 3 are counted for the herb, though the pouch held potions before. A count of 0
  // clears the stored key even when the message names one, and no quest is counted.
  const std::vector<Case> cases = {
      {"10 bytes name the stored item", countWithKey(70, 4, 5, kHerb), kHerb, 5, "count 1007 3"},
      {"6 bytes keep the stored item", countMessage(70, 4, 5), kPotion, 5, "count 1001 3"},
      {"the content emptied", countWithKey(70, 4, 0, kHerb), 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts again from a pouch with two potions, since the one before changed its
    // content.
    put(PouchHolding(4, kPotion, 2));
    quests.clear();
    hints.clear();
    takeCalls();
    EXPECT_EQ(send(&CDlgItem::OnA2CItemCount, c.message), 0);
    EXPECT_EQ(uint32_t{at(4).nID}, kPouch) << "the container stays";
    EXPECT_EQ(StoredKeyOf(at(4)), c.key);
    EXPECT_EQ(StoredCountOf(at(4)), c.count);
    EXPECT_EQ(quests.empty() ? "" : quests.front(), c.quests);
    EXPECT_FALSE(hinted("STRING_ITEM_GET")) << "reason 70 is reason 3 of the content";
    // The container's record stays, so its script data must not be deleted, not even when the
    // content is emptied.
    EXPECT_EQ(takeCalls().find("del"), std::string::npos);
  }
}

TEST_F(InventoryMessageTest, AStackCountedToNothingGoesWithItsLockAndScriptData) {
  CDlgItem& items = inventory();
  put(record(kPotion, 4, 6));
  // Locks are kept by slot, apart from the record, so emptying the record alone would leave slot 4
  // locked for whatever comes next.
  items.setInvItemIsLock(4, true);
  takeCalls();
  EXPECT_EQ(send(&CDlgItem::OnA2CItemCount, countMessage(9, 4, 0)), 0);
  EXPECT_EQ(uint32_t{at(4).nID}, 0u);
  EXPECT_FALSE(items.isInvItemLocked(4));
  EXPECT_EQ(takeCalls(), "del 4");
  EXPECT_TRUE(hinted("STRING_ITEM_LOSE"));
  EXPECT_EQ(soundsPlayed(13), 1) << "reason 9 sounds";
  // The event still names item 1001, so the id has to be taken before the record is emptied.
  EXPECT_EQ(takeEvents(), (std::vector<std::string>{"1001 4"}));
}

TEST_F(InventoryMessageTest, CountsFollowTheKindOfTheItem) {
  struct Case {
    const char* name;
    zephrin::Item item;
    Bytes message;
    // Zero stands for an item without uses and skips that check.
    uint32_t uses;  // after
    int count;
    const char* hint;  // or null for none
    std::string quests;
    std::string error;
  };
  // Uses are kept apart from wCountOrEndure, which stays 0 for this item through both of its
  // cases.
  zephrin::Item charged = record(kCharges, 3, 0);
  charged.setNumberOfUses(8);
  // Quests get the size of the change without a sign: 8 uses to 5 give 3, and 8 to 10 give 2. The
  // sword must be refused because its endurance of 50 lies in the field a count of 2 would
  // overwrite.
  const std::vector<Case> cases = {
      {"uses lost", charged, countMessage(1, 3, 5), 5, 0, "STRING_ITEM_LOSE", "count 1002 3", ""},
      {"uses gained", charged, countMessage(1, 3, 10), 10, 0, "STRING_ITEM_USE_NUMBER_CHANGE",
       "count 1002 2", ""},
      {"a stack grows", record(kPotion, 3, 5), countMessage(1, 3, 8), 0, 8, "STRING_ITEM_GET",
       "count 1001 3", ""},
      {"a stack without change", record(kPotion, 3, 5), countMessage(1, 3, 5), 0, 5, nullptr, "",
       "[CDlgItem::OnA2CItemCount]: 要扣去的物品的数量为0!"},
      {"a single item cannot be counted", record(kSword, 3, 50), countMessage(1, 3, 2), 0, 50,
       nullptr, "", "[CDlgItem::OnA2CItemCount]: 对不可叠加的物品(itemid:1004)进行数量修改!"},
      {"an empty slot", zephrin::Item{}, countMessage(1, 3, 2), 0, 0, nullptr, "",
       "[CDlgItem::OnA2CItemCount]: itemid == 0(pos:3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zephrin::Item item = c.item;
    // put() writes to the slot the record names, so even the empty item needs slot 3.
    item.cSlot = 3;
    put(item);
    quests.clear();
    hints.clear();
    log_.clear();
    send(&CDlgItem::OnA2CItemCount, c.message);
    if (c.uses != 0) {
      EXPECT_EQ(at(3).numberOfUses(), c.uses);
    }
    EXPECT_EQ(int{at(3).wCountOrEndure}, c.count);
    if (c.hint != nullptr) {
      EXPECT_TRUE(hinted(c.hint));
    } else {
      EXPECT_TRUE(hints.empty());
    }
    EXPECT_EQ(quests.empty() ? "" : quests.front(), c.quests);
    if (!c.error.empty()) {
      EXPECT_EQ(errorLines(c.error), 1u);
    }
  }
}

// The warning belongs to the step across the limit, not to being below it. With a maximum of 100
// the fifth is 20: 30 to 19 warns, while 19 to 10 stays quiet because it began below.
TEST_F(InventoryMessageTest, EnduranceWarnsWhenItCrossesAFifthAndBreaksAtNothing) {
  struct Case {
    uint16_t from, to;
    const char* hint;
  };
  const std::vector<Case> cases = {
      {30, 19, "STRING_EQUIP_WARN"}, {19, 10, nullptr},
      {1, 0, "STRING_EQUIP_BREAK"},  {20, 20, nullptr},
      {50, 19, "STRING_EQUIP_WARN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
    put(swordAt(2, c.from, 100));
    hints.clear();
    const Bytes endure = Encoded(
        msg::ItemEndure{.location = 1, .position = 2, .endurance = c.to, .player = kUserMpid});
    EXPECT_EQ(send(&CDlgItem::OnA2CItemEndure, endure), 0);
    EXPECT_EQ(int{at(2).wCountOrEndure}, c.to);
    // Reaching 0 gives the break hint alone, without a warning beside it.
    EXPECT_EQ(hints.size(), c.hint != nullptr ? 1u : 0u);
    if (c.hint != nullptr) {
      EXPECT_TRUE(hinted(c.hint));
    }
  }
}

TEST_F(InventoryMessageTest, EnduranceCountsOnlyInTheGameAndOnlyForItems) {
  put(swordAt(2, 30, 100));
  // The fixture starts in stage 4, where endurance counts; in another stage the message is
  // accepted with 0 but ignored.
  client::view::SetGameStage(3);
  const auto endure = [](uint8_t position, uint16_t to) {
    return Encoded(
        msg::ItemEndure{.location = 1, .position = position, .endurance = to, .player = kUserMpid});
  };
  EXPECT_EQ(send(&CDlgItem::OnA2CItemEndure, endure(2, 10)), 0);
  EXPECT_EQ(int{at(2).wCountOrEndure}, 30) << "outside the game stage";
  client::view::SetGameStage(4);
  const std::string before = snapshot();
  EXPECT_EQ(send(&CDlgItem::OnA2CItemEndure, endure(3, 10)), -1);
  // 200 lies past the 150 records, so the position has to be checked before a record is read.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemEndure, endure(200, 10)), -1);
  EXPECT_EQ(errorLines("[CDlgItem::OnA2CItemEndure]: 位置200没有物品"), 1u);
  EXPECT_EQ(snapshot(), before);
}

TEST_F(InventoryMessageTest, LosingMoneySoundsAndHintsThePositiveAmount) {
  inventory();
  game_->userRecord()->dwGold = 500;
  EXPECT_EQ(send(&CDlgItem::OnA2CItemGold, Encoded(msg::ItemGold{.money = 430})), 0);
  EXPECT_EQ(int{game_->userRecord()->dwGold}, 430);
  EXPECT_EQ(soundsPlayed(13), 1);
  std::string seventy;
  // The expected text is made by the same formatter, so the check rests on the amount 500 - 430 =
  // 70 and not on how money is written.
  cvdata::StringRes::instance().getMoneyString(70, seventy, 14);
  EXPECT_EQ(hints, (std::vector<std::string>{"PLAYER_HINT_LOSE_COIN " + seventy}));
}

TEST_F(InventoryMessageTest, MoneyDifferencesDoNotWrapIn32Bits) {
  inventory();
  game_->userRecord()->dwGold = 100;
  // Three thousand million: a gain, which a 32-bit difference turns into a loss.
  const auto large = static_cast<int32_t>(3000000000u);
  // As a signed 32-bit value the amount is -1294967296, so it has to be read as unsigned:
  // 3000000000 - 100 is 2999999900, more than a signed 32-bit difference can hold.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemGold, Encoded(msg::ItemGold{.money = large})), 0);
  EXPECT_TRUE(hinted("PLAYER_HINT_GET_COIN"));
  EXPECT_FALSE(hinted("PLAYER_HINT_LOSE_COIN"));
  EXPECT_EQ(soundsPlayed(13), 0);
  hints.clear();
  // The way back is a loss of 2999999995, which would wrap to a gain of 1294967301 in 32 bits.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemGold, Encoded(msg::ItemGold{.money = 5})), 0);
  EXPECT_TRUE(hinted("PLAYER_HINT_LOSE_COIN"));
  EXPECT_EQ(soundsPlayed(13), 1);
}

TEST_F(InventoryMessageTest, MoneyIsQuietWhileTheUserIsNotUpdatedOrHintsAreSuppressed) {
  inventory();
  game_->userRecord()->dwGold = 500;
  user_->_eState = 1;
  EXPECT_EQ(send(&CDlgItem::OnA2CItemGold, Encoded(msg::ItemGold{.money = 10})), 0);
  // The amount is stored in any case; the user's state decides only about the hint and the sound.
  EXPECT_EQ(int{game_->userRecord()->dwGold}, 10);
  EXPECT_TRUE(hints.empty());
  EXPECT_EQ(soundsPlayed(13), 0);
  // Back to the state that gives hints, so that the suppression alone keeps the next message
  // quiet.
  user_->_eState = 2;
  game_->setCoinHintSuppressed(true);
  EXPECT_EQ(send(&CDlgItem::OnA2CItemGold, Encoded(msg::ItemGold{.money = 900})), 0);
  EXPECT_TRUE(hints.empty());
  EXPECT_EQ(int{game_->userRecord()->dwGold}, 900);
}

}  // namespace
}  // namespace client::dialogs::test
