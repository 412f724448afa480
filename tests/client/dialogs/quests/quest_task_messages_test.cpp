// The quest log's task messages: (message bytes, model before) ->
// (model after, hints, events, calls, lines), the refusals of short
// messages leaving the model as it was, the finished set's messages and
// the execute answer's outcomes.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "quest_log_fixture.h"

namespace client::dialogs::test {
namespace {

// Delivers raw message bytes to the quest log's handlers and compares the model and the recorded
// side effects with what each message should cause. Tests usually load a starting list through
// holdTasks, which also clears the records, so what is recorded afterwards belongs to the message
// under test. Refused messages are checked against a snapshot taken before delivery. The later
// tests follow the finished set, its batch operations, the execute answer, the deadlines and the
// delete request.
constexpr TaskCondition Kill(uint32_t monster, uint8_t count, uint8_t need) {
  return {3, monster, count, need};
}

class QuestTaskMessagesTest : public QuestLogTest {
 protected:
  // Taking the handler as a member pointer lets the case table name it as data. The length passed
  // is the real size of the bytes, so dropping one byte is enough to reach a length check.
  bool deliver(bool (CQuestManage::*handler)(const uint8_t*, uint32_t), const Bytes& message) {
    return (log().*handler)(message.data(), static_cast<uint32_t>(message.size()));
  }
  // The list message replaces the tasks held before, which lets a loop call this once per case on
  // the same log.
  void holdTasks(const std::vector<TaskRecord>& records) {
    ASSERT_TRUE(deliver(&CQuestManage::OnA2CGetTaskListMsg, TaskList(records)));
    clearRecords();
  }
};

// The 8 bytes before the conditions and four conditions of 7 bytes make 36. Any padding would
// shift the fields, since records are read from the message in this layout. The time sits
// unaligned at offset 3, so the checks below read it as an int64_t copy.
TEST_F(QuestTaskMessagesTest, ATaskRecordIsItsThirtySixWireBytes) {
  EXPECT_EQ(sizeof(TaskRecord), 36u);
  EXPECT_EQ(sizeof(TaskCondition), 7u);
  EXPECT_EQ(offsetof(TaskRecord, time), 3u);
  EXPECT_EQ(offsetof(TaskRecord, defeated), 7u);
  EXPECT_EQ(offsetof(TaskRecord, conditions), 8u);
  holdTasks({Task(9, {Kill(77, 1, 4)}, 1, -1234)});
  const TaskRecord* task = log().getTask(9);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(int64_t{task->time}, -1234);
  EXPECT_EQ(int64_t{task->conditions[0].target}, 77);
  EXPECT_EQ(int64_t{task->conditions[0].need}, 4);
}

TEST_F(QuestTaskMessagesTest, TheListReplacesTheTasksAndKeepsAtMostTwenty) {
  holdTasks({Task(1), Task(2)});
  // n = 0 at length 3 empties the list.
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CGetTaskListMsg, {100, 0, 0}));
  EXPECT_EQ(log().getTaskCount(), 0);
  // n = 21 at 759 bytes keeps the first 20 and logs the 21 received.
  std::vector<TaskRecord> many;
  // The 21 records take 21 x 36 + 3 = 759 bytes, so the length is valid and the limit of 20 is
  // what drops the last one, id 21.
  for (uint16_t id = 1; id <= 21; ++id) many.push_back(Task(id));
  const Bytes list = TaskList(many);
  ASSERT_EQ(list.size(), 759u);
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CGetTaskListMsg, list));
  EXPECT_EQ(log().getTaskCount(), 20);
  EXPECT_EQ(log().getTaskIDByIndex(19), 20);
  EXPECT_TRUE(log().isTaskFull());
  EXPECT_EQ(logLines("[CompositorArray::initArray]nMemberNum:21 > Size"), 1);
  // A length other than n x 36 + 3 changes nothing.
  const std::string before = snapshot();
  // One task makes 39 bytes; without the last byte, 38 no longer matches the count of 1 in the
  // header.
  Bytes broken = TaskList({Task(4)});
  broken.pop_back();
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CGetTaskListMsg, broken));
  EXPECT_EQ(logLines("[CQuestManage::OnA2CGetTaskListMsg]: pack length error!"), 1);
  EXPECT_EQ(snapshot(), before);
}

