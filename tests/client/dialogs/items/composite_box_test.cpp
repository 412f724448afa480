// The composite box's item modes: what each mode lets into each cell with
// its hints, the extra items, swapping cells, the price and rate texts
// from the formulas, OK's checks with request 488, the script forms and
// the layout without each control.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/bindings/item_functions.h"
#include "client/characters/client_char_npc.h"
#include "composite_box_fixture.h"
#include "orvix/engine/gui/gui_prompt.h"

namespace client::dialogs::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Fixes the layout of the message byte by byte: two bytes of request number, 488 or 0x01E8 with
// the low byte first, then five single bytes, then two 32-bit ids, also low byte first. That makes
// 2 + 5 + 8 = 15, and decoding 14 bytes must fail with a negative result.
TEST_F(CompositeBoxTest, TheRequestHasFifteenBytesInItsOrder) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(cvgame::msg::CompositeRequest{.mode = 6,
                                                    .filled = 2,
                                                    .first = 3,
                                                    .second = 4,
                                                    .extra = 5,
                                                    .largerMob = 0x01020304,
                                                    .smallerMob = 0x0A0B0C0D},
                      bytes);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()),
            (Bytes{0xE8, 0x01, 6, 2, 3, 4, 5, 4, 3, 2, 1, 0x0D, 0x0C, 0x0B, 0x0A}));
  cvgame::msg::CompositeRequest back;
  EXPECT_LT(cvgame::msg::decode(bytes.data(), 14, back), 0);
  ASSERT_GE(cvgame::msg::decode(bytes.data(), 15, back), 0);
  EXPECT_EQ(back.smallerMob, 0x0A0B0C0Du);
}

// setMode alone changes the title, the number of cells and which labels are visible. A new box has
// no mode until it is called, and showing the box does not choose one.
TEST_F(CompositeBoxTest, TheBoxStartsWithoutAModeAndEachModeTitlesIt) {
  CDlgCompositeBox* box = CDlgCompositeBox::Instance();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getMode(), CDlgCompositeBox::kNoMode);
  box->Show(true, false);
  struct Case {
    int32_t mode;
    const char* title;
    // Mode 4 is the only row with two cells. The third tip does not simply follow this number:
    // mode 5 has three cells but hides the tip.
    int32_t cells;
    bool priceShown;
    bool thirdTipShown;
  };
  const Case cases[] = {
      {0, "MODE_EQUIP_QULITY", 3, true, true},         {1, "MODE_EQUIP_HOLE", 3, true, true},
      {4, "MODE_EQUIP_REPAIR", 2, true, false},        {5, "MODE_PET_EXTRACT", 3, false, false},
      {6, "MODE_PET_COMPOUND", 3, true, true},         {11, "MODE_HORSE_QUALITY", 3, false, true},
      {12, "Do not use this mode!!!", 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    box->setMode(c.mode);
    EXPECT_EQ(box->getMode(), c.mode);
    EXPECT_NE(box->titleText()->getCaption().find(c.title), std::string::npos);
    EXPECT_EQ(box->itemCell()->getItemCount(), c.cells);
    EXPECT_EQ(box->priceText()->isVisible(), c.priceShown);
    EXPECT_EQ(box->cellTip(2)->isVisible(), c.thirdTipShown);
  }
}

