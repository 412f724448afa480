// The disenchant window: the equipment checks in their order and the
// accepted level range, the materials' counts and the one-disenchant
// answer, the tools, the work stop only while the user crafts or
// disenchants, the wait of message 414 (never wrapping), the drop from the
// inventory and the recipe's one setter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "disenchant_fixture.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs::test {
namespace {

using client::hud::DlgWait;

// Boxes are compared as a whole list, so a second box after the first failing check would fail the
// case. The worn potion shows the order: it fails both the endurance and the equipment check, and
// ENDURE_NOT_FULL is the one that appears.
TEST_F(DisenchantTest, AChosenItemIsRefusedByTheFirstFailingCheckInOrder) {
  const struct {
    const char* what;
    uint32_t id;
    // Endurance passes when it equals its maximum: 60 of 100 is refused, while the potion's 5 of 5
    // gets as far as the equipment check.
    uint16_t endurance;
    uint16_t endureMax;
    const char* box;  // null: accepted
  } cases[] = {
      {"worn ring", kRing10, 60, 100, "ENDURE_NOT_FULL"},
      {"worn potion, endurance first", kPotion, 3, 20, "ENDURE_NOT_FULL"},
      {"not equipment", kPotion, 5, 5, "DISENCHANT_MUST_EQUIP"},
      {"below the lowest level", kRing9, 100, 100, "DISENCHANT_EQUIP_LVL_ERROR"},
      {"at lowest + width", kRing15, 100, 100, "DISENCHANT_EQUIP_LVL_ERROR"},
      {"quality 0", kPlainRing10, 100, 100, "DISENCHANT_EQUIP_RARE_ERROR"},
      {"at the lowest level", kRing10, 100, 100, nullptr},
      {"at the highest level", kRing14, 100, 100, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new dialog, so kNone after a refusal is its start value and slot 8 after an
    // acceptance comes from this selectEquip.
    CDlgDisenchant::destroy();
    CDlgDisenchant& fresh = dialog();
    boxes.clear();
    put(8, c.id, c.endurance, c.endureMax);
    fresh.selectEquip(8);
    if (c.box == nullptr) {
      EXPECT_TRUE(boxes.empty());
      EXPECT_EQ(fresh.equipSlot(), 8);
      ASSERT_NE(fresh.equipCell(), nullptr);
      EXPECT_NE(fresh.equipCell()->getItemAt(0), nullptr);
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{c.box});
      EXPECT_EQ(fresh.equipSlot(), CDlgDisenchant::kNone);
    }
  }
}

// Both refusals are silent. Slot 8 holds a ring that passes once a recipe is set, so the missing
// recipe stops the first choice; the second names a slot this test left unfilled.
TEST_F(DisenchantTest, NoChoiceWithoutARecipeOrAnItem) {
  put(8, kRing10, 100);
  CDlgDisenchant& d = dialog(false);
  d.selectEquip(8);
  EXPECT_EQ(d.equipSlot(), CDlgDisenchant::kNone);
  ASSERT_TRUE(d.setRecipe(kDisenchantKey));
  d.selectEquip(9);
  EXPECT_EQ(d.equipSlot(), CDlgDisenchant::kNone);
  EXPECT_TRUE(boxes.empty());
}

// Clearing the choice does not depend on the user's state, but the stop request does: of the
// states tried, 5 and 11 send it.
TEST_F(DisenchantTest, MovingTheChosenEquipmentStopsTheWorkOnlyWhileCraftingOrDisenchanting) {
  const struct {
    int32_t state;
    size_t stops;
  } cases[] = {{2, 0}, {3, 0}, {4, 0}, {5, 1}, {6, 0}, {10, 0}, {11, 1}, {12, 0}, {-1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    stock();
    CDlgDisenchant& d = dialog();
    state = c.state;
    d.selectEquip(4);
    ASSERT_EQ(d.equipSlot(), 4);
    sent.clear();
    // A move between two other slots keeps the choice and sends nothing.
    EXPECT_EQ(d.updateMaterialAndTool(2, 3), 1);
    EXPECT_EQ(d.equipSlot(), 4);
    EXPECT_TRUE(sent.empty());
    // The chosen slot is the second argument here, so a move into it counts as much as a move out
    // of it. The answer stays 1 because the materials are untouched.
    EXPECT_EQ(d.updateMaterialAndTool(9, 4), 1);
    EXPECT_EQ(d.equipSlot(), CDlgDisenchant::kNone);
    EXPECT_EQ(d.equipCell()->getItemAt(0), nullptr);
    EXPECT_EQ(stopRequests(), c.stops);
    // The total is compared as well, so a request other than the stop would be noticed.
    EXPECT_EQ(sent.size(), c.stops);
    CDlgDisenchant::destroy();
  }
}

// The answer is capped at one disenchant: 20 herbs at 2 each and 5 potions at 1 each would cover
// five, yet both the return value and maxCount are 1. A short material still shows its icon, name
// and count, as in "1/2".
TEST_F(DisenchantTest, TheMaterialCountsAnswerWhetherOneDisenchantIsPresent) {
  const struct {
    uint16_t herbs;
    uint16_t potions;
    int32_t answer;
    const char* herbCount;
  } cases[] = {
      {2, 1, 1, "2/2"},
      {20, 5, 1, "20/2"},  // many disenchants' worth still answers 1
      {1, 1, 0, "1/2"},
      {2, 0, 0, "2/2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.herbs) + " herbs, " + std::to_string(c.potions) + " potions");
    stock();
    // A count of zero is set up as an empty slot, not as a potion stack of size 0.
    if (c.potions == 0)
      *CDlgItem::Instance()->GetInvItem(1) = zephrin::Item();
    else
      put(1, kPotion, c.potions);
    put(0, kHerb, c.herbs);
    CDlgDisenchant& d = dialog();
    // In state 11 a shortage becomes visible as a stop request; in the fixture's default state 2
    // nothing would be sent.
    state = 11;
    sent.clear();
    EXPECT_EQ(d.updateMaterialAndTool(CDlgDisenchant::kNone, CDlgDisenchant::kNone), c.answer);
    EXPECT_EQ(d.maxCount(), c.answer);
    EXPECT_EQ(d.materialCount(0)->getCaption(), c.herbCount);
    EXPECT_EQ(d.materialCount(2)->getCaption(), std::to_string(c.potions) + "/1");
    EXPECT_NE(d.materialCell(0)->getItemAt(0), nullptr);
    EXPECT_FALSE(d.materialName(0)->getCaption().empty());
    // The empty material between them shows nothing.
    EXPECT_EQ(d.materialCell(1)->getItemAt(0), nullptr);
    EXPECT_EQ(d.materialCount(1)->getCaption(), "");
    EXPECT_EQ(d.materialCell(3)->getItemAt(0), nullptr);
    EXPECT_NE(d.productCell()->getItemAt(0), nullptr);
    EXPECT_EQ(stopRequests(), c.answer == 1 ? 0u : 1u);
    CDlgDisenchant::destroy();
  }
}

TEST_F(DisenchantTest, WithoutARecipeTheRefreshLogsAndAnswersNothing) {
  stock();
  CDlgDisenchant& d = dialog(false);
  // State 5 is one that sends stops, so the empty list below shows that the refresh gave up before
  // reaching that decision.
  state = 5;
  EXPECT_EQ(d.updateMaterialAndTool(0, 1), 0);
  EXPECT_EQ(logLines("[CDlgDisenchant::updateMaterialAndTool]"), 1);
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(d.materialCell(0)->getItemAt(0), nullptr);
}

// One tool in slot 6 serves both tool cells, so removing it empties both. The materials are still
// complete and no equipment was chosen, which leaves the two empty cells as the cause of the two
// stop requests.
TEST_F(DisenchantTest, TheBestToolFillsBothToolCellsAndAMissingToolStopsTheWork) {
  stock();
  CDlgDisenchant& d = dialog();
  state = 5;
  sent.clear();
  d.updateMaterialAndTool(CDlgDisenchant::kNone, CDlgDisenchant::kNone);
  EXPECT_EQ(d.toolSlots()[0], 6);
  EXPECT_EQ(d.toolSlots()[1], 6);
  EXPECT_NE(d.toolCell(0)->getItemAt(0), nullptr);
  EXPECT_NE(d.toolCell(1)->getItemAt(0), nullptr);
  EXPECT_TRUE(sent.empty());

  *CDlgItem::Instance()->GetInvItem(6) = zephrin::Item();
  d.updateMaterialAndTool(6, CDlgDisenchant::kNone);
  EXPECT_EQ(d.toolSlots()[0], CDlgDisenchant::kNone);
  EXPECT_EQ(d.toolSlots()[1], CDlgDisenchant::kNone);
  EXPECT_EQ(d.toolCell(0)->getItemAt(0), nullptr);
  EXPECT_EQ(d.toolCell(1)->getItemAt(0), nullptr);
  EXPECT_EQ(stopRequests(), 2u);
}

// The wait runs (recipe time - the tool's value) seconds; a tool value at
// or above the recipe's time leaves none instead of wrapping.
TEST_F(DisenchantTest, TheDisenchantWaitIsTheRecipeTimeLessTheToolsValueAndNeverWraps) {
  const struct {
    uint32_t tool;
    uint32_t waitMs;
  } cases[] = {{kCarver, 7000}, {kQuickCarver, 0}, {kHugeCarver, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tool);
    stock(c.tool);
    CDlgDisenchant& d = dialog();
    state = 11;
    // The refresh records the tool's slot in toolSlots, so it runs before the start message that
    // needs the tool.
    d.updateMaterialAndTool(CDlgDisenchant::kNone, CDlgDisenchant::kNone);
    sent.clear();
    d.onDisenchantStart();
    DlgWait& wait = *DlgWait::Instance();
    EXPECT_EQ(wait.mode(), DlgWait::kModeDisenchant);
    EXPECT_TRUE(wait.isShow());
    if (c.waitMs > 0) {
      // The clock stops one millisecond short first: with 7000 ms the wait still runs at 6999 and
      // ends at 7000. A wait of 0 skips this and ends at the first update without the clock
      // moving.
      now += c.waitMs - 1;
      wait.update();
      EXPECT_TRUE(wait.running());
      now += 1;
    }
    wait.update();
    EXPECT_FALSE(wait.running());
    // The end of the wait sends no request from this side.
    EXPECT_TRUE(sent.empty());
    // The wait dialog is shared by the cases and outlives the disenchant dialog destroyed below,
    // so it is stopped here before the next case starts it again.
    wait.stop();
    CDlgDisenchant::destroy();
  }
  EXPECT_EQ(CDlgDisenchant::waitMs(kRecipeSeconds, 3), 7000u);
  EXPECT_EQ(CDlgDisenchant::waitMs(kRecipeSeconds, kHugeToolSeconds), 0u);
  EXPECT_EQ(CDlgDisenchant::waitMs(255, 0), 255000u);
}

// A tool can be found and still not serve: kBluntCarver belongs to the profession but lacks
// kFirstToolFunction, so there are no seconds to subtract and the work stops instead of waiting
// the full time.
TEST_F(DisenchantTest, ADisenchantStartWithoutAMatchingToolStopsTheWork) {
  stock(kBluntCarver);
  CDlgDisenchant& d = dialog();
  state = 11;
  d.updateMaterialAndTool(CDlgDisenchant::kNone, CDlgDisenchant::kNone);
  // This pins the cause: the slot was found, so the stop that follows comes from the tool's
  // functions and not from an empty tool cell.
  ASSERT_EQ(d.toolSlots()[0], 6);
  sent.clear();
  d.onDisenchantStart();
  EXPECT_EQ(stopRequests(), 1u);
  EXPECT_FALSE(DlgWait::Instance()->running());

  // No tool found at all: the same stop.
  CDlgDisenchant::destroy();
  CDlgDisenchant& bare = dialog();
  sent.clear();
  bare.onDisenchantStart();
  EXPECT_EQ(stopRequests(), 1u);
}

// Unlike a missing tool, a missing recipe sends no stop even in state 11; the message has no
// effect.
TEST_F(DisenchantTest, ADisenchantStartWithoutARecipeIsIgnored) {
  stock();
  CDlgDisenchant& d = dialog(false);
  state = 11;
  d.onDisenchantStart();
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(DlgWait::Instance()->running());
}

// The drop is accepted by its source widget: the same event with slot 4 in data2 returns 0 when it
// comes from the button and 2 when it comes from the inventory's grid.
TEST_F(DisenchantTest, AnItemDroppedFromTheInventorysCellIsChosen) {
  stock();
  CDlgDisenchant& d = dialog();
  orvix::engine::GUIEvent fromElsewhere;
  fromElsewhere.type = orvix::engine::kEventDrop;
  fromElsewhere.data1Widget = d.okButton();
  fromElsewhere.data2 = 4;
  EXPECT_EQ(d.ProcessMsg(&fromElsewhere), 0);
  EXPECT_EQ(d.equipSlot(), CDlgDisenchant::kNone);

  orvix::engine::GUIEvent drop = fromElsewhere;
  drop.data1Widget = CDlgItem::Instance()->getCellGrid();
  EXPECT_EQ(d.ProcessMsg(&drop), 2);
  EXPECT_EQ(d.equipSlot(), 4);

  orvix::engine::GUIEvent ok;
  ok.type = orvix::engine::kEventClick;
  ok.widget = d.okButton();
  EXPECT_EQ(d.ProcessMsg(&ok), 2);
  EXPECT_TRUE(sent.empty());
}

// A failed setRecipe does not keep the previous recipe. The key plus one names recipe 8 of the
// same profession, which the table lacks, so hasRecipe turns false and one line is logged.
TEST_F(DisenchantTest, TheRecipeComesOnlyFromItsSetterAndAnUnknownKeyClearsIt) {
  CDlgDisenchant& d = dialog(false);
  EXPECT_FALSE(d.hasRecipe());
  ASSERT_TRUE(d.setRecipe(kDisenchantKey));
  EXPECT_EQ(d.recipe().time, kRecipeSeconds);
  EXPECT_EQ(d.recipe().materials[CDlgDisenchant::kLowestLevelSlot], kLowestLevel);
  EXPECT_FALSE(d.setRecipe(kDisenchantKey + 1));
  EXPECT_FALSE(d.hasRecipe());
  EXPECT_EQ(logLines("[CDlgDisenchant::setRecipe]"), 1);
}

class DisenchantWithoutCellsTest : public DisenchantTest {
 protected:
  // SetUp calls this while writing the layout, after construction, so the override takes effect.
  // The names count from 1: MaterialCount1 is the label behind materialCount(0).
  std::set<std::string> without() const override {
    return {"disenchant.cell.equip", "disenchant.cell.Tool2", "disenchant.label.MaterialCount1",
            "disenchant.cell.Product"};
  }
};

// A missing control is not a missing item: the choice is kept, the materials still answer 1, and
// no stop is sent in state 5 although the second tool has no cell to appear in.
TEST_F(DisenchantWithoutCellsTest, MissingControlsAreSkipped) {
  stock();
  CDlgDisenchant& d = dialog();
  state = 5;
  d.selectEquip(4);
  EXPECT_EQ(d.equipSlot(), 4);
  EXPECT_EQ(d.updateMaterialAndTool(CDlgDisenchant::kNone, CDlgDisenchant::kNone), 1);
  EXPECT_EQ(d.equipCell(), nullptr);
  EXPECT_EQ(d.toolCell(1), nullptr);
  EXPECT_NE(d.toolCell(0)->getItemAt(0), nullptr);
  EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace client::dialogs::test
