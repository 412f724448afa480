// The inventory's item use: the dispatch by the item's kind over a table
// of cases, the use requests 315 and 317, the checks before the dispatch,
// the questions before a use, the experience stores and teleport stones,
// the scripts' cool-down and the use on a nearby NPC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/dialogs/items/dlg_item.h"
#include "client/hud/common/input_box.h"
#include "item_use_fixture.h"

namespace client::dialogs::test {
namespace {

// A row names only what differs from the defaults: a user out of battle with no points, no pet and
// no open trade, whose use is refused with nothing opened, sent or hinted.
struct DispatchCase {
  const char* label;
  uint32_t type;
  bool inBattle = false;
  // Stands for all three gauges: the loop sets HP, MP and Rage to their maximum, or all three to
  // 0.
  bool fullHp = false;
  // Below 0 the fixture's trade counts as not shown; from 0 up it is shown and lists exactly this
  // slot.
  int32_t tradeSlot = -1;
  bool targetsPlayer = false;
  int32_t pets = 0;
  // What follows.
  bool result = false;
  // The lines the fixture's neighbour stubs write, in order, mostly the part's word and the slot,
  // as in "rename 0".
  std::vector<std::string> opened = {};
  int32_t mouseOperation = 0;
  bool request = false;  // 315 on the user
  // Null means that no hint at all may appear, not just that none is checked.
  const char* hint = nullptr;
};

// All rows run on one user and one inventory, so each state a row can touch is set again before
// its use. A new row that changes something else must reset it in the loop too.
TEST_F(ItemUseTest, TheDispatchFollowsTheItemsKindAndTheUsersState) {
  // Writes y before x, so kScripted with x 7 and y 8 leaves "exe 8 7 2013". The calls are read
  // once, after the loop.
  runScript(
      "Func = { doExe = function(y, x, item, user) "
      "table.insert(calls, 'exe ' .. y .. ' ' .. x .. ' ' .. item._nID) return true end }");
  // The rows are uses of slot 0, so a tradeSlot of 0 blocks the use while 1 does not. In "quest 0
  // 0 1 0 127" the numbers are y, x, flag, target kind and target slot, 127 being the slot sent
  // when no inventory item is the target.
  const DispatchCase cases[] = {
      {.label = "rename", .type = kRename, .result = true, .opened = {"rename 0"}},
      {.label = "bugle", .type = kBugle, .result = true, .opened = {"bugle 0"}},
      {.label = "container", .type = kBox, .result = true, .opened = {"container 0"}},
      {.label = "teleport dialog", .type = kTeleportCard, .result = true, .opened = {"teleport"}},
      {.label = "equipment", .type = kArmour, .result = true},
      {.label = "no usable kind", .type = kJunk},
      {.label = "no occasion", .type = kNoOccasion, .hint = "STRING_CANNOT_USEITEM"},
      {.label = "out of battle only, in battle",
       .type = kNormalOnly,
       .inBattle = true,
       .hint = "SITUATION_NO_BATTLE"},
      {.label = "out of battle only", .type = kNormalOnly, .result = true, .request = true},
      {.label = "any time, in battle",
       .type = kHeal,
       .inBattle = true,
       .result = true,
       .request = true},
      {.label = "offered in the trade", .type = kHeal, .tradeSlot = 0, .hint = "STRING_ITEM_USING"},
      {.label = "another slot in the trade",
       .type = kHeal,
       .tradeSlot = 1,
       .result = true,
       .request = true},
      {.label = "task item", .type = kTaskItem, .result = true},
      {.label = "appearance", .type = kLook, .result = true, .opened = {"appearance 0"}},
      {.label = "home", .type = kHomeKey, .result = true, .opened = {"home 0"}},
      {.label = "script function", .type = kScripted, .result = true},
      {.label = "identify", .type = kIdentifier, .result = true, .mouseOperation = 14},
      {.label = "sign", .type = kSigner, .result = true, .mouseOperation = 26},
      {.label = "no target at all", .type = kAimless, .hint = "STRING_CANNOT_USEITEM"},
      {.label = "a player without a target",
       .type = kOnPlayer,
       .result = true,
       .mouseOperation = 18},
      {.label = "pet whistle without a pet", .type = kPetWhistle, .hint = "ERROR_NO_PET_FOUND"},
      {.label = "pet whistle",
       .type = kPetWhistle,
       .pets = 1,
       .result = true,
       .opened = {"pets"},
       .mouseOperation = 31},
      {.label = "quest scroll",
       .type = kQuestScroll,
       .result = true,
       .opened = {"quest 0 0 1 0 127"}},
      {.label = "home stone without a home", .type = kHomeStone, .hint = "ITEM_NO_HOME"},
      {.label = "healing at full HP", .type = kHeal, .fullHp = true, .hint = "NO_NEED_USE"},
      {.label = "mana at full MP", .type = kManaDraught, .fullHp = true, .hint = "NO_NEED_USE"},
      {.label = "mana", .type = kManaDraught, .result = true, .request = true},
      {.label = "rage at full rage", .type = kRageDraught, .fullHp = true, .hint = "NO_NEED_USE"},
      {.label = "healing", .type = kHeal, .result = true, .request = true},
      {.label = "not idle", .type = kBusyHeal, .hint = "STRING_USE_ITEM_NOT_IDLE"},
  };
  UseUser& user = addUser();
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Overwrites slot 0 with a fresh record of the row's type, so nothing of the previous row's
    // item stays.
    CDlgItem& items = holding(c.type);
    user._bBattling = c.inBattle ? 1 : 0;
    user.HP = c.fullHp ? user.MaxHP : 0;
    user.MP = c.fullHp ? user.MaxMP : 0;
    user.Rage = c.fullHp ? user.MaxRage : 0;
    tradeSlot = c.tradeSlot;
    pets = c.pets;
    // Rows such as identify leave a picking operation behind (14 there); without this reset the
    // next row expecting 0 would fail.
    game_->SetMouseOperation(0, true);
    hints.clear();
    opened.clear();
    connection_.requests.clear();
    EXPECT_EQ(items.useItem(0), c.result);
    // The slot is still the used one after a refusal as well, so the use slot alone does not tell
    // that a use went through.
    EXPECT_EQ(items.useSlot(), 0);
    EXPECT_EQ(opened, c.opened);
    EXPECT_EQ(game_->getMouseOperation(), c.mouseOperation);
    // Request 315 is 0x013B, sent low byte first: 3B 01, slot 00, kind 00, eight zero bytes for
    // the two ids, then 7F for 127.
    const std::vector<std::vector<uint8_t>> expected =
        c.request ? std::vector<std::vector<uint8_t>>{useBytes(315, 0, 0, 0, 0, 127)}
                  : std::vector<std::vector<uint8_t>>{};
    EXPECT_EQ(requests(), expected);
    // An ASSERT, because the hint check below reads the first entry. A wrong count ends the whole
    // test, not just the row.
    ASSERT_EQ(hints.size(), c.hint != nullptr ? 1u : 0u) << (hints.empty() ? "" : hints[0]);
    if (c.hint != nullptr) {
      EXPECT_TRUE(hinted(c.hint)) << hints[0];
    }
  }
  // One line for the whole table shows that the script function ran for kScripted and for no other
  // row, the quest scroll included.
  EXPECT_EQ(takeCalls(), "exe 8 7 " + std::to_string(kScripted));
}

// With a target already set, the use goes straight out as kind 1 with both halves of the target's
// id, instead of starting the picking operation 18 that the table above expects without one.
TEST_F(ItemUseTest, TheUsersTargetTakesTheUseRequestWithItsIds) {
  UseUser& user = addUser();
  cvgame::world::test::NotedPlayer other(recorder_, "other", cvgame::world::bxMPID{0x11, 0x22});
  user.target = &other;
  CDlgItem& items = holding(kOnPlayer, 4);
  EXPECT_TRUE(items.useItem(4));
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{useBytes(315, 4, 1, 0x11, 0x22, 127)}));
  // 2 bytes of request id, 1 of slot, 1 of kind, 4 and 4 of target id and 1 of target slot make
  // 13.
  ASSERT_EQ(requests()[0].size(), 13u);
  EXPECT_EQ(game_->getMouseOperation(), 0);
  // The target's own state is asked whether it may take an item.
  other._eState = 7;
  connection_.requests.clear();
  hints.clear();
  // Only the target's state has changed since the accepted use, so the refusal comes from the
  // target and not from the user.
  EXPECT_FALSE(items.useItem(4));
  EXPECT_TRUE(requests().empty());
  EXPECT_TRUE(hinted("STRING_USE_ITEM_NOT_IDLE"));
  // The user belongs to the fixture and outlives the local player, so the pointer must go before
  // the player does.
  user.target = nullptr;
}