// (mode, record, cell) -> placed or the hint, nothing placed.
TEST_F(CompositeBoxTest, EachModeLetsItsObjectsIntoTheirCells) {
  struct Case {
    const char* name;
    int32_t mode;
    zephrin::Item item;
    uint8_t cell;
    // Pasted into a script as the value of quality, so it may be any Lua expression; "nil" stands
    // for a query that gives no number.
    const char* quality;  // the scripts' extra quality
    bool placed;
    const char* hint;
  };
  // In the hole lists 0 is no hole, 1 an empty hole and a larger number a gem. {1, 5, 1, 0} is
  // three holes with one gem, so mode 1 can still add a fourth; {5, 0, 0, 0} has its only hole
  // filled, so mode 2 finds no place for a gem.
  const Case cases[] = {
      {"three holes take a fourth", 1, holed(kBoxArmour, 3, {1, 5, 1, 0}), 0, "0", true, ""},
      {"four holes", 1, holed(kBoxArmour, 3, {1, 5, 1, 1}), 0, "0", false,
       "ERROR_COMPOSITE_MAXHOLE"},
      {"no holes on this kind", 1, holed(kBoxSealedArmour, 3, {}), 0, "0", false,
       "ITEM_LIMIT_HOLE"},
      {"an empty hole for a gem", 2, holed(kBoxArmour, 3, {1, 0, 0, 0}), 0, "0", true, ""},
      {"no empty hole", 2, holed(kBoxArmour, 3, {5, 0, 0, 0}), 0, "0", false,
       "ERROR_COMPOSITE_NOEMPTYHOLE"},
      {"no gems on this kind", 2, holed(kBoxSealedArmour, 3, {1, 0, 0, 0}), 0, "0", false,
       "ITEM_LIMIT_EGEM"},
      {"mode 3 needs a gem", 3, holed(kBoxArmour, 3, {1, 0, 0, 0}), 0, "0", false,
       "STRING_ERROR_NO_GEM"},
      {"mode 3 with a gem", 3, holed(kBoxArmour, 3, {1, 9, 0, 0}), 0, "0", true, ""},
      {"no upgrades on this kind", 0, holed(kBoxSealedArmour, 3, {}), 0, "0", false,
       "ITEM_LIMIT_UPDATE"},
      {"top quality", 0, holed(kBoxArmour, 3, {}), 0, "15", false, "ERROR_COMPOSITE_TOPQUALITY"},
      {"a failed quality query counts 0", 0, holed(kBoxArmour, 3, {}), 0, "nil", true, ""},
      {"a full endurance", 4, holed(kBoxArmour, 3, {}), 0, "0", false, "COMPOSITEBOX_MAXCURENDURE"},
      {"a mount outside mode 11", 0, holed(kBoxMount, 3, {}), 0, "0", false, ""},
      {"a mount in mode 11", 11, holed(kBoxMount, 3, {}), 0, "0", true, ""},
      {"equipment in mode 11", 11, holed(kBoxArmour, 3, {}), 0, "0", false, ""},
      {"an item in a pet mode", 7, holed(kBoxArmour, 3, {}), 0, "0", false, ""},
      {"a material of the mode", 0, record(kBoxQualityStone, 3, 1), 1, "0", true, ""},
      {"a material of another mode", 0, record(kBoxHoleDrill, 3, 1), 1, "0", false, ""},
      {"nothing is a material of mode 3", 3, record(kBoxGem, 3, 1), 1, "0", false, ""},
      {"a cord in mode 7", 7, record(kBoxCord, 3, 1), 1, "0", true, ""},
      {"feed in mode 11", 11, record(kBoxHorseFeed, 3, 1), 1, "0", true, ""},
      {"a kit in mode 4", 4, record(kBoxRepairKit, 3, 1), 1, "0", true, ""},
      {"a non-equipment object", 0, record(kBoxQualityStone, 3, 1), 0, "0", false, ""},
      {"cell 2 outside the extra rule", 0, record(kBoxQualityStone, 3, 1), 2, "0", false, ""},
      {"a cell beyond the box", 0, holed(kBoxArmour, 3, {}), 3, "0", false, ""},
      {"a cell far beyond the box", 0, holed(kBoxArmour, 3, {}), 200, "0", false, ""},
      {"mode 12 takes anything", 12, record(kBoxQualityStone, 3, 1), 0, "0", true, ""},
      {"even mode 12 takes no cell beyond the box", 12, holed(kBoxArmour, 3, {}), 3, "0", false,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to run before addItem, which asks the scripts for the extra quality while it decides.
    runScript(std::string("quality = ") + c.quality);
    zephrin::Item item = c.item;
    // 100 equals the figure the armour's type is given in the item table, so there is nothing left
    // to repair. The repair rows of other tests set 10 to get the armour accepted.
    if (c.name == std::string("a full endurance")) item.wCurrEndureMax = 100;
    CDlgCompositeBox& box = boxWith(c.mode, {item});
    EXPECT_EQ(box.addItem(3, c.cell), c.placed);
    // cellSlot is asked only about cells 0 and 1. For rows aimed at 2, 3 or 200 the first cell is
    // looked at instead, where a refused item must not have landed.
    const uint8_t cell = c.cell < 2 ? c.cell : 0;
    // 255 is the mark of an empty cell; otherwise the cell holds the inventory slot of its item,
    // here 3. The box refers to slots and locks them while the records stay in the inventory.
    EXPECT_EQ(box.cellSlot(cell), c.placed ? 3 : 255);
    EXPECT_EQ(locked(3), c.placed);
    EXPECT_EQ(hinted(c.hint), c.hint[0] != '\0') << (hints.empty() ? "" : hints.front());
    // Many refusals are silent. These rows require that no hint at all appears, not just that one
    // particular hint is missing.
    if (c.hint[0] == '\0') EXPECT_TRUE(hints.empty()) << hints.front();
    // Clearing must unlock the slot as well. The record is then wiped, so the next row starts with
    // an empty slot 3.
    box.clearAll();
    EXPECT_FALSE(locked(3));
    *CDlgItem::Instance()->GetInvItem(3) = zephrin::Item{};
  }
}

// Luck and protection items go to cell 2 in their modes, whatever cell
// is named, unless they are also the quality material.
TEST_F(CompositeBoxTest, ExtraItemsGoToTheThirdCell) {
  struct Case {
    int32_t mode;
    uint32_t id;
    uint8_t cell;
    uint8_t extra;
    // Slot expected in cell 1. The rows show which rule wins: the luck stone is both a luck item
    // and a fitting material of mode 0, and is taken as material.
    uint8_t material;
  };
  // The extra rule depends on the mode. The guard is taken in modes 0 and 1 but not in 2, and the
  // charm is not taken for a repair in mode 4; there the item ends up in no cell and stays
  // unlocked.
  const Case cases[] = {
      {0, kBoxLuckCharm, 1, 5, 255},   {0, kBoxLuckCharm, 0, 5, 255}, {0, kBoxGuard, 255, 5, 255},
      {1, kBoxGuard, 1, 5, 255},       {2, kBoxGuard, 1, 255, 255},   {0, kBoxLuckStone, 1, 255, 5},
      {4, kBoxLuckCharm, 1, 255, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.id));
    CDlgCompositeBox& box = boxWith(c.mode, {record(c.id, 5, 1), record(kBoxLuckCharm, 6, 1)});
    box.addItem(5, c.cell);
    EXPECT_EQ(box.extraSlot(), c.extra);
    EXPECT_EQ(box.cellSlot(1), c.material);
    EXPECT_EQ(locked(5), c.extra != 255 || c.material != 255);
    if (c.extra == 255) continue;
    // A second extra item takes the place of the first, which is unlocked.
    if (c.mode == 0) {
      // Cell 1 is named again, yet the second charm goes to the third cell and pushes out slot 5.
      // Its lock has to go with it, or the item would stay blocked without lying in the box.
      box.addItem(6, 1);
      EXPECT_EQ(box.extraSlot(), 6);
      EXPECT_FALSE(locked(5));
      EXPECT_TRUE(locked(6));
    }
    box.clearAll();
    EXPECT_FALSE(locked(5));
    EXPECT_FALSE(locked(6));
  }
}

