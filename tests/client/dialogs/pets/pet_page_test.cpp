// The pet page on its layout: the rows that capacity and offset show, the
// rows' contents and lock marks, the show hook's selection, the detail
// panel of a selection, the buttons by busy state, selection, carry level
// and script, the mask of a locked page and its one unlock, and the page
// without each of its controls.
#include <gtest/gtest.h>

#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "pet_page_fixture.h"

namespace client::dialogs::test {
namespace {

using orvix::engine::GUI_cell;

// Adds two readers that turn the six list rows into one value, so a case can compare the whole
// list at once and a row that changed by mistake fails it too.
class PetPageTest : public PetPageFixture {
 protected:
  // Gives one flag per row. A row without a window counts as hidden, so a missing control does not
  // stop the reading.
  std::vector<bool> visibleRows() {
    std::vector<bool> rows;
    for (int32_t row = 0; row < kPetListRows; ++row)
      rows.push_back(dialog().rowWindow(row) != nullptr && dialog().rowWindow(row)->isShown());
    return rows;
  }
  // Gives positions on the page, not pet indices: with the list scrolled to 6, pet 7 is lit as row
  // 1. The row windows are used unchecked, so this needs a layout that has all of them.
  std::vector<int32_t> highlighted() {
    std::vector<int32_t> rows;
    for (int32_t row = 0; row < kPetListRows; ++row)
      if (dialog().rowWindow(row)->getImageName() == "row_lit.png") rows.push_back(row);
    return rows;
  }
};

// The list scrolls in blocks of six, so an offset is rounded down to its block: 13 gives scroll
// 12. Capacity is five plus the extra rows and stops at twenty. With 3 extra it is 8, so the block
// from 6 shows just positions 6 and 7. An offset past the capacity keeps its scroll and shows no
// row.
TEST_F(PetPageTest, CapacityAndOffsetDecideTheVisibleRows) {
  const struct {
    int32_t extra, offset, scroll;
    std::vector<bool> rows;
  } cases[] = {
      {0, 0, 0, {true, true, true, true, true, false}},
      {15, 18, 18, {true, true, false, false, false, false}},
      {15, 13, 12, {true, true, true, true, true, true}},
      {40, 18, 18, {true, true, false, false, false, false}},  // capacity stays 20
      {3, 6, 6, {true, true, false, false, false, false}},
      {0, 6, 6, {false, false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "extra " << c.extra << " offset " << c.offset);
    // The extra rows are set first, because the refresh is what turns them into visible rows.
    extraRows = c.extra;
    dialog().refreshPetList(c.offset);
    EXPECT_EQ(dialog().table().scroll(), c.scroll);
    EXPECT_EQ(visibleRows(), c.rows);
  }
}

// Rows are packed: the pets at indices 0, 3 and 4 fill rows 0, 1 and 2 without gaps. Faith is kept
// in tenths, so 950 reads 95.0 and 5 reads 0.5. A pet without a name of its own shows its
// monster's name, or an empty caption where there is none, as in row 2.
TEST_F(PetPageTest, RowsShowIconNameLevelFaithAndTheLockMark) {
  occupy(0, kCatMob, 5, 950, "Sample Cat");
  occupy(3, kWolfMob, 14, 1000);
  occupy(4, kStrangerMob, 1, 5);
  // Locks are set by pet index, not by row, so those on 3 and 4 must turn up on rows 1 and 2.
  // Either kind of lock, stall or mail, gives the same mark.
  dialog().table().setStallLock(3, true);
  dialog().table().setMailLock(4, true);
  dialog().refreshPetList(0);
  const struct {
    int32_t row;
    const char* name;
    const char* level;
    const char* faith;
    bool locked;
  } cases[] = {{0, "Sample Cat", "5", "95.0", false},
               {1, "Wolf", "14", "100.0", true},
               {2, "", "1", "0.5", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    GUI_cell* icon = dialog().rowIcon(c.row);
    ASSERT_NE(icon, nullptr);
    EXPECT_NE(icon->getItemAt(0), nullptr);
    EXPECT_EQ(icon->isLocked(0), c.locked);
    EXPECT_EQ(dialog().rowName(c.row)->getCaption(), c.name);
    EXPECT_EQ(dialog().rowLevel(c.row)->getCaption(), c.level);
    EXPECT_EQ(dialog().rowFaith(c.row)->getCaption(), c.faith);
  }
  // Row 3 is within the capacity of five but has no pet left to show, so it must have neither an
  // icon item nor a name.
  EXPECT_EQ(dialog().rowIcon(3)->getItemAt(0), nullptr);
  EXPECT_EQ(dialog().rowName(3)->getCaption(), "");
  EXPECT_EQ(portraitButton.back(), true);
  // A row past the offset's block draws nothing.
  dialog().refreshRow(8);
  dialog().refreshRow(-1);
  dialog().refreshRow(41);
  EXPECT_EQ(dialog().rowIcon(3)->getItemAt(0), nullptr);
}

// The selection is a pet index, while the lit row depends on packing and scroll. With pets 2 and
// 5, pet 5 is second in the list and lights row 1. With eight pets, pet 7 is at position 7, so the
// list scrolls to 6 and again lights row 1. Without a battle pet the first listed one is taken,
// here index 2. The number reads pets over capacity, five plus five extra.
TEST_F(PetPageTest, ShowingSelectsTheBattlePetOrTheFirstListPosition) {
  const struct {
    const char* name;
    std::vector<int32_t> pets;
    int32_t battle;
    int32_t selected;
    int32_t scroll;
    std::vector<int32_t> lit;
    const char* number;
  } cases[] = {
      {"no pets", {}, kPetNone, kPetNone, 0, {}, "0/0"},
      {"no battle pet", {2, 5}, kPetNone, 2, 0, {0}, "2/10"},
      {"the battle pet", {2, 5}, 5, 5, 0, {1}, "2/10"},
      {"the battle pet further down", {0, 1, 2, 3, 4, 5, 6, 7}, 7, 7, 6, {1}, "8/10"},
  };
  extraRows = 5;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts on a new page. The pets and the battle index are set after the destroy and
    // before Show, as Show picks the selection from them.
    CDlgPet::destroy();
    for (const int32_t index : c.pets) occupy(index, kCatMob);
    dialog().table().setBattle(c.battle);
    dialog().Show(true, false);
    EXPECT_TRUE(CDlgPet::isShow());
    EXPECT_EQ(dialog().table().selected(), c.selected);
    EXPECT_EQ(dialog().table().scroll(), c.scroll);
    EXPECT_EQ(highlighted(), c.lit);
    EXPECT_EQ(caption("pet.statictext.petnumber"), c.number);
    EXPECT_EQ(enabled("pet.edit.petname"), c.selected != kPetNone);
  }
}

// The guide script is optional to the page: when it raises or is missing, the page still opens. An
// error leaves one log line, a missing guide none. Hiding empties the name and the number and
// calls no script.
TEST_F(PetPageTest, ShowingRaisesTheGuideEventAndHidingClearsThePage) {
  const struct {
    const char* script;
    const char* calls;
    int failures;
  } cases[] = {
      {"BeginnersGuide = {Guide = {onCEvent = function(name) table.insert(calls, name) end}}",
       "DLG_PET_SHOW", 0},
      {"BeginnersGuide = {Guide = {onCEvent = function() error('guide') end}}", "", 1},
      {"BeginnersGuide = nil", "", 0},
  };
  // A named pet gives Show something to fill in, so the empty captions after hiding prove that the
  // page was cleared.
  occupy(0, kCatMob, 5, 950, "Kit");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    ASSERT_TRUE(RunChunk(lua_, c.script));
    // Calls and log lines are dropped here so that the counts below belong to this one Show.
    TakeScriptCalls(lua_);
    log_.clear();
    dialog().Show(true, false);
    // Showing records "cancel" first and then whatever the guide noted, so the first case reads
    // "cancel, DLG_PET_SHOW" and the other two just "cancel".
    EXPECT_EQ(TakeScriptCalls(lua_), std::string("cancel") + (*c.calls ? ", " : "") + c.calls);
    EXPECT_EQ(logLines("DLG_PET_SHOW"), c.failures);
    dialog().Show(false, false);
    EXPECT_FALSE(CDlgPet::isShow());
    EXPECT_EQ(caption("pet.edit.petname"), "");
    EXPECT_EQ(caption("pet.statictext.petnumber"), "0/0");
    EXPECT_EQ(TakeScriptCalls(lua_), "");
  }
}

// Follows one selection through all parts of the detail panel. An attribute is shown as its own
// value plus its rate in hundredths times the level, rounded up: agility is 0 + 0.25 * 4 = 1. The
// total rate is the sum of the single ones, 150 + 25 + 3 = 178.
TEST_F(PetPageTest, ASelectionFillsTheDetailAndStartsThePointEditing) {
  // The ceiling is a hundred times the level, so the level 4 pet below may have 400 at most.
  ASSERT_TRUE(RunChunk(lua_,
                       "Pet_Exp_Config = {getExpValue = function(level, mob) return 100 * level "
                       "end}"));
  ClientPetData& cat = occupy(1, kCatMob, 4, 950, "Kit");
  cat.petData._nExp = 999;  // above the ceiling 400
  cat.petData._wStr = 10;
  cat.petData._wStrRate = 150;  // 10 + ceil(1.5 * 4) = 16
  cat.petData._wVit = 7;
  cat.petData._wAgiRate = 25;  // 0 + ceil(1)
  cat.petData._wStaRate = 3;
  cat.petData._wAddPoint = 2;
  cat.petData.openSkillSlots = 3;
  occupy(2, kWolfMob);
  dialog().refreshPetList(0);
  TakeScriptCalls(lua_);
  dialog().select(1, true, true);
  EXPECT_EQ(dialog().table().selected(), 1);
  // The experience is cut to the ceiling in the stored record as well as in the working copy, not
  // just in the caption. The unary plus hands the macro a temporary value instead of a reference
  // to the field.
  EXPECT_EQ(+cat.petData._nExp, 400);
  EXPECT_EQ(+dialog().table().workingCopy().petData._nExp, 400);
  EXPECT_EQ(caption("pet.static.exp"), "400/400");
  EXPECT_EQ(caption("pet.edit.petname"), "Kit");
  EXPECT_EQ(caption("pet.statictext.str"), "16");
  EXPECT_EQ(caption("pet.statictext.vit"), "7");
  EXPECT_EQ(caption("pet.statictext.agi"), "1");
  EXPECT_EQ(caption("pet.statictext.staZ"), "3");
  EXPECT_EQ(caption("pet.statictext.strZ"), "150");
  EXPECT_EQ(caption("pet.statictext.addPoint"), "2");
  EXPECT_EQ(caption("pet.statictext.totalrate"), "178");
  EXPECT_EQ(caption("pet.statictext.petnumber"), "2/5");
  EXPECT_EQ(dialog().skillCell()->getItemCount(), 3);
  EXPECT_EQ(TakeScriptCalls(lua_), "cancel");
  // Two points: every add, no take-back and no confirm.
  for (int32_t a = 0; a < 5; ++a) {
    EXPECT_TRUE(dialog().addButton(a)->isEnabled()) << a;
    EXPECT_FALSE(dialog().subButton(a)->isEnabled()) << a;
  }
  EXPECT_FALSE(dialog().confirmPointsButton()->isEnabled());
  // Index 0 is empty, so pet 1 is the first in the list and lights row 0, and pet 2 then lights
  // row 1.
  EXPECT_EQ(highlighted(), (std::vector<int32_t>{0}));
  dialog().select(2, true, true);
  EXPECT_EQ(highlighted(), (std::vector<int32_t>{1}));
  // An empty or unknown index selects nothing.
  for (const int32_t index : {0, 41, -1, kPetNone}) {
    dialog().select(index, true, true);
    EXPECT_EQ(dialog().table().selected(), 2) << index;
  }
  ASSERT_TRUE(RunChunk(lua_, "Pet_Exp_Config = nil"));
}

// The cases build on each other and must keep their order. Selecting pet 7 without scrolling
// changes the selection but leaves row 3 lit, since position 7 is out of view. With scrolling the
// list moves to 6 and lights row 1. In the last case pet 1 is out of view in its turn, so the lit
// row 1 is still the one of pet 7.
TEST_F(PetPageTest, ASelectionWithoutScrollingHighlightsItsRowOnlyInView) {
  extraRows = 5;
  for (int32_t index = 0; index < 8; ++index) occupy(index, kCatMob);
  dialog().refreshPetList(0);
  const struct {
    int32_t index;
    bool scroll;
    int32_t scrolled;
    std::vector<int32_t> lit;
  } cases[] = {{3, false, 0, {3}}, {7, false, 0, {3}}, {7, true, 6, {1}}, {1, false, 6, {1}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << (c.scroll ? " scrolled" : ""));
    dialog().selectPet(c.index, c.scroll);
    EXPECT_EQ(dialog().table().selected(), c.index);
    EXPECT_EQ(dialog().table().scroll(), c.scrolled);
    EXPECT_EQ(highlighted(), c.lit);
  }
}

// A click counts on the row window and on its icon alike and answers 2. The second row holds pet
// 4, as rows are packed. An empty row or another control answers 0 and leaves the selection as the
// case before set it, so the order of the cases matters. A null event also answers 0.
TEST_F(PetPageTest, AClickOnARowSelectsItsPet) {
  occupy(0, kCatMob);
  occupy(4, kWolfMob);
  dialog().refreshPetList(0);
  const struct {
    orvix::engine::Widget* widget;
    int32_t handled;
    int32_t selected;
  } cases[] = {{dialog().rowWindow(1), 2, 4},
               {dialog().rowIcon(0), 2, 0},
               {dialog().rowWindow(2), 0, 0},
               {dialog().pageControl("pet.statictext.petnumber"), 0, 0}};
  for (const auto& c : cases) {
    orvix::engine::GUIEvent event;
    event.type = orvix::engine::kEventClick;
    event.widget = c.widget;
    EXPECT_EQ(dialog().ProcessMsg(&event), c.handled);
    EXPECT_EQ(dialog().table().selected(), c.selected);
  }
  EXPECT_EQ(dialog().ProcessMsg(nullptr), 0);
}

// Adding needs points left to spend. Taking back needs a working value above the stored one, here
// 4, and confirming needs such a change too. With 0 points and 5, everything is spent, so only
// taking back and confirming remain. With 2 points and 3, the working value is below the stored
// one, so there is nothing to take back.
TEST_F(PetPageTest, PointButtonsFollowTheEditorsPointsAndTheWorkingCopy) {
  ClientPetData& cat = occupy(0, kCatMob);
  cat.petData._wAgi = 4;
  dialog().select(0, false, false);
  const struct {
    int32_t points;
    uint16_t workingAgi;
    bool adds, agiBack, confirm;
  } cases[] = {{0, 4, false, false, false},
               {1, 4, true, false, false},
               {0, 5, false, true, true},
               {3, 6, true, true, true},
               {2, 3, true, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.points << " " << c.workingAgi);
    // The points go into the stored record before editing starts, since the editor takes them from
    // there. The working agility is changed after that, which makes it differ from the record
    // without a click on a button.
    cat.petData._wAddPoint = static_cast<uint16_t>(c.points);
    dialog().beginPointEditing();
    dialog().table().workingCopy().petData._wAgi = c.workingAgi;
    dialog().refreshPointButtons();
    for (int32_t a = 0; a < 5; ++a) {
      EXPECT_EQ(dialog().addButton(a)->isEnabled(), c.adds) << a;
      // Position 2 is agility. The other four attributes equal their stored values, so their
      // take-back buttons must stay disabled in every case.
      EXPECT_EQ(dialog().subButton(a)->isEnabled(), a == 2 && c.agiBack) << a;
    }
    EXPECT_EQ(dialog().confirmPointsButton()->isEnabled(), c.confirm);
  }
}

// The box needs an idle page, a selected pet, a player level that reaches the pet's carry level
// (12 for the wolf) and a script that does not refuse. A script that raises, is missing or is no
// function counts as consent. The other three buttons depend on busy state and selection alone, so
// a refused pet can still be shown, fed or discarded.
TEST_F(PetPageTest, TheBattleBoxFollowsBusySelectionCarryLevelAndScript) {
  const char* kAnswers =
      "function CanPutPetToBattle(pet, player, class) "
      "table.insert(calls, pet .. ' ' .. player .. ' ' .. class) return true end";
  const char* kRefuses = "function CanPutPetToBattle() return false end";
  const char* kRaises = "function CanPutPetToBattle() error('no battle') end";
  const char* kNumber = "CanPutPetToBattle = 7";
  const char* kMissing = "CanPutPetToBattle = nil";
  const struct {
    const char* name;
    bool busy;
    int32_t select;
    int32_t playerLevel;
    const char* script;
    bool boxEnabled, boxChecked, showEnabled;
  } cases[] = {
      {"allowed by the script", false, 0, 20, kAnswers, true, false, true},
      {"the battle pet checked", false, 1, 20, kAnswers, true, true, true},
      {"refused by the script", false, 0, 20, kRefuses, false, false, true},
      {"a script error allows", false, 0, 20, kRaises, true, false, true},
      {"not a function allows", false, 0, 20, kNumber, true, false, true},
      {"no function allows", false, 0, 20, kMissing, true, false, true},
      {"carry level above the player's", false, 1, 11, kAnswers, false, false, true},
      {"carry level reached", false, 1, 12, kAnswers, true, true, true},
      {"busy", true, 0, 20, kAnswers, false, false, false},
      {"nothing selected", false, kPetNone, 20, kAnswers, false, false, false},
  };
  occupy(0, kCatMob, 3);
  occupy(1, kWolfMob, 9);
  // The battle pet stays the same in all cases, so the check mark depends on what is selected. It
  // also needs an enabled box: at player level 11 the wolf is the battle pet and yet unchecked.
  dialog().table().setBattle(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(RunChunk(lua_, c.script));
    level = c.playerLevel;
    dialog().table().setBusy(c.busy);
    dialog().table().setSelected(c.select);
    dialog().refreshButtons();
    EXPECT_EQ(dialog().battleBox()->isEnabled(), c.boxEnabled);
    EXPECT_EQ(dialog().battleBox()->isChecked(), c.boxChecked);
    EXPECT_EQ(dialog().showButton()->isEnabled(), c.showEnabled);
    EXPECT_EQ(dialog().discardButton()->isEnabled(), c.showEnabled);
    EXPECT_EQ(dialog().feedButton()->isEnabled(), c.showEnabled);
  }
  // The script hears the pet's level, the player's level and class number.
  ASSERT_TRUE(RunChunk(lua_, kAnswers));
  // Drops the calls that the cases above recorded, so that just the arguments of the next refresh
  // are compared. The player level is still 20 from the last case.
  TakeScriptCalls(lua_);
  dialog().table().setBusy(false);
  dialog().table().setSelected(0);
  dialog().refreshButtons();
  EXPECT_EQ(TakeScriptCalls(lua_), "3 20 2");
  // The log is not cleared in this test, so this counts over all the refreshes above: raising,
  // missing and non-function scripts together leave a single line.
  EXPECT_EQ(logLines("CanPutPetToBattle"), 1);
}

// A pet and a lansquenet can be shown at the same time, each with its own index. The caption
// compares index 0 with the shown pet and index 21 with the shown lansquenet, so in the last case
// the shown pet 0 does not turn the button of 21 to "hide".
TEST_F(PetPageTest, TheShowButtonsCaptionFollowsTheShownPet) {
  useStrings({{"PET_BUTTON_SHOW_TRUE", "hide"}, {"PET_BUTTON_SHOW_FALSE", "show"}});
  occupy(0, kCatMob);
  occupy(21, kCatMob);
  const struct {
    int32_t select, shown, shownLansquenet;
    const char* caption;
  } cases[] = {{0, 0, kPetNone, "hide"},
               {0, kPetNone, kPetNone, "show"},
               {21, kPetNone, 21, "hide"},
               {21, 0, kPetNone, "show"}};
  for (const auto& c : cases) {
    dialog().table().setSelected(c.select);
    dialog().table().setShown(c.shown);
    dialog().table().setShownLansquenet(c.shownLansquenet);
    dialog().refreshButtons();
    EXPECT_EQ(dialog().showButton()->getCaption(), c.caption) << c.select;
  }
}

// An ordinary battle pet is passed on with style 1. A lansquenet, or no battle pet, hides the part
// with style 2. A battle index whose place is empty, here 3, makes no portrait call and leaves one
// log line instead.
TEST_F(PetPageTest, ThePortraitShowsTheBattlePetOrHidesItsPart) {
  std::vector<std::string> portrait;
  PetDialogServices services;
  // A null pet is the request to hide the part, so it is noted in words of its own and its record
  // is not read.
  services.updatePortraitPet = [&](const ClientPetData* pet, int32_t style) {
    portrait.push_back(pet != nullptr ? "pet " + std::to_string(pet->petData._nMobID) + " style " +
                                            std::to_string(style)
                                      : "hidden style " + std::to_string(style));
  };
  SetPetDialogServices(services);
  occupy(0, kCatMob, 3, 960);
  occupy(22, kWolfMob);
  const struct {
    int32_t battle;
    std::vector<std::string> calls;
    int emptyLines;
  } cases[] = {{0, {"pet 6 style 1"}, 0},
               {22, {"hidden style 2"}, 0},
               {kPetNone, {"hidden style 2"}, 0},
               {3, {}, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.battle);
    portrait.clear();
    log_.clear();
    dialog().table().setBattle(c.battle);
    dialog().updatePortraitPetInfo();
    EXPECT_EQ(portrait, c.calls);
    EXPECT_EQ(logLines("_Pet[_nBattle].empty() == true"), c.emptyLines);
  }
}

TEST_F(PetPageTest, APlayerBattleLocksTheRowsAndTheButtonsUntilTheLocksGo) {
  occupy(0, kCatMob);
  occupy(1, kCatMob);
  dialog().refreshPetList(0);
  dialog().select(0, true, true);
  // Makes sure that the button was enabled before, so that finding it disabled below is due to the
  // battle start.
  ASSERT_TRUE(dialog().showButton()->isEnabled());
  int64_t answer = 0;
  ASSERT_TRUE(PetDialogCall("onBattleStart", 0, answer));
  EXPECT_TRUE(dialog().table().busy());
  EXPECT_FALSE(dialog().showButton()->isEnabled());
  EXPECT_FALSE(dialog().battleBox()->isEnabled());
  // The rows holding a pet show the mark; an empty row has no icon to mark.
  for (int32_t row = 0; row < kPetListRows; ++row)
    EXPECT_EQ(dialog().rowIcon(row)->isLocked(0), row < 2) << row;
  // The marks on the rows and the state of the buttons are released by separate calls, and the
  // checks below need both.
  dialog().removeRowLockMarks();
  dialog().unlockButtons();
  for (int32_t row = 0; row < kPetListRows; ++row)
    EXPECT_FALSE(dialog().rowIcon(row)->isLocked(0)) << row;
  EXPECT_TRUE(dialog().showButton()->isEnabled());
}

// The first refresh finds no pet, shows the mask and sends nothing. The next finds one, lifts the
// mask, unlocks the page and sends one request. The repeated refresh must not send it again.
TEST_F(PetPageTest, TheMaskCoversALockedPageWithoutPetsAndTheFirstPetUnlocksItOnce) {
  CDlgEquip& equip = *CDlgEquip::Instance();
  dialog().refreshPetList(0);
  EXPECT_TRUE(dialog().listMask()->isShown());
  EXPECT_TRUE(requests().empty());
  occupy(0, kCatMob);
  dialog().refreshPetList(0);
  dialog().refreshPetList(0);
  EXPECT_FALSE(dialog().listMask()->isShown());
  EXPECT_TRUE(equip.isPetDlgUnlocked());
  ASSERT_EQ(requests().size(), 1u);
  // The first two bytes are read as one number with the low byte first: 0x51 + 0x02 * 256 = 593.
  EXPECT_EQ(requests()[0][0] | requests()[0][1] << 8, 593);
  // An unlocked page shows no mask without pets either.
  dialog().table().clearRecord(0);
  dialog().refreshPetList(0);
  EXPECT_FALSE(dialog().listMask()->isShown());
  EXPECT_EQ(requests().size(), 1u);
  // The portrait button is set once by each of the four refreshes, to whether there was a pet at
  // that time.
  EXPECT_EQ(portraitButton, (std::vector<bool>{false, true, true, false}));
}

// Index 22 is past the twenty places of the list, so no row shows this pet, yet owning it is
// enough to lift the mask and send the request.
TEST_F(PetPageTest, ALansquenetAloneUnlocksThePage) {
  CDlgEquip& equip = *CDlgEquip::Instance();
  occupy(22, kWolfMob);
  dialog().refreshPetList(0);
  EXPECT_FALSE(dialog().listMask()->isShown());
  EXPECT_TRUE(equip.isPetDlgUnlocked());
  EXPECT_EQ(requests().size(), 1u);
}

// Runs the same round of page calls with one control spoiled at a time, so each use of a control
// has to cope with its absence.
TEST_F(PetPageTest, ThePageWorksWithoutEachOfItsControls) {
  // In the second pass the control is there but is a label. The lookup must treat this like a
  // missing one and return null.
  for (const bool asLabel : {false, true}) {
    for (const PetPageControl& control : PetPageControls()) {
      SCOPED_TRACE(testing::Message() << control.id << (asLabel ? " as a label" : " missing"));
      // The page is destroyed before the layout is written, so that the next one is built from the
      // changed file.
      CDlgPet::destroy();
      writeLayout("pet.xml", PetPageLayout(control.id, asLabel));
      occupy(0, kCatMob, 5, 950, "Sample Cat");
      occupy(1, kWolfMob);
      dialog().table().setBattle(1);
      dialog().Show(true, false);
      dialog().select(0, true, true);
      dialog().refreshButtons();
      dialog().refreshPetList(0);
      dialog().clearGUI();
      dialog().onPlayerBattleStart();
      EXPECT_EQ(dialog().pageControl(control.id.c_str()), nullptr);
      // Show picks battle pet 1 and the later select changes it to 0, so this proves that the
      // selection worked without the control and outlasted clearGUI.
      EXPECT_EQ(dialog().table().selected(), 0);
      // Several steps may each report the same control, hence at least one line. The log is
      // cleared afterwards so that the next control has to produce its own.
      EXPECT_GE(logLines("no " + control.id), 1);
      log_.clear();
    }
  }
}

}  // namespace
}  // namespace client::dialogs::test