// Asks isItemTarget directly. By the rows, 0x2 admits a living player, 0x1 added to it a dead one,
// 0x40 an NPC, 0x80 a corpse and 0x100 a soul, while sort 0x40 shuts out the user. State 12 does
// not count as dead: a soul fails 0x3, which a player in state 7 passes.
TEST_F(ItemUseTest, TheRelationTestMatchesTheTargetsKindWithTheNeededBits) {
  UseUser& user = addUser();
  cvgame::world::test::NotedPlayer player(recorder_, "player", cvgame::world::bxMPID{2, 2});
  UseNpc& npc = addNpc(3, 1.0f, 5);
  const struct {
    const char* label;
    client::characters::CClientCharBase* target;
    int32_t state;
    uint8_t corpse;
    uint32_t sort, needed;
    bool allowed;
  } cases[] = {
      {"a player", &player, 2, 0, 0, 0x2, true},
      {"a player, NPCs asked", &player, 2, 0, 0, 0x40, false},
      {"a dead player", &player, 7, 0, 0, 0x2, false},
      {"a dead player with the dead bit", &player, 7, 0, 0, 0x3, true},
      {"a soul", &player, 12, 0, 0, 0x100, true},
      {"a soul, players asked", &player, 12, 0, 0, 0x3, false},
      {"an NPC", &npc, 2, 0, 0, 0x40, true},
      {"a corpse", &npc, 7, 1, 0, 0x80, true},
      {"a corpse, NPCs asked", &npc, 7, 1, 0, 0x41, false},
      {"the user", &user, 2, 0, 0, 0x2, true},
      {"the user, not self", &user, 2, 0, 0x40, 0x2, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The rows share their characters, so the state is written each time; otherwise the player
    // would stay dead for the soul rows.
    c.target->_eState = c.state;
    npc._bCorpse = c.corpse;
    EXPECT_EQ(user.isItemTarget(*c.target, c.sort, c.needed), c.allowed);
  }
  npc._eState = 2;
  npc._bCorpse = 0;
  EXPECT_TRUE(user.withinContactRange(npc));
  // Just past the contact distance of 5 given above; at 1.0 the same NPC was in range.
  npc._vPosition = {5.5f, 0.0f, 0.0f};
  EXPECT_FALSE(user.withinContactRange(npc));
}

// Both limits count: thirty one-byte letters pass, and so do ten three-byte characters, but eleven
// of those make 33 bytes and fail although they are far fewer than thirty characters.
TEST_F(ItemUseTest, TheTextRequestTakesOneToThirtyCharactersOfAtMostThirtyBytes) {
  addUser();
  CDlgItem& items = holding(kSigner, 2);
  // useItem is not called here, so the slot of the item being used has to be set by hand.
  items.setUseSlot(2);
  *items.GetInvItem(7) = record(kSword, 7, 1);
  client::hud::CInputBox* box = client::hud::CInputBox::Instance();
  box->Show(true, true);
  // The last row is exactly 30 bytes long, so it is refused for its unfinished sequence and not
  // for its length.
  const struct {
    const char* label;
    std::string text;
    bool sent;
  } cases[] = {
      {"empty", "", false},
      {"one character", "a", true},
      {"thirty characters", std::string(30, 'b'), true},
      {"thirty-one characters", std::string(31, 'c'), false},
      {"a sequence cut short",
       "\xE4\xB8\x80\xE4\xB8"
       "a",
       false},
      {"thirty bytes of ten characters",
       "\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80"
       "\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80",
       true},
      {"thirty-three bytes of eleven characters",
       "\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80"
       "\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80\xE4\xB8\x80",
       false},
      {"29 bytes and a cut sequence", std::string(29, 'd') + "\xE4", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // useOnSignTarget takes no text argument; it reads what stands in the input box's edit
    // control.
    box->findCtrl("inputbox.edit.input")->setCaption(c.text.c_str());
    connection_.requests.clear();
    hints.clear();
    // Each call uses up the pending slot, sent or not, so every row sets it again.
    items.setPendingSignSlot(7);
    EXPECT_EQ(items.useOnSignTarget(), c.sent);
    EXPECT_EQ(items.pendingSignSlot(), CDlgItem::kNone);
    // A refused text is dropped silently: the caller gets false and the player sees no hint.
    EXPECT_TRUE(hints.empty());
    if (!c.sent) {
      EXPECT_TRUE(requests().empty());
      continue;
    }
    ASSERT_EQ(requests().size(), 1u);
    const std::vector<uint8_t> bytes = requests()[0];
    // The 13-byte head of a use request is followed by a fixed text field of 31 bytes, 30 for the
    // text and one for the closing zero. The size is asserted first because the checks below index
    // into it.
    ASSERT_EQ(bytes.size(), 44u);
    std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 13);
    // Same head as request 315 but with id 317: slot 2, kind 3 for an inventory item, the user's
    // own id 1, 1 and the signed item's slot 7.
    EXPECT_EQ(head, useBytes(317, 2, 3, 1, 1, 7));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()) + 13), c.text);
    // A 30-byte text fills bytes 13 to 42, so the zero at 43 is what ends it.
    EXPECT_EQ(bytes[43], 0);
  }
}

