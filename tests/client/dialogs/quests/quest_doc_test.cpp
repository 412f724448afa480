// The quest log's description panel: the time state, the condition lines
// with their colours and counts, the script method luaGetConditionString,
// and the reward sections stacked under the reward text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/dialogs/character/quest_dialog.h"
#include "client/hud/common/mission_text.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/nodes/editlog_node.h"
#include "orvix/kernel/codepage.h"
#include "quest_log_window_fixture.h"

namespace client::dialogs::test {
namespace {

// Task definitions by id: widget 1 holds the conditions, widget 2 the
// requirement and reward texts and the prizes.
constexpr const char* kDocTasks = R"lua(
docTasks = {}
function docNeed(kind, id, count, shown)
  return {_nType = kind, _nID = id, _nNeed = count, _bShow = shown}
end
function docTask(id, needs, prizes)
  local t = {_nID = id, _sName = 'Task' .. id, _nAcceptID = 1, _nAcceptTaskID = id,
             _bPrizeShow_Browse = true}
  prizes._sDesc_Need = prizes._sDesc_Need or ''
  prizes._sDesc_Reward = prizes._sDesc_Reward or ''
  t._widgets = {[1] = {_sDesc = 'About' .. id, _nTimeType = 0, _tDBList = needs}, [2] = prizes}
  t.getCompleteConWidget = function(self) return self._widgets[1] end
  t.getCompleteExeWidget = function(self) return self._widgets[2] end
  t.findWidgetByID = function(self, w) return self._widgets[w] end
  docTasks[id] = t
end
Task.findByID = function(id) return docTasks[id] end
Task.findWidgetByID = function(taskId, widgetId)
  local t = docTasks[taskId]
  return t and t._widgets[widgetId]
end
for id = 1, 3 do
  docTask(id, {docNeed(3, 77, 2, true), docNeed(3, 78, 9, false), docNeed(6, 79, 1, true),
               docNeed(5, 80, 4, true)}, {})
end
)lua";

// Adds task definitions, texts and a progress service to the quest log window's fixture. Tests set
// prizes() and progress before showWindow(), so the panel is filled from them.
class QuestDocTest : public QuestLogWindowTest {
 public:
  // The base class goes first: the task script assigns functions into a Task table that must
  // already exist in the Lua state.
  void SetUp() override {
    QuestLogWindowTest::SetUp();
    std::string strings = "<root>";
    for (const char* key :
         {"STRING_QUEST_NEEDINFO_TITLE", "STRING_TYPE_COLOR", "STRING_TYPE_MONSTER",
          "STRING_TYPE_EVENTEXT", "QUEST_NAME_NULL", "STRING_QUEST_TIME_OUT",
          "STRING_QUEST_TIME_OVER", "STRING_QUEST_MANAGE_DEFEATED", "STRING_QUEST_MANAGE_COMPLETE"})
      strings += std::string("<string id=\"") + key + "\" str=\"[" + key + "]\"/>";
    // These texts take the time through %s. The space before it lets a test tell "TIME_FACT " from
    // "TIME_FACT_OVER " by a prefix, without knowing how the time is written.
    for (const char* key :
         {"STRING_BUFFERDESC_QUEST_TIME_FACT", "STRING_BUFFERDESC_QUEST_TIME_ONLINE",
          "STRING_BUFFERDESC_QUEST_TIME_FACT_OVER", "STRING_BUFFERDESC_QUEST_TIME_ONLINE_OVER"})
      strings += std::string("<string id=\"") + key + "\" str=\"[" + key + " %s]\"/>";
    writeData("stringres.xml", strings + "</root>");
    cvdata::StringRes::instance().load();
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on missing
    // definitions.
    ASSERT_TRUE(RunChunk(lua_, kDocTasks));
    QuestDialogServices s;
    // One number answers for whichever condition is asked about. As the needs differ, a progress
    // of 3 meets monster 77 (needs 2) but not event 80 (needs 4).
    s.needCount = [this](uint8_t, uint32_t, uint16_t) { return progress; };
    SetQuestDialogServices(std::move(s));
  }
  void TearDown() override {
    // The service captures this, so it must not stay installed after the test.
    SetQuestDialogServices({});
    client::hud::CStringTransform::instance().reset();
    // Done before the base class's TearDown, while the Lua state can still be used.
    ASSERT_TRUE(RunChunk(lua_, "docTasks = nil docTask = nil docNeed = nil"));
    QuestLogWindowTest::TearDown();
  }

