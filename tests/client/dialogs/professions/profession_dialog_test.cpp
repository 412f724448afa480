// The profession dialog over a headless layout: the rows of message 392 in
// type order, the experience values and their hints, the selection and
// the make and forget buttons, the forget request after closing the
// manufacture dialog, the learned, full and removed messages, the recipe
// bits, the queries, the action-bar entry, a layout without each
// control, and the sample set's layout and table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/hud/actionbar/action_bar_info.h"
#include "profession_dialog_fixture.h"

namespace client::dialogs::test {
namespace {

using orvix::engine::GUI_cell;
using orvix::engine::GUI_progressbar;
using orvix::engine::Widget;
using Calls = std::vector<std::string>;

TEST(ProfessionBarColourTest, MissingNumbersAreZero) {
  struct Case {
    const char* text;
    std::array<int32_t, 4> colour;
  };
  // Spaces after the commas are optional. Text that does not begin with a number gives four zeros
  // even when numbers follow, and empty or null text does the same.
  const Case cases[] = {{"1, 2, 3, 4", {1, 2, 3, 4}}, {"200, 100", {200, 100, 0, 0}},
                        {"", {0, 0, 0, 0}},           {nullptr, {0, 0, 0, 0}},
                        {"x, 1, 2, 3", {0, 0, 0, 0}}, {"7,8,9,10", {7, 8, 9, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text != nullptr ? c.text : "null");
    EXPECT_EQ(ParseBarColour(c.text), c.colour);
  }
}

// Of the six records, the second 201 replaces the first, 104 takes the fourth place, and 107
// arrives as a fifth type and is dropped. The arrival order decides who is dropped; the type order
// decides only the rows.
TEST_F(ProfessionDialogTest, TheListShowsItsRecordsSortedWithTheLaterDuplicateAndFourTypes) {
  ASSERT_EQ(
      sendList({ProfessionOf(213, 1, 2), ProfessionOf(201, 250, 1000), ProfessionOf(101, 30, 100),
                ProfessionOf(201, 260, 1000), ProfessionOf(104, 0, 10), ProfessionOf(107, 0, 10)}),
      0);
  const ProfessionList& list = dialog().professions();
  ASSERT_EQ(list.count(), 4);
  // The unary plus makes a value of the field, because the check macros take references and a
  // packed field cannot be bound to one.
  EXPECT_EQ(+list.at(0).wProfessionType, 101u);
  EXPECT_EQ(+list.at(1).wProfessionType, 104u);
  EXPECT_EQ(+list.at(2).wProfessionType, 201u);
  EXPECT_EQ(+list.at(3).wProfessionType, 213u);
  // The later of the two records for 201 counts: 260, not 250.
  EXPECT_EQ(+list.at(2).exp, 260u);
  EXPECT_FALSE(dialog().hasProfession(107));
  EXPECT_EQ(dialog().rowsFilled(), 4);
  auto* bar = control<GUI_progressbar>("profession.bar0");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isShown());
  // Row 0 is type 101, the lowest: the bar's maximum is the limit and its value the experience.
  EXPECT_EQ(bar->getMax(), 100);
  EXPECT_EQ(bar->getValue(), 30);
  EXPECT_EQ(bar->getCaption(), "30/100");
  EXPECT_EQ(control<Widget>("profession.label.name0")->getCaption(), "Mining");
  // The level comes from the script: 30 / 10 is 3 in row 0, and 260 / 10 is 26 in row 2, which
  // holds 201.
  EXPECT_EQ(control<Widget>("profession.lv0")->getCaption(), "3");
  EXPECT_EQ(control<Widget>("profession.lv2")->getCaption(), "26");
  // 104 and 213 have no name in the table.
  EXPECT_EQ(control<Widget>("profession.label.name1")->getCaption(), "Unknow Profession");
  // Only a profession that manufactures can be dragged: 101 in row 0 cannot, 201 in row 2 can.
  EXPECT_FALSE(control<GUI_cell>("profession.cell0")->getCanDrag());
  EXPECT_TRUE(control<GUI_cell>("profession.cell2")->getCanDrag());
  EXPECT_GE(actionBarRefreshes, 1);

  // A new list replaces the old one as a whole. Type 201 moves from row 2 to row 0, and the rows
  // no longer used are hidden.
  ASSERT_EQ(sendList({ProfessionOf(201, 5, 10)}), 0);
  EXPECT_EQ(dialog().rowsFilled(), 1);
  EXPECT_FALSE(control<GUI_progressbar>("profession.bar1")->isShown());
  EXPECT_EQ(control<Widget>("profession.label.name0")->getCaption(), "Guns");
}

TEST_F(ProfessionDialogTest, ExperienceHintsOnlyAChangeFromAValueAboveZero) {
  struct Case {
    uint32_t before;
    uint32_t after;
    Calls hints;
  };
  // A hint needs an old value above zero and a different new one. A rise from 0 is silent, while a
  // fall to 0 is reported with the value 0.
  const Case cases[] = {
      {0, 7, {}},
      {5, 9, {"hint STRING_PROFESSION_ADDEXP Mining 9"}},
      {5, 5, {}},
      {9, 0, {"hint STRING_PROFESSION_ADDEXP Mining 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
    // Each case starts from a fresh list, and whatever calls that list caused are dropped before
    // the setter runs.
    sendList({ProfessionOf(101, c.before, 100)});
    takeCalls();
    // The setter answers true for a type the player has, even when the value stays the same.
    EXPECT_TRUE(dialog().setExp(101, c.after));
    EXPECT_EQ(takeCalls(), c.hints);
    EXPECT_EQ(+dialog().getProfession(101)->exp, c.after);
    // Bar and level follow the record whether or not a hint was shown. The new values are all
    // below 10, so the level is 0 in each case.
    EXPECT_EQ(control<GUI_progressbar>("profession.bar0")->getValue(),
              static_cast<int32_t>(c.after));
    EXPECT_EQ(control<Widget>("profession.lv0")->getCaption(), std::to_string(c.after / 10));
  }
}

TEST_F(ProfessionDialogTest, TheLimitAndSubTypeSettersAndAnUnknownType) {
  sendList({ProfessionOf(101, 30, 100)});
  takeCalls();
  EXPECT_TRUE(dialog().setExpLimit(101, 400));
  // The hint carries the level of the limit, 400 / 100 = 4, and not the limit itself.
  EXPECT_EQ(takeCalls(), Calls{"hint STRING_PROFESSION_ADDEXPLIMIT Mining 4"});
  EXPECT_EQ(control<GUI_progressbar>("profession.bar0")->getMax(), 400);
  EXPECT_EQ(control<Widget>("profession.bar0")->getCaption(), "30/400");
  EXPECT_TRUE(dialog().setSubType(101, 3));
  EXPECT_EQ(+dialog().getProfession(101)->subType, 3u);
  // Type 201 is not in the list, so the three setters answer false, and each writes the same log
  // line, which names setExpLimit.
  EXPECT_FALSE(dialog().setExp(201, 1));
  EXPECT_FALSE(dialog().setExpLimit(201, 1));
  EXPECT_FALSE(dialog().setSubType(201, 1));
  EXPECT_EQ(logLines("[Profession::setExpLimit]: ID=201专业技能不存在"), 3);
  // Neither the sub type change nor the refused setters show a hint.
  EXPECT_TRUE(takeCalls().empty());
}

TEST_F(ProfessionDialogTest, AGatheringRowEnablesForgetOnlyAndOpensNothing) {
  sendList({ProfessionOf(101, 30, 100), ProfessionOf(201, 250, 1000)});
  takeCalls();
  // Nothing is selected yet, so there is nothing to forget.
  EXPECT_FALSE(control<Widget>("profession.button.forget")->isEnabled());
  // Pressing the button down selects the row; the click event is what opens the manufacture
  // dialog.
  EXPECT_EQ(event(orvix::engine::kEventLeftDown, "profession.cell0"), 2);
  EXPECT_EQ(dialog().selectedRow(), 0);
  // A selected cell reports 0 and an unselected one -1.
  EXPECT_EQ(control<GUI_cell>("profession.cell0")->getSelect(), 0);
  auto colourOf = [this](const char* bar) {
    std::array<int32_t, 4> c{};
    control<GUI_progressbar>(bar)->getColor(&c[0], &c[1], &c[2], &c[3]);
    return c;
  };
  // The selected bar takes the colour "200, 100" with zeros for the missing numbers; the other bar
  // keeps the normal colour.
  EXPECT_EQ(colourOf("profession.bar0"), (std::array<int32_t, 4>{200, 100, 0, 0}));
  EXPECT_EQ(colourOf("profession.bar1"), (std::array<int32_t, 4>{10, 20, 30, 255}));
  EXPECT_FALSE(control<Widget>("profession.button.make")->isEnabled());
  EXPECT_TRUE(control<Widget>("profession.button.forget")->isEnabled());
  // The click counts as handled although a gathering profession has nothing to open.
  EXPECT_EQ(event(orvix::engine::kEventClick, "profession.bar0"), 2);
  EXPECT_TRUE(takeCalls().empty());

  // A bar selects its row just as a cell does, and the selection leaves row 0.
  EXPECT_EQ(event(orvix::engine::kEventLeftDown, "profession.bar1"), 2);
  EXPECT_EQ(control<GUI_cell>("profession.cell0")->getSelect(), -1);
  EXPECT_TRUE(control<Widget>("profession.button.make")->isEnabled());
  EXPECT_EQ(event(orvix::engine::kEventClick, "profession.cell1"), 2);
  EXPECT_EQ(event(orvix::engine::kEventClick, "profession.button.make"), 2);
  // One call comes from the click on the cell and one from the make button.
  EXPECT_EQ(takeCalls(), (Calls{"open 201", "open 201"}));
  // A hidden row's bar is no row.
  EXPECT_EQ(event(orvix::engine::kEventLeftDown, "profession.bar2"), 0);
  EXPECT_EQ(dialog().selectedRow(), 1);
  // The selection outlives a refresh.
  sendList({ProfessionOf(101, 30, 100), ProfessionOf(201, 250, 1000)});
  EXPECT_EQ(control<GUI_cell>("profession.cell1")->getSelect(), 0);
}

TEST_F(ProfessionDialogTest, ForgettingClosesTheManufactureOnItsTypeBeforeTheRequest) {
  sendList({ProfessionOf(101, 30, 100), ProfessionOf(201, 250, 1000)});
  takeCalls();
  // Without a selected row the click is not handled, and the comparison below shows that it asked
  // nothing.
  EXPECT_EQ(event(orvix::engine::kEventClick, "profession.button.forget"), 0);
  event(orvix::engine::kEventLeftDown, "profession.cell1");
  EXPECT_EQ(event(orvix::engine::kEventClick, "profession.button.forget"), 2);
  // The button only asks, with the name put into the string table's text. The request is sent from
  // onForgetConfirm().
  EXPECT_EQ(takeCalls(), Calls{"ask Forget Guns? 201"});
  struct Case {
    uint16_t shown;
    Calls calls;
  };
  // The manufacture dialog is closed only when it shows the very type being forgotten, not for 202
  // or 0. The disenchant dialog is hidden in each case, and the request goes last.
  const Case cases[] = {{201, {"close manufacture", "hide disenchant", "send"}},
                        {202, {"hide disenchant", "send"}},
                        {0, {"hide disenchant", "send"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    manufactureType = c.shown;
    sent.clear();
    dialog().onForgetConfirm(201);
    EXPECT_EQ(takeCalls(), c.calls);
    ASSERT_EQ(sent.size(), 1u);
    // Two bytes of message number, low byte first (0x01A0 is 416), then the type 201 as two bytes
    // in the same order.
    EXPECT_EQ(sent[0], (cvgame::msg::Bytes{0xA0, 0x01, 201, 0}));
  }
  // The record goes only with the server's answer.
  EXPECT_TRUE(dialog().hasProfession(201));
}

TEST_F(ProfessionDialogTest, LearnedFullAndRemovedMessages) {
  cvgame::msg::Bytes add;
  cvgame::msg::encode(cvgame::msg::ProfessionAdd{.record = ProfessionOf(201, 0, 10)}, add);
  EXPECT_EQ(dialog().onA2CAddProfession(add.data(), static_cast<uint32_t>(add.size())), 0);
  // A learned profession updates the quest marks first, then shows its hint with the name, then
  // posts the event with the type.
  EXPECT_EQ(takeCalls(),
            (Calls{"quest marks", "hint STRING_PROFESSION_LEARN Guns", "event 4 201 1"}));
  EXPECT_EQ(dialog().rowsFilled(), 1);
  // One byte short of the record: refused before anything changes.
  EXPECT_EQ(dialog().onA2CAddProfession(add.data(), static_cast<uint32_t>(add.size() - 1)), -1);
  EXPECT_TRUE(takeCalls().empty());

  // Message 395 (0x018B) is its number alone, with no body.
  const uint8_t full[] = {0x8B, 0x01};
  EXPECT_EQ(dialog().onA2CProfessionFull(full, sizeof full), 0);
  EXPECT_EQ(takeCalls(), Calls{"hint STRING_PROFESSION_FULL"});

  const uint8_t remove[] = {0xA1, 0x01, 201, 0};
  // Three bytes cut the type in half, so the message is refused and the record stays.
  EXPECT_EQ(dialog().onA2CRemoveProfession(remove, 3), -1);
  EXPECT_TRUE(dialog().hasProfession(201));
  EXPECT_EQ(dialog().onA2CRemoveProfession(remove, sizeof remove), 0);
  EXPECT_FALSE(dialog().hasProfession(201));
  EXPECT_EQ(dialog().rowsFilled(), 0);
  // No hint is shown for a removal; the quest marks come before the notice of the forgotten type.
  EXPECT_EQ(takeCalls(), (Calls{"quest marks", "forgotten 201"}));
  // Removing a type the user lacks still runs the later steps.
  EXPECT_EQ(dialog().onA2CRemoveProfession(remove, sizeof remove), 0);
  EXPECT_EQ(takeCalls(), (Calls{"quest marks", "forgotten 201"}));
}

TEST_F(ProfessionDialogTest, RecipesSetTheirBitAndIdsOutsideTheSetSetNone) {
  sendList({ProfessionOf(201, 0, 10)});
  takeCalls();
  // A recipe for a profession the player lacks is refused before anything is logged.
  EXPECT_FALSE(dialog().addRecipe(202, 1));
  EXPECT_EQ(logLines("addRecipe"), 0);
  // The recipe table has no recipe 31: the bit stays set, with the line.
  EXPECT_FALSE(dialog().addRecipe(201, 31));
  EXPECT_TRUE(dialog().isRecipeLearned(201, 31));
  // Each word holds 30 recipes from its highest bit down, so recipe 31 is the first of word 1, at
  // bit 31.
  EXPECT_EQ(+dialog().getProfession(201)->recipes[1], 1u << 31);
  EXPECT_EQ(logLines("获得配方信息错误,wProfessionType=201 wRecipeID=31"), 1);
  // The two ids just outside 1 to 1260.
  for (uint16_t recipe : {0, 1261}) {
    EXPECT_FALSE(dialog().addRecipe(201, recipe));
    EXPECT_FALSE(dialog().isRecipeLearned(201, recipe));
  }
  // One line for each refused addRecipe(); the queries with the same ids add none.
  EXPECT_EQ(logLines("is not between 1 and 1260"), 2);
  EXPECT_FALSE(dialog().isRecipeLearned(101, 31));
  EXPECT_TRUE(takeCalls().empty());
}

TEST_F(ProfessionDialogTest, QueriesAboutTheRecords) {
  zephrin::ProfessionRecord rifles = ProfessionOf(201, 250, 1000);
  rifles.subType = 2;
  sendList({ProfessionOf(101, 30, 100), rifles, ProfessionOf(213, 0, 0)});
  CDlgProfession& d = dialog();
  // Reaching a value includes equality: 30 is reached with 30, 31 is not. A type the player lacks
  // reaches nothing, not even 0.
  EXPECT_TRUE(d.isExpReached(101, 30));
  EXPECT_FALSE(d.isExpReached(101, 31));
  EXPECT_FALSE(d.isExpReached(104, 0));
  // 250 / 10 is 25; a missing type has level 0.
  EXPECT_EQ(d.getProfessionLevel(201), 25);
  EXPECT_EQ(d.getProfessionLevel(104), 0);
  EXPECT_EQ(d.getProfessionIcon(101), 5u);
  // The icon follows the record's sub type: 2 gives 9, where sub type 0 would give 6. It is 0 both
  // for a type without a record (104) and for one without a table entry (213).
  EXPECT_EQ(d.getProfessionIcon(201), 9u);
  EXPECT_EQ(d.getProfessionIcon(104), 0u);
  EXPECT_EQ(d.getProfessionIcon(213), 0u);
  EXPECT_EQ(logLines("[ProfessionDB::GetProfessionInfo] 专业技能索引不存在"), 3);
  EXPECT_TRUE(d.isManufacture(201));
  EXPECT_FALSE(d.isManufacture(101));
  EXPECT_FALSE(d.isManufacture(202));
  // The script formula holds for 201 and 213, and the limit is reached. With 101 and 201 alone it
  // holds for one type, and the limit is not reached.
  EXPECT_TRUE(d.isLearnNumLimit());
  sendList({ProfessionOf(101, 0, 1), ProfessionOf(201, 0, 1)});
  EXPECT_FALSE(d.isLearnNumLimit());
  // All four sub ids answer false; the log line searched for names sub id 1.
  for (int32_t sub : {0, 1, 2, -1}) EXPECT_FALSE(d.isMaSkillExist(7, sub));
  EXPECT_EQ(logLines("[CDlgProfession::isMaSkillExist]: 子ID=1不合法"), 1);
  d.reset();
  EXPECT_EQ(d.professions().count(), 0);
  EXPECT_EQ(d.rowsFilled(), 0);
}

TEST_F(ProfessionDialogTest, AManufacturingRowDroppedOnTheActionBarIsKind26) {
  sendList({ProfessionOf(101, 30, 100), ProfessionOf(201, 250, 1000)});
  struct Case {
    const char* widget;
    bool taken;
  };
  // Row 0 gathers, row 1 manufactures, row 2 holds no record, and a bar is not a cell, so only the
  // second widget gives an entry.
  const Case cases[] = {{"profession.cell0", false},
                        {"profession.cell1", true},
                        {"profession.cell2", false},
                        {"profession.bar1", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.widget);
    // A new entry for each widget, so the zeros below show that a refused drop left its fields
    // alone.
    client::hud::ActionBarInfo entry;
    EXPECT_EQ(dialog().getActionBarInfo(dialog().findCtrl(c.widget), 0, entry), c.taken);
    EXPECT_EQ(entry._cType, c.taken ? 26 : 0);
    EXPECT_EQ(entry._wSkillId, c.taken ? 201 : 0);
  }
}

TEST_F(ProfessionDialogTest, ALayoutWithoutEachControlStillTakesTheMessagesAndInput) {
  std::vector<std::string> names = {"profession.edit.desc", "profession.button.make",
                                    "profession.button.forget", "profession.checkbox.1"};
  // Row 1 is the one to lose its controls because it holds 201, the profession that can be opened
  // and whose experience changes below.
  for (const char* format : {"profession.cell", "profession.label.name", "profession.lv",
                             "profession.bar", "profession.static.lv"})
    names.push_back(std::string(format) + "1");
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    // The dialog binds its controls when it is made, so the old one must go before the new layout
    // is written; sendList() then makes the next.
    CDlgProfession::destroy();
    writeLayout("profession.xml", ProfessionLayout({name}));
    sendList({ProfessionOf(101, 30, 100), ProfessionOf(201, 250, 1000)});
    // One of these widgets may be the one left out. The results are not compared, since they
    // differ with the missing control.
    for (const char* widget : {"profession.cell1", "profession.bar1", "profession.button.forget"}) {
      event(orvix::engine::kEventLeftDown, widget);
      event(orvix::engine::kEventClick, widget);
    }
    // Called directly, so the bar's click code also runs when the layout has no such bar.
    dialog().onBarClick(1);
    EXPECT_TRUE(dialog().setExp(201, 300));
    EXPECT_EQ(dialog().professions().count(), 2);
  }
}

}  // namespace
}  // namespace client::dialogs::test

namespace client::dialogs::test {
namespace {

TEST_F(ProfessionDialogTest, TheGamesResetCallClearsAMadeDialogAndNothingElseAnswers) {
  // Starts at a value other than 0, so the check shows that the call wrote its answer.
  int64_t answer = 7;
  EXPECT_TRUE(ProfessionDialogCall("reset", 0, answer));
  EXPECT_EQ(answer, 0);
  // A reset with no dialog is answered without making one.
  EXPECT_FALSE(CDlgProfession::isCreated());
  sendList({ProfessionOf(101, 30, 100)});
  EXPECT_TRUE(ProfessionDialogCall("reset", 0, answer));
  EXPECT_EQ(dialog().professions().count(), 0);
  EXPECT_EQ(dialog().rowsFilled(), 0);
  // Other names are left unanswered, which tells the caller to look elsewhere.
  EXPECT_FALSE(ProfessionDialogCall("show", 1, answer));
}

}  // namespace
}  // namespace client::dialogs::test

namespace client::dialogs::test {
namespace {

// The sample set's layout and table: every control binds, and the two
// professions show their names, bars and levels.
TEST_F(ProfessionDialogTest, TheSampleLayoutAndTableShowTheStandInsProfessions) {
  auto read = [](const std::string& name) {
    std::ifstream in(std::string(ORVIX_CLIENT_SAMPLE_TEMPLATES) + "/" + name);
    // A file that cannot be opened gives an empty string, which the two assertions below turn into
    // a clear failure.
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string layout = read("gui/profession.xml");
  const std::string table = read("config/profession.xml");
  ASSERT_FALSE(layout.empty());
  ASSERT_FALSE(table.empty());
  // No dialog exists yet, so this replaces the fixture's layout before any control is bound. The
  // table was already loaded in SetUp and needs the reload.
  writeLayout("profession.xml", layout);
  writeData("profession.xml", table);
  ProfessionDB::reloadInstance();
  zephrin::ProfessionRecord mining = ProfessionOf(101, 30, 100);
  // Bit 31 of the first word is recipe 1.
  mining.recipes[0] = 1u << 31;
  sendList({mining, ProfessionOf(201, 250, 1000)});
  for (int32_t row = 0; row < 4; ++row) {
    const std::string n = std::to_string(row);
    // The casts check the class of each control too: one of the right name but the wrong class
    // gives null.
    EXPECT_NE(control<GUI_cell>("profession.cell" + n), nullptr) << row;
    EXPECT_NE(control<orvix::engine::GUI_label>("profession.label.name" + n), nullptr) << row;
    EXPECT_NE(control<orvix::engine::GUI_statictext>("profession.lv" + n), nullptr) << row;
    EXPECT_NE(control<GUI_progressbar>("profession.bar" + n), nullptr) << row;
    EXPECT_NE(control<orvix::engine::GUI_label>("profession.static.lv" + n), nullptr) << row;
  }
  EXPECT_EQ(control<Widget>("profession.label.name0")->getCaption(), "Mining");
  EXPECT_EQ(control<Widget>("profession.label.name1")->getCaption(), "Gunsmithing");
  EXPECT_EQ(control<Widget>("profession.bar1")->getCaption(), "250/1000");
  EXPECT_EQ(dialog().getProfessionIcon(201), 102u);
  event(orvix::engine::kEventLeftDown, "profession.cell1");
  // Row 1 holds 201, which manufactures, so selecting it enables the button.
  EXPECT_TRUE(control<Widget>("profession.button.make")->isEnabled());
}

}  // namespace
}  // namespace client::dialogs::test