TEST_F(ItemUseTest, ThreeEmptySlotsAreNeededWhenFunction439AsksForThem) {
  addUser();
  CDlgItem& items = holding(kUnpacker);
  // Filling up to slot 27 leaves the bag one free slot short of the three that kUnpacker asks for
  // in y[1].
  for (uint8_t slot = 1; slot < 28; ++slot) *items.GetInvItem(slot) = record(kSword, slot, 1);
  // The self-only dispatch reports the use whatever the request's checks
  // answer.
  EXPECT_TRUE(items.useItem(0));
  EXPECT_TRUE(requests().empty());
  // The 3 is the item's own y[1] put into the fixture's text, and comparing the whole list also
  // shows that the hint comes once.
  EXPECT_EQ(hints, (std::vector<std::string>{"LUA_INV_NOT_ENOUGH 3"}));
  // A type id of 0 makes the slot count as empty; this one slot brings the free ones up to three.
  items.GetInvItem(27)->nID = 0;
  hints.clear();
  EXPECT_TRUE(items.useItem(0));
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{useBytes(315, 0, 0, 0, 0, 127)}));
  EXPECT_TRUE(hints.empty());
}

// A frozen item is not used: the use answers false and opens a box whose OK sends the unfreezing
// request, not the use. An item with the mercenary function skips that question and is sent while
// frozen.
TEST_F(ItemUseTest, AFrozenItemAsksToUnfreezeUnlessItCallsAMercenary) {
  addUser();
  CDlgItem& items = holding(kHeal);
  items.GetInvItem(0)->bFreeze = true;
  EXPECT_FALSE(items.useItem(0));
  EXPECT_TRUE(requests().empty());
  orvix::engine::CMsgBox* box = question();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(boxText(*box).find("STRING_ITEM_FREEZE_OK"), std::string::npos);
  box->onOk();
  ASSERT_EQ(requests().size(), 1u) << "the unfreezing request";
  // The id travels low byte first: 757 is 0x02F5, so the bytes are F5 02.
  EXPECT_EQ(requests()[0][0] | (requests()[0][1] << 8), 757);
  connection_.requests.clear();
  *items.GetInvItem(1) = record(kMercenaryTonic, 1, 1);
  items.GetInvItem(1)->bFreeze = true;
  EXPECT_TRUE(items.useItem(1));
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{useBytes(315, 1, 0, 0, 0, 127)}));
  // Also shows that the first box closed on OK, since question() would still return it.
  EXPECT_EQ(question(), nullptr);
}

