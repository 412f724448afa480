// The inventory's server messages about one record: short messages and
// slots past the 150 records refused with one line and nothing changed,
// the signature's own checks, the composite box's results, times, freezes,
// locks and home keys; and the messages reaching the inventory through
// the game's message table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/dialogs/character/equip_dialog.h"
#include "client/game/handlers/message_handlers.h"
#include "inventory_messages_fixture.h"

namespace client::dialogs::test {
namespace {

namespace msg = cvgame::msg;
using MessageHandler = int32_t (CDlgItem::*)(const uint8_t*, uint32_t);

// Works on a copy and cuts bytes off its end. The drop must not be larger than the message: the
// unsigned difference would wrap to a huge size.
Bytes shortened(Bytes message, size_t drop) {
  message.resize(message.size() - drop);
  return message;
}

// Runs each handler on a message of wrong length, against a state that a handler acting too early
// would visibly change.
TEST_F(InventoryMessageTest, AShortMessageGivesOneLineAndChangesNothing) {
  struct Case {
    const char* name;
    MessageHandler handler;
    Bytes message;
  };
  const msg::Mpid user = kUserMpid;
  // Most messages are encoded whole and then lose one byte, the smallest shortage a length check
  // must notice. The name is the one expected in the log line, which is the message's and not the
  // method's.
  const std::vector<Case> cases = {
      {"GMA2C_ITEM_INVENTORY", &CDlgItem::OnA2CInventory, {0x31, 0x01, 0x10}},
      {"GMA2C_ITEM_GET", &CDlgItem::OnA2CItemGet,
       shortened(Encoded(msg::ItemGet{.record = CompactOf(record(kPotion, 1, 1))}), 1)},
      {"GMA2C_ITEM_COUNT", &CDlgItem::OnA2CItemCount,
       shortened(Encoded(msg::ItemCount{.slot = 1, .count = 0}), 1)},
      {"GMA2C_ITEM_ENDURE", &CDlgItem::OnA2CItemEndure,
       shortened(Encoded(msg::ItemEndure{.location = 1, .position = 1, .player = user}), 1)},
      {"GMA2C_ITEM_FIX", &CDlgItem::OnA2CItemFix, shortened(Encoded(msg::ItemFix{.slot = 1}), 1)},
      {"GMA2C_ITEM_GOLD", &CDlgItem::OnA2CItemGold, shortened(Encoded(msg::ItemGold{.money = 1}), 1)},
      {"GMA2C_ENCHANT_ITEM_OK", &CDlgItem::onA2CEnchantOK,
       shortened(Encoded(msg::EnchantItemOk{.slot = 1}), 1)},
      {"GMA2C_ITEM_QUALITY", &CDlgItem::OnA2CItemQuality,
       shortened(Encoded(msg::ItemQuality{.player = user, .slot = 1, .itemId = 5, .step = 1}), 1)},
      {"GMA2C_ITEM_QUALITY_FAILED", &CDlgItem::onA2CUpgradeQualityFailed,
       shortened(Encoded(msg::ItemQualityFailed{{.player = user, .slot = 1, .enduranceLoss = 9}}), 1)},
      {"GMA2C_ITEM_HOLE", &CDlgItem::OnA2CItemHole,
       shortened(Encoded(msg::ItemHole{.player = user, .slot = 1}), 1)},
      {"GMA2C_ITEM_GEM", &CDlgItem::OnA2CItemGem,
       shortened(Encoded(msg::ItemGem{.player = user, .slot = 1, .gem = 9}), 1)},
      {"GMA2C_GEM_REMOVE", &CDlgItem::OnA2CGemRemove,
       shortened(Encoded(msg::GemRemove{.player = user, .slot = 1}), 1)},
      {"GMA2C_RECORD_TELEPORT_POINT", &CDlgItem::OnA2CRecordTeleportPoint,
       shortened(Encoded(msg::RecordTeleportPoint{.slot = 1, .itemId = kPotion}), 1)},
      {"GMA2C_RECORD_TELEPORT_POINT", &CDlgItem::OnA2CRecordTeleportPoint,
       [] {
         // This handler wants the exact length, so one byte too many is refused as well as one too
         // few.
         Bytes longer = Encoded(msg::RecordTeleportPoint{.slot = 1, .itemId = kPotion});
         longer.push_back(0);
         return longer;
       }()},
      {"GMA2C_REMOVEFREEZE_REPLY", &CDlgItem::OnA2CRemoveFreezeReply,
       shortened(Encoded(msg::RemoveFreezeReply{.location = 1, .slot = 1, .time = 9}), 1)},
      {"GMA2C_HOME_UNLOCKITEM", &CDlgItem::OnA2CHomeUnlockItem,
       shortened(Encoded(msg::HomeUnlockItem{.slot = 1}), 1)},
      {"GMA2C_ITEM_SET_HOME_TIME", &CDlgItem::OnA2CItemSetHomeTime,
       shortened(Encoded(msg::ItemSetHomeTime{.slot = 1, .time = 9}), 1)},
      {"GMA2C_ITEM_TIME", &CDlgItem::OnA2CItemTime,
       shortened(Encoded(msg::ItemTime{.slot = 1, .time = 9}), 1)},
      {"GMA2C_ITEM_FREEZE", &CDlgItem::OnA2CItemFreeze,
       shortened(Encoded(msg::ItemFreeze{.slot = 1, .frozen = 1}), 1)},
      {"GMA2C_ITEM_LOCK", &CDlgItem::OnA2CItemLock,
       shortened(Encoded(msg::ItemLock{.slot = 1, .locked = 1}), 1)},
      {"GMA2C_FETCH_TO_ITEM", &CDlgItem::OnA2CFetchToItem,
       shortened(Encoded(msg::FetchToItem{.slot = 1, .amount = 9}), 1)},
  };
  // The messages that name a slot name slot 1, so there is an item for them to damage if the
  // length check came after the change.
  zephrin::Item sword = record(kSword, 1, 40);
  sword.wCurrEndureMax = 100;
  put(sword);
  game_->userRecord()->dwGold = 50;
  // One snapshot serves all cases, because none of them may change anything.
  const std::string before = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    hints.clear();
    EXPECT_EQ(send(c.handler, c.message), -1);
    // The logged number is the length received, not the one expected.
    EXPECT_EQ(
        logLines(std::string("[") + c.name + "] bad length " + std::to_string(c.message.size())),
        1);
    // The line must also be the only one: a handler that went on after the refusal would tend to
    // log more.
    EXPECT_EQ(log_.messages().size(), 1u) << "one line";
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(hints.empty());
  }
  // Gold belongs to the user's record, so it is compared on its own; a money message that got
  // through would have replaced the 50.
  EXPECT_EQ(int{game_->userRecord()->dwGold}, 50);
  EXPECT_TRUE(effects_.effects.empty());
  EXPECT_TRUE(takeEvents().empty());
}

// The messages here have their full length, so they pass the length check and it is the slot check
// that has to stop them.
TEST_F(InventoryMessageTest, SlotsOfTheLast150AreNeverWritten) {
  struct Case {
    const char* name;
    MessageHandler handler;
    Bytes message;
  };
  const msg::Mpid user = kUserMpid;
  // 150 is the first number past the records 0 to 149, and 255 the largest the slot byte can hold.
  for (uint8_t slot : {uint8_t{150}, uint8_t{255}}) {
    // Here the names are those of the methods, as the slot error prints them. The messages about
    // an operation carry the user's own id, since another player's would be passed over for a
    // different reason.
    const std::vector<Case> cases = {
        {"OnA2CItemTime", &CDlgItem::OnA2CItemTime,
         Encoded(msg::ItemTime{.slot = slot, .time = 9})},
        {"OnA2CItemFreeze", &CDlgItem::OnA2CItemFreeze,
         Encoded(msg::ItemFreeze{.slot = slot, .frozen = 1})},
        {"OnA2CItemLock", &CDlgItem::OnA2CItemLock,
         Encoded(msg::ItemLock{.slot = slot, .locked = 1})},
        {"onA2CUpgradeQualityFailed", &CDlgItem::onA2CUpgradeQualityFailed,
         Encoded(msg::ItemQualityFailed{
             {.player = user, .slot = slot, .enduranceLoss = 9, .result = 1}})},
        {"onA2CRemoveGemFailed", &CDlgItem::onA2CRemoveGemFailed,
         Encoded(
             msg::ItemGemFailed{{.player = user, .slot = slot, .enduranceLoss = 9, .result = 1}})},
        {"OnA2CGemRemove", &CDlgItem::OnA2CGemRemove,
         Encoded(msg::GemRemove{.player = user, .slot = slot, .hole = 1})},
        {"OnA2CItemFix", &CDlgItem::OnA2CItemFix,
         Encoded(msg::ItemFix{.slot = slot, .endurance = 5, .maximum = 5})},
        {"OnA2CRemoveFreezeReply", &CDlgItem::OnA2CRemoveFreezeReply,
         Encoded(msg::RemoveFreezeReply{.location = 1, .slot = slot, .time = 9})},
        {"OnA2CItemCount", &CDlgItem::OnA2CItemCount,
         Encoded(msg::ItemCount{.slot = slot, .count = 0})},
        {"OnA2CItemQuality", &CDlgItem::OnA2CItemQuality,
         Encoded(msg::ItemQuality{.player = user, .slot = slot, .itemId = 5, .step = 1})},
        {"OnA2CItemHole", &CDlgItem::OnA2CItemHole,
         Encoded(msg::ItemHole{.player = user, .slot = slot})},
        {"OnA2CItemGem", &CDlgItem::OnA2CItemGem,
         Encoded(msg::ItemGem{.player = user, .slot = slot, .hole = 1, .gem = 9})},
    };
    const std::string before = snapshot();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " " + std::to_string(slot));
      log_.clear();
      hints.clear();
      EXPECT_EQ(send(c.handler, c.message), -1);
      // Both the method and the slot must be in the line, so the entry for 150 cannot pass for the
      // one for 255.
      EXPECT_EQ(errorLines("[CDlgItem::" + std::string(c.name) + "]: slot " + std::to_string(slot) +
                           " is out of the inventory"),
                1u);
      EXPECT_EQ(log_.errorMessages().size(), 1u);
      EXPECT_EQ(snapshot(), before);
      // The freeze reply must not tell the user of a success when it found no record to unfreeze.
      EXPECT_FALSE(hinted("ITEM_FREEZE_REMOVED"));
    }
  }
}