// One case of a message on a model held before.
struct MessageCase {
  const char* name;
  std::vector<TaskRecord> before;
  // Built when the case runs, so a case can shorten or alter its bytes first.
  std::function<Bytes()> message;
  bool (CQuestManage::*handler)(const uint8_t*, uint32_t);
  bool accepted;
  // The ids expected afterwards. An empty list means they are not compared, as in the full list
  // case.
  std::vector<uint16_t> after;
  std::vector<std::string> hints;
  std::vector<std::string> events;
  std::vector<std::string> calls;
  // The log line of a refusal. With nullptr no line is looked for and the snapshot is not
  // compared, even when the message is refused.
  const char* line;
};

TEST_F(QuestTaskMessagesTest, EachMessageChangesTheModelAndTellsAsItShould) {
  std::vector<TaskRecord> full;
  // Ids 10 to 29 fill the 20 places, leaving no room for id 99.
  for (uint16_t id = 10; id < 30; ++id) full.push_back(Task(id));
  const TaskRecord wolves = Task(2, {Kill(7, 3, 5)});
  const std::vector<MessageCase> cases = {
      {"a new task",
       {Task(1)},
       [] { return TaskUpdate(Task(5)); },
       &CQuestManage::OnA2CGetTaskUpdateMsg,
       true,
       {1, 5},
       {"STRING_QUEST_GET|Escort"},
       {"1 5 0"},
       {},
       nullptr},
      {"a kill count 3 -> 5 hints once",
       {wolves},
       [] { return TaskUpdate(Task(2, {Kill(7, 5, 5)})); },
       &CQuestManage::OnA2CGetTaskUpdateMsg,
       true,
       {2},
       {"TASK_UPDATE_MONSTER|[ Wolves] Kill monster7 5/5"},
       {},
       {"checkComplete 2", "[CQuestManage::OnA2CGetTaskUpdateMsg] onTaskNeedComplete 2"},
       nullptr},
      {"a count that stays gives no hint",
       {wolves},
       [&] { return TaskUpdate(wolves); },
       &CQuestManage::OnA2CGetTaskUpdateMsg,
       true,
       {2},
       {},
       {},
       {},
       nullptr},
      {"need 0 everywhere completes on every update",
       {Task(1)},
       [] { return TaskUpdate(Task(1)); },
       &CQuestManage::OnA2CGetTaskUpdateMsg,
       true,
       {1},
       {},
       {},
       {"[CQuestManage::OnA2CGetTaskUpdateMsg] onTaskNeedComplete 1"},
       nullptr},
      {"a new task on a full list",
       full,
       [] { return TaskUpdate(Task(99)); },
       &CQuestManage::OnA2CGetTaskUpdateMsg,
       false,
       {},
       {},
       {},
       {},
       nullptr},
      {"an update of 37 bytes",
       {Task(1)},
       [] {
         // A whole update is 38 bytes, a 2 byte message id and the 36 byte record, so this leaves
         // 37.
         Bytes b = TaskUpdate(Task(1));
         b.pop_back();
         return b;
       },
       &CQuestManage::OnA2CGetTaskUpdateMsg,
       false,
       {1},
       {},
       {},
       {},
       "[GMA2C_PLAYER_MISSIONINFO] bad length 37"},
      {"a finished task goes",
       {Task(1), Task(2)},
       [] {
         // The last byte tells how the task went: 1 is finished, which posts the hint and an event
         // ending in 1.
         return Bytes{103, 0, 1, 0, 1};
       },
       &CQuestManage::OnA2CDeleteTaskMsg,
       true,
       {2},
       {"STRING_QUEST_COMPLETE_HINT|Sword"},
       {"1 1 1"},
       {},
       nullptr},
      {"a lost task goes with sound 12",
       {Task(1), Task(2)},
       [] {
         // With 0 the task is lost: no hint, but sound 12 and an event ending in 2.
         return Bytes{103, 0, 2, 0, 0};
       },
       &CQuestManage::OnA2CDeleteTaskMsg,
       true,
       {1},
       {},
       {"1 2 2"},
       {"sound 12"},
       nullptr},
      {"a task not held changes nothing",
       {Task(1)},
       [] {
         // Task 9 is not held, yet the message is well formed, so it is accepted and tells nobody.
         return Bytes{103, 0, 9, 0, 1};
       },
       &CQuestManage::OnA2CDeleteTaskMsg,
       true,
       {1},
       {},
       {},
       {},
       nullptr},
      {"a delete of 4 bytes",
       {Task(1)},
       [] {
         // The outcome byte is missing, so the task has to stay: finished and lost could not be
         // told apart.
         return Bytes{103, 0, 1, 0};
       },
       &CQuestManage::OnA2CDeleteTaskMsg,
       false,
       {1},
       {},
       {},
       {},
       "[GMA2C_PLAYER_MISSIONDELETE] bad length 4"},
      {"a defeat",
       {Task(1)},
       [] {
         // 0xf1, 0x04 is 1265 with the low byte first. A defeated task stays in the list, so the
         // ids do not change.
         return Bytes{0xf1, 0x04, 1, 0, 1};
       },
       &CQuestManage::OnA2CTaskDefeatMsg,
       true,
       {1},
       {},
       {},
       {},
       nullptr},
      {"a defeat of 4 bytes",
       {Task(1)},
       [] {
         return Bytes{0xf1, 0x04, 1, 0};
       },
       &CQuestManage::OnA2CTaskDefeatMsg,
       false,
       {1},
       {},
       {},
       {},
       "[GMA2C_TASK_DEFEAT] bad length 4"},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    holdTasks(c.before);
    const std::string before = snapshot();
    EXPECT_EQ(deliver(c.handler, c.message()), c.accepted);
    // A refusal with a log line must leave the whole snapshot as it was; the other cases compare
    // just the ids.
    if (c.accepted || c.line == nullptr) {
      if (!c.after.empty()) {
        EXPECT_EQ(taskIds(), c.after);
      }
    } else {
      EXPECT_EQ(snapshot(), before);
      EXPECT_EQ(logLines(c.line), 1);
    }
    // These hold for refused cases too: their expected lists are empty, so a refusal must have no
    // side effect.
    EXPECT_EQ(hints, c.hints);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(calls, c.calls);
  }
}