TEST_F(ItemUseTest, AnItemBoundOnUseAsksFirstAndACancelKeepsNothing) {
  addUser();
  // Answers 2 for whatever slot is asked, so each tryUseItem below has to ask before it sends.
  runScript("ItemManager.getItemExtraBind = function(slot) return 2 end");
  CDlgItem& items = holding(kHeal, 3);
  items.tryUseItem(3);
  EXPECT_TRUE(requests().empty());
  orvix::engine::CMsgBox* box = question();
  ASSERT_NE(box, nullptr);
  EXPECT_NE(boxText(*box).find("ITEM_BIND_USED"), std::string::npos);
  box->onCancel();
  EXPECT_EQ(question(), nullptr);
  EXPECT_TRUE(requests().empty());
  // The cancelled try left no pending use behind, so a new try asks again from the start.
  items.tryUseItem(3);
  ASSERT_NE(question(), nullptr);
  question()->onOk();
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{useBytes(315, 3, 0, 0, 0, 127)}));
  // A box that outlives its inventory answers nothing.
  items.tryUseItem(3);
  ASSERT_NE(question(), nullptr);
  orvix::engine::CMsgBox* late = question();
  // From here the items reference is dead; only the box and the connection may be touched.
  CDlgItem::destroy();
  late->onOk();
  // The one request is the use accepted above, as the list was not cleared; the late OK added
  // none.
  EXPECT_EQ(requests().size(), 1u);
}

