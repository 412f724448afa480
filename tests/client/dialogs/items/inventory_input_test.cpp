// The inventory window's input: show and hide, the input box that takes
// every event while open, left clicks in the mouse operations with the
// selection, the chat link and the split, signing, the buttons and page
// boxes, the right click's locked items and its receivers in their order,
// drags, the drop on the ground, the page boxes after a room change, the
// emptied inventory and the slot tooltip.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "inventory_input_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;
using orvix::engine::GUI_cell;

// Adds a fixed stock of items and direct access to the mouse operation, so a test can start in a
// mode without going through the button that sets it.
class InventoryWindowInputTest : public InventoryInputTest {
 protected:
  // Slot 3 is left empty between filled ones, and the tests use it as the empty slot inside the
  // room. The room argument adds cells beyond the first page of 30.
  CDlgItem& stocked(int32_t room = 0) {
    return shownInventory({record(kPotion, 0, 5), record(kTradable, 1, 7), record(kSword, 2, 100),
                           record(kMercenary, 4, 1), record(kNoDrop, 5, 1)},
                          room);
  }
  orvix::engine::Widget* button(const char* name) { return named(name); }
  void setMode(int32_t mode) { game_->SetMouseOperation(mode, false); }
};

TEST_F(InventoryWindowInputTest, WhileTheInputBoxIsOpenAnEventOnlyRaisesIt) {
  CDlgItem& items = stocked();
  client::hud::CInputBox::Instance()->show("?", "1", 3, 10, false, nullptr, nullptr, nullptr);
  // The bank is open so that a right click getting past the input box would leave a deposit in the
  // record.
  open = {"bank"};
  EXPECT_EQ(click(items, 1), 2);
  EXPECT_EQ(rightClick(items, 1), 2);
  EXPECT_EQ(send(items, orvix::engine::kEventClick, button("item.button.give"), 0), 2);
  EXPECT_EQ(items.getCellGrid()->getSelect(), -1) << "nothing selected";
  EXPECT_EQ(takeNoted(), "") << "no receiver reached";
  EXPECT_EQ(mouseOperation(), 0);
  EXPECT_TRUE(inputBoxShown());
}

TEST_F(InventoryWindowInputTest, AClickSelectsACtrlClickLinksAndAShiftClickSplits) {
  CDlgItem& items = stocked();
  chatFocused = true;
  // Both keys are held at once to show which wins: the link is made and the split stays shut.
  window_.held = {kCtrl, kShift};
  EXPECT_EQ(click(items, 0), 2);
  EXPECT_EQ(items.getCellGrid()->getSelect(), 0);
  EXPECT_EQ(takeNoted(), "chat.link 1 0");
  EXPECT_FALSE(inputBoxShown()) << "Ctrl keeps the split shut";

  chatFocused = false;
  window_.held = {kCtrl};
  EXPECT_EQ(click(items, 1), 2);
  EXPECT_EQ(takeNoted(), "") << "no link without the chat's focus";
  EXPECT_FALSE(inputBoxShown());

  // 116, the second Shift key, held alone; slot 0 has five pieces to split.
  window_.held = {kShift + 1};
  EXPECT_EQ(click(items, 0), 2);
  EXPECT_TRUE(inputBoxShown()) << "either Shift opens the split";
  EXPECT_EQ(items.pending().fromSlot, 0);
}

TEST_F(InventoryWindowInputTest, AClickOnNoItemClearsTheSelection) {
  CDlgItem& items = stocked();
  // Selects a cell first, so that the click on no item has a selection to clear.
  click(items, 1);
  EXPECT_EQ(click(items, -1), 2);
  EXPECT_EQ(items.getCellGrid()->getSelect(), -1);
}