  // The panel's wide caption as a narrow string, to be searched for the expected texts.
  std::string doc() {
    return orvix::kernel::WideToMultiByteTemp(
        control("questmanage.editlog.doc")->getCaptionW().c_str(), 0, -1);
  }
  bool shown(const char* name) { return control(name) != nullptr && control(name)->isVisible(); }
  // Reads the control's layout entry, whose rectangle is x, y, width, height. The name must exist,
  // since the entry is not checked for null.
  int32_t top(const char* name) { return log().findCtrlEntry(name)->rect[1]; }
  int32_t height(const char* name) { return log().findCtrlEntry(name)->rect[3]; }
  int32_t textHeight(const char* name) {
    // Without a node (nothing rendered here) the text has no height.
    auto* node = dynamic_cast<orvix::engine::GUIVNode_editlog*>(control(name)->getNode());
    if (node == nullptr) return 0;
    // The lines are laid out first so that the height belongs to the present text. A fraction is
    // rounded up: 33.5 counts as 34.
    node->layoutLines();
    return static_cast<int32_t>(std::ceil(static_cast<float>(node->linesHeight())));
  }
  // Replaces the whole of widget 2, so the empty texts that docTask filled in are gone and a field
  // not named here is nil. The task's getter reads the widget at each call and so finds the new
  // table. Only tasks 1 to 3 exist; another number makes the chunk fail.
  void prizes(int task, const std::string& fields) {
    ASSERT_TRUE(
        RunChunk(lua_, "docTasks[" + std::to_string(task) + "]._widgets[2] = {" + fields + "}"));
  }

  // Read by needCount at each call, so it has to be set before the text is built.
  int32_t progress = 0;
};

// The shown conditions (monster 77 needs 2, event 80 needs 4; the hidden
// one and kind 6 are left out) by row kind, state and progress.
struct ConditionCase {
  // Becomes the last part of the gtest name, so it must be unique in its suite and hold only
  // letters and digits.
  const char* name;
  // One row as Lua source; the test adds the braces of the list around it.
  const char* row;
  // In the first two cases it contradicts the expected colour on purpose: 9 would meet both needs,
  // yet the browse row expects the unmet colour, and 0 meets none, yet the finished row expects
  // the met one. This shows that the row, not the progress, decides there.
  int32_t progress;
  // The texts expected right after the title, joined without a separator.
  std::vector<std::string> lines;
};

class ConditionLines : public QuestDocTest, public testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionLines, ColourAndCountByRow) {
  const ConditionCase& c = GetParam();
  progress = c.progress;
  setRows(std::string("{") + c.row + "}");
  showWindow();
  std::string expected = "[STRING_QUEST_NEEDINFO_TITLE]";
  for (const std::string& line : c.lines) expected += line;
  // Looked for anywhere in the panel, since other text stands around the conditions. The joined
  // string must match in one piece, so an extra line between two conditions fails too.
  EXPECT_NE(doc().find(expected), std::string::npos) << doc();
  // 9 is the count of the hidden condition 78.
  EXPECT_EQ(doc().find("9\n"), std::string::npos);
  // Condition 79, of kind 6, needs 1 and stands before event 80 in the list, so its line would end
  // in 1 and be followed by the next colour code.
  EXPECT_EQ(doc().find("1\n\\c"), std::string::npos);
}

// Monster 77 goes from the type text straight to the count, while event 80 has a name, activity80,
// in between.
const std::string kKill = "[STRING_TYPE_COLOR][STRING_TYPE_MONSTER]";
const std::string kEvent = "[STRING_TYPE_COLOR][STRING_TYPE_EVENTEXT]activity80";

// Browse and finished rows give the need alone, as in "2"; running rows give a space and
// progress/need. With a progress of 3 the first line is cut to 2/2 and takes the met colour, while
// the second stays unmet at 3/4.
INSTANTIATE_TEST_SUITE_P(
    Rows, ConditionLines,
    testing::Values(ConditionCase{"BrowseListsNeedsUnmet",
                                  "{1, 1, 0, 'Browse'}",
                                  9,
                                  {"\\ce4a373" + kKill, "2\n\\ce4a373" + kEvent + "4\n"}},
                    ConditionCase{"FinishedListsNeedsMet",
                                  "{0, 1, 3, 'Done'}",
                                  0,
                                  {"\\cfff580" + kKill, "2\n\\cfff580" + kEvent + "4\n"}},
                    ConditionCase{"ProgressBelowNeed",
                                  "{0, 0, 0, 'Run'}",
                                  1,
                                  {"\\ce4a373" + kKill, " 1/2\n\\ce4a373" + kEvent + " 1/4\n"}},
                    ConditionCase{"ProgressBeyondNeedIsCut",
                                  "{0, 0, 0, 'Run'}",
                                  3,
                                  {"\\cfff580" + kKill, " 2/2\n\\ce4a373" + kEvent + " 3/4\n"}}),
    [](const testing::TestParamInfo<ConditionCase>& info) { return info.param.name; });