TEST_F(ItemUseTest, TheScriptsCoolDownDecidesAndAMissingOneAllows) {
  addUser();
  CDlgItem& items = holding(kHeal);
  // Only a missing function or a missing table lets the use through. Once something stands under
  // the name it must return boolean true: the number 1, a raised error and a value that is no
  // function all refuse.
  const struct {
    const char* label;
    std::string script;
    bool allowed;
  } cases[] = {
      {"no such function", "ItemManager.useItemCheckCD = nil", true},
      {"no table", "ItemManager = nil", true},
      {"cooling", "ItemManager = { useItemCheckCD = function(user, item) return false end }",
       false},
      {"ready",
       "ItemManager = { useItemCheckCD = function(user, item) return item._nID == " +
           std::to_string(kHeal) + " end }",
       true},
      {"a number", "ItemManager = { useItemCheckCD = function() return 1 end }", false},
      {"raising", "ItemManager = { useItemCheckCD = function() error('broken') end }", false},
      {"no function", "ItemManager = { useItemCheckCD = 5 }", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    runScript(c.script);
    hints.clear();
    connection_.requests.clear();
    items.tryUseItem(0);
    EXPECT_EQ(requests().size(), c.allowed ? 1u : 0u);
    EXPECT_EQ(hinted("STRING_ERROR_COLD_TIME"), !c.allowed);
    hints.clear();
    // The check sits in the sending too, so a direct call is held back the same way. It works on
    // the use slot 0 left by the uses through tryUseItem.
    EXPECT_EQ(items.sendUseItemPacket(0, nullptr, 127, 1), c.allowed);
    EXPECT_EQ(hinted("STRING_ERROR_COLD_TIME"), !c.allowed);
  }
  // The script's error ends in the log instead of leaving the call. At least one line is asked
  // for, since a row checks the cool-down twice.
  EXPECT_GE(errorLines("[LUA]error occurred when call CDlgItem::useItemCheckCD"), 1u);
}

// A true from sendUseItemPacket does not prove that a request went out: a use slot outside the
// inventory also answers true. Only an empty slot inside it answers false.
TEST_F(ItemUseTest, AUseSlotPastTheRoomReportsSuccessWithoutARequest) {
  addUser();
  CDlgItem& items = holding(kHeal);
  items.setUseSlot(30);
  EXPECT_TRUE(items.sendUseItemPacket(0, nullptr, 127, 1));
  items.setUseSlot(CDlgItem::kNone);
  EXPECT_TRUE(items.sendUseItemPacket(0, nullptr, 127, 1));
  EXPECT_TRUE(requests().empty());
  items.setUseSlot(5);
  EXPECT_FALSE(items.sendUseItemPacket(0, nullptr, 127, 1)) << "an empty slot has no type";
  EXPECT_TRUE(requests().empty());
}

TEST_F(ItemUseTest, AnExperienceStoreNeedsItsAmountAndRoomForIt) {
  UseUser& user = addUser();
  bool fits = true;
  uint32_t adjusted = 0;
  std::vector<uint32_t> asked;
  // Stands in for the progress owner. The amount comes by reference, so it is noted before the
  // refusal overwrites it with the adjusted one.
  Neighbours().userProgress.checkAddExp = [&](uint32_t& amount) {
    asked.push_back(amount);
    if (!fits) amount = adjusted;
    return fits;
  };
  CDlgItem& items = holding(kExpStore);
  // The stored amount lies at byte 17 of the packed record, which is not aligned for a 32-bit
  // write, hence the memcpy.
  auto setStored = [&](uint32_t amount) {
    std::memcpy(reinterpret_cast<uint8_t*>(items.GetInvItem(0)) + 17, &amount, 4);
  };
  // One below the type's minimum of 100 (y[0]): the use stops before the progress owner is asked.
  setStored(99);
  items.tryUseItem(0);
  EXPECT_TRUE(hinted("ITEM_STORAGE_EMPTY_CANT_USE"));
  EXPECT_TRUE(asked.empty());
  setStored(150);
  items.tryUseItem(0);
  EXPECT_EQ(asked, (std::vector<uint32_t>{150}));
  EXPECT_EQ(requests().size(), 1u);
  fits = false;
  // The owner hands back the full 150, so none of it has room: a hint and no question. With 40
  // below, only a part is too much and the player may decide.
  adjusted = 150;
  user.Level = 100;
  hints.clear();
  items.tryUseItem(0);
  EXPECT_TRUE(hinted("STRING_CACHE_POOL_FULL"));
  EXPECT_EQ(question(), nullptr);
  adjusted = 40;
  hints.clear();
  items.tryUseItem(0);
  ASSERT_NE(question(), nullptr);
  EXPECT_EQ(boxText(*question()), "EXP_OVERFLOW 40");
  question()->onOk();
  // The first request is the 150 that fitted; the second follows only from the OK.
  EXPECT_EQ(requests().size(), 2u);
}

// A stone with map id 0 still has to record a place and is held to noTeleport[0]; one with a map,
// 7 here, would leave the level and is held to noTeleport[1]. A nonzero flag forbids. The rows set
// the other flag the opposite way, so reading the wrong one fails.
TEST_F(ItemUseTest, TheLevelsFlagsDecideWhereATeleportStoneMayRecordOrLeave) {
  addUser();
  game_->m_pLevel = &level_;
  CDlgItem& items = holding(kTeleportStone);
  const struct {
    const char* label;
    uint16_t map;
    int32_t record, leave;
    const char* hint;
  } cases[] = {
      {"recording allowed", 0, 0, 1, nullptr},
      {"recording forbidden", 0, 1, 0, "ERROR_TELEPORT_POINT_IN"},
      {"leaving allowed", 7, 1, 0, nullptr},
      {"leaving forbidden", 7, 0, 1, "ERROR_TELEPORT_POINT_OUT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    items.GetInvItem(0)->setMapId(c.map);
    level_.noTeleport[0] = c.record;
    level_.noTeleport[1] = c.leave;
    hints.clear();
    connection_.requests.clear();
    items.tryUseItem(0);
    EXPECT_EQ(requests().size(), c.hint == nullptr ? 1u : 0u);
    EXPECT_EQ(hints.size(), c.hint == nullptr ? 0u : 1u);
    if (c.hint != nullptr) {
      EXPECT_TRUE(hinted(c.hint));
    }
  }
  // Without a level there are no flags to read, and even a stone that would leave is sent.
  game_->m_pLevel = nullptr;
  items.GetInvItem(0)->setMapId(7);
  connection_.requests.clear();
  items.tryUseItem(0);
  EXPECT_EQ(requests().size(), 1u) << "no level record forbids nothing";
}

// No checkAddExp is installed here, so the question falls to the empty neighbour part: it logs its
// absence and lets the use go on.
TEST_F(ItemUseTest, ASoulExperienceStoneAsksWithoutAnOwnerAndTheEmptyCheckAllows) {
  addUser();
  CDlgItem& items = holding(kSoulExpStone);
  items.tryUseItem(0);
  EXPECT_EQ(requests().size(), 1u);
  EXPECT_EQ(logLines("[DialogNeighbours] userProgress is not there yet"), 1);
}

TEST_F(ItemUseTest, ANearbyNpcInRangeTakesTheUseAndOthersAreSkipped) {
  addUser();
  addNpc(5, 20.0f, 5);
  CDlgItem& items = holding(kOnNpc);
  EXPECT_FALSE(items.useItem(0)) << "out of range";
  EXPECT_TRUE(requests().empty());
  // The far NPC stays in the world, so this use has to pass over it and go on to the next one.
  addNpc(6, 3.0f, 5);
  EXPECT_TRUE(items.useItem(0));
  // Kind 2 marks an NPC; 6 and 9 are the two halves of the id that addNpc gives.
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{useBytes(315, 0, 2, 6, 9, 127)}));
}

