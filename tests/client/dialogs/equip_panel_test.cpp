// The equipment panel and its periodic and shared parts: a right click
// takes off, drops from the inventory equip (beside the cells by the
// item's own position), the set boxes, the set switch, the time-limit
// tick with request 757, the comparison lines and "FindEquip".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/data/item_db.h"
#include "equip_actions_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs::test {
namespace {

// Events are handed straight to ProcessMsg, whose answer is 2 for an event the equipment handled
// and 0 for one it left alone.
class EquipPanelTest : public EquipActionsTest {
 protected:
  // For a drop, data2 is the cell's index in the grid and source is the control the item was
  // dragged from.
  int32_t post(uint32_t type, orvix::engine::Widget* widget, uint32_t data2 = 0,
               orvix::engine::Widget* source = nullptr) {
    orvix::engine::GUIEvent event;
    event.type = type;
    event.widget = widget;
    event.data2 = data2;
    event.data1Widget = source;
    return equip().ProcessMsg(&event);
  }
  orvix::engine::Widget* cell(uint32_t position) { return equip().equipCell(position); }
  orvix::engine::Widget* grid() { return CDlgItem::Instance()->getCellGrid(); }
};

// Both clicks send the same request, because a click only asks: the record stays occupied until
// the server's confirmation clears it.
TEST_F(EquipPanelTest, ARightOrDoubleClickOnACellTakesItsItemOff) {
  wear(kHelm, 0);
  EXPECT_EQ(post(orvix::engine::kEventRightClick, cell(0)), 2);
  EXPECT_EQ(post(orvix::engine::kEventDoubleClick, cell(0)), 2);
  EXPECT_EQ(post(orvix::engine::kEventRightClick, equip().getWindow()), 0);
  EXPECT_EQ(takeRequests(),
            (std::vector<Bytes>{Request(kUnequip, {0, 0}), Request(kUnequip, {0, 0})}));
}

TEST_F(EquipPanelTest, AnInventoryItemDroppedOnACellGoesThere) {
  carry(kRing, 4);
  // On page 0 the grid's cell 4 is inventory slot 4, the slot the request must name.
  CDlgItem::Instance()->setPage(0);
  EXPECT_EQ(post(orvix::engine::kEventDrop, cell(10), 4, grid()), 2);
  // A drop from elsewhere is not the equipment's.
  EXPECT_EQ(post(orvix::engine::kEventDrop, cell(10), 4, equip().getWindow()), 0);
  // The request holds the inventory slot first and then the equipment position.
  EXPECT_EQ(takeRequests(), std::vector<Bytes>{Request(kEquip, {4, 10})});
}

TEST_F(EquipPanelTest, ADropBesideTheCellsGoesToTheItemsOwnPosition) {
  carry(kHelm, 7);
  // Cell 13 is selected beforehand to show that the drop clears the selection. It must not steer
  // the item either: the helm goes to its own position 0, so the request is 7, 0.
  equip().selectEquipCell(13, true);
  EXPECT_EQ(post(orvix::engine::kEventDrop, equip().getWindow(), 7, grid()), 2);
  EXPECT_EQ(takeRequests(), std::vector<Bytes>{Request(kEquip, {7, 0})});
  EXPECT_EQ(equip().equipCell(13)->getSelect(), -1);
}

// Clicking the box of the set already shown is handled but sends nothing; only the other box leads
// to a request.
TEST_F(EquipPanelTest, ASetBoxAsksForItsSet) {
  EXPECT_EQ(post(orvix::engine::kEventClick, equip().setBox(0)), 2);
  EXPECT_TRUE(takeRequests().empty());
  EXPECT_EQ(post(orvix::engine::kEventClick, equip().setBox(1)), 2);
  EXPECT_EQ(takeRequests(), std::vector<Bytes>{Request(kSwitch, {1})});
  // The boxes show set 0 until the server switches.
  EXPECT_TRUE(equip().setBox(0)->isChecked());
  EXPECT_FALSE(equip().setBox(1)->isChecked());
}

TEST_F(EquipPanelTest, TheSetSwitchShowsTheOtherSetsCells) {
  int enduranceRefreshes = 0;
  Neighbours().endurance.refresh = [&] { ++enduranceRefreshes; };
  wear(kHelm, 0);
  // Record 24 is position 10 of set 1. After the switch cell 0 must be empty and cell 10 filled,
  // which shows that the cells were filled anew from records 14 to 27.
  wear(kRing, 14 + 10);
  equip().switchEquipSet(1, true);
  EXPECT_EQ(int{equip().shownSet()}, 1);
  EXPECT_TRUE(equip().setBox(1)->isChecked());
  EXPECT_FALSE(equip().setBox(0)->isChecked());
  EXPECT_EQ(equip().equipCell(0)->getItemAt(0), nullptr);
  EXPECT_NE(equip().equipCell(10)->getItemAt(0), nullptr);
  EXPECT_EQ(takeEquipEvents(), std::vector<std::string>{"39 1 0"});
  EXPECT_EQ(enduranceRefreshes, 1);
}

// The timer starts at 1000, so 1999 is still too early by one and 2001 is due. The helm has no
// time limit and must come through untouched.
TEST_F(EquipPanelTest, TheTickUnfreezesTimedRecordsOnceASecond) {
  const uint32_t now = 5000;
  wear(kHelm, 3);
  wear(kRing, 20);
  equip().getEquipItem(20)->bFreeze = true;
  // While the record is frozen this is the time left. Unfrozen at 5000 it ends at 5600, so the
  // record is gone at 5601.
  equip().getEquipItem(20)->nTime = 600;
  equip().updateFrame(false, 1000, now);  // starts the timer
  EXPECT_TRUE(takeRequests().empty());
  equip().updateFrame(false, 1999, now);
  EXPECT_TRUE(takeRequests().empty());
  equip().updateFrame(false, 2001, now);
  EXPECT_EQ(takeRequests(), std::vector<Bytes>{Request(kUnfreeze, {0, 20})});
  // The record is unfrozen together with the sending of the request, without waiting for an
  // answer.
  EXPECT_FALSE(equip().getEquipItem(20)->bFreeze);
  EXPECT_EQ(logLines("equip(index:20, UID:120) not freeze!"), 1);
  // Unfrozen, the time runs out against the server clock; force needs no tick.
  equip().updateFrame(true, 2002, now + 601);
  EXPECT_EQ(wornId(20), 0u);
  EXPECT_EQ(wornId(3), kHelm);
  EXPECT_TRUE(takeRequests().empty());
}

TEST_F(EquipPanelTest, TheGameUpdateDrivesTheTick) {
  wear(kRing, 20);
  equip().getEquipItem(20)->bFreeze = true;
  int64_t answer = -1;
  EXPECT_TRUE(EquipDialogCall("update", 0, answer));  // starts the timer
  EXPECT_EQ(answer, 0);
  // Force skips the wait for the second to pass, so the request goes out although the timer has
  // only just been started.
  equip().updateFrame(true);
  EXPECT_EQ(takeRequests(), std::vector<Bytes>{Request(kUnfreeze, {0, 20})});
  CDlgEquip::destroy();
  EXPECT_TRUE(EquipDialogCall("update", 0, answer)) << "nothing before the dialog is made";
  // The game's update must not make the dialog by itself, so existing() is asked here; Instance()
  // would create one.
  EXPECT_EQ(CDlgEquip::existing(), nullptr);
}

struct ClickCase {
  const char* name;
  int32_t mouseOperation;
  bool battling;
  const char* hint;  // null: none
  int32_t repaired;  // the position the shop repairs, -1 none
};

// The click is handled in every row, and what differs is its effect: nothing, a repair of position
// 4, or a hint in battle. None of them sends a request.
TEST_F(EquipPanelTest, ALeftClickOnACellActsByTheMouseOperation) {
  const ClickCase cases[] = {
      {"normal", 0, false, nullptr, -1},
      {"repair at the shop", CDlgEquip::kMouseRepairAtShop, false, nullptr, 4},
      {"use on it in battle", CDlgEquip::kMouseUseItemOn, true, "EQUIP_ADD_CANNOT_IN_BATTLING", -1},
  };
  // A position is never negative, so -1 marks that the shop was not called. It is set again for
  // each row.
  int32_t repaired = -1;
  Neighbours().npcShop.fixEquip = [&](uint32_t position) {
    repaired = static_cast<int32_t>(position);
  };
  // The helm is written straight into record 4, which is not its own position. The shop must get
  // the position of the clicked cell, not that of the item's kind.
  wear(kHelm, 4);
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    hints.clear();
    repaired = -1;
    game_->SetMouseOperation(c.mouseOperation, false);
    user_->_bBattling = c.battling ? 1 : 0;
    EXPECT_EQ(post(orvix::engine::kEventClick, cell(4)), 2);
    EXPECT_EQ(repaired, c.repaired);
    if (c.hint != nullptr)
      EXPECT_TRUE(hinted(c.hint));
    else
      EXPECT_TRUE(hints.empty());
  }
  game_->SetMouseOperation(0, false);
  user_->_bBattling = 0;
  EXPECT_TRUE(takeRequests().empty());
}

