// The character panel's controls and attribute texts: the layout's
// bindings (tab boxes, enabled slots, the cells' look), a layout without
// the panel's controls, the strength, agility and intelligence totals in
// green, white and red against their base values with the scripts' point
// calls, the pending points added in 16 bits, the HP and MP on the
// portrait with the race label, the buffs' attribute extras in both stat
// calculators, message 596, and the name and id from the record's push.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "panel_fixture.h"

namespace client::dialogs::test {
namespace {

using Label = CDlgEquip::PanelLabel;

// Written as "r,g,b,a", the form in which statColour returns a slot's colour.
constexpr const char* kGreen = "0,255,0,255";
constexpr const char* kWhite = "255,255,255,255";
constexpr const char* kRed = "255,0,0,255";

TEST_F(PanelTest, TheLayoutsControlsAreBoundAndSetUp) {
  CDlgEquip& dialog = equip();
  for (int tab = 0; tab < CDlgEquip::kTabBoxes; ++tab) {
    auto* box = dynamic_cast<orvix::engine::GUI_checkbox*>(
        dialog.findCtrl(("equip.checkbox." + std::to_string(tab)).c_str()));
    ASSERT_NE(box, nullptr) << tab;
    // The first tab starts checked and the others do not.
    EXPECT_EQ(box->isChecked(), tab == 0) << tab;
  }
  for (Label which :
       {Label::Name, Label::Level, Label::Class, Label::Race, Label::Id, Label::Title})
    EXPECT_NE(label(which), nullptr) << static_cast<int>(which);
  // Eight of the sixteen slots have a control; 0, 2 and 3 of them enabled
  // (slot 1 has none).
  const std::vector<uint16_t> bound = {0, 2, 3, 5, 6, 9, 10, 11};
  for (uint16_t slot = 0; slot < CDlgEquip::kStatSlots; ++slot) {
    const bool has = std::find(bound.begin(), bound.end(), slot) != bound.end();
    // Checked in both directions: a listed slot must have a control, and an unlisted one must give
    // null.
    EXPECT_EQ(dialog.statText(slot) != nullptr, has) << slot;
    if (has && slot < 4) {
      EXPECT_TRUE(dialog.statText(slot)->isEnabled()) << slot;
    }
  }
  EXPECT_NE(dialog.charViewWindow(), nullptr);
  EXPECT_NE(dialog.turnButton(true), nullptr);
  EXPECT_NE(dialog.turnButton(false), nullptr);
  EXPECT_NE(dialog.titleButton(), nullptr);
  for (uint32_t position = 0; position < kEquipPositions; ++position) {
    orvix::engine::GUI_cell* cell = dialog.equipCell(position);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getItemCount(), 1);
    EXPECT_TRUE(cell->getCanDrag());
    EXPECT_EQ(cell->getSelect(), 0);
    EXPECT_FALSE(cell->isShowSelect());
    // The colour comes back as a pointer to four integers, so both corners are copied into vectors
    // to compare them whole: yellow at the top right, red at the bottom right.
    const int32_t* rt = cell->getLabelColor(orvix::engine::GUI_cell::kCornerRT);
    const int32_t* rb = cell->getLabelColor(orvix::engine::GUI_cell::kCornerRB);
    EXPECT_EQ(std::vector<int32_t>(rt, rt + 4), (std::vector<int32_t>{255, 255, 0, 255}));
    EXPECT_EQ(std::vector<int32_t>(rb, rb + 4), (std::vector<int32_t>{255, 0, 0, 255}));
  }
}

TEST_F(PanelTest, APanelWithoutItsControlsStillWorks) {
  // Replaces the fixture's layout before the dialog is asked for, leaving the cells but none of
  // the panel's labels, stat texts or preview window.
  writeLayout("equip.xml", EquipLayout());
  CDlgEquip& dialog = equip();
  EXPECT_EQ(label(Label::Name), nullptr);
  EXPECT_EQ(dialog.statText(0), nullptr);
  dialog.setStatText(0, "12");
  dialog.refreshUserHPMP(false);
  // The change still counts as handled although there is no control to show it in.
  EXPECT_TRUE(dialog.onUserPropertyChanged(42, 1));
  dialog.setUserLevel(3);
  dialog.Show(true, false);
  // The preview is made inside the char_view window. Without that window showing the panel makes
  // none, so no preview call is recorded either.
  EXPECT_EQ(dialog.charView(), nullptr) << "no window, no view";
  EXPECT_TRUE(takeViewCalls().empty());
  dialog.Show(false, false);
}

TEST_F(PanelTest, AttributeTotalsAreGreenWhiteOrRedAgainstTheirBase) {
  struct Case {
    const char* name;
    // Zero is a marker and not a base value: it stands for a base equal to the attribute's own
    // total, so 20, 10 and 5.
    int16_t base;
    const char* colour;
  };
  // The scripts' totals: strength 20, agility 10, intelligence 5.
  const Case cases[] = {
      {"below the total", 4, kGreen}, {"equal", 0, kWhite}, {"above the total", 50, kRed}};
  CDlgEquip& dialog = equip();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zephrin::PlayerData& record = *dialog.getUserProperty();
    record.wStr = static_cast<int16_t>(c.base == 0 ? 20 : c.base);
    record.wAgi = static_cast<int16_t>(c.base == 0 ? 10 : c.base);
    record.wInt = static_cast<int16_t>(c.base == 0 ? 5 : c.base);
    dialog.refreshAttributes(false);
    EXPECT_EQ(statCaption(0), "20");
    EXPECT_EQ(statCaption(2), "10");
    EXPECT_EQ(statCaption(3), "5");
    for (uint16_t slot : {0, 2, 3}) EXPECT_EQ(statColour(slot), c.colour) << slot;
    // With false the pending points are not cancelled through the script; with true, after the
    // loop, CancelAddPoint comes before the other two calls.
    EXPECT_EQ(takeCalls(), "checkEnableAddPointBtn, RefreshGUI");
    // The refresh also copies the user's base into the display record, which therefore holds the
    // base and not the scripts' total.
    EXPECT_EQ(int{dialog.getDisplayProperty()->wStr}, int{record.wStr});
  }
  dialog.refreshAttributes(true);
  EXPECT_EQ(takeCalls(), "CancelAddPoint, checkEnableAddPointBtn, RefreshGUI");
}