// This handler has answers of its own: -1 for the length, -2 for the slot.
TEST_F(InventoryMessageTest, TheSignatureChecksItsOwnLengthAndSlot) {
  put(record(kSword, 3, 10));
  msg::ItemSignInfo sign{.slot = 3};
  // The whole field is filled, with no terminating zero, so the handler cannot rely on the message
  // to end the string.
  std::fill(std::begin(sign.signature), std::end(sign.signature), 'a');
  const Bytes whole = Encoded(sign);
  ASSERT_EQ(whole.size(), 34u);
  EXPECT_EQ(send(&CDlgItem::OnA2CItemSignInfo, shortened(whole, 1)), -1);
  EXPECT_EQ(errorLines("[CDlgItem::OnA2CItemCount] the size of lpPack is invalid!"), 1u);
  // The name is still empty: the short message was refused before any byte of it was copied.
  EXPECT_EQ(at(3).name[0], 0);
  sign.slot = 150;
  EXPECT_EQ(send(&CDlgItem::OnA2CItemSignInfo, Encoded(sign)), -2);
  EXPECT_EQ(errorLines("[CDlgItem::OnA2CItemCount] slot from msg is invalid!"), 1u);
  EXPECT_EQ(send(&CDlgItem::OnA2CItemSignInfo, whole), 0);
  // 30 characters arrive and the field's last place goes to the terminating zero; without it,
  // reading the name as a string would run on into the bytes behind it.
  EXPECT_EQ(std::string(at(3).name), std::string(30, 'a')) << "cut to the field with its end";
}