// Ids have to rise strictly from above 0, so the pair 4, 4 fails just as 5, 3 and 0, 3 do. A bad
// list is refused whole: tasks 1 and 2 remain, and no valid front part is taken over.
TEST_F(QuestTaskMessagesTest, TasksOutOfOrderOrWithIdZeroAreRefused) {
  holdTasks({Task(1), Task(2)});
  const std::string before = snapshot();
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CGetTaskListMsg, TaskList({Task(5), Task(3)})));
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CGetTaskListMsg, TaskList({Task(4), Task(4)})));
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CGetTaskListMsg, TaskList({Task(0), Task(3)})));
  EXPECT_EQ(logLines("out of ascending order!"), 3);
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CGetTaskUpdateMsg, TaskUpdate(Task(0))));
  EXPECT_EQ(logLines("[CQuestManage::OnA2CGetTaskUpdateMsg]: task id 0!"), 1);
  EXPECT_EQ(snapshot(), before);
  EXPECT_TRUE(hints.empty() && events.empty());
}

// The arrival event, the one ending in 0, belongs to ids that were not held. Auto-track is on here
// to show that a known task's update does not count as an arrival, while its step from 3 to 4 of 9
// still gives a hint.
TEST_F(QuestTaskMessagesTest, AKnownTasksUpdateNeverPostsItsArrival) {
  holdTasks({Task(2, {Kill(7, 3, 9)})});
  autoTrack = true;
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CGetTaskUpdateMsg, TaskUpdate(Task(2, {Kill(7, 4, 9)}))));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(hints, std::vector<std::string>{"TASK_UPDATE_MONSTER|[ Wolves] Kill monster7 4/9"});
  // A new one with auto-track on is tracked at once.
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CGetTaskUpdateMsg, TaskUpdate(Task(3))));
  EXPECT_EQ(events, std::vector<std::string>{"1 3 0"});
  EXPECT_EQ(log().trackedTasks()[0], 3);
  // The request is 0x04db with the low byte first, then the task id in two bytes.
  EXPECT_EQ(requests.back(), (Bytes{0xdb, 0x04, 3, 0}));
}

