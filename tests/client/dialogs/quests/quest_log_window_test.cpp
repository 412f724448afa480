// The quest log's window: the first Show and the tab state, the list
// built from the scripts' rows with the selection kept on its task, the
// selection's guide and share-button calls, Shift with a click, the
// buttons on each accept tab, the delete of each kind of row, a task
// shown from outside, the count label and the task messages' effect on
// the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../equip_fixture.h"
#include "client/scripts/script_values.h"
#include "orvix/engine/gui/msgbox.h"
#include "quest_log_window_fixture.h"

namespace client::dialogs::test {
namespace {

using orvix::engine::kEventClick;
using orvix::engine::kEventLeftDown;

constexpr const char* kDelete = "questmange.btn.deletequest";
constexpr const char* kTrack = "questmanage.btn.tracktask";
constexpr const char* kList = "questmanage.listbox.quest";
constexpr const char* kRegion = "questmanage.checkbox.showcurregion";

TEST_F(QuestLogWindowTest, TheFirstShowChoosesTabZeroAndAsksForItsList) {
  // Until the first Show both tabs are -1, no script has been asked and the buttons are off.
  EXPECT_EQ(log().showTab(), -1);
  EXPECT_EQ(log().acceptTab(), -1);
  EXPECT_FALSE(enabled(kTrack));
  EXPECT_EQ(sorts(), 0);
  // Both tab groups go from -1 to 0 here, yet the script is asked for the list just once.
  log().Show(true, false);
  EXPECT_TRUE(CQuestManage::isShow());
  EXPECT_EQ(log().showTab(), 0);
  EXPECT_EQ(log().acceptTab(), 0);
  // No row holds the task of no selection; then the first row is chosen.
  EXPECT_EQ(takeCalls(), "sort 0 0, share -1, show 1, share 1");
  EXPECT_EQ(log().selectedRow(), 0);
  EXPECT_EQ(control(kRegion)->isShown(), false);
  // Counts the current tasks, 3, and not the 2 rows the script made.
  EXPECT_EQ(control("questmange.statictext.count")->getCaption(), "3 / 20");
  EXPECT_EQ(lines(), (std::vector<std::string>{"Sword", "Wolves"}));
  int32_t r = 0, g = 0, b = 0, a = 0;
  // The script gave row 1 the colour 0, 255, 0; the alpha of 255 does not come from the script.
  list()->getItemColor(1, &r, &g, &b, &a);
  EXPECT_EQ((std::vector<int32_t>{r, g, b, a}), (std::vector<int32_t>{0, 255, 0, 255}));
  // The selected line keeps its colour too.
  list()->getItemColor(0, &r, &g, &b, &a);
  EXPECT_EQ((std::vector<int32_t>{r, g, b, a}), (std::vector<int32_t>{255, 0, 0, 255}));
  // Hidden and shown again: rows, tabs and selection kept.
  log().Show(false, false);
  EXPECT_EQ(log().selectedRow(), 0);
  EXPECT_EQ(log().showTab(), 0);
}

// Showing the log hides the quest dialog when that is shown; never when
// it is not.
TEST_F(QuestLogWindowTest, ShowingHidesAShownQuestDialog) {
  for (const bool questShown : {false, true}) {
    SCOPED_TRACE(questShown ? "quest dialog shown" : "quest dialog hidden");
    // Swaps one service in a copy of the installed set, so the others keep recording into the
    // fixture.
    QuestServices services = InstalledQuestServices();
    services.questDialogShown = [questShown] { return questShown; };
    SetQuestServices(std::move(services));
    calls.clear();
    log().Show(true, false);
    // Counts the entries, so hiding the dialog twice would fail as well.
    const size_t hides = std::count(calls.begin(), calls.end(), "questDialog hide");
    EXPECT_EQ(hides, questShown ? 1u : 0u);
    // Hides the log again, so that the next round's Show starts from a hidden window.
    log().Show(false, false);
  }
}

// One call of setTab asks at most once, even when both tabs change, as in the last case. A tab of
// -1 ends as 0 but still asks, although the tabs then stand where they began.
TEST_F(QuestLogWindowTest, TheTabStateAsksTheScriptOnlyWhenItChangesOrIsForced) {
  struct Case {
    int32_t show, accept;
    bool force;
    int sorts;
    int32_t showAfter, acceptAfter;
    bool regionShown;
  };
  const Case cases[] = {
      {0, 0, false, 0, 0, 0, false}, {0, 0, true, 1, 0, 0, false},   {2, 0, false, 1, 2, 0, false},
      {0, 1, false, 1, 0, 1, true},  {-1, 0, false, 1, 0, 0, false}, {0, -1, false, 1, 0, 0, false},
      {5, 1, false, 1, 5, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.show) + " " + std::to_string(c.accept) + " " +
                 std::to_string(c.force));
    // Puts each case at tabs 0 and 0 whatever the one before left; showWindow() then drops the
    // calls this made.
    log().setTab(0, 0, true);
    showWindow();
    log().setTab(c.show, c.accept, c.force);
    EXPECT_EQ(sorts(), c.sorts);
    EXPECT_EQ(log().showTab(), c.showAfter);
    EXPECT_EQ(log().acceptTab(), c.acceptAfter);
    EXPECT_EQ(control(kRegion)->isShown(), c.regionShown);
  }
}

TEST_F(QuestLogWindowTest, TheTabBoxesChooseTheTabsAndTheirList) {
  showWindow();
  // Boxes of the first group count from 0 in layout order, so guide is 4. The accept tab is left
  // as it was, hence "sort 4 0".
  EXPECT_EQ(event(kEventClick, "questmanage.checkbox.guide"), 2);
  EXPECT_EQ(log().showTab(), 4);
  // Searches instead of comparing, because the refresh records guide and share calls too.
  EXPECT_NE(takeCalls().find("sort 4 0"), std::string::npos);
  EXPECT_EQ(event(kEventClick, "questmanage.checkbox.canaccept"), 2);
  EXPECT_EQ(log().acceptTab(), 1);
  EXPECT_NE(takeCalls().find("sort 4 1"), std::string::npos);
  // The region box asks again on accept tab 1 only.
  EXPECT_EQ(event(kEventClick, kRegion), 2);
  EXPECT_EQ(sorts(), 1);
  // No force is needed, since the accept tab changes from 1 to 0; the sort this causes is dropped
  // on the next line.
  log().setTab(4, 0, false);
  takeCalls();
  EXPECT_EQ(event(kEventClick, kRegion), 2);
  EXPECT_EQ(sorts(), 0);
  // A link in the description goes to the link manager; elsewhere not.
  EXPECT_EQ(event(orvix::engine::kEventHyperLink, "questmanage.editlog.doc"), 2);
  EXPECT_EQ(event(orvix::engine::kEventHyperLink, kList), 0);
  // Events the window does not look at.
  EXPECT_EQ(event(orvix::engine::kEventMouseEnter, kList), 0);
  EXPECT_EQ(event(orvix::engine::kEventScroll, kList), 0);
}

TEST_F(QuestLogWindowTest, TheSelectionStaysOnItsTaskWhenTheScriptReordersTheRows) {
  showWindow();
  // Row 1 holds index 1, which is task 2. The shown task is kept by id, and the refreshes below
  // find its row again through that id.
  log().selectList(1, true);
  EXPECT_EQ(log().shownTask(), 2);
  takeCalls();
  // The rows now name tasks 3, 2 and 1.
  setRows("{{0, 2, 0, 'Escort'}, {0, 1, 0, 'Wolves'}, {0, 0, 0, 'Sword'}}");
  log().refreshTabSelect();
  EXPECT_EQ(log().selectedRow(), 1);
  EXPECT_EQ(log().shownTask(), 2);
  // The same task: the guide hears nothing new.
  EXPECT_EQ(takeCalls(), "sort 0 0, share 2");
  // Task 2 has no row any more: the guide is told to unshow it, the share button gets -1, and with
  // no selection both buttons go off.
  setRows("{{0, 0, 0, 'Sword'}}");
  log().refreshTabSelect();
  EXPECT_EQ(log().selectedRow(), -1);
  EXPECT_EQ(takeCalls(), "sort 0 0, unshow 2, share -1");
  EXPECT_FALSE(enabled(kDelete));
  EXPECT_FALSE(enabled(kTrack));
}

TEST_F(QuestLogWindowTest, TheLinesNameTheStateAndTheTrackedTasks) {
  // Tracking goes by task id, so it may be set before any row exists.
  log().addTrack(2, false);
  // With a first number of 0, the second is an index and the third the state: {0, 0, 1} is task 1,
  // done, and {0, 1, 2} is task 2, failed and tracked. In {1, 2, 1} the second number is the id 2
  // itself, so that line gets the track mark but no state words. States 0 and 3 add none either.
  setRows(
      "{{0, 0, 1, 'Sword'}, {0, 1, 2, 'Wolves'}, {0, 2, 0, 'Escort'}, {0, 9, 3, 'Old'},"
      " {1, 2, 1, 'Offer'}, {0, 0, 7, 'Header'}}");
  showWindow();
  // Kind 1 has no state words; a line of the list alone is never tracked,
  // though free slots hold 0.
  EXPECT_EQ(lines(), (std::vector<std::string>{"Sword (done)", "Wolves (failed) *", "Escort", "Old",
                                               "Offer *", "Header"}));
}

TEST_F(QuestLogWindowTest, TheRowsNameOnlyTasksTheyHold) {
  // For a first number of 0 and states 0 to 2, the second number is an index: 0 gives task 1, 2
  // gives task 3, while 3 and 250 lie past the three tasks and give 0. State 3 holds the id
  // itself, 77; state 4 names no task. Any other first number shown here, 1 or 9, also holds the
  // id.
  setRows(
      "{{0, 0, 0, 'a'}, {0, 2, 1, 'b'}, {0, 3, 0, 'beyond'}, {0, 250, 2, 'far'},"
      " {0, 77, 3, 'finished'}, {0, 77, 4, 'line'}, {1, 66, 0, 'offer'}, {9, 55, 0, 'odd kind'}}");
  showWindow();
  const uint16_t expected[] = {1, 3, 0, 0, 77, 0, 66, 55};
  for (int32_t row = 0; row < 8; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(log().getRowTaskID(row), expected[row]);
  }
  // Rows outside the list answer 0, the same as a row that names no task.
  EXPECT_EQ(log().getRowTaskID(-1), 0);
  EXPECT_EQ(log().getRowTaskID(8), 0);
}

TEST_F(QuestLogWindowTest, TheSelectionTellsTheGuideAndTheShareButton) {
  // before is the row selected ahead of the step, with -1 for none; index is the row then
  // selected, and calls is what that one step records.
  struct Case {
    const char* name;
    int32_t accept;
    int32_t before;
    int32_t index;
    const char* calls;
    int32_t selectedTask;
  };
  // Rows: task 1 in progress, task 2 complete, task 3 failed, task 9
  // finished, a line of the list alone.
  const Case cases[] = {
      {"first", 0, -1, 0, "show 1, share 1", 1},
      {"another", 0, 0, 1, "unshow 1, show 2, share 2", 2},
      {"failed", 0, -1, 2, "show 3, share -1", 3},
      {"finished", 0, 0, 3, "unshow 1, show 9, share -1", 9},
      {"line only", 0, 0, 4, "unshow 1, show 0, share -1", -1},
      {"none", 0, 1, -1, "unshow 2, share -1", -1},
      {"beyond", 0, -1, 9, "share -1", -1},
      {"same again", 0, 1, 1, "share 2", 2},
      {"accept tab 1", 1, -1, 0, "show 1, share -1", -1},
  };
  // Only states 0 and 1 pass their id to the share button; failed and finished tasks give -1.
  // Selecting the same row again skips the guide but still updates the share button. Index 9 acts
  // like no selection. On accept tab 1 the guide hears the task, yet the selected task is -1.
  setRows("{{0, 0, 0, 'a'}, {0, 1, 1, 'b'}, {0, 2, 2, 'c'}, {0, 9, 3, 'd'}, {0, 0, 5, 'e'}}");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log().setTab(0, c.accept, true);
    // The forced refresh may have selected a row itself, so the selection is cleared before the
    // case sets its own.
    log().selectList(-1, true);
    if (c.before >= 0) log().selectList(c.before, true);
    takeCalls();
    log().selectList(c.index, true);
    EXPECT_EQ(takeCalls(), c.calls);
    EXPECT_EQ(log().getSelectedTaskID(), c.selectedTask);
  }
}