// A step packs two numbers: the upper bits choose the property byte, the lowest two say how much
// it gains.
TEST_F(InventoryMessageTest, AQualityStepRaisesOneAddedPropertyOfTheUsersItem) {
  put(record(kSword, 5, 10));
  // Slot and new item id stay the same, so the later sends differ only in the player and the step.
  const auto quality = [](const msg::Mpid& who, uint8_t step) {
    return Encoded(msg::ItemQuality{.player = who, .slot = 5, .itemId = 2004, .step = step});
  };
  EXPECT_EQ(send(&CDlgItem::OnA2CItemQuality, quality(kUserMpid, 9)), 0);
  EXPECT_EQ(uint32_t{at(5).nID}, 2004u);
  // 9 >> 2 is 2 and 9 & 3 is 1, so addPro[2] goes from 0 to 1.
  EXPECT_EQ(at(5).addPro[2], 1) << "step 9: byte 9 >> 2 gains 9 & 3";
  EXPECT_TRUE(hinted("SUCCESS_EQUIP_QULITY"));
  EXPECT_EQ(effects_.effects, (std::vector<std::string>{"attach pingzhisuccess01 Bip01"}));

  const std::string before = snapshot();
  log_.clear();
  // 16 >> 2 is 4, one past the last property byte; 15 is the largest step that names one.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemQuality, quality(kUserMpid, 16)), -1);
  EXPECT_EQ(errorLines("[GMA2C_ITEM_QUALITY] property step 16 names no property"), 1u);
  EXPECT_EQ(snapshot(), before);

  effects_.effects.clear();
  hints.clear();
  // A message about another player is no error and answers 0. It shows an effect, but the slot
  // number in it refers to that player's inventory, so the user's own slot 5 must stay as it is.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemQuality, quality(kOtherMpid, 1)), 0);
  EXPECT_EQ(effects_.effects, (std::vector<std::string>{"effect quality root"}));
  EXPECT_TRUE(hints.empty());
  EXPECT_EQ(snapshot(), before) << "another player's item is not ours";

  const Bytes empty =
      Encoded(msg::ItemQuality{.player = kUserMpid, .slot = 6, .itemId = 2004, .step = 1});
  // Writing the new id without looking at the slot first would create an item out of nothing.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemQuality, empty), -1);
  EXPECT_EQ(uint32_t{at(6).nID}, 0u) << "no item appears in an empty slot";
}