TEST_F(InventoryWindowInputTest, EachMouseOperationTakesTheClickedSlot) {
  // One mode with what a click on slot 1 must leave behind: the receiver call, the selection, the
  // mode and whether the input box is open. Mode 30 is the one here that opens the box and falls
  // back to 0; the others stay set for the next click.
  struct Case {
    int32_t mode;
    const char* noted;
    int32_t selected;  // after the click
    int32_t modeAfter;
    bool boxShown;
  };
  const Case cases[] = {
      {12, "shop.fix 1", 1, 12, false}, {13, "", -1, 13, false}, {14, "", -1, 14, false},
      {15, "", -1, 15, false},          {30, "", 1, 0, true},    {16, "", 1, 16, false},
  };
  CDlgItem& items = stocked();
  addUser();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Mode 12 leaves slot 1 selected. Without this reset, the -1 expected for mode 13 would fail
    // although that click selected nothing.
    items.getCellGrid()->setSelect(-1);
    setMode(c.mode);
    EXPECT_EQ(click(items, 1), 2);
    EXPECT_EQ(takeNoted(), c.noted);
    EXPECT_EQ(items.getCellGrid()->getSelect(), c.selected);
    EXPECT_EQ(mouseOperation(), c.modeAfter);
    EXPECT_EQ(inputBoxShown(), c.boxShown);
    // An open input box takes every event, so the box from mode 30 would swallow the click of the
    // next case.
    if (inputBoxShown()) client::hud::CInputBox::hide();
  }
}

TEST_F(InventoryWindowInputTest, AScriptMouseOperationPassesTheClickToTheScripts) {
  CDlgItem& items = stocked();
  runScript(
      "LuaMouseOperationEvent = function(a, b, c, d) "
      "table.insert(calls, 'op ' .. a .. ' ' .. b .. ' ' .. c .. ' ' .. d) end");
  // 40 lies above the range the client keeps and 32 is its upper edge. Both clicks hit slot 2, but
  // only the first may reach the script, so a single entry is expected, ending in the mode 40 and
  // the slot 2.
  setMode(40);
  EXPECT_EQ(click(items, 2), 2);
  setMode(32);
  EXPECT_EQ(click(items, 2), 2);
  EXPECT_EQ(takeCalls(), "op 1 4 40 2") << "modes up to 32 stay with the client";
  EXPECT_EQ(items.getCellGrid()->getSelect(), 2);
}

TEST_F(InventoryWindowInputTest, PlacingASplitMovesTheWaitingCountToTheCellUnderThePoint) {
  CDlgItem& items = stocked();
  // The second call passes 3, the count that the move request must carry. It must leave no input
  // box open, or the click below would be taken by the box instead of placing the split.
  ASSERT_TRUE(items.prepareSplit(0, 255, 1, 1, 0, nullptr, nullptr, false));
  client::hud::CInputBox::hide();
  ASSERT_TRUE(items.prepareSplit(0, 255, 1, 1, 3, nullptr, nullptr, false));
  setMode(CDlgItem::kSplitMouseOperation);
  GUI_cell* grid = items.getCellGrid();
  int32_t rect[4] = {};
  grid->getScreenRect(rect);
  const auto& cells = grid->getCellPositions();
  // Guards the access to cells[7] below.
  ASSERT_GT(cells.size(), 7u);
  // The grid's screen corner plus the offset of cell 7, moved two pixels inwards so that the point
  // lies inside the cell and not on its border.
  const uint32_t at =
      orvix::engine::PackPosition(rect[0] + cells[7].first + 2, rect[1] + cells[7].second + 2);
  // The event names no cell, as the target is empty, so the window has to find cell 7 from the
  // point in data2. On page 0 that cell is slot 7.
  EXPECT_EQ(send(items, orvix::engine::kEventClick, grid, static_cast<uint32_t>(-1), at), 2);
  EXPECT_EQ(requests(), std::vector<Bytes>{moveBytes(0, 7, 3)});
  EXPECT_EQ(mouseOperation(), 0);
  EXPECT_EQ(items.pending().fromSlot, CDlgItem::kNone);
  EXPECT_EQ(items.pending().count, 0u);
}