// A script fault is logged and the dialog carries on: the selection still moves and the list still
// stands.
TEST_F(QuestLogWindowTest, TheGuideAndTheSortMayBeMissingOrFail) {
  ASSERT_TRUE(RunChunk(lua_, "BeginnersGuide = nil"));
  showWindow();
  log().selectList(1, true);
  EXPECT_GE(logLines("[CQuestManage::selectList] - BeginnersGuide"), 1);
  EXPECT_EQ(log().selectedRow(), 1);
  // One function is absent and the other is a number; the type check logs each under its full
  // name.
  ASSERT_TRUE(RunChunk(lua_, "BeginnersGuide = {onDlgQuestManageShowTask = 5}"));
  log().selectList(0, true);
  EXPECT_GE(logLines("[CQuestManage::selectList] - BeginnersGuide.onDlgQuestMangerUnshowTask"), 1);
  EXPECT_GE(logLines("[CQuestManage::selectList] - BeginnersGuide.onDlgQuestManageShowTask"), 1);
  // The error is raised before testListClear could run, so the two old rows are still there to
  // rebuild the list from.
  ASSERT_TRUE(RunChunk(lua_, "Task.sortQuestList = function() error('boom') end"));
  log().refreshTabSelect();
  EXPECT_EQ(logLines("[LUA]error occurred when call [CQuestManage::refreshTabSelect]"), 1);
  // The rows stand as they were and the list is rebuilt from them.
  EXPECT_EQ(lines().size(), 2u);
  ASSERT_TRUE(RunChunk(lua_, "Task.sortQuestList = nil"));
  log().refreshTabSelect();
  EXPECT_GE(logLines("CQuestManage::refreshTabSelect - Task.sortQuestList"), 1);
  ASSERT_TRUE(RunChunk(lua_, "Task = nil"));
  log().refreshTabSelect();
  EXPECT_GE(logLines("CQuestManage::refreshTabSelect - Task"), 1);
}