// A current task's time state by its time kind and seconds left (the
// clock stands at 400): the line, the list line's suffix and the state.
struct TimeCase {
  const char* name;
  // Decides what running out means: kind 1 is a limit, so the task has failed; kind 2 is a wait,
  // so it is complete.
  uint8_t timeKind;
  // Compared with the clock at 400: a time of 400 leaves nothing and 460 leaves 60 seconds. The
  // negative value expects the text for online time.
  int32_t time;
  // Only the start of the panel's text, because a running time is followed by a formatted
  // duration.
  const char* text;
  // The whole list line. Once the time has run out it is the task's own name with a suffix, Task2
  // and not the row's text 'Second'; while the time runs the row's text stays.
  const char* line;
  // 2 after a limit has run out, 1 after a wait has, and the row's own 0 while the time still
  // runs.
  uint8_t state;
};

class TimeStates : public QuestDocTest, public testing::WithParamInterface<TimeCase> {};

TEST_P(TimeStates, LineSuffixAndState) {
  const TimeCase& c = GetParam();
  // Only the second task gets a time, so the state checked at index 1 can't come from the first.
  const Bytes list = TaskList({Task(1), Task(2, {}, c.timeKind, c.time)});
  ASSERT_TRUE(log().OnA2CGetTaskListMsg(list.data(), static_cast<uint32_t>(list.size())));
  setRows("{{0, 0, 0, 'First'}, {0, 1, 0, 'Second'}}");
  showWindow();
  // Index 1 is the second row. The panel describes the selected task, so without this step it
  // would not show the time of task 2.
  log().selectList(1, true);
  // rfind with position 0 matches only at the start: the time state has to come before everything
  // else in the panel.
  EXPECT_EQ(doc().rfind(c.text, 0), 0u) << doc();
  EXPECT_EQ(lines().at(1), c.line);
  EXPECT_EQ(log().rows().at(1).state, c.state);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, TimeStates,
    testing::Values(
        TimeCase{"LimitRunOut", 1, 400, "[STRING_QUEST_TIME_OUT]\n\n",
                 "Task2[STRING_QUEST_MANAGE_DEFEATED]", 2},
        TimeCase{"WaitRunOut", 2, 400, "[STRING_QUEST_TIME_OVER]\n\n",
                 "Task2[STRING_QUEST_MANAGE_COMPLETE]", 1},
        TimeCase{"LimitRunning", 1, 460, "[STRING_BUFFERDESC_QUEST_TIME_FACT ", "Second", 0},
        TimeCase{"WaitOnline", 2, -500, "[STRING_BUFFERDESC_QUEST_TIME_ONLINE_OVER ", "Second", 0}),
    [](const testing::TestParamInfo<TimeCase>& info) { return info.param.name; });

TEST_F(QuestDocTest, NoSelectionEmptiesTheTextsAndHidesTheSections) {
  prizes(1, "_sDesc_Reward = 'Gold', _tGetPrizeItem = {_tArg = {1001, 2}}");
  showWindow();
  // Makes sure that the section was visible before; otherwise the check that it is hidden at the
  // end would prove nothing.
  ASSERT_TRUE(shown("questmanager.window.get"));
  log().listClear();
  log().showList();
  EXPECT_EQ(control("questmanage.editlog.doc")->getCaptionW(), u"");
  EXPECT_EQ(control("questmanager.editlog.encourageinfo")->getCaptionW(), u"");
  EXPECT_FALSE(shown("questmanager.window.get"));
  EXPECT_EQ(log().rewardSections(), 0);
}

// The sections of the prizes, stacked from the reward text's bottom in
// the order choose, get, pet; the encourage window below the description
// with the sections' heights plus its own as loaded (44).
struct LayoutCase {
  const char* name;
  // Lua fields for prizes(); the item lists are flat pairs of id and count.
  const char* fields;
  std::vector<const char*> shown;
  // Runs parallel to shown: heights[i] belongs to shown[i], so both must have the same length.
  std::vector<int32_t> heights;
};