TEST_F(ItemUseTest, ANearbyNpcThatIsNoTargetOfTheItemIsSkipped) {
  addUser();
  UseNpc& dead = addNpc(5, 1.0f, 5);
  // The NPC is well within reach, so its state alone rules it out: the type's 0x840 lacks the dead
  // bit 0x1.
  dead._eState = 7;
  CDlgItem& items = holding(kOnNpc);
  EXPECT_FALSE(items.useItem(0)) << "a dead NPC needs the dead bit";
  EXPECT_TRUE(requests().empty());
  addNpc(6, 4.0f, 5);
  EXPECT_TRUE(items.useItem(0));
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{useBytes(315, 0, 2, 6, 9, 127)}));
}

// The same NPC at 3.0 takes the item when the type has 0x840; here the type keeps only 0x800.
TEST_F(ItemUseTest, ANearbyNpcNeedsTheNpcBitToo) {
  addUser();
  addNpc(6, 3.0f, 5);
  CDlgItem& items = holding(kOnNpc);
  std::vector<std::string> retested;
  // Without bit 0x40 no NPC is walked: the first condition is tested
  // again on no target, so that its hint would show.
  cvdata::test::TestItem type = UseItemType(kOnNpc, 0x1000, 3, 0, 0x800, {});
  std::vector<cvdata::test::TestItem> table = UseItemTable();
  for (cvdata::test::TestItem& item : table)
    if (item.id == kOnNpc) item = type;
  writeData("item.bin", cvdata::test::itemBin(table));
  // A fresh database drops the types already loaded, so the changed table counts. The record in
  // the slot keeps its id and simply meets a new type.
  cvdata::ItemDBClient::instance() = cvdata::ItemDBClient();
  EXPECT_FALSE(items.useItem(0));
  EXPECT_TRUE(requests().empty());
}