TEST_F(QuestTaskMessagesTest, TheFinishedSetCoversIdsBelow2560) {
  // The third byte counts 32-bit words, and 80 x 32 bits cover ids 0 to 2559.
  Bytes list = {106, 0, 80};
  // The single set bit is the top one of word 79: 79 x 32 + 31 = 2559. Its neighbours 2558 and
  // 2560 show that neither the byte order nor the upper limit is off by one.
  for (int word = 0; word < 80; ++word)
    for (int byte = 0; byte < 4; ++byte) list.push_back(word == 79 && byte == 3 ? 0x80 : 0);
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CGetCompleteTaskListMsg, list));
  EXPECT_TRUE(log().isTaskFinished(2559));
  EXPECT_FALSE(log().isTaskFinished(2558));
  EXPECT_FALSE(log().isTaskFinished(2560));
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CAddCompleteTaskMsg, {107, 0, 5, 0}));
  EXPECT_TRUE(log().isTaskFinished(5));
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CDelCompleteTaskMsg, {0x6a, 0x02, 5, 0}));
  EXPECT_FALSE(log().isTaskFinished(5));
  // An event's last number tells the change: 1 for an id added to the set, 2 for one taken out.
  EXPECT_EQ(events, (std::vector<std::string>{"1 5 1", "1 5 2"}));
  // 2560 is out of the set: refused, no event.
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CAddCompleteTaskMsg, {107, 0, 0x00, 0x0a}));
  // The direct call keeps the same limit as the message, where 0x00, 0x0a is 2560.
  EXPECT_FALSE(log().delCompleteTask(2560));
  EXPECT_EQ(events.size(), 2u);
  // Short messages.
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CAddCompleteTaskMsg, {107, 0, 5}));
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CDelCompleteTaskMsg, {0x6a, 0x02, 5}));
  EXPECT_EQ(logLines("[GMA2C_PLAYER_MISSIONFINISHADD] bad length 3"), 1);
}

TEST_F(QuestTaskMessagesTest, AShortFinishedListClearsTheWordsItDoesNotCarry) {
  Bytes all = {106, 0, 80};
  // Three header bytes and 80 words of 4 bytes, with every bit set.
  all.resize(3 + 320, 0xff);
  ASSERT_TRUE(deliver(&CQuestManage::OnA2CGetCompleteTaskListMsg, all));
  EXPECT_TRUE(log().isTaskFinished(2559));
  // Two words: ids 0..63 set, every later word cleared.
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CGetCompleteTaskListMsg,
                      {106, 0, 2, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff}));
  // Id 63 is the last bit of word 1 and 64 the first of word 2, the edge between what was sent and
  // what was cleared.
  EXPECT_TRUE(log().isTaskFinished(63));
  EXPECT_FALSE(log().isTaskFinished(64));
  EXPECT_FALSE(log().isTaskFinished(2559));
  // A count the message does not hold is refused with the set unchanged.
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CGetCompleteTaskListMsg, {106, 0, 3, 1, 0, 0, 0}));
  EXPECT_EQ(logLines("[CQuestManage::OnA2CGetCompleteTaskListMsg]: pack length error!"), 1);
  // The refused message claimed 3 words, 12 bytes, and carried 4. Id 63 surviving shows that the
  // length is checked before the old words are cleared.
  EXPECT_TRUE(log().isTaskFinished(63));
}