class RewardLayout : public QuestDocTest, public testing::WithParamInterface<LayoutCase> {};

TEST_P(RewardLayout, SectionsStackUnderTheRewardText) {
  const LayoutCase& c = GetParam();
  prizes(1, c.fields);
  showWindow();
  // Measured after showWindow(), when the reward text is in place; the first section has to start
  // exactly at its bottom.
  const int32_t reward = textHeight("questmanager.editlog.encourageinfo");
  // The running bottom edge. With all three sections and a reward text of height 0, choose is
  // expected at 0, get at 40 and pet at 70; y ends at 90 and the encourage window is 134 high.
  int32_t y = reward;
  const char* all[] = {"questmanager.window.choose", "questmanager.window.get",
                       "questmanager.window.pet"};
  for (const char* name : all) {
    // Finds the section in the case's list; reaching the end of the list means that it must be
    // hidden.
    size_t at = 0;
    while (at < c.shown.size() && std::string(c.shown[at]) != name) ++at;
    SCOPED_TRACE(name);
    ASSERT_EQ(shown(name), at < c.shown.size());
    // A hidden section takes up no room, so y stays as it is and the next one moves up.
    if (at == c.shown.size()) continue;
    EXPECT_EQ(top(name), y);
    y += c.heights[at];
  }
  EXPECT_EQ(log().rewardSections(), static_cast<int32_t>(c.shown.size()));
  EXPECT_EQ(top("questmanager.window.encourage"), textHeight("questmanage.editlog.doc"));
  EXPECT_EQ(height("questmanager.window.encourage"), y + 44);
}