TEST_F(QuestLogWindowTest, TheButtonsWorkOnlyOnTheTakenTasksTab) {
  showWindow();
  // Showing the window selected the first row, which is why the buttons are on without a click.
  EXPECT_TRUE(enabled(kDelete));
  EXPECT_TRUE(enabled(kTrack));
  EXPECT_EQ(control(kTrack)->getCaption(), "Track");
  log().setTab(0, 1, false);
  // Goes through no selection and back to row 0, so that neither losing nor regaining a row turns
  // the buttons on.
  for (int32_t row : {0, 1, -1, 0}) {
    log().selectList(row, true);
    EXPECT_FALSE(enabled(kDelete));
    EXPECT_FALSE(enabled(kTrack));
  }
  // The event reaches the handler although the button is disabled, so the handler itself has to
  // refuse; it still reports the event as handled.
  EXPECT_EQ(event(kEventClick, kTrack), 2);
  EXPECT_TRUE(requests.empty());
  window_.held.insert(kShift);
  // Shift with a button down tracks on the other tab; here it must send nothing.
  EXPECT_EQ(event(kEventLeftDown, kList), 2);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(log().getSelectedTaskID(), -1);
}

TEST_F(QuestLogWindowTest, TheTrackButtonTracksAndUntracksTheSelectedTask) {
  showWindow();
  log().selectList(1, true);
  EXPECT_EQ(event(kEventClick, kTrack), 2);
  ASSERT_EQ(requests.size(), 1u);
  // The task id follows the two leading bytes, low byte first: 2, 0 is task 2. Untracking differs
  // only in the first byte, 0xdc instead of 0xdb.
  EXPECT_EQ(requests[0], (Bytes{0xdb, 0x04, 2, 0}));
  EXPECT_EQ(control(kTrack)->getCaption(), "Untrack");
  // The line and the caption change at once; no answer message is fed in between.
  EXPECT_EQ(lines()[1], "Wolves *");
  EXPECT_EQ(event(kEventClick, kTrack), 2);
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], (Bytes{0xdc, 0x04, 2, 0}));
  EXPECT_EQ(control(kTrack)->getCaption(), "Track");
  EXPECT_EQ(lines()[1], "Wolves");
}