TEST_F(CompositeBoxTest, PuttingTheSecondCellsItemIntoTheFirstSwapsThem) {
  // Mode 12 accepts any item in cells 0 and 1, so the moves between cells can be tested without
  // the rules of a real mode getting in the way.
  CDlgCompositeBox& box = boxWith(12, {holed(kBoxArmour, 3, {}), record(kBoxQualityStone, 4, 1)});
  ASSERT_TRUE(box.addItem(3, 0));
  ASSERT_TRUE(box.addItem(4, 1));
  EXPECT_TRUE(box.okButton()->isEnabled());
  // Slot 4 already lies in cell 1. Instead of appearing twice or driving slot 3 out, the two
  // change places, and both locks stay.
  ASSERT_TRUE(box.addItem(4, 0));
  EXPECT_EQ(box.cellSlot(0), 4);
  EXPECT_EQ(box.cellSlot(1), 3);
  EXPECT_TRUE(locked(3));
  EXPECT_TRUE(locked(4));
  // Another item in a filled cell sends the previous one back.
  *CDlgItem::Instance()->GetInvItem(7) = record(kBoxHoleDrill, 7, 1);
  ASSERT_TRUE(box.addItem(7, 1));
  EXPECT_FALSE(locked(3));
  EXPECT_TRUE(locked(7));
  box.removeFromCell(1);
  EXPECT_FALSE(locked(7));
  // OK is enabled only while the cells the mode needs are filled, so taking the material out turns
  // it off again.
  EXPECT_FALSE(box.okButton()->isEnabled());
  // A cell number the box does not have is ignored, and the first cell keeps slot 4.
  box.removeFromCell(9);
  EXPECT_EQ(box.cellSlot(0), 4);
}