// The result decides what becomes of the item: 0 it is lost, 2 it would have been lost, 1 it only
// wears. The general failure hint comes in all three cases.
TEST_F(InventoryMessageTest, AFailedOperationHintsByItsResult) {
  struct Case {
    uint8_t result;
    int32_t answer;
    const char* hint;
    uint16_t endurance, maximum;
  };
  // With a loss of 30 the maximum falls from 100 to 70, and the endurance of 80 is pulled down to
  // it. For result 0 the handler answers 1 and leaves 80 of 100 untouched.
  const std::vector<Case> cases = {
      {0, 1, "UPGRADING_EQUIP_LOST", 80, 100},
      {2, 0, "UPGRADING_EQUIP_SHOULD_LOST", 70, 70},
      {1, 0, nullptr, 70, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.result});
    // Each case starts from a fresh sword, or the losses would add up from one to the next.
    zephrin::Item sword = record(kSword, 5, 80);
    sword.wCurrEndureMax = 100;
    put(sword);
    hints.clear();
    const Bytes failed = Encoded(msg::ItemQualityFailed{
        {.player = kUserMpid, .slot = 5, .enduranceLoss = 30, .result = c.result}});
    EXPECT_EQ(send(&CDlgItem::onA2CUpgradeQualityFailed, failed), c.answer);
    EXPECT_TRUE(hinted("FAILED_EQUIP_QULITY"));
    if (c.hint != nullptr) {
      EXPECT_TRUE(hinted(c.hint));
    }
    EXPECT_EQ(int{at(5).wCountOrEndure}, c.endurance);
    EXPECT_EQ(int{at(5).wCurrEndureMax}, c.maximum);
  }
  EXPECT_EQ(effects_.effects.back(), "attach pingzhifail01 Bip01");
  // A loss past the maximum leaves a broken item, not a maximum wrapped
  // round to near 65535.
  zephrin::Item worn = record(kSword, 5, 20);
  // The maximum of 25 is smaller than the loss of 30, so it stops at 0, and the endurance of 20
  // follows it down.
  worn.wCurrEndureMax = 25;
  put(worn);
  EXPECT_EQ(send(&CDlgItem::onA2CUpgradeQualityFailed,
                 Encoded(msg::ItemQualityFailed{
                     {.player = kUserMpid, .slot = 5, .enduranceLoss = 30, .result = 1}})),
            0);
  EXPECT_EQ(int{at(5).wCurrEndureMax}, 0);
  EXPECT_EQ(int{at(5).wCountOrEndure}, 0);
}