// A row without a task gives id 0, and free track slots hold 0 too. Comparing the two without a
// check would show the row as tracked or send a request for task 0.
TEST_F(QuestLogWindowTest, ARowNamingNoTaskIsNeverTracked) {
  setRows("{{0, 0, 6, 'Header'}}");
  showWindow();
  ASSERT_EQ(log().selectedRow(), 0);
  EXPECT_EQ(event(kEventClick, kTrack), 2);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(log().trackedTasks()[0], 0);
  EXPECT_EQ(control(kTrack)->getCaption(), "Track");
}

TEST_F(QuestLogWindowTest, ShiftWithAClickOnTheListTracksOrUntracks) {
  showWindow();
  window_.held.insert(kShift);
  // Moves the selection in the list control alone; the dialog still has row 0 and learns of row 1
  // from the click that follows.
  list()->setSelect(1, false);
  EXPECT_EQ(event(kEventClick, kList), 2);
  // The click found a row other than the dialog's own, so it selected that row, and Shift turned
  // the selection into tracking.
  EXPECT_TRUE(log().isTracked(2));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (Bytes{0xdb, 0x04, 2, 0}));
  // A plain click on the selected line again changes nothing.
  EXPECT_EQ(event(kEventClick, kList), 2);
  EXPECT_EQ(requests.size(), 1u);
  // A button down selects again by force: untracked.
  EXPECT_EQ(event(kEventLeftDown, kList), 2);
  EXPECT_FALSE(log().isTracked(2));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1], (Bytes{0xdc, 0x04, 2, 0}));
  // Without Shift the forced selection still happens, but tracking is left alone.
  window_.held.clear();
  EXPECT_EQ(event(kEventLeftDown, kList), 2);
  EXPECT_EQ(requests.size(), 2u);
}