// Fills either the id list or the range, whichever the operation reads. A range needs exactly two
// values; with another number first and last keep their defaults.
Bytes Batch(uint32_t operation, std::vector<uint16_t> values, bool list) {
  cvgame::msg::QuestFinishedBatch batch;
  batch.operation = operation;
  if (list) batch.ids = values;
  if (!list && values.size() == 2) batch.first = values[0], batch.last = values[1];
  return Encoded(batch);
}

// Operations 1 and 2 replace the set: they clear it, then set a range or a list. Operations 3 and
// 4 take a range or a list out and leave the rest. The order matters, as each step checks ids left
// by the one before.
TEST_F(QuestTaskMessagesTest, TheBatchSetsOrClearsRangesAndLists) {
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CAddCompleteTaskMsg, {107, 0, 40, 0}));
  // Operation 1 with first 10, last 5 only clears.
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CDelCompleteTaskBatchMsg, Batch(1, {10, 5}, false)));
  for (uint32_t word : log().finishedTasks().words()) EXPECT_EQ(word, 0u);
  // Both ends belong to the range: 3 and 6 are set and 7 is not.
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CDelCompleteTaskBatchMsg, Batch(1, {3, 6}, false)));
  EXPECT_TRUE(log().isTaskFinished(3) && log().isTaskFinished(6) && !log().isTaskFinished(7));
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CDelCompleteTaskBatchMsg, Batch(3, {4, 5}, false)));
  EXPECT_TRUE(log().isTaskFinished(3) && !log().isTaskFinished(4) && log().isTaskFinished(6));
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CDelCompleteTaskBatchMsg, Batch(2, {100, 200}, true)));
  // Id 3 was still set before this list arrived, so finding it gone proves that operation 2 clears
  // first.
  EXPECT_TRUE(log().isTaskFinished(100) && log().isTaskFinished(200) && !log().isTaskFinished(3));
  EXPECT_TRUE(deliver(&CQuestManage::OnA2CDelCompleteTaskBatchMsg, Batch(4, {100}, true)));
  EXPECT_FALSE(log().isTaskFinished(100));
  // An id out of range ends the pass, the ids before it applied, no refresh.
  refreshes = 0;
  EXPECT_FALSE(
      deliver(&CQuestManage::OnA2CDelCompleteTaskBatchMsg, Batch(4, {200, 2600, 1}, true)));
  EXPECT_FALSE(log().isTaskFinished(200));
  EXPECT_EQ(refreshes, 0);
  // A list whose count the message does not hold, and a range of 2 bytes.
  const std::string before = snapshot();
  Bytes shortList = Batch(2, {7, 8}, true);
  shortList.pop_back();
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CDelCompleteTaskBatchMsg, shortList));
  Bytes shortRange = Batch(1, {7, 8}, false);
  // Eight bytes hold the message id, the 4 byte operation and just half of the range.
  shortRange.resize(8);
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CDelCompleteTaskBatchMsg, shortRange));
  // Five bytes end inside the operation itself, so it must be refused before the operation is
  // read.
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CDelCompleteTaskBatchMsg, {0xc4, 0x03, 1, 0, 0}));
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(logLines("[GMA2C_PLAYER_DELETE_COMPLETE_TASK_BATCH] bad length"), 3);
}