TEST_F(InventoryWindowInputTest, SigningAsksForTheTextOnlyForAnItemThatMayBeSigned) {
  CDlgItem& items = stocked();
  // The function reads the global signable each time it is called, so a later script can change
  // the answer without replacing the function.
  runScript("signable = false ItemManager.checkItemCanSigned = function(slot) return signable end");
  setMode(CDlgItem::kSignMouseOperation);
  EXPECT_EQ(click(items, 1), 2);
  EXPECT_TRUE(hinted("STRING_ITEM_CANT_SIGN"));
  EXPECT_EQ(items.pendingSignSlot(), CDlgItem::kNone);
  EXPECT_FALSE(inputBoxShown());
  EXPECT_EQ(mouseOperation(), 0);

  runScript("signable = true");
  setMode(CDlgItem::kSignMouseOperation);
  EXPECT_EQ(click(items, 1), 2);
  ASSERT_TRUE(inputBoxShown());
  EXPECT_EQ(items.pendingSignSlot(), 1);
  // The box may take no more text than a signing request can hold, so its limit has to match the
  // window's constant.
  EXPECT_EQ(client::hud::CInputBox::Instance()->limit(),
            static_cast<int32_t>(CDlgItem::kUseTextMax));
  EXPECT_EQ(mouseOperation(), 0);
  // Cancelling has to clear the slot, or a text entered later could be tied to an item the player
  // had given up signing.
  client::hud::CInputBox::Instance()->pressCancel();
  EXPECT_EQ(items.pendingSignSlot(), CDlgItem::kNone) << "cancel forgets the slot";

  setMode(CDlgItem::kSignMouseOperation);
  EXPECT_EQ(click(items, 3), 2);
  EXPECT_TRUE(hinted("STRING_ITEM_CANT_SIGN")) << "an empty slot is never signed";
  runScript("signable = nil");
}

TEST_F(InventoryWindowInputTest, TheButtonsAndThePageBoxes) {
  // Ten extra cells make a second page that is only partly filled, for the page box check at the
  // end.
  CDlgItem& items = stocked(10);
  EXPECT_EQ(send(items, orvix::engine::kEventClick, button("item.button.give"), 0), 2);
  EXPECT_EQ(mouseOperation(), 0) << "no user gives nothing";
  auto& user = addUser();
  // State 7 is refused with the hint for the dead, while state 2 below lets the give mode start.
  user._eState = 7;
  EXPECT_EQ(send(items, orvix::engine::kEventClick, button("item.button.give"), 0), 2);
  EXPECT_TRUE(hinted("CAN_NOT_GIVE_WHEN_DEAD"));
  user._eState = 2;
  EXPECT_EQ(send(items, orvix::engine::kEventClick, button("item.button.give"), 0), 2);
  EXPECT_EQ(mouseOperation(), CDlgItem::kGiveMouseOperation);
  EXPECT_EQ(send(items, orvix::engine::kEventClick, button("item.button.split"), 0), 2);
  EXPECT_EQ(mouseOperation(), CDlgItem::kSplitButtonMouseOperation);

  // The user is in state 2 and stallMayOpen is false, so the button must not reach the stall.
  EXPECT_EQ(send(items, orvix::engine::kEventClick, button("item.button.stall"), 0), 2);
  EXPECT_EQ(takeNoted(), "") << "the user may not open a stall";
  stallMayOpen = true;
  EXPECT_EQ(send(items, orvix::engine::kEventClick, button("item.button.stall"), 0), 2);
  stallMayOpen = false;
  // In state 10 the button shows the stall even though canOpen answers false again. That makes the
  // second "stall.show"; the first came from stallMayOpen.
  user._eState = 10;
  EXPECT_EQ(send(items, orvix::engine::kEventClick, button("item.button.stall"), 0), 2);
  EXPECT_EQ(takeNoted(), "stall.show, stall.show");

  EXPECT_EQ(send(items, orvix::engine::kEventClick, button("item.checkbox.1"), 0), 2);
  EXPECT_EQ(items.currentPage(), 1u);
  // The room is 30 + 10 = 40 cells; page 0 takes 30 and leaves 10 for page 1.
  EXPECT_EQ(items.getCellGrid()->getItemCount(), 10);
}