// Keeps the text of each prompt line and drops its first argument and the colour. count gives the
// number of lines holding the text, not how often it occurs.
class PromptLines : public cvdata::IPromptLines {
 public:
  void AddLine(const char*, const char* text) override { lines.emplace_back(text); }
  void SetColor(uint32_t) override {}
  int count(const std::string& text) const {
    int n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

TEST_F(EquipPanelTest, TheComparisonShowsTheWornItemOfThePosition) {
  PromptLines none;
  equip().addEquipComparePrompt(kHelm, -1, none);
  EXPECT_EQ(none.count("EQUIP_CURRENT"), 1);
  // With nothing worn the comparison still has its heading, followed by a line that says so.
  EXPECT_EQ(none.count("EQUIP_NONE"), 1);

  wear(kHelm, 0);
  PromptLines worn;
  equip().addEquipComparePrompt(kHelm, -1, worn);
  EXPECT_EQ(worn.count("EQUIP_NONE"), 0);
  // A worn item brings lines of its own, so there are more than the two of the empty case.
  EXPECT_GT(worn.lines.size(), 2u);

  // Position 12 compares both holy positions; no equipment compares nothing.
  PromptLines holy;
  equip().addEquipComparePrompt(kHolyA, -1, holy);
  // Nothing holy is worn, yet there are two headings, one for position 12 and one for 13.
  EXPECT_EQ(holy.count("EQUIP_CURRENT"), 2);
  PromptLines nothing;
  equip().addEquipComparePrompt(kPotion, -1, nothing);
  equip().addEquipComparePrompt(0, -1, nothing);
  EXPECT_TRUE(nothing.lines.empty());
}

// The second argument chooses the level to compare: 1 takes _nRareLevel, 0 takes _nQualityLevel,
// and 7 compares neither, so even 99 matches there.
TEST_F(EquipPanelTest, FindEquipMatchesTheScriptsLevelOfAWornItem) {
  runScript(
      "ItemManager.getItemExtra = function(index)"
      " if index == 21 then return {_nRareLevel = 3, _nQualityLevel = 5} end end");
  // Record 21 is position 7 of set 1, while set 0 is shown, so the search has to cover the hidden
  // set too.
  wear(kBlade, 21);
  EXPECT_TRUE(equip().findEquip_RareLevel(kBlade, 1, 3));
  EXPECT_FALSE(equip().findEquip_RareLevel(kBlade, 1, 5));
  EXPECT_TRUE(equip().findEquip_RareLevel(kBlade, 0, 5));
  EXPECT_TRUE(equip().findEquip_RareLevel(kBlade, 7, 99));
  EXPECT_FALSE(equip().findEquip_RareLevel(kHelm, 7, 0));
  // Empty records have id 0, so an id of 0 must be refused and not match one of them.
  EXPECT_FALSE(equip().findEquip_RareLevel(0, 7, 0));
  // An error raised by the script counts as no match and is logged once; it must not leave the
  // call.
  runScript("ItemManager.getItemExtra = function() error('broken') end");
  EXPECT_FALSE(equip().findEquip_RareLevel(kBlade, 1, 3));
  EXPECT_EQ(logLines("[CDlgEquip::findEquip_RareLevel]"), 1);
  runScript("ItemManager.getItemExtra = nil");
}

}  // namespace
}  // namespace client::dialogs::test