// Only a task in progress or failed is sent to the server, and its row stays for now. A line of
// the list alone is removed on the spot without a request. Everything else is refused with a log
// line.
TEST_F(QuestLogWindowTest, DeletingARowDependsOnWhatTheRowHolds) {
  struct Case {
    const char* name;
    const char* rows;
    int32_t index;
    bool sent;
    Bytes request;
    size_t rowsAfter;
    const char* line;
  };
  // In the first case the row's 1 is an index, so the request names task 2; index 2 in the second
  // case gives task 3. The line-only case starts with two rows and ends with one, although nothing
  // is sent.
  const Case cases[] = {
      {"in progress", "{{0, 1, 0, 'a'}}", 0, true, Bytes{104, 0, 2, 0}, 1, nullptr},
      {"failed", "{{0, 2, 2, 'a'}}", 0, true, Bytes{104, 0, 3, 0}, 1, nullptr},
      {"finished",
       "{{0, 9, 3, 'a'}}",
       0,
       false,
       {},
       1,
       "[CQuestManage::SentDelMsg]: this quest already complete!cannot delete!"},
      {"line only", "{{0, 0, 0, 'a'}, {0, 0, 5, 'b'}}", 1, true, {}, 1, nullptr},
      {"out of the list",
       "{{0, 0, 0, 'a'}}",
       1,
       false,
       {},
       1,
       "[CQuestManage::SentDelMsg]: nIndex(1) out List!"},
      {"below the list",
       "{{0, 0, 0, 'a'}}",
       -1,
       false,
       {},
       1,
       "[CQuestManage::SentDelMsg]: nIndex(-1) out List!"},
      {"beyond the tasks",
       "{{0, 3, 1, 'a'}}",
       0,
       false,
       {},
       1,
       "[CQuestManage::SentDelMsg]:QuestIndex(3) out Tasks list!"},
      // A task not taken names a task, not an index into the current ones.
      {"not taken",
       "{{1, 0, 0, 'a'}}",
       0,
       false,
       {},
       1,
       "[CQuestManage::SentDelMsg]:QuestIndex(0) out Tasks list!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    setRows(c.rows);
    // The force makes the script read the new rows even though the tabs are the same as in the
    // case before.
    log().setTab(0, 0, true);
    // Requests and log lines from the refresh and earlier cases are dropped, so the counts below
    // belong to this delete alone.
    requests.clear();
    log_.clear();
    EXPECT_EQ(log().SentDelMsg(c.index), c.sent);
    if (c.request.empty()) {
      EXPECT_TRUE(requests.empty());
    } else {
      ASSERT_EQ(requests.size(), 1u);
      EXPECT_EQ(requests[0], c.request);
    }
    // The dialog's rows and the list control are compared separately, since a removal has to reach
    // both.
    EXPECT_EQ(log().rows().size(), c.rowsAfter);
    EXPECT_EQ(lines().size(), c.rowsAfter);
    if (c.line != nullptr) {
      EXPECT_EQ(logLines(c.line), 1);
    }
  }
}

TEST_F(QuestLogWindowTest, TheDeleteButtonAsksFirstAndHintsAFailure) {
  // Row 0 is a finished task, which cannot be deleted; row 1 is task 1 in progress, which can.
  setRows("{{0, 9, 3, 'Old'}, {0, 0, 0, 'Sword'}}");
  showWindow();
  ASSERT_EQ(log().selectedRow(), 0);
  // Compared as a difference, so boxes already open do not matter.
  const int32_t before = orvix::engine::CMsgBox::openCount();
  EXPECT_EQ(event(kEventClick, kDelete), 2);
  ASSERT_EQ(orvix::engine::CMsgBox::openCount(), before + 1);
  orvix::engine::CMsgBox* box = orvix::engine::CMsgBox::openBoxes().back();
  EXPECT_EQ(box->buttons(), 3u);
  // Calls the box's answer directly. Only now is the delete tried, and its refusal becomes the
  // hint.
  box->onOk();
  EXPECT_EQ(hints, (std::vector<std::string>{"TASK_DEL_ERROR|"}));
  EXPECT_TRUE(requests.empty());
  log().selectList(1, true);
  EXPECT_EQ(event(kEventClick, kDelete), 2);
  orvix::engine::CMsgBox::openBoxes().back()->onOk();
  // Still the one hint from before: a delete that is sent adds none.
  EXPECT_EQ(hints.size(), 1u);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (Bytes{104, 0, 1, 0}));
}