TEST_F(QuestTaskMessagesTest, TheExecuteAnswerHasFourOutcomes) {
  struct Case {
    uint16_t result;
    bool npcShown;
    std::vector<std::string> calls;
  };
  // Results 1, 7 and 5 run the widget for task 4, widget 6. Result 7 changes the last argument to
  // 1, and 5 closes the NPC first. The NPC is contacted again just in the rows where it was shown.
  // Result 2028 hides the dialog and shows a text instead, and 3 brings the dialog up.
  const std::vector<Case> cases = {
      {1, false, {"questDialog hide", "widgetDoExe 4 6 1 0"}},
      {1, true, {"questDialog hide", "widgetDoExe 4 6 1 0", "contactAgain"}},
      {7, false, {"questDialog hide", "widgetDoExe 4 6 1 1"}},
      {5, true, {"closeNpc", "questDialog hide", "widgetDoExe 4 6 1 0", "contactAgain"}},
      {2028, false, {"questDialog hide", "npcText"}},
      {3, false, {"questDialog show"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.result);
    calls.clear();
    npcShown = c.npcShown;
    cvgame::msg::QuestTaskExecute execute{.result = c.result, .task = 4, .widget = 6};
    EXPECT_TRUE(deliver(&CQuestManage::OnA2CTaskExecute, Encoded(execute)));
    EXPECT_EQ(calls, c.calls);
  }
  // Result 3 is logged as a failure, once.
  EXPECT_EQ(logLines("[CQuestManage::OnA2CTaskExecute]: Return not Succeed! ReturnID:3"), 1);
  calls.clear();
  // The result reads 1, but the message is too short, so it is refused before the dialog is
  // hidden.
  EXPECT_FALSE(deliver(&CQuestManage::OnA2CTaskExecute, {0xa8, 0x01, 1, 0, 4, 0, 6}));
  EXPECT_TRUE(calls.empty());
}

TEST_F(QuestTaskMessagesTest, ClearingAllLeavesNoStaleDeadline) {
  holdTasks({Task(1, {}, 1, 1000)});
  ASSERT_TRUE(deliver(&CQuestManage::OnA2CAddCompleteTaskMsg, {107, 0, 8, 0}));
  ASSERT_EQ(log().taskTimeouts().size(), 1u);
  ASSERT_TRUE(log().addTrack(1, false));
  // Setting up the finished id and the track leaves records of its own; they go first so that the
  // checks below see just the clearing.
  clearRecords();
  log().clearAllTask();
  EXPECT_EQ(log().getTaskCount(), 0);
  EXPECT_FALSE(log().isTaskFinished(8));
  EXPECT_TRUE(log().taskTimeouts().empty());
  EXPECT_FALSE(log().isTracked(1));
  // Dropping the tracked task this way sends nothing to the server.
  EXPECT_TRUE(requests.empty());
  // The deadline passing later refreshes no NPC.
  now = 2000;
  log().updateTaskTimeouts();
  // Had the deadline of 1000 been left behind, the clock at 2000 would have triggered a refresh
  // for a task no longer held.
  EXPECT_EQ(refreshes, 0);
}

TEST_F(QuestTaskMessagesTest, DeadlinesRunOutOnceASecond) {
  holdTasks({Task(1, {}, 1, 1000), Task(2, {}, 2, -300), Task(3, {}, 9, 50)});
  // A deadline already passed is dropped; an untimed task loses its time.
  EXPECT_EQ(log().taskTimeouts(), (TaskTimeouts{{1, 1000}}));
  EXPECT_EQ(int64_t{log().getTask(2)->time}, 0);
  // Kind 9 is neither 1 nor 2, so it is stored as 0, untimed, and gets no entry among the
  // deadlines.
  EXPECT_EQ(int64_t{log().getTask(3)->timeKind}, 0);
  now = 999;
  log().updateTaskTimeouts();
  EXPECT_EQ(refreshes, 0);
  // The deadline counts as reached when now equals it: nothing happens at 999, and 1000 refreshes.
  now = 1000;
  log().updateTaskTimeouts();
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(log().taskTimeouts().empty());
  // The entry was removed when it ran out, so a second pass in the same second does not refresh
  // again.
  log().updateTaskTimeouts();
  EXPECT_EQ(refreshes, 1);
}

TEST_F(QuestTaskMessagesTest, TheDeleteRequestIsFourBytes) {
  // The two bytes of 0x1234 differ, so the request shows that the low byte, 0x34, goes out first.
  const Bytes list = TaskList({Task(0x1234)});
  ASSERT_TRUE(log().OnA2CGetTaskListMsg(list.data(), static_cast<uint32_t>(list.size())));
  log().listAdd(0, 0, 0, "row", 0, 0, 0);
  // Clearing here makes the count below cover the delete request alone.
  requests.clear();
  EXPECT_TRUE(log().SentDelMsg(0));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], (Bytes{104, 0, 0x34, 0x12}));
}

}  // namespace
}  // namespace client::dialogs::test