TEST_F(InventoryWindowInputTest, TheCloseButtonHidesTheWindowAndTheInputBox) {
  CDlgItem& items = stocked();
  open = {"container"};
  client::hud::CInputBox::Instance()->show("?", "1", 3, 10, false, nullptr, nullptr, nullptr);
  // Hiding the inventory has to take its dependants along: the input box closes and the container
  // is told to hide.
  items.Show(false, false);
  EXPECT_FALSE(inputBoxShown());
  EXPECT_EQ(takeNoted(), "container.hide");
  // Shown again to try the second way of closing. The input box is already gone here, otherwise it
  // would swallow the click on the close button.
  items.Show(true, false);
  ASSERT_NE(items.getWindow(), nullptr);
  EXPECT_EQ(send(items, orvix::engine::kEventClick, items.getWindow()->getCloseButton().get(), 0),
            2);
  EXPECT_FALSE(items.isShow());
}

TEST_F(InventoryWindowInputTest, ShowingTellsTheGuideAndEnablesTheButtons) {
  CDlgItem& items = stocked();
  // The guide is installed only after stocked() has shown the window once, so the single "shown"
  // belongs to the Show call below. That first showing also proves that a missing guide is
  // tolerated.
  runScript("BeginnersGuide = { onDlgItemShow = function() table.insert(calls, 'shown') end }");
  // Disabled by hand, so that finding it enabled afterwards is the work of Show.
  button("item.button.give")->setEnable(false);
  items.Show(true, false);
  EXPECT_EQ(takeCalls(), "shown");
  EXPECT_TRUE(button("item.button.give")->isEnabled());
  EXPECT_TRUE(button("item.button.stall")->isEnabled());
}

TEST_F(InventoryWindowInputTest, ALockedItemCallsItsMercenaryBackOrIsRefused) {
  CDlgItem& items = stocked();
  // Both slots are locked, but only slot 4 holds a mercenary; its right click sends the call back,
  // while the potion in slot 0 can only be refused.
  items.setInvItemIsLock(4, true);
  items.setInvItemIsLock(0, true);
  EXPECT_EQ(rightClick(items, 4), 2);
  EXPECT_EQ(requests(), std::vector<Bytes>{bytesOf(cvgame::msg::CallBackMercenary{.slot = 4})});
  EXPECT_TRUE(hints.empty());
  // The call back has been checked; it must not be counted when no request is expected below.
  connection_.requests.clear();
  // Once frozen, the mercenary is refused like any other locked item. The two clicks give the two
  // hints, one each.
  items.GetInvItem(4)->bFreeze = 1;
  EXPECT_EQ(rightClick(items, 4), 2);
  EXPECT_EQ(rightClick(items, 0), 2);
  EXPECT_TRUE(requests().empty());
  EXPECT_EQ(hints.size(), 2u);
  EXPECT_TRUE(hinted("STRING_ITEM_LOCKED"));
}

TEST_F(InventoryWindowInputTest, TheFirstOpenReceiverTakesARightClickedItem) {
  // Each case opens two receivers and expects only the earlier one to act, which pins the order
  // pair by pair: trade before composite, composite before gemRemoval, and so on. The record holds
  // the winner's call, so a second receiver that also acted would make the strings differ.
  struct Case {
    std::set<std::string> open;
    const char* noted;
    const char* hint;  // null: none
  };
  const Case cases[] = {
      {{"disenchant", "bank"}, "disenchant.set 1", nullptr},
      {{"bank", "mail"}, "bank.deposit 1 255 1", nullptr},
      {{"stall", "trade"}, "stall.add 1 1 -1 1", nullptr},
      {{"trade", "composite"}, "trade.add 1 2", nullptr},
      {{"composite", "gemRemoval"}, "composite.add 1 255", nullptr},
      {{"gemRemoval", "mail"}, "gemRemoval.add 1 3", nullptr},
      {{"mail", "home"}, "", "MAIL_DISABLE_SEND_ITEM"},
      {{"home", "shop"}, "home.deposit 1 255", nullptr},
      {{"shop"}, "shop.sell 1", nullptr},
  };
  // Slot 1 is used in every case. Mail refuses the item with a hint, and home is not tried after
  // that although it is open: a refusal also ends the search. The 255 in the bank and home calls
  // names no particular target slot.
  CDlgItem& items = stocked();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.noted);
    open = c.open;
    // Hints pile up over the test, so they are cleared to let the count below belong to one case.
    hints.clear();
    EXPECT_EQ(rightClick(items, 1), 2);
    EXPECT_EQ(takeNoted(), c.noted);
    EXPECT_EQ(hints.size(), c.hint != nullptr ? 1u : 0u);
    if (c.hint != nullptr) {
      EXPECT_TRUE(hinted(c.hint));
    }
    // A receiver that asks for a price or count can leave the input box open, and it would take
    // the right click of the next case.
    if (inputBoxShown()) client::hud::CInputBox::hide();
  }
  EXPECT_TRUE(requests().empty());
}

