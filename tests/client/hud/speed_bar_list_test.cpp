// The bars' own changes of one entry, each told to the server at once: an
// entry stored into a cell (241 with its position, or 242), the scripts'
// store into the bar a widget belongs to, the scripts' read and resend of
// a table entry, and the item entries following their items between the
// inventory and the equipment.
#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "orvix/engine/gui/gui_script.h"
#include "speed_bar_script_fixture.h"

namespace client::hud::test {
namespace {

using Bytes = std::vector<uint8_t>;

class SpeedBarListTest : public SpeedBarScriptTest {
 public:
  static void SetUpTestSuite() {
    SpeedBarScriptTest::SetUpTestSuite();
    regSpeedBarDialogLua();
  }
  void SetUp() override {
    SpeedBarScriptTest::SetUp();
    main_ = CDlgSpeedBar::Instance();
  }
  void TearDown() override {
    run("e = nil w = nil bar = nil __r = nil");
    SpeedBarScriptTest::TearDown();
  }
  static void setWidget(orvix::engine::Widget* widget) {
    luabind::globals(LuaManager::getInstance()->getCurrentState())["w"] =
        orvix::engine::GUIWidget(widget);
  }
  static ActionBarInfo emote(uint8_t id) {
    ActionBarInfo entry;
    entry._cType = kBarEmote;
    entry._wSkillId = id;
    return entry;
  }