TEST_F(QuestLogWindowTest, ATaskShownFromOutsideIsSelectedAndShownUnlessShiftIsHeld) {
  log().setTab(0, 0, true);
  log().Show(false, false);
  takeCalls();
  // Unchanged tabs ask nothing, a task shown from outside always asks.
  log().setTab(0, 0, false);
  EXPECT_EQ(sorts(), 0);
  // With Shift held the task is selected, at row 1 for task 2, but the window stays hidden.
  window_.held.insert(kShift);
  log().showTaskList(2);
  EXPECT_EQ(sorts(), 1);
  EXPECT_FALSE(CQuestManage::isShow());
  EXPECT_EQ(log().selectedRow(), 1);
  window_.held.clear();
  // No row names task 7. That is logged, and the window is shown all the same.
  log().showTaskList(7);
  EXPECT_EQ(logLines("[CQuestManage::showTaskList]: nTaskID(7) not find!"), 1);
  EXPECT_TRUE(CQuestManage::isShow());
  EXPECT_EQ(control("questmange.statictext.count")->getCaption(), "3 / 20");
  // From another tab: both groups back to 0, each asking for its list.
  event(kEventClick, "questmanage.checkbox.classes");
  event(kEventClick, "questmanage.checkbox.canaccept");
  ASSERT_EQ(log().showTab(), 3);
  ASSERT_EQ(log().acceptTab(), 1);
  takeCalls();
  log().showTaskList(1);
  // Each of the two groups is set back by itself, so leaving tabs 3 and 1 costs two sorts, where
  // setTab with both changed costs one.
  EXPECT_EQ(sorts(), 2);
  EXPECT_EQ(log().showTab(), 0);
  EXPECT_EQ(log().acceptTab(), 0);
  EXPECT_EQ(log().getSelectedTaskID(), 1);
}

