// The gem removal: placing equipment and activators by kind with their
// locks, the holes and the cost of the chosen gem, the activator level's
// reach and request 496, the cells' input, showing, going back to the NPC
// dialog, the tooltips, the neighbour table's part and the dialog point's
// rows, and the layout without each of its controls.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/dialogs/dialog_neighbours.h"
#include "client/game/messages/inventory_messages.h"
#include "gem_remove_fixture.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs::test::gem_remove_test {
namespace {

using Bytes = std::vector<uint8_t>;
using orvix::engine::kEventClick;
using orvix::engine::kEventDragNowhere;
using orvix::engine::kEventDrop;
using orvix::engine::kEventRightClick;

// The two slots differ from each other and from the hole numbers 0 to 3, so a mixed-up field shows
// in the bytes of a request or in a tooltip's slot number.
constexpr uint8_t kEquipSlot = 4;
constexpr uint8_t kActivatorSlot = 9;
// What equipmentSlot() and activatorSlot() give while nothing is placed on their side.
constexpr uint8_t kNone = CDlgGemRemove::kNone;

// Kind 1 asks for equipment, 2 for an activator and 3 takes either. The ring is both, as equipment
// that also has function 140: under kind 3 it goes to the equipment side, under kind 2 to the
// activator side. An item that fits neither asked side is not placed or locked and brings the hint
// of the kind asked for.
TEST_F(GemRemoveTest, EachKindPlacesItsItemsAndHintsTheOthers) {
  struct Case {
    const char* name;
    uint32_t item;
    uint8_t kind;
    bool asEquipment;
    const char* hint;
  } cases[] = {
      {"equipment as equipment", kGemPlate, 1, true, nullptr},
      {"activator as equipment", kGemActivatorOfLevel + 1, 1, false, "ERROR_GEMREMOVE_EQUIP"},
      {"activator as activator", kGemActivatorOfLevel + 1, 2, false, nullptr},
      {"equipment as activator", kGemPlate, 2, false, "ERROR_GEMREMOVE_ACTIVATOR"},
      {"equipment as either", kGemPlate, 3, true, nullptr},
      {"activator as either", kGemActivatorOfLevel + 2, 3, false, nullptr},
      {"potion as either", kPotion, 3, false, "ERROR_GEMREMOVE_ITEM"},
      {"equipment with 140 as either", kGemRing, 3, true, nullptr},
      {"equipment with 140 as activator", kGemRing, 2, false, nullptr},
  };
  for (const Case& c : cases) {
    CDlgGemRemove& dialog = shown({record(c.item, 7, 1)});
    dialog.setItem(7, c.kind);
    const bool placed = c.hint == nullptr;
    EXPECT_EQ(hinted(c.hint != nullptr ? c.hint : "ERROR_"), !placed) << c.name;
    EXPECT_EQ(dialog.equipmentSlot(), placed && c.asEquipment ? 7 : kNone) << c.name;
    EXPECT_EQ(dialog.activatorSlot(), placed && !c.asEquipment ? 7 : kNone) << c.name;
    EXPECT_EQ(locked(7), placed) << c.name;
    orvix::engine::GUI_cell* cell = c.asEquipment ? dialog.equipmentCell() : dialog.activatorCell();
    EXPECT_EQ(cell->getItemAt(0) != nullptr, placed) << c.name;
    // Hiding has to release the lock, since the item would otherwise stay blocked in the inventory
    // with no dialog left to free it.
    dialog.Show(false, false);
    EXPECT_FALSE(locked(7)) << c.name << ": hiding unlocks";
  }
}

// Each side holds one item, so a second one has to release the lock of the first before its own
// slot is taken. The equipment in slot 2 has the hole word 1, which counts as empty, so gem 3103
// of the first equipment must not linger in hole 0.
TEST_F(GemRemoveTest, AnotherItemOfASideReplacesItAndUnlocksTheFirst) {
  CDlgGemRemove& dialog = shown({equipment(1, {3103, 0, 0, 0}), equipment(2, {1, 0, 0, 0}),
                                 activator(5, 1), activator(6, 2)});
  dialog.setItem(1, 1);
  dialog.setItem(5, 2);
  dialog.setItem(2, 1);
  dialog.setItem(6, 2);
  EXPECT_EQ(dialog.equipmentSlot(), 2);
  EXPECT_EQ(dialog.activatorSlot(), 6);
  EXPECT_FALSE(locked(1));
  EXPECT_FALSE(locked(5));
  EXPECT_TRUE(locked(2));
  EXPECT_TRUE(locked(6));
  EXPECT_EQ(dialog.gem(0), CDlgGemRemove::kNoGem) << "the first equipment's gem is gone";
}

// Placing equipment selects its first gem, here hole 0. Hole 1 is chosen by hand, so the selection
// would jump back if a repeated setItem placed the equipment afresh.
TEST_F(GemRemoveTest, APlacedSlotGivenAgainChangesNothing) {
  CDlgGemRemove& dialog =
      shown({equipment(kEquipSlot, {3103, 3102, 0, 0}), activator(kActivatorSlot, 2)});
  dialog.setItem(kEquipSlot, 1);
  dialog.setItem(kActivatorSlot, 2);
  dialog.gemCell()->setSelect(1);
  // The kinds that do not fit are tried too: a plate given as kind 2 would normally bring a hint,
  // so the check for an already placed slot has to come before the check of the kind.
  for (uint8_t kind : {1, 2, 3}) {
    dialog.setItem(kEquipSlot, kind);
    dialog.setItem(kActivatorSlot, kind);
    EXPECT_EQ(dialog.gemCell()->getSelect(), 1) << +kind;
    EXPECT_EQ(dialog.equipmentSlot(), kEquipSlot) << +kind;
    EXPECT_EQ(dialog.activatorSlot(), kActivatorSlot) << +kind;
    EXPECT_TRUE(locked(kEquipSlot) && locked(kActivatorSlot)) << +kind;
  }
  EXPECT_TRUE(hints.empty());
}

// Two failures with different results. A slot number outside the records is logged and leaves the
// cells alone, while slot 20 is a valid number with no item in it and empties both cells.
TEST_F(GemRemoveTest, AnEmptySlotEmptiesBothCellsAndASlotPastTheRecordsIsRefused) {
  CDlgGemRemove& dialog =
      shown({equipment(kEquipSlot, {3103, 0, 0, 0}), activator(kActivatorSlot, 2)});
  dialog.setItem(kEquipSlot, 1);
  dialog.setItem(kActivatorSlot, 2);
  for (int32_t slot : {150, 375, -1}) {
    dialog.setItem(slot, 3);
    EXPECT_EQ(errorLines("[CDlgGemRemove::setItem] slot<" + std::to_string(slot) + ">"), 1u);
    EXPECT_NE(dialog.equipmentCell()->getItemAt(0), nullptr) << slot;
  }
  dialog.setItem(20, 3);
  EXPECT_EQ(dialog.equipmentCell()->getItemAt(0), nullptr);
  EXPECT_EQ(dialog.activatorCell()->getItemAt(0), nullptr);
  // After an empty slot the cells and the slot numbers tell different things: the pictures are
  // gone, but both sides still name their old slots.
  EXPECT_EQ(dialog.equipmentSlot(), kEquipSlot) << "the slots stay as they were";
  EXPECT_EQ(dialog.activatorSlot(), kActivatorSlot);
}

// A hole word of 0 or 1 means no gem, and gem() gives 255 for it. The selection goes to the lowest
// hole with a gem: {1, 3103, 0, 3104} selects hole 1 and {0, 0, 1, 3106} selects hole 3. With no
// gem at all it rests on hole 0.
TEST_F(GemRemoveTest, HoleWordsZeroAndOneAreEmptyAndTheFirstGemIsSelected) {
  struct Case {
    std::array<uint16_t, 4> holes;
    std::array<uint16_t, 4> gems;
    int32_t selected;
  } cases[] = {
      {{0, 1, 0, 1}, {255, 255, 255, 255}, 0},
      {{1, 3103, 0, 3104}, {255, 3103, 255, 3104}, 1},
      {{3102, 3103, 3104, 3106}, {3102, 3103, 3104, 3106}, 0},
      {{0, 0, 1, 3106}, {255, 255, 255, 3106}, 3},
  };
  for (const Case& c : cases) {
    CDlgGemRemove& dialog = shown({equipment(kEquipSlot, c.holes)});
    dialog.setItem(kEquipSlot, 1);
    for (int32_t h = 0; h < 4; ++h) {
      EXPECT_EQ(dialog.gem(h), c.gems[h]) << c.holes[h];
      EXPECT_EQ(dialog.gemCell()->getItemAt(h) != nullptr, c.gems[h] != 255) << c.holes[h];
    }
    EXPECT_EQ(dialog.gemCell()->getSelect(), c.selected);
  }
}

// The formula column holds the recorded inputs, the selected gem's rare level and the number of
// gems in the equipment. For {0, 3103, 3104, 0} hole 1 is selected, its rare level is 3 and there
// are two gems, so the inputs are "3 2" and the cost is 3 x 100 + 2 = 302.
TEST_F(GemRemoveTest, TheChosenGemsCostIsFormula23OfItsRareLevelAndTheGems) {
  struct Case {
    const char* name;
    std::array<uint16_t, 4> holes;
    bool withActivator;
    const char* formula;
    const char* gold;
    bool ok;
    bool logged;
  } cases[] = {
      {"two gems", {0, 3103, 3104, 0}, true, "3 2", "302", true, false},
      {"no activator", {3104, 0, 0, 0}, false, "4 1", "401", false, false},
      {"unknown rare level", {kGemUnknown, 3103, 0, 0}, true, "", "0", false, false},
      {"rare level as text", {kGemTextLevel, 0, 0, 0}, true, "", "0", false, false},
      {"a NaN cost", {kGemNanCost, 0, 0, 0}, true, "66 1", "0", true, false},
      {"a raising formula", {kGemRaisingCost, 3102, 0, 0}, true, "77 2", "0", true, false},
      {"a raising lookup", {kGemRaisingLookup, 0, 0, 0}, true, "", "0", false, true},
  };
  for (const Case& c : cases) {
    CDlgGemRemove& dialog = shown({equipment(kEquipSlot, c.holes), activator(kActivatorSlot, 4)});
    // The activator goes in before the equipment, so that the one placement below settles cost, OK
    // button and log together. Without an activator the cost is still worked out, but OK stays
    // off.
    if (c.withActivator) dialog.setItem(kActivatorSlot, 2);
    log_.clear();
    dialog.setItem(kEquipSlot, 1);
    EXPECT_EQ(takeFormulaCalls(), c.formula) << c.name;
    EXPECT_EQ(caption(dialog.goldText()), c.gold) << c.name;
    // A rare level that is missing, a text or raises in its lookup stops the work before the
    // formula and turns OK off. Once the formula has been called, a NaN or an error in it only
    // makes the shown cost 0, and OK stays on.
    EXPECT_EQ(enabled(dialog.okButton()), c.ok) << c.name;
    EXPECT_EQ(logLines("[LUA]error occurred when call CDlgGemRemove::removeGem. bug:") == 1,
              c.logged)
        << c.name;
  }
}

// The steps share one dialog, so their order counts: the activator joins at the third step and
// stays. Hole 2 holds gem 3106 of rare level 6 and the equipment has two gems, hence "6 2". An
// empty hole, or no hole, calls no formula and turns OK off.
TEST_F(GemRemoveTest, PickingAHoleEnablesOkForAGemWithAnActivatorAndShowsItsCost) {
  CDlgGemRemove& dialog =
      shown({equipment(kEquipSlot, {3102, 0, 3106, 0}), activator(kActivatorSlot, 4)});
  dialog.setItem(kEquipSlot, 1);
  takeFormulaCalls();
  struct Step {
    int32_t hole;
    bool activatorPlaced;
    bool ok;
    const char* formula;
  } steps[] = {
      {2, false, false, "6 2"}, {1, false, false, ""},  {2, true, true, "6 2"},
      {1, true, false, ""},     {0, true, true, "2 2"}, {-1, true, false, ""},
  };
  for (const Step& s : steps) {
    if (s.activatorPlaced && dialog.activatorSlot() == kNone) dialog.setItem(kActivatorSlot, 2);
    // Placing the activator can work out the cost as well, so its calls are dropped and only those
    // of the click are compared.
    takeFormulaCalls();
    // The event goes straight to the dialog and not through the cell, so the test moves the cell's
    // selection itself. The dialog answers 0, which leaves the click to the cell.
    dialog.gemCell()->setSelect(s.hole);
    EXPECT_EQ(send(dialog, kEventClick, dialog.gemCell(), s.hole), 0) << "left to the cell";
    EXPECT_EQ(enabled(dialog.okButton()), s.ok) << s.hole;
    EXPECT_EQ(takeFormulaCalls(), s.formula) << s.hole;
  }
}

// In these rows level 1 reaches rare level 2, level 2 reaches 3, level 3 reaches 4 and level 4
// reaches 6, while one step further is refused. Level 5 is no stronger activator: it is refused
// even for rare level 2.
TEST_F(GemRemoveTest, TheActivatorsLevelReachesItsRareLevelsAndSends496) {
  struct Case {
    uint32_t level;
    uint32_t gemRare;
    bool sent;
  } cases[] = {
      {1, 2, true}, {1, 3, false}, {2, 3, true}, {2, 4, false},
      {3, 4, true}, {3, 6, false}, {4, 6, true}, {5, 2, false},
  };
  for (const Case& c : cases) {
    const auto gem = static_cast<uint16_t>(kGemOfRare + c.gemRare);
    // The gem lies alone in hole 2, behind the empty words 0 and 1. Placing the equipment selects
    // it, and the request has to carry 2 as the hole.
    CDlgGemRemove& dialog =
        shown({equipment(kEquipSlot, {0, 1, gem, 0}), activator(kActivatorSlot, c.level)});
    dialog.setItem(kEquipSlot, 1);
    dialog.setItem(kActivatorSlot, 2);
    // OK does not look at the activator's level, so it is enabled in the refused rows too. The
    // reach is checked when the button is clicked.
    ASSERT_TRUE(enabled(dialog.okButton())) << c.level << " " << c.gemRare;
    EXPECT_EQ(send(dialog, kEventClick, dialog.okButton()), 2);
    const std::vector<Bytes> expected =
        c.sent ? std::vector<Bytes>{removalBytes(kEquipSlot, 2, kActivatorSlot)}
               : std::vector<Bytes>{};
    EXPECT_EQ(requests(), expected) << c.level << " " << c.gemRare;
    EXPECT_EQ(hinted("ERROR_GEMREMOVE_RARELEVEL"), !c.sent) << c.level << " " << c.gemRare;
    // A sent request keeps the hole selected and OK enabled, but the gold text falls to 0. A
    // refusal drops the selection to -1 and disables OK; level 1 against rare level 3 leaves "301"
    // on show.
    EXPECT_EQ(dialog.gemCell()->getSelect(), c.sent ? 2 : -1);
    EXPECT_EQ(enabled(dialog.okButton()), c.sent);
    // A refusal keeps the cost shown.
    EXPECT_EQ(caption(dialog.goldText()), c.sent ? "0" : std::to_string(c.gemRare * 100 + 1));
  }
}

// Gem 3102 with an activator of level 4 goes through when all is in place, so each row fails for
// the one thing it changes. These refusals are silent: false, with no hint and no request.
TEST_F(GemRemoveTest, TheRemovalNeedsAHoleWithAGemAndBothItems) {
  struct Case {
    const char* name;
    bool equipmentPlaced;
    bool activatorPlaced;
    int32_t hole;
    bool activatorLeft;
  } cases[] = {
      {"no equipment", false, true, 0, false}, {"no activator", true, false, 0, false},
      {"an empty hole", true, true, 1, false}, {"no hole", true, true, -1, false},
      {"a hole past 3", true, true, 4, false}, {"activator gone", true, true, 0, true},
  };
  for (const Case& c : cases) {
    CDlgGemRemove& dialog =
        shown({equipment(kEquipSlot, {3102, 0, 0, 0}), activator(kActivatorSlot, 4)});
    if (c.equipmentPlaced) dialog.setItem(kEquipSlot, 1);
    if (c.activatorPlaced) dialog.setItem(kActivatorSlot, 2);
    // The slot is still placed and locked here, but its record is emptied behind the dialog's
    // back. The removal has to read the inventory again and not rely on what it saw when the item
    // was placed.
    if (c.activatorLeft) CDlgItem::Instance()->GetInvItem(kActivatorSlot)->nID = 0;
    // This comes after the placing, which selects hole 0 by itself and would overwrite the row's
    // choice.
    dialog.gemCell()->setSelect(c.hole);
    EXPECT_FALSE(dialog.removeGem()) << c.name;
    EXPECT_TRUE(requests().empty()) << c.name;
    EXPECT_TRUE(hints.empty()) << c.name;
  }
}

// The number at the lower right is the count of a stackable activator and the uses left of a
// charged one. The charged record has a count of 1 and 5 uses, so "5" shows which of the two is
// read. A plain activator hides the label.
TEST_F(GemRemoveTest, TheActivatorCellShowsCountsAndChargesAndTheEquipmentItsStars) {
  zephrin::Item stacked = record(kGemStackedActivator, 10, 7);
  zephrin::Item charged = record(kGemChargedActivator, 11, 1);
  charged.setNumberOfUses(5);
  struct Case {
    zephrin::Item item;
    const char* number;
  } cases[] = {{stacked, "7"}, {charged, "5"}, {activator(12, 2), ""}};
  for (const Case& c : cases) {
    CDlgGemRemove& dialog = shown({c.item, equipment(kEquipSlot, {3102, 0, 0, 0})});
    dialog.setItem(kEquipSlot, 1);
    dialog.setItem(c.item.cSlot, 2);
    orvix::engine::GUI_cell_data* shownItem = dialog.activatorCell()->getItemAt(0);
    ASSERT_NE(shownItem, nullptr) << c.number;
    EXPECT_EQ(shownItem->getLabelRB()->isVisible(), *c.number != 0) << c.number;
    if (*c.number != 0) {
      EXPECT_EQ(caption(shownItem->getLabelRB()), c.number);
    }
    EXPECT_EQ(caption(shownItem->getLabelRT()), "") << c.number;
    EXPECT_EQ(caption(dialog.equipmentCell()->getItemAt(0)->getLabelRT()),
              cvdata::StringRes::instance().getStarString(0));
  }
}

// Both events act on the side whose cell they name. Taking the activator out leaves the equipment,
// while taking the equipment out also empties the gem cell, whose content comes from it. The gem
// cell itself does not answer them.
TEST_F(GemRemoveTest, RightClicksAndDropsOnNothingTakeTheirSideOut) {
  for (uint32_t type : {uint32_t{kEventRightClick}, uint32_t{kEventDragNowhere}}) {
    CDlgGemRemove& dialog =
        shown({equipment(kEquipSlot, {3102, 0, 0, 0}), activator(kActivatorSlot, 4)});
    dialog.setItem(kEquipSlot, 1);
    dialog.setItem(kActivatorSlot, 2);
    EXPECT_EQ(send(dialog, type, dialog.activatorCell()), 2);
    EXPECT_EQ(dialog.activatorSlot(), kNone);
    EXPECT_FALSE(locked(kActivatorSlot));
    EXPECT_EQ(dialog.equipmentSlot(), kEquipSlot);
    EXPECT_EQ(send(dialog, type, dialog.equipmentCell()), 2);
    EXPECT_EQ(dialog.equipmentSlot(), kNone);
    EXPECT_FALSE(locked(kEquipSlot));
    EXPECT_EQ(dialog.gem(0), CDlgGemRemove::kNoGem);
    EXPECT_EQ(dialog.gemCell()->getItemAt(0), nullptr);
    EXPECT_EQ(send(dialog, type, dialog.gemCell()), 0);
  }
}

// The drop names the grid cell and not the slot, so the inventory's page must be added: with 30
// slots to a page, cell 4 of page 1 is slot 34. The extra room of 30 makes that second page.
TEST_F(GemRemoveTest, ADropFromTheInventoryPlacesThePagesSlotAndOtherDropsClear) {
  CDlgGemRemove& dialog = shown({equipment(34, {3102, 0, 0, 0}), activator(kActivatorSlot, 4)}, 30);
  CDlgItem& items = *CDlgItem::Instance();
  items.setPage(1);
  orvix::engine::GUIEvent drop = event(kEventDrop, dialog.equipmentCell(), 0, 4);
  drop.data1Widget = items.getCellGrid();
  EXPECT_EQ(dialog.ProcessMsg(&drop), 2);
  EXPECT_EQ(dialog.equipmentSlot(), 34);
  // Back on the first page cell 9 is slot 9; on page 1 the same drop would mean slot 39.
  items.setPage(0);
  drop.widget = dialog.activatorCell();
  drop.data2 = kActivatorSlot;
  EXPECT_EQ(dialog.ProcessMsg(&drop), 2);
  EXPECT_EQ(dialog.activatorSlot(), kActivatorSlot);
  // data1Widget tells where the drag began. Any source but the inventory's grid takes the item off
  // the side it is dropped on, and a drop on a control that is not an item cell is not handled.
  drop.data1Widget = dialog.gemCell();
  EXPECT_EQ(dialog.ProcessMsg(&drop), 2);
  EXPECT_EQ(dialog.activatorSlot(), kNone) << "a drag from elsewhere clears its side";
  drop.widget = dialog.equipmentCell();
  EXPECT_EQ(dialog.ProcessMsg(&drop), 2);
  EXPECT_EQ(dialog.equipmentSlot(), kNone);
  drop.widget = dialog.okButton();
  EXPECT_EQ(dialog.ProcessMsg(&drop), 0);
}

// Both ways out hide the dialog, release the locks and forget the slots. The difference is the NPC
// dialog, which opens again on cancel alone.
TEST_F(GemRemoveTest, TheCloseButtonHidesAndUnlocksAndCancelGoesBackToTheNpc) {
  for (bool cancel : {false, true}) {
    CDlgGemRemove& dialog =
        shown({equipment(kEquipSlot, {3102, 0, 0, 0}), activator(kActivatorSlot, 4)});
    dialog.setItem(kEquipSlot, 1);
    dialog.setItem(kActivatorSlot, 2);
    orvix::engine::Widget* control =
        cancel ? dialog.cancelButton() : dialog.getWindow()->getCloseButton().get();
    EXPECT_EQ(send(dialog, kEventClick, control), 2) << cancel;
    EXPECT_FALSE(CDlgGemRemove::isShow()) << cancel;
    EXPECT_FALSE(locked(kEquipSlot) || locked(kActivatorSlot)) << cancel;
    EXPECT_EQ(dialog.equipmentSlot(), kNone) << cancel;
    EXPECT_EQ(CDlgNPC::isShow(), cancel) << cancel;
    CDlgNPC::destroy();
  }
}

// Hiding clears the user's contact with the NPC, unless the game is just switching from one
// service to another and still needs it.
TEST_F(GemRemoveTest, HidingEndsTheNpcContactUnlessTheGameSwitchesServices) {
  struct Case {
    const char* name;
    bool switching;
    bool contactEnds;
  } cases[] = {{"hidden", false, true}, {"switching", true, false}};
  for (const Case& c : cases) {
    CDlgGemRemove& dialog = shown({});
    user_->_mpidContactNPC = cvgame::world::bxMPID{0, 0x80000000u};
    game_->setNpcSwitching(c.switching);
    dialog.Show(false, false);
    EXPECT_EQ(user_->_mpidContactNPC == cvgame::world::bxMPID{}, c.contactEnds) << c.name;
    // Showing again neither clears a contact that was kept nor brings back one that has ended, so
    // the same expectation holds twice.
    dialog.Show(true, false);
    EXPECT_EQ(user_->_mpidContactNPC == cvgame::world::bxMPID{}, c.contactEnds)
        << c.name << ": showing keeps it";
  }
}

// The rows run in order on one dialog, and the first needs it still without items. Placed items
// get their tooltip from the record, so the script is called with the slot, 4 or 9, and told
// afterwards that the prompt is done. A gem has only its type, so neither script function is
// called.
TEST_F(GemRemoveTest, TooltipsShowThePlacedItemsAndTheGemTypes) {
  CDlgGemRemove& dialog =
      shown({equipment(kEquipSlot, {0, 3102, 0, 0}), activator(kActivatorSlot, 4)});
  struct Case {
    const char* name;
    orvix::engine::Widget* cell;
    int32_t index;
    bool placed;
    bool shown;
    const char* calls;
  } cases[] = {
      {"equipment not placed", dialog.equipmentCell(), 0, false, false, ""},
      {"equipment", dialog.equipmentCell(), 0, true, true, "prompt 4, prompt done"},
      {"equipment item 1", dialog.equipmentCell(), 1, true, false, ""},
      {"activator", dialog.activatorCell(), 0, true, true, "prompt 9, prompt done"},
      {"a gem", dialog.gemCell(), 1, true, true, ""},
      {"an empty hole", dialog.gemCell(), 0, true, false, ""},
      {"past the holes", dialog.gemCell(), 4, true, false, ""},
      {"OK", dialog.okButton(), 0, true, false, ""},
  };
  for (const Case& c : cases) {
    if (c.placed && dialog.equipmentSlot() == kNone) {
      dialog.setItem(kEquipSlot, 1);
      dialog.setItem(kActivatorSlot, 2);
    }
    // Drops the script calls made by the placing above, so that only the tooltip's own calls are
    // compared.
    takeCalls();
    // OnPrompt is given the widget but not the item under the pointer, so the index has to be set
    // beforehand.
    dialog.setPromptTarget(c.cell, c.index, 0);
    orvix::engine::SuPrompt content;
    EXPECT_EQ(dialog.OnPrompt(c.cell, &content), c.shown) << c.name;
    EXPECT_EQ(!content.lines.empty(), c.shown) << c.name;
    EXPECT_EQ(takeCalls(), c.calls) << c.name;
  }
}

// Other dialogs reach the gem removal through this table, so each entry is followed to its effect
// on the dialog. Kind 3 lets the dialog sort the two items to their sides.
TEST_F(GemRemoveTest, TheNeighbourTableReachesTheDialog) {
  FillGemRemovalNeighbours(true);
  DialogNeighbours& neighbours = Neighbours();
  neighbours.showGemRemoval();
  ASSERT_TRUE(CDlgGemRemove::isShow());
  EXPECT_TRUE(neighbours.gemRemovalShown());
  CDlgGemRemove& dialog =
      shown({equipment(kEquipSlot, {3102, 3103, 0, 0}), activator(kActivatorSlot, 4)});
  neighbours.gemRemovalAdd(kEquipSlot, 3);
  neighbours.gemRemovalAdd(kActivatorSlot, 3);
  EXPECT_EQ(dialog.equipmentSlot(), kEquipSlot);
  EXPECT_EQ(dialog.activatorSlot(), kActivatorSlot);
  uint8_t code = 0;
  int32_t position = -1;
  EXPECT_TRUE(neighbours.locateItemWidget(dialog.equipmentCell(), 0, code, position));
  EXPECT_EQ(code, CDlgGemRemove::kLocationGemRemoval);
  EXPECT_EQ(position, 0);
  // The server's removal of hole 0: the inventory empties it, the dialog
  // places the equipment again.
  CDlgItem::Instance()->GetInvItem(kEquipSlot)->setHole(0, 1);
  // Both sides are cleared first and then the equipment alone is placed again from its changed
  // record. So the activator comes out unlocked, and the selection moves to hole 1, the first that
  // still has a gem.
  neighbours.gemRemovalResetAndShowSlot(kEquipSlot);
  EXPECT_EQ(dialog.equipmentSlot(), kEquipSlot);
  EXPECT_EQ(dialog.gem(0), CDlgGemRemove::kNoGem);
  EXPECT_EQ(dialog.gem(1), 3103);
  EXPECT_EQ(dialog.gemCell()->getSelect(), 1);
  EXPECT_EQ(dialog.activatorSlot(), kNone);
  EXPECT_FALSE(locked(kActivatorSlot));
  EXPECT_TRUE(locked(kEquipSlot));
  neighbours.gemRemovalClearItem();
  EXPECT_EQ(dialog.equipmentSlot(), kNone);
  EXPECT_FALSE(locked(kEquipSlot));
  FillGemRemovalNeighbours(false);
  EXPECT_FALSE(neighbours.gemRemovalShown()) << "emptied";
}

// The whole round trip: the request goes out, then the server's answer is encoded and given to the
// inventory's handler. The dialog must end as after gemRemovalResetAndShowSlot, with the equipment
// placed again and the activator released.
TEST_F(GemRemoveTest, TheServersRemovalShowsTheEquipmentWithItsHoleEmptied) {
  FillGemRemovalNeighbours(true);
  CDlgGemRemove& dialog =
      shown({equipment(kEquipSlot, {3102, 3103, 0, 0}), activator(kActivatorSlot, 4)});
  dialog.setItem(kEquipSlot, 1);
  dialog.setItem(kActivatorSlot, 2);
  ASSERT_TRUE(dialog.removeGem());
  cvgame::msg::Bytes answer;
  // The player {1, 1} is the id the fixture gave the user, so the answer concerns the user's own
  // inventory.
  cvgame::msg::encode(cvgame::msg::GemRemove{.player = {{1, 1}}, .slot = kEquipSlot, .hole = 0},
                      answer);
  EXPECT_EQ(
      CDlgItem::Instance()->OnA2CGemRemove(answer.data(), static_cast<uint32_t>(answer.size())), 0);
  EXPECT_EQ(dialog.equipmentSlot(), kEquipSlot);
  EXPECT_EQ(dialog.gem(0), CDlgGemRemove::kNoGem);
  EXPECT_EQ(dialog.gemCell()->getItemAt(0), nullptr);
  EXPECT_EQ(dialog.gem(1), 3103);
  EXPECT_EQ(dialog.gemCell()->getSelect(), 1);
  EXPECT_TRUE(locked(kEquipSlot));
  EXPECT_EQ(dialog.activatorSlot(), kNone);
  EXPECT_FALSE(locked(kActivatorSlot));
}

// "reset" succeeds even while there is no dialog, as there is nothing to release. With a dialog it
// unlocks both items but leaves the window open, unlike "close" and "hide".
TEST_F(GemRemoveTest, TheDialogPointsRows) {
  int64_t answer = -1;
  EXPECT_TRUE(GemRemoveDialogCall("created", 0, answer));
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(GemRemoveDialogCall("reset", 0, answer)) << "nothing before it exists";
  CDlgGemRemove& dialog =
      shown({equipment(kEquipSlot, {3102, 0, 0, 0}), activator(kActivatorSlot, 4)});
  dialog.setItem(kEquipSlot, 1);
  dialog.setItem(kActivatorSlot, 2);
  EXPECT_TRUE(GemRemoveDialogCall("created", 0, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(GemRemoveDialogCall("shown", 0, answer));
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(GemRemoveDialogCall("reset", 0, answer));
  EXPECT_FALSE(locked(kEquipSlot) || locked(kActivatorSlot));
  EXPECT_TRUE(CDlgGemRemove::isShow());
  for (const char* operation : {"close", "hide"}) {
    // Shown again for each operation, or the second would find the dialog already hidden and prove
    // nothing.
    dialog.Show(true, false);
    EXPECT_TRUE(GemRemoveDialogCall(operation, 0, answer)) << operation;
    EXPECT_FALSE(CDlgGemRemove::isShow()) << operation;
  }
  EXPECT_FALSE(GemRemoveDialogCall("show", 0, answer));
}

// The kind of control found under the gold text's name decides the form: a rich text box gets the
// coin string for 302 (rare level 3, two gems), a label plain digits. The layout has to be written
// before the dialog is made and binds to it.
TEST_F(GemRemoveTest, TheGoldTextShowsCoinsInARichTextBoxAndDigitsElsewhere) {
  writeLayout("gemRemove.xml", GemRemoveLayout("", "editlog"));
  CDlgGemRemove& dialog =
      shown({equipment(kEquipSlot, {3103, 3102, 0, 0}), activator(kActivatorSlot, 4)});
  dialog.setItem(kEquipSlot, 1);
  std::string coins;
  cvdata::StringRes::instance().getMoneyString(302, coins, 20);
  EXPECT_EQ(caption(dialog.goldText()), coins);
  EXPECT_NE(coins, "302");
}

// Slots and locks are kept apart from the controls, so both items can be placed and locked even
// when their own cell is missing. removeGem is called directly, which lets the removal work
// without the OK button as well.
TEST_F(GemRemoveTest, EachControlMayBeMissingFromTheLayout) {
  for (const char* without : kGemRemoveControls) {
    writeLayout("gemRemove.xml", GemRemoveLayout(without));
    CDlgGemRemove& dialog =
        shown({equipment(kEquipSlot, {3102, 0, 0, 0}), activator(kActivatorSlot, 4)});
    dialog.setItem(kEquipSlot, 1);
    dialog.setItem(kActivatorSlot, 2);
    EXPECT_EQ(dialog.equipmentSlot(), kEquipSlot) << without;
    EXPECT_EQ(dialog.activatorSlot(), kActivatorSlot) << without;
    EXPECT_TRUE(locked(kEquipSlot) && locked(kActivatorSlot)) << without;
    // Without the gem cell no hole is selected, so nothing goes out.
    const bool withGems = dialog.gemCell() != nullptr;
    EXPECT_EQ(dialog.removeGem(), withGems) << without;
    EXPECT_EQ(requests().size(), withGems ? 1u : 0u) << without;
    dialog.Show(false, false);
    EXPECT_FALSE(locked(kEquipSlot) || locked(kActivatorSlot)) << without;
    // The dialog binds its controls when it is made, so it must go before the next layout can take
    // effect.
    CDlgGemRemove::destroy();
  }
}

}  // namespace
}  // namespace client::dialogs::test::gem_remove_test