// A hole word is 0 where there is no hole, 1 for an open empty hole, and otherwise the id of the
// gem set in it.
TEST_F(InventoryMessageTest, HolesAndGemsChangeTheUsersItem) {
  zephrin::Item sword = record(kSword, 5, 80);
  // The first hole is already open, so the new one has to go into word 1.
  sword.holes[0] = 1;
  put(sword);
  EXPECT_EQ(send(&CDlgItem::OnA2CItemHole, Encoded(msg::ItemHole{.player = kUserMpid, .slot = 5})),
            0);
  EXPECT_EQ(int{at(5).holes[1]}, 1) << "the first hole word that is 0";
  EXPECT_EQ(send(&CDlgItem::OnA2CItemGem,
                 Encoded(msg::ItemGem{.player = kUserMpid, .slot = 5, .hole = 1, .gem = 77})),
            0);
  EXPECT_EQ(int{at(5).holes[1]}, 77);
  // Hole 4 names no hole of the item and must be refused before anything is written behind the
  // others.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemGem,
                 Encoded(msg::ItemGem{.player = kUserMpid, .slot = 5, .hole = 4, .gem = 77})),
            -1);
  // Taking the gem out returns the word to 1 and not to 0, which would close the hole itself.
  EXPECT_EQ(send(&CDlgItem::OnA2CGemRemove,
                 Encoded(msg::GemRemove{.player = kUserMpid, .slot = 5, .hole = 1})),
            0);
  EXPECT_EQ(int{at(5).holes[1]}, 1) << "an empty hole again";
  EXPECT_TRUE(hinted("SUCCESS_EQUIP_HOLE"));
  EXPECT_TRUE(hinted("SUCCESS_EQUIP_GEM_REMOVE"));
  // This message carries no slot. Result 0 again means that the item is lost and gives the answer
  // 1.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemHoleFailed,
                 Encoded(msg::ItemHoleFailed{.player = kUserMpid, .result = 0})),
            1);
  EXPECT_TRUE(hinted("MAKING_HOLE_EQUIP_LOST"));
}

TEST_F(InventoryMessageTest, TimesFreezesLocksAndHomeKeysOfASlot) {
  CDlgItem& items = inventory();
  put(record(kCharges, 7, 1));
  // A time past the signed range wraps as the 32-bit field does.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemTime, Encoded(msg::ItemTime{.slot = 7, .time = 0xFFFFFFF0u})),
            0);
  EXPECT_EQ(int{at(7).nTime}, -16);
  // Any value but 0 locks; the handler must not compare with 1.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemLock, Encoded(msg::ItemLock{.slot = 7, .locked = 5})), 0);
  EXPECT_TRUE(items.isInvItemLocked(7));
  EXPECT_EQ(send(&CDlgItem::OnA2CHomeUnlockItem, Encoded(msg::HomeUnlockItem{.slot = 7})), 1);
  EXPECT_FALSE(items.isInvItemLocked(7));
  // Slot 40 has a record but is not in the room of 30. There is nothing to unlock, and the answer
  // is the same 1.
  EXPECT_EQ(send(&CDlgItem::OnA2CHomeUnlockItem, Encoded(msg::HomeUnlockItem{.slot = 40})), 1)
      << "outside the room";
  EXPECT_EQ(send(&CDlgItem::OnA2CItemSetHomeTime,
                 Encoded(msg::ItemSetHomeTime{.slot = 7, .time = 0x04030201})),
            1);
  // The home time lies in the record's bytes 20 to 23, low byte first, so 0x04030201 is stored as
  // 1, 2, 3, 4. The bytes are read directly to pin that place.
  const auto* bytes = reinterpret_cast<const uint8_t*>(&at(7));
  EXPECT_EQ(Bytes(bytes + 20, bytes + 24), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(send(&CDlgItem::OnA2CItemFreeze, Encoded(msg::ItemFreeze{.slot = 7, .frozen = 1})), 0);
  EXPECT_TRUE(at(7).bFreeze);
  // Location 1 is the inventory. The reply both ends the freeze and sets the time left, so the -16
  // from above is replaced by 500.
  EXPECT_EQ(send(&CDlgItem::OnA2CRemoveFreezeReply,
                 Encoded(msg::RemoveFreezeReply{.location = 1, .slot = 7, .time = 500})),
            0);
  EXPECT_FALSE(at(7).bFreeze);
  EXPECT_EQ(int{at(7).nTime}, 500);
  EXPECT_TRUE(hinted("ITEM_FREEZE_REMOVED"));
  std::vector<std::string> bank;
  // The callback refers to the local list, so it may only be called while this test runs.
  Neighbours().bank.setItemTime = [&bank](uint8_t slot, int32_t time) {
    bank.push_back(std::to_string(slot) + " " + std::to_string(time));
  };
  // Location 2 passes slot and time on to the bank. Slot 200 would be refused for the inventory,
  // whose limit of 150 must not be applied here.
  EXPECT_EQ(send(&CDlgItem::OnA2CRemoveFreezeReply,
                 Encoded(msg::RemoveFreezeReply{.location = 2, .slot = 200, .time = 9})),
            0);
  EXPECT_EQ(bank, (std::vector<std::string>{"200 9"})) << "the bank's slot is the bank's";
}