TEST_F(ItemUseTest, TheBattlefieldRefusesOnlyWithABooleanFalse) {
  addUser();
  CDlgItem& items = holding(kHeal);
  // The reverse of the cool-down's rule: whatever is not a boolean false allows, so a script
  // returning the number 0 does not refuse.
  const struct {
    const char* label;
    const char* script;
    bool used;
  } cases[] = {
      {"no battlefield", "Battlefield = nil", true},
      {"allowed", "Battlefield = { canUseItem = function(user, item) return true end }", true},
      {"a number", "Battlefield = { canUseItem = function() return 0 end }", true},
      {"refused",
       "Battlefield = { canUseItem = function(user, item) return item._nID ~= "
       "2001 end }",
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    runScript(c.script);
    hints.clear();
    connection_.requests.clear();
    EXPECT_EQ(items.useItem(0), c.used);
    EXPECT_EQ(requests().size(), c.used ? 1u : 0u);
    EXPECT_EQ(hinted("CANNT_USE_ITEM_BATTLEFIELD"), !c.used);
  }
}

// Some functions take over the use inside sendUseItemPacket, which then reports success with no
// request 315: function 136 goes to the quest checks, function 25 to the user's useSkill.
TEST_F(ItemUseTest, TheRequestsFunctionsEndTheUseHereOrSendIt) {
  UseUser& user = addUser();
  CDlgItem& items = holding(kQuestCharm, 1);
  *items.GetInvItem(8) = record(kSword, 8, 1);
  items.setUseSlot(1);
  // Puts the game into target picking first, so that the 0 checked below shows the send ended it.
  game_->SetMouseOperation(CDlgItem::kPickTargetMouseOperation, true);
  EXPECT_TRUE(items.sendUseItemPacket(CDlgItem::kTargetInventoryItem, &user, 8, 1));
  // y 6 and x 4 come from the charm's type, then flag 1, target kind 3 and the picked slot 8.
  EXPECT_EQ(opened, (std::vector<std::string>{"quest 6 4 1 3 8"}));
  EXPECT_TRUE(requests().empty()) << "the quest scripts do the use";
  EXPECT_EQ(game_->getMouseOperation(), 0);
  *items.GetInvItem(2) = record(kSkillScroll, 2, 1);
  EXPECT_TRUE(items.useItem(2));
  // Skill 3001 and level 2 are the scroll's x[0] and y[0]; the last two values are its slot and
  // its type id.
  EXPECT_EQ(user.casts, (std::vector<std::vector<int32_t>>{{3001, 2, 2, 24, 2, kSkillScroll}}));
  EXPECT_TRUE(requests().empty()) << "the skill does the use";
}

TEST_F(ItemUseTest, ARepairKitMendsOnlyADamagedRecord) {
  addUser();
  CDlgItem& items = holding(kRepairKit, 0);
  items.setUseSlot(0);
  *items.GetInvItem(4) = record(kSword, 4, 100);
  *items.GetInvItem(5) = record(kPotion, 5, 3);
  items.useRepairItemOn(4);
  items.useRepairItemOn(5);
  // Slots outside the inventory, negative ones included, are ignored without a request.
  items.useRepairItemOn(-1);
  items.useRepairItemOn(200);
  EXPECT_TRUE(requests().empty()) << "whole, not enduring, no slot";
  // One field holds a count or the endurance, depending on the type. The sword drops from 100 to
  // 60 and can be mended, while the potion's 3 is only a count.
  items.GetInvItem(4)->wCountOrEndure = 60;
  items.useRepairItemOn(4);
  // A repair is an ordinary use request of kind 3, with the user's own id and the mended item's
  // slot 4 at the end.
  EXPECT_EQ(requests(), (std::vector<std::vector<uint8_t>>{useBytes(315, 0, 3, 1, 1, 4)}));
}

}  // namespace
}  // namespace client::dialogs::test
