// The quest log's model: the sorted array of 20, (time kind, time, now) ->
// time left, time check and state, the condition queries and texts and a
// condition's progress.
#include <gtest/gtest.h>

#include <limits>

#include "quest_log_fixture.h"

namespace client::dialogs::test {
namespace {

// Exercises the sorted task array on its own, then feeds encoded task lists into the quest log and
// queries what it stored. The later tests share one path: hold() delivers a list message, the test
// moves the clock, the script's completed ids or the item counts, and the log answers from them.
// Since hold() ends by emptying the recorded calls, a later check on them covers the query alone.
// Refusals are checked through return values, out parameters and log lines.
TEST(CompositorArrayTest, KeepsIdsAscendingAndRefusesATwentyFirst) {
  CompositorArray tasks;
  EXPECT_EQ(tasks.addMember(Task(50), false), 0);
  // addMember answers the index where the record landed, so 10 going in before 50 gives 0 a second
  // time.
  EXPECT_EQ(tasks.addMember(Task(10), false), 0);
  EXPECT_EQ(tasks.addMember(Task(30), false), 1);
  EXPECT_EQ(tasks.findMember(50), 2);
  EXPECT_EQ(tasks.findMember(20), -1);
  // An existing id is overwritten in place, or refused with noReplace.
  EXPECT_EQ(tasks.addMember(Task(30, {}, 1, 5), false), 1);
  EXPECT_EQ(int64_t{tasks.getMemberPtr(1)->time}, 5);
  EXPECT_EQ(tasks.addMember(Task(30), true), -1);
  // Three records are held here, so ids 100 to 116 fill the remaining 17 places.
  for (uint16_t id = 100; tasks.count() < CompositorArray::kSize; ++id)
    tasks.addMember(Task(id), false);
  EXPECT_EQ(tasks.addMember(Task(1), false), -1);
  // Overwriting needs no free place, so a full array still takes id 10 while it refuses the new id
  // 1.
  EXPECT_EQ(tasks.addMember(Task(10, {}, 2, 7), false), 0);
  EXPECT_TRUE(tasks.delMember(10));
  EXPECT_FALSE(tasks.delMember(10));
  EXPECT_EQ(tasks.count(), 19);
  // Removal closes the gap: 30 moves down to index 0, and with 19 left, index 19 is one past the
  // end.
  EXPECT_EQ(int64_t{tasks.getMemberPtr(0)->id}, 30);
  EXPECT_EQ(tasks.getMemberPtr(19), nullptr);
  EXPECT_EQ(tasks.getMemberPtr(-1), nullptr);
}

class QuestModelTest : public QuestLogTest {
 protected:
  // A failed ASSERT leaves just this helper, not the test that called it.
  void hold(const std::vector<TaskRecord>& records) {
    const Bytes list = TaskList(records);
    ASSERT_TRUE(log().OnA2CGetTaskListMsg(list.data(), static_cast<uint32_t>(list.size())));
    calls.clear();
  }
};

// A positive time of kind 1 is a deadline: 1000 at now 400 leaves 600, and once passed the task
// has failed. For kind 2 it is a start: before 1000 the check fails, yet the task stays in
// progress. A negative time counts by its magnitude, so kind 1 with -500 at 400 gives 400 - 500 =
// -100.
TEST_F(QuestModelTest, TimeKindTimeAndNowGiveSpareCheckAndState) {
  struct Case {
    uint8_t kind;
    int32_t time;
    uint32_t now;
    int32_t spare;
    bool check;
    // 255: the task script decides (asked, answering "in progress").
    uint8_t state;
  };
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // In 32 bits, 100 - 3000000000 would wrap to 1294967396 and show a passed deadline as time left.
  const std::vector<Case> cases = {
      {1, -500, 400, -100, true, 255},
      {2, 1000, 1000, 0, true, 255},
      {1, 1000, 400, 600, true, 255},
      {1, 300, 400, 0, false, kTaskFailed},
      {2, 1000, 400, 600, false, kTaskInProgress},
      {2, -300, 400, 0, true, 255},
      {0, 1000, 400, 0, true, 255},
      // The magnitude of -2^31 and time - now in 64 bits.
      {1, kMin, 400, kMin + 400, true, 255},
      {1, 100, 3000000000u, 0, false, kTaskFailed},
      {2, 100, 3000000000u, 0, true, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int{c.kind} << " " << c.time << " " << c.now);
    log().clearAllTask();
    // The record's time as the server sent it, stored without the tick.
    now = 0;
    hold({Task(7, {}, c.kind, c.time)});
    now = c.now;
    calls.clear();
    uint8_t kind = 0;
    EXPECT_EQ(log().getTaskTimeSpare(7, kind), c.spare);
    EXPECT_EQ(kind, c.kind == 1 || c.kind == 2 ? c.kind : 0);
    EXPECT_EQ(log().checkTaskTime(7), c.check);
    // The end test is for exactly 0, so a spare of -100 has not ended while an untimed task, whose
    // spare is 0, has.
    EXPECT_EQ(log().checkTaskTimeEnd(7), c.spare == 0);
    const uint8_t state = log().getTaskState(7);
    // The script is asked once, and just when the time check passes; otherwise time alone settles
    // the state.
    if (c.state == 255) {
      EXPECT_EQ(state, kTaskInProgress);
      EXPECT_EQ(calls, std::vector<std::string>{"checkComplete 7"});
    } else {
      EXPECT_EQ(state, c.state);
      EXPECT_TRUE(calls.empty());
    }
  }
}

TEST_F(QuestModelTest, ATaskNotHeldHasNoTimeAndNoState) {
  uint8_t kind = 0;
  EXPECT_EQ(log().getTaskTimeSpare(3, kind), 0);
  EXPECT_EQ(kind, kNoTask);
  EXPECT_FALSE(log().checkTaskTime(3));
  EXPECT_EQ(logLines("[CQuestManage::checkTaskTime]: player not have taskID(3)"), 1);
  EXPECT_EQ(log().getTaskState(3), kNoTask);
  uint8_t state = 0;
  EXPECT_FALSE(log().calcTaskState(5, state));
  EXPECT_EQ(state, kNoTask);
  EXPECT_EQ(log().isTaskDefeat(3), 0);
}

TEST_F(QuestModelTest, ADefeatedOrScriptCompletedTaskHasItsState) {
  complete.insert(1);
  hold({Task(1), Task(2)});
  EXPECT_EQ(log().getTaskState(1), kTaskComplete);
  EXPECT_EQ(log().getTaskState(2), kTaskInProgress);
  const Bytes defeat = {0xf1, 0x04, 1, 0, 1};
  ASSERT_TRUE(log().OnA2CTaskDefeatMsg(defeat.data(), 5));
  // The defeat wins over the script: id 1 is still in the completed set, yet its state turns to
  // failed.
  EXPECT_EQ(log().getTaskState(1), kTaskFailed);
  EXPECT_EQ(log().isTaskDefeat(1), 1);
}

TEST_F(QuestModelTest, ConditionsAnswerCountsAndNeeds) {
  hold({Task(73, {{1, 900, 0, 3}, {3, 7, 2, 5}, {4, 8, 1, 1}, {5, 9, 4, 4}})});
  EXPECT_EQ(log().getMonsterKillCount(73, 7), 2);
  EXPECT_EQ(log().getEventDoneCount(73, 8), 1);
  EXPECT_EQ(log().getEventExDoneCount(73, 9), 4);
  // Target 8 is held, but under type 4, so the kill query finds nothing. The -1 keeps "no such
  // condition" apart from a count of 0.
  EXPECT_EQ(log().getMonsterKillCount(73, 8), -1);
  EXPECT_EQ(log().getMonsterKillCount(74, 7), -1);
  EXPECT_TRUE(log().hasLogBookTask());
  EXPECT_FALSE(log().hasMobBookTask());
  // The items held are compared with the need of 3; the record's own count for this condition is 0
  // and plays no part.
  items[900] = 2;
  EXPECT_TRUE(log().isTaskNeedItem(900));
  items[900] = 3;
  EXPECT_FALSE(log().isTaskNeedItem(900));
  EXPECT_EQ(QuestNeedCount(1, 900, 73), 3);
  // This answers the kills done, 2, and not the 5 needed.
  EXPECT_EQ(QuestNeedCount(3, 7, 73), 2);
  EXPECT_EQ(QuestNeedCount(5, 9, 73), 4);
  // The lookup's -1 becomes 0 for the caller and leaves a log line instead.
  EXPECT_EQ(QuestNeedCount(3, 7, 99), 0);
  EXPECT_EQ(logLines("[CDlgQuest::getNeedCount]: getMonsterKillCount() return < 0! Player have "
                     "not the Task(99) or no Kill the Monster(7)"),
            1);
  EXPECT_EQ(QuestNeedCount(6, 7, 73), 0);
}

TEST_F(QuestModelTest, TaskNamesAndConditionTargets) {
  std::string name;
  EXPECT_TRUE(CQuestManage::getTaskName(1, name));
  EXPECT_EQ(name, "Sword");
  EXPECT_FALSE(CQuestManage::getTaskName(44, name));
  // A failed lookup overwrites the caller's old text with "?", so "Sword" does not linger.
  EXPECT_EQ(name, "?");
  EXPECT_EQ(CQuestManage::getConditionTypeText(3, false), "Kill ");
  EXPECT_EQ(CQuestManage::getConditionTypeText(1, true), "#Get ");
  EXPECT_FALSE(CQuestManage::getTaskName(0, name));
  EXPECT_EQ(logLines("[CQuestManage::getTaskName]: nTaskID(0) <= 0, error!"), 1);
  EXPECT_EQ(CQuestManage::getConditionTargetName(1, 5), "item5");
  EXPECT_EQ(CQuestManage::getConditionTargetName(2, 5), "monster5");
  EXPECT_EQ(CQuestManage::getConditionTargetName(3, 5), "monster5");
  EXPECT_EQ(CQuestManage::getConditionTargetName(4, 5), "npc5");
  EXPECT_EQ(CQuestManage::getConditionTargetName(5, 5), "activity5");
  EXPECT_EQ(CQuestManage::getConditionTargetName(0, 5), "");
  EXPECT_EQ(CQuestManage::getConditionTargetName(6, 5), "");
  EXPECT_EQ(CQuestManage::getConditionTargetLink(4, 5), "npc5");
  EXPECT_EQ(CQuestManage::getConditionTargetLink(5, 5), "activity5");
  EXPECT_EQ(CQuestManage::getConditionIconId(1, 5), 105);
  EXPECT_EQ(CQuestManage::getConditionIconId(3, 5), 205);
  EXPECT_EQ(CQuestManage::getConditionIconId(4, 5), 0);
}

// Going from 4 to 5 of 5 posts the progress hint first and the completion hint after it. hold()
// does not empty the hints, so the exact list also shows that loading an already complete task
// posts none.
TEST_F(QuestModelTest, ACompletedTaskIsReportedOnce) {
  complete.insert(2);
  hold({Task(2, {{3, 7, 4, 5}})});
  const Bytes update = TaskUpdate(Task(2, {{3, 7, 5, 5}}));
  ASSERT_TRUE(log().OnA2CGetTaskUpdateMsg(update.data(), static_cast<uint32_t>(update.size())));
  EXPECT_EQ(hints, (std::vector<std::string>{"TASK_UPDATE_MONSTER|[ Wolves] Kill monster7 5/5",
                                             "STRING_QUEST_COMPLETE|Wolves"}));
  // One script question serves both notices: the first follows from the script's answer, the
  // second from the counts reaching their needs.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "checkComplete 2", "[CQuestManage::checkTaskAndLog] onTaskNeedComplete 2",
                       "[CQuestManage::OnA2CGetTaskUpdateMsg] onTaskNeedComplete 2"}));
}

}  // namespace
}  // namespace client::dialogs::test