TEST_F(QuestLogWindowTest, ATaskShownFromOutsideMatchesTheTaskEachRowNames) {
  // A task not taken (its id 0 is no index) and a line of the list alone
  // come before the player's row of task 1.
  setRows("{{1, 0, 0, 'offer'}, {0, 0, 6, 'line'}, {0, 0, 0, 'Sword'}}");
  // Row 0 holds an id, row 1 names nothing, and only row 2 holds index 0, which is task 1.
  // Comparing the raw second number would stop at row 0.
  log().showTaskList(1);
  EXPECT_EQ(log().selectedRow(), 2);
  // 0 is also the answer of rows that name no task, so it must not match them.
  log().showTaskList(0);
  EXPECT_EQ(logLines("[CQuestManage::showTaskList]: nTaskID(0) not find!"), 1);
}

TEST_F(QuestLogWindowTest, TheAutoTrackBoxFlipsBit45AndSendsTheFlags) {
  std::vector<Bytes> sent;
  EquipServices services;
  services.send = [&sent](const uint8_t* bytes, uint32_t length) {
    sent.emplace_back(bytes, bytes + length);
  };
  // Services and layout are in place before Instance() is first called for this dialog.
  SetEquipServices(std::move(services));
  writeLayout("equip.xml", EquipLayout());
  CDlgEquip* equip = CDlgEquip::Instance();
  ASSERT_NE(equip, nullptr);
  // Bits 0 and 4 are set beforehand, to show that the flip leaves other options alone.
  equip->setOptionFlags(0x11);
  showWindow();
  auto* box = control<orvix::engine::GUI_checkbox>("questmanage.btn.autotrack");
  EXPECT_FALSE(box->isChecked());
  EXPECT_EQ(event(kEventClick, "questmanage.btn.autotrack"), 2);
  // The one is widened to 64 bits first; shifting a plain int by 45 would be undefined.
  const uint64_t set = 0x11 | uint64_t{1} << 45;
  EXPECT_EQ(equip->optionFlags(), set);
  EXPECT_TRUE(box->isChecked());
  EXPECT_EQ(event(kEventClick, "questmanage.btn.autotrack"), 2);
  EXPECT_EQ(equip->optionFlags(), 0x11u);
  EXPECT_FALSE(box->isChecked());
  ASSERT_EQ(sent.size(), 2u);
  for (const Bytes& request : sent) {
    // Two leading bytes, eight bytes of flags and one last byte make 11.
    ASSERT_EQ(request.size(), 11u);
    EXPECT_EQ(request[0], 0x51);
    EXPECT_EQ(request[1], 0x02);
    EXPECT_EQ(request[10], 0);
  }
  // The flags start at byte 2, low byte first. Bit 45 is bit 5 of flag byte 5, so it shows as 0x20
  // in byte 2 + 5 = 7.
  EXPECT_EQ(sent[0][7], 0x20);
  EXPECT_EQ(sent[1][7], 0x00);
  // Shown again: the box reads the option (the fixture's stands for the
  // bit).
  autoTrack = true;
  // Hidden first, so that the next Show is a real one and reads the option again.
  log().Show(false, false);
  log().Show(true, false);
  EXPECT_TRUE(box->isChecked());
}