TEST_F(PanelTest, TotalsThatAreNoNumberShowAsZero) {
  CDlgEquip& dialog = equip();
  // Gives strength a base of 0, so that the total of 0 read from a non-number is equal to it and
  // shows white.
  dialog.getUserProperty()->wStr = 0;
  // Three odd values: a text gives 0, a number far beyond the integer range gives 0 as well, and
  // -7.9 is cut towards zero to -7.
  runScript("extra._nStr = 'many' extra._nAgi = 1e300 extra._nInt = -7.9");
  dialog.refreshAttributes(false);
  EXPECT_EQ(statCaption(0), "0");
  EXPECT_EQ(statColour(0), kWhite);
  EXPECT_EQ(statCaption(2), "0");
  EXPECT_EQ(statCaption(3), "-7");
  EXPECT_EQ(statColour(3), kRed);
}

TEST_F(PanelTest, PendingPointsJoinTheDisplayRecordIn16Bits) {
  CDlgEquip& dialog = equip();
  zephrin::PlayerData& record = *dialog.getUserProperty();
  record.wStr = 32767;
  record.wVit = 100;
  record.wAgi = -5;
  record.wInt = 7;
  // Pending points are indexed in the order strength, vitality, agility, intelligence, which
  // differs from the stat slots, where agility is 2 and intelligence 3.
  const int32_t points[4] = {1, 5, 10, 65536 + 3};
  for (uint32_t attribute = 0; attribute < 4; ++attribute)
    dialog.setPendingPoints(attribute, points[attribute]);
  // Index 4 is past the last attribute: the write is ignored and reading it gives 0.
  dialog.setPendingPoints(4, 9);
  EXPECT_EQ(dialog.pendingPoints(4), 0);
  dialog.updateDataGUI();
  const zephrin::PlayerData& shown = *dialog.getDisplayProperty();
  // 32767 + 1 wraps to -32768 and is not held at the maximum. For intelligence, 7 + 65539 is
  // 65546, whose low 16 bits are 10.
  EXPECT_EQ(int{shown.wStr}, -32768);
  EXPECT_EQ(int{shown.wVit}, 105);
  EXPECT_EQ(int{shown.wAgi}, 5);
  EXPECT_EQ(int{shown.wInt}, 10);
  EXPECT_EQ(int{record.wStr}, 32767) << "the user record keeps its values";
  EXPECT_EQ(takeCalls(), "RefreshGUI");
  // An attribute refresh gives the points back.
  dialog.refreshAttributes(false);
  for (uint32_t attribute = 0; attribute < 4; ++attribute)
    EXPECT_EQ(dialog.pendingPoints(attribute), 0) << attribute;
  // With the points gone, the display record is again equal to the user's, undoing the wrapped
  // value.
  EXPECT_EQ(int{dialog.getDisplayProperty()->wStr}, 32767);
}

TEST_F(PanelTest, AStatTextGoesToItsSlotOnly) {
  CDlgEquip& dialog = equip();
  dialog.setStatText(5, "120");
  // Slots 12 and 1 are valid but have no control here, and 16 is one past the last slot. All three
  // texts are dropped without touching another slot.
  dialog.setStatText(12, "3.92%");
  dialog.setStatText(1, "lost");
  dialog.setStatText(16, "lost");
  // A null text is taken as an empty one.
  dialog.setStatText(9, nullptr);
  EXPECT_EQ(statCaption(5), "120");
  EXPECT_EQ(statCaption(9), "");
  EXPECT_EQ(dialog.statText(12), nullptr);
}

