// The skill teacher: (offer, user, mode) to rows and states, the break
// list, colours and the level line, the modes' boxes and buttons, the
// empty offer, the note's lines and the learn request after its checks.
#include <gtest/gtest.h>

#include "client/dialogs/teach/teach_skills_fixture.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_listbox.h"

namespace client::dialogs::test {
namespace {

using Rows = std::vector<std::pair<uint16_t, uint8_t>>;
using Entries = std::vector<cvgame::msg::TeachSkillEntry>;

TEST_F(TeachSkillsTest, RowsFollowTheOfferTheUserAndTheMode) {
  // 10 learnt, 11 learnable, 12 refused, 13 level 2 short of proficiency
  // (level 1 needs 1 * 10 + 4, the first minimum-level limit), 14 level 2
  // with enough, 99 without record.
  record(10, 1);
  record(11, 1);
  record(12, 1);
  // Of the three limits only {1, 4} counts: {2, 7} is of another kind and {1, 9} comes second. The
  // need is 14 and the user has 13, so offer index 3 gets state 2.
  record(13, 1, {{{2, 7}, {1, 4}, {1, 9}}});
  record(13, 2);
  record(14, 1);
  record(14, 2);
  learnt = {{10, 1}};
  refused = {{12, 1}};
  setProficiency(13, 13);
  // Level 1 of skill 14 has no limits, so level 2 needs exactly 10; reaching the need is enough.
  setProficiency(14, 10);
  const Entries standard = {{10, 1, 0, 5}, {11, 1, 0, 5}, {12, 1, 0, 5},
                            {13, 2, 0, 5}, {14, 2, 0, 5}, {99, 1, 0, 5}};
  // The break list: 20 twice in a row merges, 20 again further down counts;
  // only book entries of kind 1 at level 0 add rows, one row each.
  const Entries breaking = {
      {20, 1, 0, 5}, {20, 2, 0, 5}, {21, 1, 0, 5}, {20, 3, 0, 5}, {22, 1, 0, 5}};
  // In break mode the book holds two fitting entries for 20, so offer indices 0 and 3 give two
  // rows each. Index 1 merges into 0, 21 has one refused row, and 22 has none because its book
  // entry is at level 3.
  const struct {
    const char* name;
    const Entries* entries;
    uint16_t mode;
    Rows rows;
  } cases[] = {
      {"all", &standard, CDlgTeachSkills::kModeAll, {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 1}}},
      {"learnable", &standard, CDlgTeachSkills::kModeCanLearn, {{1, 1}, {4, 1}}},
      {"break", &breaking, CDlgTeachSkills::kModeBreak, {{0, 1}, {0, 1}, {2, 2}, {3, 1}, {3, 1}}},
  };
  for (const uint16_t id : {20, 21, 22})
    for (const uint8_t level : {1, 2, 3}) record(id, level);
  refused.insert({21, 1});
  // The second, third and last entries must add nothing: one has the wrong kind, two have a level
  // other than 0.
  book = {{1, 20, 0}, {2, 20, 0}, {1, 20, 1}, {1, 21, 0}, {1, 20, 0}, {1, 22, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    offer(*c.entries);
    teacher().chooseMode(c.mode);
    EXPECT_EQ(rows(), c.rows);
    EXPECT_EQ(teacher().list()->getItemCount(), static_cast<int32_t>(c.rows.size()));
    EXPECT_EQ(teacher().mode(), c.mode);
    // Leaves each case in the mode it found, so the next offer isn't first built under the break
    // or learnable filter.
    teacher().chooseMode(CDlgTeachSkills::kModeAll);
  }
}

TEST_F(TeachSkillsTest, RowsTakeTheStatesColoursAndShowTheLevel) {
  record(10, 1);
  record(11, 1);
  // Separates the two sources of a level: the list text takes the offer's and still reads lv1,
  // while the level line takes the record's and stays empty at 0.
  records[{11, 1}].level = 0;
  record(12, 1);
  learnt = {{10, 1}};
  refused = {{12, 1}};
  offer({{10, 1, 0, 5}, {11, 1, 0, 5}, {12, 1, 0, 5}});
  EXPECT_EQ(teacher().helloText(), "hello Ada");
  EXPECT_EQ(std::string(teacher().list()->getItemText(1)), "s11 lv1");
  const struct {
    int32_t row;
    TeachColour selected;
    bool studyEnabled;
    const char* level;
  } cases[] = {{0, CDlgTeach::kSelectedLearnt, false, "level 1"},
               {1, CDlgTeach::kFirstColour, true, ""},
               {2, CDlgTeach::kSelectedNotYet, true, "level 1"}};
  // The colours of unselected rows. Every row is checked after each click, so a previously
  // selected row that kept its highlight would fail.
  const TeachColour others[] = {CDlgTeach::kLearntColour, CDlgTeach::kLearnableColour,
                                CDlgTeach::kNotYetColour};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    click(teacher().list(), static_cast<uint32_t>(c.row));
    for (int32_t row = 0; row < 3; ++row)
      EXPECT_EQ(teacher().rowColour(row), row == c.row ? c.selected : others[row]) << row;
    EXPECT_EQ(teacher().studyButton()->isEnabled(), c.studyEnabled);
    EXPECT_EQ(teacher().levelText(), c.level);
    EXPECT_EQ(teacher().shownIcon(), 510u + static_cast<uint32_t>(c.row));
  }
}

TEST_F(TeachSkillsTest, ModesSwitchBoxesButtonsAndRebuildOnlyOnChange) {
  record(10, 1);
  // Gives break mode one row; with an empty list the selection would be -1 and not the 0 expected
  // below.
  book = {{1, 10, 0}};
  offer({{10, 1, 0, 5}});
  EXPECT_TRUE(teacher().studyButton()->isVisible());
  EXPECT_FALSE(teacher().breakButton()->isVisible());
  // The order matters, as each click starts from the mode the previous one left: 0, then 2, 2, 1,
  // 0, 0. The repeated modes are the ones that must not rebuild.
  const struct {
    orvix::engine::Widget* box;
    uint16_t mode;
    bool rebuilds;
  } cases[] = {{teacher().breakBox(), 2, true},
               {teacher().breakBox(), 2, false},
               {teacher().canBox(), 1, true},
               {teacher().allBox(), 0, true},
               {teacher().allBox(), 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // A click on the current box leaves it checked without a rebuild.
    static_cast<orvix::engine::GUI_checkbox*>(c.box)->setChecked(false);
    // Taken just before the click, so that only lookups made by the click count.
    const int before = lookups;
    click(c.box);
    EXPECT_EQ(teacher().mode(), c.mode);
    EXPECT_EQ(lookups > before, c.rebuilds);
    EXPECT_EQ(teacher().allBox()->isChecked(), c.mode == 0);
    EXPECT_EQ(teacher().canBox()->isChecked(), c.mode == 1);
    EXPECT_EQ(teacher().breakBox()->isChecked(), c.mode == 2);
    EXPECT_EQ(teacher().studyButton()->isVisible(), c.mode != 2);
    EXPECT_EQ(teacher().breakButton()->isVisible(), c.mode == 2);
    EXPECT_EQ(teacher().selected(), 0);
  }
}

TEST_F(TeachSkillsTest, AnEmptyOfferShowsNothingToStudy) {
  offer({});
  EXPECT_TRUE(teacher().rows().empty());
  EXPECT_EQ(teacher().list()->getItemCount(), 0);
  EXPECT_EQ(teacher().selected(), -1);
  EXPECT_FALSE(teacher().studyButton()->isEnabled());
  EXPECT_EQ(teacher().levelText(), "");
  click(teacher().studyButton());
  EXPECT_TRUE(sent.empty());
  // The recipe teacher gives a hint for the same click; this one stays silent.
  EXPECT_TRUE(hints.empty());
}

TEST_F(TeachSkillsTest, TheNoteListsConditionsProficiencyPriceAndExperience) {
  // These keys have no entry in the fixture's text table, so they appear in brackets.
  constexpr const char* kTail =
      "<STRING_TEACH_NPC_COLOR_DESC><STRING_TEACH_NPC_DESC>"
      "<STRING_TEACH_SKILL_COLOR_NORMAL>desc";
  // Each pair of cases sits on both sides of a limit: proficiency 14 and 15 against a need of 10 +
  // 5, experience 49 and 50 against a cost of 50. A cost of 0 leaves the experience line out.
  const struct {
    const char* name;
    uint8_t level;
    uint32_t previousMinimum;  // the previous level (1) needs 10 + this
    int proficiency;
    int32_t expCost;
    int64_t userExp;
    std::string note;
  } cases[] = {
      {"level 1 needs no proficiency", 1, 0, 0, 0, 0,
       std::string("<n>need:cond 1/30\nprice 8\n") + kTail},
      {"proficiency short", 2, 5, 14, 0, 0,
       std::string("<n>need:cond 1/30\n<x>need: pro 15<n>\nprice 8\n") + kTail},
      {"proficiency reached", 2, 5, 15, 0, 0,
       std::string("<n>need:cond 1/30\n<n>need: pro 15<n>\nprice 8\n") + kTail},
      {"experience short", 1, 0, 0, 50, 49,
       std::string("<n>need:cond 1/30\nprice 8\n<x>exp 50<n>\n") + kTail},
      {"experience reached", 1, 0, 0, 50, 50,
       std::string("<n>need:cond 1/30\nprice 8\nexp 50\n") + kTail},
  };
  // The offered price 10 becomes 7.5 and shows as 8.
  discount = 0.25f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    records.clear();
    // Only the middle limit has a kind other than 0, so the note gets the single text cond 1/30.
    record(30, c.level, {{{0, 0}, {1, 30}, {0, 0}}});
    // The need is read from the level before the offered one. For level 1 this creates a level 0
    // record, which must still produce no proficiency line.
    record(30, static_cast<uint8_t>(c.level - 1), {{{1, c.previousMinimum}}});
    setProficiency(30, c.proficiency);
    userExp = c.userExp;
    offer({{30, c.level, c.expCost, 10}});
    EXPECT_EQ(teacher().noteText(), c.note);
  }
}

// A formula result of 0 means no requirement: the line disappears and the row stays learnable with
// a proficiency of 0.
TEST_F(TeachSkillsTest, APreviousLevelNeedingNoProficiencyShowsNoLine) {
  ASSERT_TRUE(RunChunk(lua_, "function formula_caculate_proficiency() return 0 end"));
  record(30, 1);
  record(30, 2);
  offer({{30, 2, 0, 10}});
  EXPECT_EQ(teacher().noteText().find("pro "), std::string::npos);
  EXPECT_EQ(rows(), (Rows{{0, 1}}));
}

// Apart from the two that succeed, each case fails a single check and expects only that check's
// outcome: a hint, a log line or, for a learnt skill, nothing. No failing case may send a request.
TEST_F(TeachSkillsTest, LearnChecksRunInOrderBeforeTheRequest) {
  // The middle pair is offer index 1, low byte first. The last pair matches applyMode(): 0xFFFF
  // after the study button and 0 after the break button.
  const std::vector<uint8_t> study = {0x01, 0x01, 1, 0, 0xFF, 0xFF};
  const struct {
    const char* name;
    bool learnt, refused, shortProficiency, breakList, user;
    int64_t userExp;
    uint32_t money;
    std::vector<std::string> hints;
    std::vector<std::vector<uint8_t>> sent;
    const char* log;
  } cases[] = {
      {"studies", false, false, false, false, true, 100, 8, {}, {study}, nullptr},
      {"refused tells why", false, true, false, false, true, 100, 8, {"why 40"}, {}, nullptr},
      {"proficiency", false, false, true, false, true, 100, 8, {"LUA_PRO_NOT_ENOUGH"}, {}, nullptr},
      {"learnt", true, false, false, false, true, 100, 8, {}, {}, nullptr},
      {"experience", false, false, false, false, true, 19, 8, {"LUA_EXP_NOT_ENOUGH"}, {}, nullptr},
      {"no user",
       false,
       false,
       false,
       false,
       false,
       100,
       8,
       {},
       {},
       "[CDlgTeachSkills::applyLearn]: User not found!"},
      {"money",
       false,
       false,
       false,
       false,
       true,
       100,
       7,
       {"LUA_GOLD_TOKEN_NOT_ENOUGH"},
       {},
       nullptr},
      {"breaks", false, false, false, true, true, 100, 8, {}, {{0x01, 0x01, 1, 0, 0, 0}}, nullptr},
  };
  // The price 10 drops to 8, so money 8 passes and 7 fails.
  discount = 0.25f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hints.clear();
    sent.clear();
    log_.clear();
    records.clear();
    record(39, 1);
    record(40, 1);
    // Level 2 is the one offered, but level 1 must exist too, since its record gives the need of
    // 10 that a proficiency of 9 misses.
    record(40, 2);
    learnt = c.learnt ? std::set<Key>{{40, 2}} : std::set<Key>{};
    refused = c.refused ? std::set<Key>{{40, 2}} : std::set<Key>{};
    setProficiency(40, c.shortProficiency ? 9 : 10);
    // Without a level 0 entry for skill 40 the break list would have no row to act on.
    book = {{1, 40, 0}};
    hasUser = c.user;
    userExp = c.userExp;
    money = c.money;
    // Entry 1 of the offer is the only row (39 has no record at level 3).
    offer({{39, 3, 0, 10}, {40, 2, 20, 10}});
    if (c.breakList) {
      click(teacher().breakBox());
      click(teacher().breakButton());
      EXPECT_EQ(teacher().applyMode(), 0);
    } else {
      click(teacher().studyButton());
      EXPECT_EQ(teacher().applyMode(), 0xFFFF);
    }
    EXPECT_EQ(hints, c.hints);
    EXPECT_EQ(sent, c.sent);
    if (c.log != nullptr) EXPECT_EQ(logLines(c.log), 1);
  }
}