TEST_F(InventoryWindowInputTest,
       TheScriptDialogsComeBeforeTheShopAndAnOpenScriptContainerTakesNothing) {
  CDlgItem& items = stocked();
  open = {"shop"};
  // Each script removes the dialog of the one before, so one is open at a time while the shop
  // stays open throughout. The state functions answer true or 1, both true in Lua. The addItem
  // functions have self as first parameter, so they must be called as methods, while setItemCell
  // takes the slot alone.
  const char* dialogs[] = {
      "FmtExpExtract = { getDlgState = function() return true end, "
      "setItemCell = function(s) table.insert(calls, 'extract ' .. s) end }",
      "FmtExpExtract = nil FmtExpInject = { getDlgState = function() return 1 end, "
      "setItemCell = function(s) table.insert(calls, 'inject ' .. s) end }",
      "FmtExpInject = nil ItemStrengthen = { ComposeDlg = { isVisible = function() return true "
      "end, addItem = function(self, s) table.insert(calls, 'compose ' .. s) end } }",
      "ItemStrengthen = { UpgradeQualityDlg = { isVisible = function() return true end, "
      "addItem = function(self, s) table.insert(calls, 'quality ' .. s) end } }",
      "ItemStrengthen = nil Container = { isLuaContainerVisiable = function() return true end }",
  };
  for (const char* dialog : dialogs) {
    runScript(dialog);
    EXPECT_EQ(rightClick(items, 1), 2);
  }
  // Five right clicks are taken but only four leave an entry: the open container stops the click
  // without receiving the item.
  EXPECT_EQ(takeCalls(), "extract 1, inject 1, compose 1, quality 1");
  EXPECT_EQ(takeNoted(), "") << "the shop never sold";
  EXPECT_EQ(items.useSlot(), CDlgItem::kNone) << "nothing used";
}

TEST_F(InventoryWindowInputTest, TheStallRefusesARightClickWhileOpenOrFull) {
  CDlgItem& items = stocked();
  open = {"stall"};
  // State 10 refuses the change before the item is looked at.
  addUser()._eState = 10;
  EXPECT_EQ(rightClick(items, 1), 2);
  EXPECT_TRUE(hinted("STRING_STALL_STATE_CANNOT_CHANGE"));
  // Back in state 2 the item itself decides, and the potion in slot 0 is refused as not tradable.
  game_->getUser()->_eState = 2;
  EXPECT_EQ(rightClick(items, 0), 2);
  EXPECT_TRUE(hinted("STRING_CANNOT_TRADE"));
  // The item in slot 1 may be traded, so the only refusal left is the stall's own answer false,
  // reported as a full stall. No price is asked for then, so the input box stays shut.
  stallTakes = false;
  EXPECT_EQ(rightClick(items, 1), 2);
  EXPECT_TRUE(hinted("STRING_STALL_FULL"));
  EXPECT_FALSE(inputBoxShown());
}

TEST_F(InventoryWindowInputTest, ARightClickInAnotherMouseOperationOrOnNoItemDoesNothing) {
  CDlgItem& items = stocked();
  open = {"bank"};
  // In mode 13 the right click is left alone and returns 0, although the bank is open and would
  // take the item.
  setMode(13);
  EXPECT_EQ(rightClick(items, 1), 0);
  setMode(0);
  EXPECT_EQ(rightClick(items, 3), 0) << "an empty slot";
  EXPECT_EQ(rightClick(items, -1), 0);
  // The calls are read only once, after all four events, so a deposit from one of the three
  // ignored clicks would show up as an extra entry.
  EXPECT_EQ(send(items, orvix::engine::kEventDoubleClick, items.getCellGrid(), 1), 2);
  EXPECT_EQ(takeNoted(), "bank.deposit 1 255 1") << "a double click is a right click";
}