TEST_F(QuestLogWindowTest, TheTaskMessagesKeepTheWindowInStep) {
  setRows("{{0, 0, 0, 'a'}, {0, 1, 0, 'b'}, {0, 2, 0, 'c'}}");
  showWindow();
  const Bytes added = TaskUpdate(Task(4));
  ASSERT_TRUE(log().OnA2CGetTaskUpdateMsg(added.data(), static_cast<uint32_t>(added.size())));
  // The count follows the tasks, now 4, though the script still supplies three rows.
  EXPECT_EQ(control("questmange.statictext.count")->getCaption(), "4 / 20");
  // The selected last row's task leaves: the selection moves up.
  log().selectList(2, true);
  // The rows change before the message arrives, because handling it makes the dialog ask the
  // script again.
  setRows("{{0, 0, 0, 'a'}, {0, 1, 0, 'b'}}");
  cvgame::msg::QuestTaskDelete removed;
  removed.task = 3;
  const Bytes message = Encoded(removed);
  ASSERT_TRUE(log().OnA2CDeleteTaskMsg(message.data(), static_cast<uint32_t>(message.size())));
  // Row 2 no longer exists, so the selection falls to the new last row, 1, which holds task 2.
  EXPECT_EQ(log().selectedRow(), 1);
  EXPECT_EQ(log().shownTask(), 2);
  EXPECT_EQ(control("questmange.statictext.count")->getCaption(), "3 / 20");
  // The clear-all empties the rows and resets the window.
  log().clearAllTask();
  EXPECT_TRUE(log().rows().empty());
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(log().selectedRow(), -1);
  // Back to the state before the first Show, which is why the next one chooses tabs 0 and 0 again.
  EXPECT_EQ(log().showTab(), -1);
  EXPECT_EQ(log().acceptTab(), -1);
  EXPECT_FALSE(enabled(kDelete));
  EXPECT_FALSE(enabled(kTrack));
  EXPECT_FALSE(control<orvix::engine::GUI_checkbox>("questmanage.checkbox.all")->isChecked());
  // Shown again, the tabs are 0 and their boxes say so; choosing them
  // asks the scripts for the list once.
  takeCalls();
  log().Show(true, false);
  EXPECT_EQ(log().showTab(), 0);
  EXPECT_EQ(log().acceptTab(), 0);
  EXPECT_TRUE(control<orvix::engine::GUI_checkbox>("questmanage.checkbox.all")->isChecked());
  EXPECT_TRUE(
      control<orvix::engine::GUI_checkbox>("questmanage.checkbox.alreadyaccept")->isChecked());
  EXPECT_EQ(sorts(), 1);
}

TEST_F(QuestLogWindowTest, TheRegionBoxFollowsTheScriptsConfiguration) {
  auto& values = client::scripts::scriptConfigValues();
  // The configuration is shared beyond this test, so its value is kept and put back at the end.
  // The checks in between are EXPECTs, which do not leave the function, so the last line is
  // reached even when one fails.
  const bool kept = values.showCurrentRegionTask;
  values.showCurrentRegionTask = true;
  // Carries the configuration's value into the box; it is called again after each change of the
  // value.
  log().setShowCurRegion();
  EXPECT_TRUE(log().isShowCurRegion());
  values.showCurrentRegionTask = false;
  log().setShowCurRegion();
  EXPECT_FALSE(log().isShowCurRegion());
  values.showCurrentRegionTask = kept;
}

}  // namespace
}  // namespace client::dialogs::test