TEST_F(InventoryMessageTest, FetchItemsKeepTheirAmountOnlyInAnOccupiedSlot) {
  // Only slot 3 is filled; the empty slot 4 serves for the refusal.
  put(record(kWell, 3, 1));
  EXPECT_EQ(send(&CDlgItem::OnA2CFetchToItem, Encoded(msg::FetchToItem{.slot = 3, .amount = 60})),
            0);
  EXPECT_EQ(at(3).numberOfUses(), 60u);
  const std::string before = snapshot();
  EXPECT_EQ(send(&CDlgItem::OnA2CFetchToItem, Encoded(msg::FetchToItem{.slot = 4, .amount = 60})),
            -1);
  // The failure message is accepted with 0 and, as the snapshot shows, leaves the records alone.
  EXPECT_EQ(send(&CDlgItem::OnA2CFetchToItemFailed, Encoded(msg::FetchToItemFailed{})), 0);
  EXPECT_EQ(snapshot(), before);
}

// The equipment records of the user beside the inventory: their wear, their
// unfrozen times and the set the list shows.
class InventoryEquipmentMessageTest : public InventoryMessageTest {
 protected:
  void TearDown() override {
    // The dialog is a single shared instance, so it is destroyed after each test; otherwise the
    // next one would find this one's equipment.
    CDlgEquip::destroy();
    InventoryMessageTest::TearDown();
  }
  // The layout file has to be there before the instance is first asked for.
  CDlgEquip& equip() {
    writeLayout("equip.xml", "");
    return *CDlgEquip::Instance();
  }
};

TEST_F(InventoryEquipmentMessageTest, TheUsersEquipmentWearsBreaksAndTakesItsTime) {
  int enduranceRefreshes = 0;
  Neighbours().endurance.refresh = [&enduranceRefreshes] { ++enduranceRefreshes; };
  CDlgEquip& dialog = equip();
  // One point of endurance is left, and the message below takes it away.
  zephrin::Item sword = record(kSword, 16, 1);
  sword.wCurrEndureMax = 100;
  *dialog.getEquipItem(16) = sword;
  // Location 0 stands for the worn equipment, here and in the freeze reply further down.
  const auto endure = [](uint8_t position, uint16_t to) {
    return Encoded(
        msg::ItemEndure{.location = 0, .position = position, .endurance = to, .player = kUserMpid});
  };
  // Endurance 0 means the item breaks: besides the new value there is a hint, a sound and one
  // refresh of the endurance display.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemEndure, endure(16, 0)), 0);
  EXPECT_EQ(int{dialog.getEquipItem(16)->wCountOrEndure}, 0);
  EXPECT_TRUE(hinted("STRING_EQUIP_BREAK"));
  EXPECT_EQ(soundsPlayed(11), 1);
  EXPECT_EQ(enduranceRefreshes, 1);
  EXPECT_EQ(send(&CDlgItem::OnA2CItemEndure, endure(17, 5)), -1) << "an empty record";
  EXPECT_EQ(send(&CDlgItem::OnA2CItemEndure, endure(40, 5)), -1) << "past the 28 records";
  // The line names the position from the message. Position 17 gets the same -1, but with its own
  // number it is not counted here.
  EXPECT_EQ(errorLines("[CDlgItem::OnA2CItemEndure]: 装备40没有物品"), 1u);

  // Another player's record is its own.
  EXPECT_EQ(send(&CDlgItem::OnA2CItemEndure,
                 Encoded(msg::ItemEndure{
                     .location = 0, .position = 16, .endurance = 9, .player = kOtherMpid})),
            -1);
  // Still 0: the 9 was meant for the other player's item at the same position.
  EXPECT_EQ(int{dialog.getEquipItem(16)->wCountOrEndure}, 0);

  dialog.getEquipItem(16)->bFreeze = true;
  // The same reply as for an inventory slot, but location 0 sends it to the equipment record with
  // that number.
  EXPECT_EQ(send(&CDlgItem::OnA2CRemoveFreezeReply,
                 Encoded(msg::RemoveFreezeReply{.location = 0, .slot = 16, .time = 321})),
            0);
  EXPECT_FALSE(dialog.getEquipItem(16)->bFreeze);
  EXPECT_EQ(int{dialog.getEquipItem(16)->nTime}, 321);
}