TEST_F(InventoryWindowInputTest, DraggingEquipmentMarksItsEquipmentCell) {
  // The layout has to be on disk before Instance() builds the equipment dialog from it.
  writeLayout("equip.xml", EquipLayout());
  CDlgEquip& equipment = *CDlgEquip::Instance();
  CDlgItem& items = stocked();
  // Nothing may be marked at the start, or the check after the potion would prove nothing.
  ASSERT_EQ(equipment.selectedCell(), -1);
  EXPECT_EQ(send(items, orvix::engine::kEventDragStart, items.getCellGrid(), 0), 2);
  EXPECT_EQ(equipment.selectedCell(), -1) << "a potion marks no cell";
  EXPECT_EQ(send(items, orvix::engine::kEventDragStart, items.getCellGrid(), 2), 2);
  // The sword's cell is looked up by its equip type instead of written as a number, so the test
  // follows the game's own mapping.
  EXPECT_EQ(equipment.selectedCell(), zephrin::getEquipSlot(0x1));
  EXPECT_EQ(send(items, orvix::engine::kEventDragReleased, items.getCellGrid(), 2), 2);
}

TEST_F(InventoryWindowInputTest, DroppingOnTheGroundRefusesAsksTheScriptsOrConfirms) {
  CDlgItem& items = stocked();
  // This event carries the cell in data2 and leaves data1 at 0, unlike a click, which has its cell
  // in data1.
  auto dropOnGround = [&](int32_t cell) {
    return send(items, orvix::engine::kEventDragNowhere, items.getCellGrid(), 0,
                static_cast<uint32_t>(cell));
  };
  // Slot 5 holds the kind that may not be dropped. The refusal goes out through the text output
  // and lands in boxes, so no confirmation box opens.
  EXPECT_EQ(dropOnGround(5), 2);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("ITEM_CAN_NOT_DROP"), std::string::npos);
  EXPECT_EQ(orvix::engine::CMsgBox::openCount(), 0);

  // The script claims only id 1001, the potion in slot 0. Slot 1 holds id 1201, so it falls
  // through to the client's own confirmation.
  runScript(
      "ItemManager.checkNeedShowEnsure = function(id, slot) return id == 1001 end "
      "Ensure = { showDropItemEnsure = function(flag, id, slot) "
      "table.insert(calls, 'ensure ' .. tostring(flag) .. ' ' .. id .. ' ' .. slot) end }");
  EXPECT_EQ(dropOnGround(0), 2);
  EXPECT_EQ(takeCalls(), "ensure true 1001 0");
  EXPECT_EQ(orvix::engine::CMsgBox::openCount(), 0);

  EXPECT_EQ(dropOnGround(1), 2);
  ASSERT_EQ(orvix::engine::CMsgBox::openCount(), 1);
  orvix::engine::CMsgBox* box = orvix::engine::CMsgBox::openBoxes().back();
  EXPECT_EQ(items.pendingConfirmation(), box);
  EXPECT_EQ(items.pendingDropSlot(), 1);
  // Cancel forgets the pending box and sends nothing, so the item must be dropped again to try OK.
  box->onCancel();
  EXPECT_EQ(items.pendingConfirmation(), nullptr);
  EXPECT_TRUE(requests().empty());

  EXPECT_EQ(dropOnGround(1), 2);
  orvix::engine::CMsgBox::openBoxes().back()->onOk();
  EXPECT_EQ(requests(), std::vector<Bytes>{bytesOf(cvgame::msg::ItemDrop{.slot = 1})});
  EXPECT_EQ(items.pendingConfirmation(), nullptr);
}