  CDlgSpeedBar* main_ = nullptr;
};

// A stored entry takes its position from the shown page and goes to the
// server whole (241); an empty one clears the position (242); the cell is
// drawn from it. A cell outside the page is refused and sends nothing.
TEST_F(SpeedBarListTest, AStoredEntryIsSentWithItsPositionAndAnEmptyOneCleared) {
  ActionBarInfo skill;
  skill._cPos = 33;
  skill._cType = kBarSkill;
  skill._wSkillId = 0x0102;
  skill._cSkillLvl = 3;
  skill._cFrom = 7;
  skill._nItemUID = 0x0A0B0C0D;
  main_->setEntry(2, &skill);
  EXPECT_EQ(
      world_.sent,
      (std::vector<Bytes>{{0xF1, 0x00, 2, kBarSkill, 0x02, 0x01, 3, 7, 0x0D, 0x0C, 0x0B, 0x0A}}));
  EXPECT_EQ(ActionBarTable::instance().at(2)._cPos, 2);
  EXPECT_EQ(main_->cellGrid()->items().count(2), 1u);

  // Bar 2 shows page 2: its cell 3 is position 11.
  world_.sent.clear();
  const ActionBarInfo filled = emote(4);
  CDlgSpeedBar::bar(2)->setEntry(3, &filled);
  ASSERT_EQ(world_.sent.size(), 1u);
  EXPECT_EQ(world_.sent[0][2], 11);
  EXPECT_EQ(ActionBarTable::instance().at(11)._cType, kBarEmote);

  world_.sent.clear();
  main_->setEntry(2, nullptr);
  EXPECT_EQ(world_.sent, (std::vector<Bytes>{{0xF2, 0x00, 2}}));
  EXPECT_EQ(ActionBarTable::instance().at(2)._cType, kBarEmpty);
  EXPECT_EQ(main_->cellGrid()->items().count(2), 0u);

  world_.sent.clear();
  for (int32_t cell : {-1, 8}) main_->setEntry(cell, &filled);
  EXPECT_TRUE(world_.sent.empty());
  EXPECT_TRUE(log_.contains("[CDlgSpeedBar::setEntry] cell 8 refused"));
}

// "UpdateToSpeedBar" stores into the bar whose cell grid or window the
// widget is; another widget, or an empty handle, changes nothing.
TEST_F(SpeedBarListTest, ScriptsStoreIntoTheBarOfTheWidgetAndNothingForAForeignOne) {
  ASSERT_TRUE(run("e = ActionBarInfo() e._cType = 25 e._wSkillId = 6"));
  const struct {
    const char* name;
    orvix::engine::Widget* widget;
    int32_t position;  // -1: nothing stored
  } cases[] = {
      {"the main bar's grid", main_->cellGrid(), 1},
      {"bar 2's grid", CDlgSpeedBar::bar(2)->cellGrid(), 9},
      {"bar 3's window", CDlgSpeedBar::bar(3)->frame(), 17},
      {"the main bar's flex button", main_->findCtrl("speedbar.button.flex"), -1},
      {"an empty handle", nullptr, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActionBarTable::instance().clear();
    world_.sent.clear();
    setWidget(c.widget);
    ASSERT_TRUE(run("e:UpdateToSpeedBar(w, 1)"));
    int32_t filled = 0;
    for (int32_t p = 0; p < ActionBarTable::kEntries; ++p)
      filled += ActionBarTable::instance().at(p)._cType != kBarEmpty;
    if (c.position < 0) {
      EXPECT_EQ(filled, 0);
      EXPECT_TRUE(world_.sent.empty());
      continue;
    }
    EXPECT_EQ(filled, 1);
    EXPECT_EQ(ActionBarTable::instance().at(c.position)._cType, kBarEmote);
    ASSERT_EQ(world_.sent.size(), 1u);
    EXPECT_EQ(world_.sent[0][2], c.position);
  }
}

// The scripts read a table entry for an index 0..39 and nil for another
// (a negative one too); the resend sends the stored record for such an
// index and nothing for another.
TEST_F(SpeedBarListTest, ScriptsReadAndResendEntriesOnlyInsideTheTable) {
  ActionBarInfo& stored = ActionBarTable::instance().at(39);
  stored = emote(8);
  stored._cPos = 39;
  ASSERT_TRUE(run("bar = getDlgSpeedBar()"));
  ASSERT_TRUE(run("__r = bar:getActionBarInfo(39)._wSkillId"));
  EXPECT_EQ(luabind::object_cast<int>(
                luabind::globals(LuaManager::getInstance()->getCurrentState())["__r"]),
            8);
  for (const char* index : {"40", "-1", "255"}) {
    ASSERT_TRUE(run(std::string("__r = bar:getActionBarInfo(") + index + ") == nil"));
    EXPECT_TRUE(luabind::object_cast<bool>(
        luabind::globals(LuaManager::getInstance()->getCurrentState())["__r"]))
        << index;
    ASSERT_TRUE(run(std::string("bar:updateActionBarInfoToServer(") + index + ")"));
  }
  EXPECT_TRUE(world_.sent.empty());
  ASSERT_TRUE(run("bar:updateActionBarInfoToServer(39)"));
  EXPECT_EQ(world_.sent, (std::vector<Bytes>{{0xF1, 0x00, 39, kBarEmote, 8, 0, 0, 0, 0, 0, 0, 0}}));
}

// (entry, inventory, equipment) -> the entry's kind after updateAll, and
// whether the change was sent.
TEST_F(SpeedBarListTest, ItemEntriesFollowTheirItemsBetweenInventoryAndEquipment) {
  constexpr uint32_t kSword = 7001, kFlask = 7002;
  constexpr uint32_t kUid = 55;
  // Where the equipment holds things: the entry's unique id, an item of
  // its id, and the item type's slot.
  constexpr int kUidOn = 1, kItemOn = 2, kSlotTaken = 4;
  const struct {
    const char* name;
    uint8_t kind;
    uint32_t itemId;
    uint32_t uid;
    std::vector<InventorySlot> inventory;
    int equipment;
    uint8_t after;
  } cases[] = {
      {"equipped from the inventory", kBarItem, kSword, kUid, {}, kUidOn | kItemOn, kBarEquipped},
      {"still in the inventory", kBarItem, kSword, kUid, {{kSword, kUid}}, kItemOn, kBarItem},
      {"not equipment", kBarItem, kFlask, kUid, {}, kItemOn, kBarItem},
      {"no unique id", kBarItem, kSword, 0, {}, kItemOn, kBarItem},
      {"gone", kBarItem, kSword, kUid, {}, 0, kBarItem},
      {"still equipped", kBarEquipped, kSword, kUid, {}, kUidOn | kSlotTaken, kBarEquipped},
      {"taken off", kBarEquipped, kSword, kUid, {{0, 0}, {kSword, kUid}}, 0, kBarItem},
      {"another of the id, its slot empty", kBarEquipped, kSword, kUid, {{kSword, 9}}, 0, kBarItem},
      {"another of the id, its slot taken",
       kBarEquipped,
       kSword,
       kUid,
       {{kSword, 9}},
       kSlotTaken,
       kBarEquipped},
      {"nowhere", kBarEquipped, kSword, kUid, {}, 0, kBarEquipped},
  };
  world_.addItem(kSword, 0x20000000);
  world_.addItem(kFlask, 0x10000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ActionBarTable::instance().clear();
    world_.sent.clear();
    world_.inventory = c.inventory;
    world_.equipped.clear();
    world_.equippedItems.clear();
    world_.typeSlotTaken.clear();
    if ((c.equipment & kUidOn) != 0) world_.equipped[c.uid] = 3;
    if ((c.equipment & kItemOn) != 0) world_.equippedItems[c.itemId] = 3;
    if ((c.equipment & kSlotTaken) != 0) world_.typeSlotTaken.insert(c.itemId);
    ActionBarInfo& entry = ActionBarTable::instance().at(12);
    entry._cPos = 12;
    entry._cType = c.kind;
    entry.setItemId(c.itemId);
    entry._nItemUID = c.uid;
    CDlgSpeedBar::updateAll();
    EXPECT_EQ(entry._cType, c.after);
    if (c.after == c.kind) {
      EXPECT_TRUE(world_.sent.empty());
      continue;
    }
    ASSERT_EQ(world_.sent.size(), 1u);
    EXPECT_EQ(world_.sent[0], (Bytes{0xF1, 0x00, 12, c.after, static_cast<uint8_t>(c.itemId),
                                     static_cast<uint8_t>(c.itemId >> 8), 0, 0,
                                     static_cast<uint8_t>(c.uid), 0, 0, 0}));
  }
}

// Equipping and taking off again, two entries at once: one 241 per change,
// in position order, and the next updateAll sends nothing more.
TEST_F(SpeedBarListTest, EquippingAndTakingOffTurnTheEntriesAndBack) {
  world_.addItem(7001, 0x1);
  world_.addItem(7003, 0x800);
  for (const auto& [position, item, uid] :
       std::vector<std::tuple<int32_t, uint32_t, uint32_t>>{{30, 7003, 2}, {4, 7001, 1}}) {
    ActionBarInfo& entry = ActionBarTable::instance().at(position);
    entry._cPos = static_cast<uint8_t>(position);
    entry._cType = kBarItem;
    entry.setItemId(item);
    entry._nItemUID = uid;
  }
  world_.equipped = {{1, 0}, {2, 5}};
  world_.equippedItems = {{7001, 0}, {7003, 5}};
  CDlgSpeedBar::updateAll();
  ASSERT_EQ(world_.sent.size(), 2u);
  EXPECT_EQ(world_.sent[0][2], 4);
  EXPECT_EQ(world_.sent[1][2], 30);
  world_.sent.clear();
  CDlgSpeedBar::updateAll();
  EXPECT_TRUE(world_.sent.empty());

  world_.equipped.clear();
  world_.equippedItems.clear();
  world_.inventory = {{7003, 2}, {7001, 1}};
  CDlgSpeedBar::updateAll();
  ASSERT_EQ(world_.sent.size(), 2u);
  EXPECT_EQ(world_.sent[0][3], kBarItem);
  EXPECT_EQ(ActionBarTable::instance().at(4)._cType, kBarItem);
  EXPECT_EQ(ActionBarTable::instance().at(30)._cType, kBarItem);
}

}  // namespace
}  // namespace client::hud::test