TEST_F(InventoryEquipmentMessageTest, TheListShowsTheUsersEquipmentSet) {
  CDlgEquip& dialog = equip();
  // The set is taken from the user's record, not from the inventory message, which carries only a
  // potion.
  game_->userRecord()->cEqp = 1;
  EXPECT_EQ(send(&CDlgItem::OnA2CInventory,
                 Encoded(msg::ItemInventory{msg::InventoryList::of({record(kPotion, 1, 2)})})),
            0);
  // The dialog and the user each keep the shown set, and the list has to bring both in line.
  EXPECT_EQ(dialog.shownSet(), 1);
  EXPECT_EQ(int{user_->_cShowEquipSet}, 1);
}

// Sends messages by way of the game's message table instead of calling the handlers directly, and
// undoes the link after each test.
class InventoryMessageLinkTest : public InventoryMessageTest {
 protected:
  void SetUp() override {
    InventoryMessageTest::SetUp();
    // A listener that answers false for every message, so no script has a say in the results
    // checked here.
    cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  }
  void TearDown() override {
    // Done even when the test has already unlinked, so a test that stops early leaves no link
    // behind.
    LinkInventoryMessages(false);
    cvgame::handlers::setScriptListeners(nullptr);
    InventoryMessageTest::TearDown();
  }
  // The first two bytes of a message are its number, low byte first, so a message must have at
  // least these. A missing row is reported with EXPECT, since ASSERT needs a void function, and
  // the null is then kept away from processRow.
  static bool process(const Bytes& message) {
    const uint16_t id = static_cast<uint16_t>(message[0] | message[1] << 8);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    EXPECT_NE(row, nullptr) << id;
    return row != nullptr && cvgame::handlers::processRow(*row, nullptr, message.data(),
                                                          static_cast<uint32_t>(message.size()));
  }
};

TEST_F(InventoryMessageLinkTest, EveryInventoryMessageReachesTheInventoryOnceLinked) {
  // The numbers of the rows that belong to the inventory. 305 is the 0x31, 0x01 at the head of the
  // inventory list in the short-message test.
  const std::vector<uint16_t> ids = {305, 310, 313, 318,  319,  320,  322,  357, 405,
                                     489, 490, 491, 492,  493,  494,  497,  599, 747,
                                     758, 937, 940, 1181, 1346, 1347, 1388, 1389};
  // The rows exist and name their target before anything is linked; linking only decides whether a
  // message arrives.
  for (uint16_t id : ids) {
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    ASSERT_NE(row, nullptr) << id;
    EXPECT_EQ(row->target, cvgame::handlers::Target::CDlgItem) << id;
  }
  put(record(kPotion, 2, 5));
  const Bytes time = Encoded(msg::ItemTime{.slot = 2, .time = 77});
  LinkInventoryMessages(true);
  EXPECT_TRUE(process(time));
  EXPECT_EQ(int{at(2).nTime}, 77);
  EXPECT_TRUE(process(Encoded(msg::ItemLock{.slot = 2, .locked = 1})));
  EXPECT_TRUE(inventory().isInvItemLocked(2));
  // A handler's refusal comes back through the table as false: slot 151 is past the records.
  EXPECT_FALSE(process(Encoded(msg::ItemLock{.slot = 151, .locked = 1})));

  LinkInventoryMessages(false);
  // The row is still found, but without the link nothing handles the message, so the time stays 77
  // and does not become 99.
  EXPECT_FALSE(process(Encoded(msg::ItemTime{.slot = 2, .time = 99})));
  EXPECT_EQ(int{at(2).nTime}, 77);
}

}  // namespace
}  // namespace client::dialogs::test