TEST_F(InventoryWindowInputTest, DroppingAnEmptyOrUnusableSlotIsRefusedWithALine) {
  CDlgItem& items = stocked();
  // One slot of each unusable sort: 3 is empty, 149 lies beyond the 30 cells of this room, and -1
  // is below the first. Each adds one error line, which makes three.
  items.DropItem(3);
  items.DropItem(149);
  items.DropItem(-1);
  EXPECT_EQ(errorLines("[CDlgItem::DropItem]"), 3u);
  EXPECT_EQ(orvix::engine::CMsgBox::openCount(), 0);
}

TEST_F(InventoryWindowInputTest, ThePageBoxesFollowTheRoomAndTheLastPageShowsItsCells) {
  // Expected page boxes and cells for a room of 30 + extra. With 45 extra there are 75 cells:
  // pages 0 and 1 are full, page 2 has the remaining 15, and boxes 1 and 2 are enabled. With 120
  // extra, 150 cells fill five pages, so page 4 shows 30 again.
  struct Case {
    int32_t extra;
    uint32_t page;
    std::vector<bool> enabled;  // boxes 1..4
    int32_t cells;
  };
  const Case cases[] = {
      {0, 0, {false, false, false, false}, 30},
      {45, 2, {true, true, false, false}, 15},
      {45, 1, {true, true, false, false}, 30},
      {120, 4, {true, true, true, true}, 30},
  };
  CDlgItem& items = stocked();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extra);
    // The room grows before the page is set, so that the chosen page exists when it is selected.
    extraRoom = c.extra;
    items.setPage(c.page);
    items.updatePages();
    for (int box = 1; box <= 4; ++box)
      EXPECT_EQ(button(("item.checkbox." + std::to_string(box)).c_str())->isEnabled(),
                c.enabled[box - 1])
          << box;
    EXPECT_EQ(items.getCellGrid()->getItemCount(), c.cells);
    // The cast gives null if the widget is not a check box, which the assertion catches before
    // isChecked is called.
    auto* shown = dynamic_cast<orvix::engine::GUI_checkbox*>(
        button(("item.checkbox." + std::to_string(c.page)).c_str()));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isChecked());
  }
}

TEST_F(InventoryWindowInputTest, ClearingEmptiesEveryRecordAndLockAndShowsPageZero) {
  // A larger room, a lock and page 1 give clearItems something to undo in each of the things
  // checked below.
  CDlgItem& items = stocked(40);
  items.setInvItemIsLock(1, true);
  items.setPage(1);
  items.clearItems();
  for (const zephrin::Item& item : items.records()) {
    // EXPECT_EQ takes its arguments by reference, and a reference to a field of a packed record
    // may be misaligned, so the id is copied first.
    const uint32_t id = item.nID;  // the record is packed
    EXPECT_EQ(id, 0u);
  }
  for (uint8_t lock : items.lockBytes()) EXPECT_EQ(lock, 0);
  EXPECT_EQ(items.currentPage(), 0u);
  EXPECT_EQ(items.getCellGrid()->getItemAt(0), nullptr);
}

TEST_F(InventoryWindowInputTest, TheSlotTooltipNeedsAUsableSlotAndAddsTheRepairPrice) {
  CDlgItem& items = stocked();
  // The price comes from the shop neighbour, and fillReceivers sets no such callback, so the test
  // supplies a fixed 77.
  Neighbours().npcShop.fixPrice = [](const zephrin::Item&) { return 77u; };
  orvix::engine::SuPrompt plain;
  EXPECT_TRUE(items.createSlotPrompt(0, plain));
  setMode(CDlgItem::kRepairMouseOperation);
  orvix::engine::SuPrompt repairing;
  EXPECT_TRUE(items.createSlotPrompt(0, repairing));
  // Both tooltips describe the same slot and differ only in the mouse operation, so the extra
  // lines come from repair mode.
  EXPECT_GT(repairing.lines.size(), plain.lines.size());
  orvix::engine::SuPrompt none;
  // 30 is the first slot past the room and 150 the first past the largest room of 30 + 120, while
  // -1 lies below the first slot.
  EXPECT_FALSE(items.createSlotPrompt(30, none));
  EXPECT_FALSE(items.createSlotPrompt(150, none));
  EXPECT_FALSE(items.createSlotPrompt(-1, none));
}

}  // namespace
}  // namespace client::dialogs::test