INSTANTIATE_TEST_SUITE_P(
    Sections, RewardLayout,
    testing::Values(
        LayoutCase{"NoRewards", "_sDesc_Reward = 'Gold and glory'", {}, {}},
        LayoutCase{"ChooseOnly",
                   "_tGetSelectItem = {_tArg = {1001, 2, 1004, 3}}",
                   {"questmanager.window.choose"},
                   {40}},
        LayoutCase{"GetAndPet",
                   "_sDesc_Reward = 'Gold', _tGetPrizeItem = {_tArg = {1001, 2}},"
                   " _tGetPrizePet = {_tArg = {900, 1}}",
                   {"questmanager.window.get", "questmanager.window.pet"},
                   {30, 20}},
        LayoutCase{
            "AllThree",
            "_tGetSelectItem = {_tArg = {1001, 2}}, _tGetPrizeItem = {_tArg = {1004, 1}},"
            " _tGetPrizePet = {_tArg = {900, 1}}",
            {"questmanager.window.choose", "questmanager.window.get", "questmanager.window.pet"},
            {40, 30, 20}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return info.param.name; });

TEST_F(QuestDocTest, RewardIdsAreKeptForTheTooltips) {
  prizes(1,
         "_tGetSelectItem = {_tArg = {1001, 2, 1004, 3}}, _tGetPrizeItem = {_tArg = {1002, 1}},"
         " _tGetPrizePet = {_tArg = {900, 1}}");
  showWindow();
  // The ids are the odd entries of the flat list, without their counts, packed from slot 0. Unused
  // slots are 0.
  EXPECT_EQ(log().chooseItemIds(), (std::array<uint32_t, 4>{1001, 1004, 0, 0}));
  EXPECT_EQ(log().givenItemIds(), (std::array<uint32_t, 4>{1002, 0, 0, 0}));
  EXPECT_EQ(log().rewardPetId(), 900u);
}

// The cells' tooltips by cell and slot: a kept item or the pet is
// answered, any other slot is not.
TEST_F(QuestDocTest, TheRewardCellsAnswerTheirKeptSlotsOnly) {
  prizes(1,
         "_tGetSelectItem = {_tArg = {1001, 2, 1004, 3}}, _tGetPrizeItem = {_tArg = {1002, 1}},"
         " _tGetPrizePet = {_tArg = {900, 1}}");
  showWindow();
  struct Slot {
    const char* cell;
    int32_t index;
    bool answered;
  };
  // The choice has two items, so slot 2 lies inside the array of four but holds id 0 and gives no
  // tooltip; -1 stands for no slot at all.
  const Slot slots[] = {
      {"questmanage.cell.choose", 0, true},  {"questmanage.cell.choose", 1, true},
      {"questmanage.cell.choose", 2, false}, {"questmanage.cell.choose", -1, false},
      {"questmanage.cell.get", 0, true},     {"questmanage.cell.get", 1, false},
      {"questmanage.cell.pet", 0, true},     {"questmanage.cell.pet", 1, false},
  };
  for (const Slot& slot : slots) {
    // A new prompt for each slot, so lines from one answer can't pass for the next.
    orvix::engine::SuPrompt content;
    // OnPrompt gets only the control, so the slot has to be set before it is called.
    log().setPromptTarget(control(slot.cell), slot.index, 0);
    EXPECT_EQ(log().OnPrompt(control(slot.cell), &content), slot.answered)
        << slot.cell << " " << slot.index;
  }
  orvix::engine::SuPrompt content;
  log().setPromptTarget(control("questmanage.cell.pet"), 0, 0);
  ASSERT_TRUE(log().OnPrompt(control("questmanage.cell.pet"), &content));
  ASSERT_EQ(content.lines.size(), 1u);
  EXPECT_EQ(content.lines[0].text, u"monster900");
}

// luaGetConditionString with its arguments missing (a script value that
// is no string): the missing first prefix gives nothing; the missing next
// prefix or format drops the condition lines but keeps the time state.
struct ArgumentCase {
  const char* name;
  // Null stands for the missing argument in these three fields.
  const char* first;
  const char* next;
  const char* format;
  const char* expected;
};

class ConditionStringArguments : public QuestDocTest,
                                 public testing::WithParamInterface<ArgumentCase> {};

TEST_P(ConditionStringArguments, MissingTextsGiveLess) {
  const ArgumentCase& c = GetParam();
  // A limit that ends at 400, the clock's own time, so the time state is the run-out line. The
  // window is not shown: the method works from the received list and the task definitions.
  const Bytes list = TaskList({Task(1, {}, 1, 400)});
  ASSERT_TRUE(log().OnA2CGetTaskListMsg(list.data(), static_cast<uint32_t>(list.size())));
  progress = 1;
  // Wrapped in std::string so that the texts are compared; two plain pointers would be compared by
  // address.
  EXPECT_EQ(std::string(log().luaGetConditionString(1, c.first, c.next, c.format)), c.expected);
}

// The first prefix opens both the time state and the first condition, and the next prefix opens
// the condition after it: "<" stands twice in the full result and "|" once. The two counts are
// progress and need, 1/2 and 1/4.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConditionStringArguments,
    testing::Values(
        ArgumentCase{"AllGiven", "<", "|", " %d/%d\n",
                     "<[STRING_QUEST_TIME_OUT]\n\n<\\ce4a373[STRING_TYPE_COLOR][STRING_TYPE_"
                     "MONSTER] 1/2\n|\\ce4a373[STRING_TYPE_COLOR][STRING_TYPE_EVENTEXT]"
                     "activity80 1/4\n"},
        ArgumentCase{"FirstMissing", nullptr, "|", " %d/%d\n", ""},
        ArgumentCase{"NextMissing", "<", nullptr, " %d/%d\n", "<[STRING_QUEST_TIME_OUT]\n\n"},
        ArgumentCase{"FormatMissing", "<", "|", nullptr, "<[STRING_QUEST_TIME_OUT]\n\n"},
        // The format is the script's text: any conversion other than the
        // two counts stays as written.
        ArgumentCase{"FormatIsNeverAPrintfFormat", "", "", "%s%n %d/%d %d\n",
                     "[STRING_QUEST_TIME_OUT]\n\n\\ce4a373[STRING_TYPE_COLOR][STRING_TYPE_MONSTER]"
                     "%s%n 1/2 %d\n\\ce4a373[STRING_TYPE_COLOR][STRING_TYPE_EVENTEXT]"
                     "activity80%s%n 1/4 %d\n"}),
    [](const testing::TestParamInfo<ArgumentCase>& info) { return info.param.name; });

TEST_F(QuestDocTest, ConditionStringOfAnUnknownTaskIsEmpty) {
  // Task 99 is not defined, so the lookup gives nil. The result must still be a valid empty
  // string, and EXPECT_STREQ would fail on a null one.
  EXPECT_STREQ(log().luaGetConditionString(99, "<", "|", " %d/%d\n"), "");
}

}  // namespace
}  // namespace client::dialogs::test