TEST_F(PanelTest, TheHPAndMPGoToThePortraitWithTheScriptsMaxima) {
  CDlgEquip& dialog = equip();
  dialog.getUserProperty()->nHP = 80;
  dialog.getUserProperty()->nMP = 40;
  dialog.refreshUserHPMP(false);
  // The current values come from the user record and the maxima from the script attributes _nHPMax
  // and _nMPMax.
  EXPECT_EQ(rows.take(), (std::vector<std::string>{"HP 80/500", "MP 40/300"}));
  // The script's race value 2 selects this text and 4 the werewolf one. The trailing space is
  // added by the panel, as the string table has none.
  EXPECT_EQ(caption(Label::Race), "Vampire ");
  EXPECT_EQ(takeCalls(), "checkEnableAddPointBtn, RefreshGUI");
  // Skipping the maxima cancels the points instead.
  runScript("extra._nRace = 4");
  dialog.refreshUserHPMP(true);
  EXPECT_TRUE(rows.take().empty());
  EXPECT_EQ(caption(Label::Race), "Werewolf ");
  EXPECT_EQ(takeCalls(), "CancelAddPoint, checkEnableAddPointBtn, RefreshGUI");
}

TEST_F(PanelTest, BuffExtrasOfTypes26To35GoToBothCalculators) {
  CDlgEquip& dialog = equip();
  struct Case {
    uint8_t type;
    int32_t value;
    bool kept;
  };
  // Both ends of the range are included: 26 and 35 are kept, while their neighbours 25 and 36 are
  // dropped and cause no refresh. Negative extras are kept as they are.
  const Case cases[] = {
      {25, 9, false}, {26, 40, true}, {30, -3, true}, {35, 7, true}, {36, 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    dialog.setBuffAttribute(c.type, c.value);
    EXPECT_EQ(dialog.userStats().extra(c.type), c.kept ? c.value : 0);
    EXPECT_EQ(dialog.displayStats().extra(c.type), c.kept ? c.value : 0);
    // A kept extra runs the same script calls as refreshAttributes(true), so setting one also
    // cancels the pending points.
    EXPECT_EQ(takeCalls(), c.kept ? "CancelAddPoint, checkEnableAddPointBtn, RefreshGUI" : "");
  }
  // Addresses are compared, not values: the calculators work on the dialog's own records and item
  // array, so later changes to those reach them without a copy.
  EXPECT_EQ(&dialog.userStats().record(), dialog.getUserProperty());
  EXPECT_EQ(&dialog.displayStats().record(), dialog.getDisplayProperty());
  EXPECT_EQ(dialog.userStats().equipment(), dialog.getEquipArray());
  // A reset must clear the extras of both calculators, so one kept type is read back from each.
  dialog.reset();
  EXPECT_EQ(dialog.userStats().extra(26), 0);
  EXPECT_EQ(dialog.displayStats().extra(35), 0);
}

TEST_F(PanelTest, Message596ShowsTheHPAndMPAgainThroughTheTable) {
  cvgame::handlers::setScriptListeners([](const uint8_t*, uint32_t) { return false; });
  // The message table is shared by the whole program, so the handlers linked here and the listener
  // above are removed again at the end.
  LinkEquipMessages(true);
  equip().getUserProperty()->nHP = 12;
  const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(596);
  ASSERT_NE(row, nullptr);
  // The message number comes first, low byte first: 0x54 + 0x02 * 256 = 84 + 512 = 596. The two
  // bytes after it do not show in the result, since the HP comes from the user record.
  const Bytes message = {0x54, 0x02, 9, 9};
  EXPECT_TRUE(
      cvgame::handlers::processRow(*row, nullptr, message.data(), uint32_t(message.size())));
  EXPECT_EQ(rows.take(), (std::vector<std::string>{"HP 12/500", "MP 0/300"}));
  EXPECT_EQ(takeCalls(), "checkEnableAddPointBtn, RefreshGUI");
  LinkEquipMessages(false);
  cvgame::handlers::setScriptListeners(nullptr);
}

}  // namespace
}  // namespace client::dialogs::test

namespace client::dialogs::test {
namespace {

TEST_F(PanelTest, TheRecordsPushShowsTheNameAndTheId) {
  zephrin::PlayerData& record = *equip().getUserProperty();
  // Five bytes, so the terminating zero is copied with the four letters.
  std::memcpy(record.name, "Hero", 5);
  record.nDBID = 4711;
  equip().pushUserProperties();
  EXPECT_EQ(caption(CDlgEquip::PanelLabel::Name), "Hero");
  EXPECT_EQ(caption(CDlgEquip::PanelLabel::Id), "4711");
  // A name that fills its field is shown whole, without running past it.
  std::memset(record.name, 'n', sizeof record.name);
  equip().pushUserProperties();
  // The field has no terminating zero now, so the length expected is exactly the size of the
  // field.
  EXPECT_EQ(caption(CDlgEquip::PanelLabel::Name), std::string(sizeof record.name, 'n'));
}

}  // namespace
}  // namespace client::dialogs::test