TEST_F(TeachSkillsTest, MissingRecordsLogTheirLookups) {
  offer({{77, 2, 0, 1}});
  // Building the rows logs the missing record once, and the entry is left out.
  EXPECT_EQ(logLines("[CDlgTeachSkills::compositor]: skillinfo(ID:77, level:2) not find!"), 1);
  // Offer 0 is in range but has no record; 5 and -1 are out of range at either end.
  const struct {
    int32_t offer;
    const char* line;
  } cases[] = {
      {0, "[CDlgTeachSkills::getListItemName]: recipe(id:77, type:2) info not find!"},
      {5, "[CDlgTeachSkills::getListItemName]: index(5) out range!"},
      {-1, "[CDlgTeachSkills::getListItemIcon]: index(-1) out range!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    log_.clear();
    // The first calls are made on a cleared log and counted before the calls below, which look the
    // entries up again. Both getters run in each case although only one line is checked.
    teacher().getListItemText(c.offer);
    teacher().getListItemIcon(c.offer);
    EXPECT_EQ(logLines(c.line), 1);
    EXPECT_EQ(teacher().getListItemText(c.offer), "<STRING_TEACH_NPC_NAME_NULL>");
    EXPECT_EQ(teacher().getListItemIcon(c.offer), 0u);
  }
}

// Hiding through the quit button must end the contact exactly once and also reset firstColored.
TEST_F(TeachSkillsTest, QuitHidesAndEndsTheContact) {
  record(10, 1);
  offer({{10, 1, 0, 5}});
  click(teacher().quitButton());
  EXPECT_FALSE(teacher().isShow());
  EXPECT_FALSE(teacher().firstColored());
  EXPECT_EQ(contactsEnded, 1);
}

}  // namespace
}  // namespace client::dialogs::test