// (mode, cells, formula answers) -> price text, rate text and the inputs
// the formulas were given.
TEST_F(CompositeBoxTest, ThePriceAndTheRateComeFromTheModesFormulas) {
  struct Case {
    const char* name;
    int32_t mode;
    std::array<uint16_t, 4> holes;
    // Lua statements that set what the formula functions return; a formula without an answer gives
    // 0. An answer may also be a function, which is called and may raise an error.
    const char* answers;
    uint32_t extra;  // 0: none
    const char* price;
    const char* rate;
    // The recorded calls in order, each with its name and inputs, joined by commas. An empty text
    // skips the comparison.
    const char* calls;
  };
  // Prices are cut to whole numbers, 250.9 to 250. Rates are fractions: 0.5 gives 50%, and the
  // charm's X of 20 adds 20 points for 70%. The rate is kept between 1% and 100%, so 2 shows as
  // 100% and 0.001 as 1%. An answer that is not finite, or an error, counts as 0, which gives
  // price 0 and rate 1%. The hole formula gets the number the new hole will have: two holes are
  // passed as 3.
  const Case cases[] = {
      {"quality",
       0,
       {},
       "answers.formula_upgrade_quality_price = 250.9 "
       "answers.formula_upgrade_quality_success_rate = 0.5",
       0,
       "250",
       "50.00%",
       "formula_upgrade_quality_price 10 2 7, formula_upgrade_quality_success_rate 10 2 0 7"},
      {"quality with a luck charm",
       0,
       {},
       "answers.formula_upgrade_quality_success_rate = 0.5",
       kBoxLuckCharm,
       "0",
       "70.00%",
       ""},
      {"holes count from one",
       1,
       {1, 5, 0, 0},
       "answers.formula_make_hole_price = 40 "
       "answers.formula_make_hole_success_rate = 2",
       0,
       "40",
       "100.00%",
       "formula_make_hole_price 10 3 7, formula_make_hole_success_rate 10 3 0"},
      {"gems count from one",
       2,
       {1, 5, 0, 0},
       "answers.formula_embed_price = 12 "
       "answers.formula_embed_success_rate = 0.001",
       0,
       "12",
       "1.00%",
       "formula_embed_price 10 2 7, formula_embed_success_rate 10 2 7"},
      {"a price that is no number",
       1,
       {},
       "answers.formula_make_hole_price = 0/0 "
       "answers.formula_make_hole_success_rate = 0/0",
       0,
       "0",
       "1.00%",
       ""},
      {"an endless price",
       1,
       {},
       "answers.formula_make_hole_price = 1/0 "
       "answers.formula_make_hole_success_rate = 1/0",
       0,
       "0",
       "1.00%",
       ""},
      {"a raising formula",
       1,
       {},
       "answers.formula_make_hole_price = function() error('x') end",
       0,
       "0",
       "1.00%",
       ""},
      {"a gem's removal",
       3,
       {9, 9, 1, 0},
       "answers.formula_remove_gem_price = 33",
       0,
       "33",
       "100.00%",
       "formula_remove_gem_price 1 2"},
      {"repair", 4, {}, "", 0, "0", "100.00%", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runScript(std::string("answers = {} formulaCalls = {} quality = 2 ") + c.answers);
    std::vector<zephrin::Item> records = {holed(kBoxArmour, 3, c.holes)};
    if (c.extra != 0) records.push_back(record(c.extra, 8, 1));
    CDlgCompositeBox& box = boxWith(c.mode, records);
    // Mode 4 refuses armour at full endurance, so the value is lowered before the item is added.
    if (c.mode == 4) CDlgItem::Instance()->GetInvItem(3)->wCurrEndureMax = 10;
    // boxWith has already set a mode and may have run formulas. The list is emptied here so that
    // only calls caused by adding the items are compared.
    runScript("formulaCalls = {}");
    ASSERT_TRUE(box.addItem(3, 0));
    // 255 names no cell; the charm finds the third cell by itself.
    if (c.extra != 0) box.addItem(8, 255);
    EXPECT_EQ(priceText(box), c.price);
    EXPECT_EQ(rateText(box), c.rate);
    if (c.calls[0] != '\0') {
      runScript("calls = {} for _, v in ipairs(formulaCalls) do table.insert(calls, v) end");
      EXPECT_NE(takeCalls().find(c.calls), std::string::npos) << takeCalls();
    }
    box.clearAll();
  }
}

// The same formulas asked for by slot and mode, with no box opened. The inventory is read through
// the script points, so these are connected first.
TEST_F(CompositeBoxTest, TheScriptPriceOfAnItem) {
  runScript("answers.formula_make_hole_price = 77.7 answers.formula_upgrade_quality_price = 5");
  inventory();
  *CDlgItem::Instance()->GetInvItem(3) = holed(kBoxArmour, 3, {1, 0, 0, 0});
  // The inventory's records as the running client hands them to the
  // scripts' functions.
  cvbind::ItemScriptPoints& points = cvbind::itemScriptPoints();
  points.getInvItem = [](uint8_t slot) { return CDlgItem::Instance()->GetInvItem(slot); };
  points.getInvRoomCount = [] { return CDlgItem::getInvRoomCount(); };
  struct Case {
    int32_t slot;
    int32_t mode;
    int32_t price;
  };
  // Slot 3 gives 77 from 77.7 and 5. Mode 3 gives 0 because its formula has no answer set here.
  // Slot 4 is empty and 30, -1 and 149 lie outside the room; all of them must give 0 rather than
  // reach a formula with no item.
  const Case cases[] = {{3, 1, 77}, {3, 0, 5},  {3, 3, 0},  {3, 6, 0},
                        {4, 1, 0},  {30, 1, 0}, {-1, 1, 0}, {149, 1, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(CDlgCompositeBox::calcCompositeGold(c.slot, c.mode), c.price)
        << c.slot << " " << c.mode;
  // The conversion turns a value that is no number into 0 and cuts towards zero, so -3.7 becomes
  // -3 and not -4.
  EXPECT_EQ(cvbind::compositeGoldOf(std::nan("")), 0);
  EXPECT_EQ(cvbind::compositeGoldOf(-3.7), -3);
  // The points outlive this test, so its functions are taken out again and later tests start
  // without them.
  points.getInvItem = nullptr;
  points.getInvRoomCount = nullptr;
}

// (mode, cells, money) -> 488's bytes or the hint; cell 1 is emptied once
// the mode's checks have run.
TEST_F(CompositeBoxTest, OkSendsTheRequestAfterItsChecks) {
  struct Case {
    const char* name;
    int32_t mode;
    uint32_t material;
    uint32_t extra;
    int32_t money;
    const char* hint;
    Bytes request;
    // Whether the material is still in cell 1 after OK. Only the money check leaves it there; once
    // the mode's own checks have run, the cell is emptied and slot 4 unlocked, even if they
    // refused and nothing was sent.
    bool materialKept;
  };
  // Read the first request as 488 in two bytes, mode 1, 2 filled cells, slots 3 and 4, then 255
  // for no extra item and eight zero bytes for the two ids. With the charm the extra byte is its
  // slot, 8. The wrong stone has Y 8 where the armour's next level is 7. The guard's X of 9
  // matches neither the armour's level 10 nor its next level 7.
  const Case cases[] = {
      {"a hole",
       1,
       kBoxHoleDrill,
       0,
       1000,
       "",
       {0xE8, 1, 1, 2, 3, 4, 255, 0, 0, 0, 0, 0, 0, 0, 0},
       false},
      {"quality with a charm",
       0,
       kBoxQualityStone,
       kBoxLuckCharm,
       1000,
       "",
       {0xE8, 1, 0, 2, 3, 4, 8, 0, 0, 0, 0, 0, 0, 0, 0},
       false},
      {"too little money", 1, kBoxHoleDrill, 0, 99, "ERROR_MONEY_SHORTAGE", {}, true},
      {"a material of another level",
       0,
       kBoxWrongStone,
       0,
       1000,
       "FAILED_EQUIP_QULITY_DISMATCH",
       {},
       false},
      {"a guard of another level",
       1,
       kBoxHoleDrill,
       kBoxGuard,
       1000,
       "FAILED_EQUIP_QULITY_BREAKGUARD_DISMATCH",
       {},
       false},
      {"a gem", 2, kBoxGem, 0, 1000, "", {0xE8, 1, 2, 2, 3, 4, 255, 0, 0, 0, 0, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The three prices are set to 100, so the row with 99 money is one short and the others can
    // pay.
    runScript(
        "answers = {} answers.formula_make_hole_price = 100 "
        "answers.formula_upgrade_quality_price = 100 answers.formula_embed_price = 100");
    setMoney(c.money);
    // One empty hole suits each mode of the table: mode 1 can add another, mode 2 has a place for
    // the gem, and mode 0 does not ask for one.
    std::vector<zephrin::Item> records = {holed(kBoxArmour, 3, {1, 0, 0, 0}),
                                          record(c.material, 4, 1)};
    if (c.extra != 0) records.push_back(record(c.extra, 8, 1));
    CDlgCompositeBox& box = boxWith(c.mode, records);
    ASSERT_TRUE(box.addItem(3, 0));
    ASSERT_TRUE(box.addItem(4, 1));
    if (c.extra != 0) ASSERT_TRUE(box.addItem(8, 255));
    box.onOk();
    EXPECT_EQ(requests().empty() ? Bytes{} : requests().front(), c.request);
    EXPECT_EQ(hinted(c.hint), c.hint[0] != '\0');
    EXPECT_EQ(box.cellSlot(1), c.materialKept ? 4 : 255);
    EXPECT_EQ(locked(4), c.materialKept);
    box.clearAll();
  }
}

TEST_F(CompositeBoxTest, OkWithoutBothCellsSendsNothingAndMode3NeedsOnlyTheFirst) {
  // The 9 is a gem, which mode 3 insists on, and with only two holes the same armour is also
  // accepted by mode 1.
  CDlgCompositeBox& box = boxWith(1, {holed(kBoxArmour, 3, {1, 9, 0, 0})});
  box.addItem(3, 0);
  EXPECT_FALSE(box.confirmOk());
  EXPECT_FALSE(box.okButton()->isEnabled());
  EXPECT_TRUE(requests().empty());
  box.setMode(3);
  box.addItem(3, 0);
  EXPECT_TRUE(box.okButton()->isEnabled());
  EXPECT_TRUE(box.confirmOk());
  ASSERT_EQ(requests().size(), 1u);
  // With one cell filled the count byte is 1 and the second slot is sent as 0, not 255; the extra
  // slot still uses 255 for none.
  EXPECT_EQ(requests().front(), (Bytes{0xE8, 1, 3, 1, 3, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(CompositeBoxTest, AnItemThatCannotBeRepairedShowsItsBoxAndSendsNothing) {
  zephrin::Item armour = holed(kBoxNoFixArmour, 3, {});
  // Below full endurance, so the armour gets into the cell. The flag of its type that forbids
  // repair is not looked at until confirmOk, which then returns false without sending.
  armour.wCurrEndureMax = 10;
  CDlgCompositeBox& box = boxWith(4, {armour, record(kBoxRepairKit, 4, 1)});
  ASSERT_TRUE(box.addItem(3, 0));
  ASSERT_TRUE(box.addItem(4, 1));
  EXPECT_FALSE(box.confirmOk());
  EXPECT_TRUE(requests().empty());
}

// The script forms read no record of a slot outside the room.
TEST_F(CompositeBoxTest, TheScriptFormsRefuseSlotsOutsideTheRoom) {
  CDlgCompositeBox& box = boxWith(0, {holed(kBoxArmour, 3, {}), record(kBoxQualityStone, 4, 1)});
  struct Case {
    // Full 32-bit numbers, as a script may pass anything. The range has to be tested before they
    // are narrowed to a byte: 259 would become 3, and cell 256 would become 0.
    int32_t kind, slot, cell, mode;
    bool answer;
  };
  const Case cases[] = {{0, 3, 0, 1, true},
                        {0, 40, 0, 1, false},
                        {0, -1, 0, 1, false},
                        {0, 300, 0, 1, false},
                        {1, 41, 0, 6, false},
                        {1, -2, 0, 6, false},
                        {0, 4, 1, 0, true},
                        {0, 3, 1, 0, false},
                        // 259 and 256 + 4 would read slots 3 and 4 as bytes.
                        {0, 259, 0, 1, false},
                        {0, 260, 1, 0, false},
                        {0, 3, 256, 0, false}};
  for (const Case& c : cases)
    EXPECT_EQ(box.scriptModeCheck(c.kind, c.slot, c.cell, c.mode), c.answer)
        << c.kind << " " << c.slot << " " << c.mode;
  // The rows asked about modes 1 and 6 as well, but asking must not switch the box out of mode 0.
  EXPECT_EQ(box.getMode(), 0);
  // Armour with next level 7 and a quality stone with Y 7 belong together in mode 0.
  EXPECT_TRUE(box.scriptCheckEquipMatch(0, 3, 4));
  // The slots are tested, not placed: nothing unlocked lies in a cell.
  EXPECT_EQ(box.cellSlot(0), 255);
  EXPECT_EQ(box.cellSlot(1), 255);
  EXPECT_FALSE(box.scriptCheckEquipMatch(0, 40, 4));
  EXPECT_FALSE(box.scriptCheckEquipMatch(0, 3, -1));
  EXPECT_FALSE(box.scriptCheckEquipMatch(0, 259, 260));
  // Through the script points as the scripts reach them.
  EXPECT_TRUE(cvbind::itemScriptPoints().modeCheck(0, 3, 0, 1));
  // 200 fits in a byte but is beyond the inventory's room, so the pair is refused without reading
  // a record.
  EXPECT_FALSE(cvbind::itemScriptPoints().checkEquipMatch(0, 3, 200));
}

TEST_F(CompositeBoxTest, DropsOnTheCellsPlaceTheInventorysItems) {
  CDlgCompositeBox& box = boxWith(1, {holed(kBoxArmour, 3, {}), record(kBoxHoleDrill, 4, 1)});
  // Packs the target cell into the upper 16 bits and the source slot into the lower, as the
  // inventory's drops do, and passes the source widget along because the numbers alone do not say
  // where the item comes from.
  auto drop = [&](orvix::engine::Widget* source, uint8_t from, uint8_t to) {
    orvix::engine::GUIEvent record =
        event(orvix::engine::kEventDrop, box.itemCell(), 0, (uint32_t{to} << 16) | from);
    record.data1Widget = source;
    return box.ProcessMsg(&record);
  };
  EXPECT_EQ(drop(CDlgItem::Instance()->getCellGrid(), 3, 0), 2);
  // Cell 7 does not exist. The drop still counts as handled with 2, so the return value does not
  // tell whether an item was placed; the cells have to be looked at.
  EXPECT_EQ(drop(CDlgItem::Instance()->getCellGrid(), 4, 7), 2);
  EXPECT_EQ(box.cellSlot(0), 3);
  EXPECT_EQ(box.cellSlot(1), 255);
  EXPECT_EQ(drop(CDlgItem::Instance()->getCellGrid(), 4, 1), 2);
  EXPECT_EQ(box.cellSlot(1), 4);
  // Only the inventory's grid is accepted as a source. Any other widget brings up the hint, and
  // the cells stay as they were.
  EXPECT_EQ(drop(box.okButton(), 0, 1), 2);
  EXPECT_TRUE(hinted("COMPOSITEBOX_CELL_SOURCE"));
  // The event's first number is the cell clicked, here 1. A right click takes the item out and
  // unlocks its slot.
  orvix::engine::GUIEvent right = event(orvix::engine::kEventRightClick, box.itemCell(), 1, 0);
  EXPECT_EQ(box.ProcessMsg(&right), 2);
  EXPECT_EQ(box.cellSlot(1), 255);
  EXPECT_FALSE(locked(4));
  // The inventory's right click while the box is shown.
  Neighbours().compositeBoxAdd(4, 255);
  // The call named no cell, and the drill is a material of mode 1, so the box put it into the
  // second cell.
  EXPECT_EQ(box.cellSlot(1), 4);
  // Hiding the box has to release what it holds, otherwise both inventory slots would stay locked
  // with no window left to free them.
  box.Show(false, false);
  EXPECT_FALSE(locked(3));
  EXPECT_FALSE(locked(4));
  EXPECT_EQ(box.cellSlot(0), 255);
}

TEST_F(CompositeBoxTest, TheResultCellShowsTheSlotWhileShown) {
  CDlgCompositeBox& box = boxWith(1, {holed(kBoxArmour, 3, {})});
  Neighbours().compositeBoxResultItem(3);
  EXPECT_EQ(box.resultSlot(), 3);
  EXPECT_NE(box.resultCell()->getItemAt(0), nullptr);
  // Slot 9 holds no item, so the earlier result is dropped and the slot goes back to 255.
  Neighbours().compositeBoxResultItem(9);
  EXPECT_EQ(box.resultSlot(), 255);
  Neighbours().compositeBoxResultFailed();
  EXPECT_EQ(box.resultSlot(), 255);
  // A failure shows something in the result cell although no inventory slot belongs to it, so an
  // icon there does not mean that resultSlot is valid.
  EXPECT_NE(box.resultCell()->getItemAt(0), nullptr);
  box.Show(false, false);
  // A result that arrives after the box was hidden is ignored, although slot 3 does hold an item.
  Neighbours().compositeBoxResultItem(3);
  EXPECT_EQ(box.resultSlot(), 255);
}

// Hiding the box ends the NPC contact (request 254 with the NPC); OK's
// neighbour, cancel, clears the box; the tooltips are the cells' items'.
TEST_F(CompositeBoxTest, HidingEndsTheContactAndTheCellsShowTheirItemsTooltips) {
  auto* npc = new client::characters::CClientCharNPC();
  npc->MPID = orvix::kernel::bxMPID{77, 2};
  npc->DBID = 5;
  game_->addNPC(npc);
  CDlgCompositeBox& box = boxWith(1, {holed(kBoxArmour, 3, {}), record(kBoxHoleDrill, 4, 1)});
  // The contact must carry the ids of the NPC added to the game above; hiding the box is what ends
  // it.
  user_->setContactNPC(npc->MPID, npc->DBID);
  user_->_cContactType = 0;
  ASSERT_TRUE(box.addItem(3, 0));
  ASSERT_TRUE(box.addItem(4, 1));
  struct Case {
    orvix::engine::Widget* widget;
    int32_t index;
    bool shown;
  };
  // Only a cell with an item has a tooltip. The third cell and the result cell are empty here, and
  // the OK button is no cell at all.
  const Case cases[] = {{box.itemCell(), 0, true},
                        {box.itemCell(), 1, true},
                        {box.itemCell(), 2, false},
                        {box.resultCell(), 0, false},
                        {box.okButton(), 0, false}};
  for (const Case& c : cases) {
    // OnPrompt is given the widget but no cell number, so the target has to be set before each
    // call.
    box.setPromptTarget(c.widget, c.index, 0);
    orvix::engine::SuPrompt prompt;
    EXPECT_EQ(box.OnPrompt(c.widget, &prompt), c.shown) << c.index;
  }
  orvix::engine::GUIEvent cancel = event(orvix::engine::kEventClick, box.cancelButton(), 0, 0);
  EXPECT_EQ(box.ProcessMsg(&cancel), 2);
  EXPECT_FALSE(CDlgCompositeBox::isShow());
  EXPECT_EQ(box.cellSlot(0), 255);
  EXPECT_FALSE(locked(3));
  // Cancel has already hidden the box once. It is shown again and the requests are emptied, so
  // that the single request counted below comes from this second hiding.
  box.Show(true, false);
  connection_.requests.clear();
  box.Show(false, false);
  ASSERT_EQ(requests().size(), 1u);
  // Puts the request number together from its two bytes, low byte first.
  EXPECT_EQ(requests().front()[0] | requests().front()[1] << 8, 254);
}

TEST_F(CompositeBoxTest, TheBoxWorksWithoutEachControl) {
  for (const char* control : kCompositeControls) {
    SCOPED_TRACE(control);
    // The layout is read when the box is created, so the old box has to go before the new layout
    // can take effect.
    CDlgCompositeBox::destroy();
    writeLayout("compositeBox.xml", CompositeBoxLayout(control));
    CDlgCompositeBox& box = boxWith(1, {holed(kBoxArmour, 3, {}), record(kBoxHoleDrill, 4, 1)});
    // Which slot lies in which cell is kept by the box itself, not by the widgets. Adding
    // therefore succeeds even in the round whose layout has no item cell.
    EXPECT_TRUE(box.addItem(3, 0));
    EXPECT_TRUE(box.addItem(4, 1));
    // From here each call touches controls that may be absent, and none may fail because of it.
    // Whatever OK and the removal left behind, hiding the box must end with both slots unlocked.
    box.onOk();
    box.setResultItem(3);
    box.setResultFailed();
    box.removeFromCell(0);
    box.Show(false, false);
    EXPECT_FALSE(locked(3));
    EXPECT_FALSE(locked(4));
  }
}

}  // namespace
}  // namespace client::dialogs::test
