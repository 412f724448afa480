// The quest log's tracked tasks: ten slots closing their gaps, the full
// list's hint, the track and untrack requests before the script calls, the
// server's slots stored as they stand, the "Task" script calls with their
// arguments and answers (good, missing, not boolean, raising), and the
// progress hints of item and pet gains.
#include <gtest/gtest.h>

#include <lua.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "../script_calls.h"
#include "quest_log_fixture.h"
#include "script/lua_manager.h"

namespace client::dialogs::test {
namespace {

using Slots = std::array<uint16_t, CQuestManage::kTrackSlots>;

// Each function notes its name and arguments (numbers by value, others by
// type) and answers "answer".
constexpr const char* kTaskFixture = R"(
calls = {}
answer = true
local function note(name, ...)
  local parts = {name}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    parts[#parts + 1] = type(v) == 'number' and tostring(v) or type(v)
  end
  calls[#calls + 1] = table.concat(parts, ' ')
end
Task = {}
for _, name in ipairs({'trackTask', 'unTrackTask', 'updateTrackTask', 'updatAllTrackTask'}) do
  Task[name] = function(...) note(name, ...) return answer end
end
)";

class QuestTrackingTest : public QuestLogTest {
 public:
  void SetUp() override {
    QuestLogTest::SetUp();
    lua_ = LuaManager::getInstance()->getCurrentState();
    ASSERT_TRUE(RunChunk(lua_, kTaskFixture));
    // A request is noted among the script calls, to show the order.
    QuestServices services = InstalledQuestServices();
    services.send = [this](const uint8_t* bytes, uint32_t length) {
      requests.emplace_back(bytes, bytes + length);
      RunChunk(lua_, "calls[#calls + 1] = 'send'");
    };
    services.petCount = [this](uint32_t kind) { return pets.count(kind) ? pets[kind] : 0; };
    SetQuestServices(std::move(services));
  }
  void TearDown() override {
    ASSERT_TRUE(RunChunk(lua_, "Task = nil calls = nil answer = nil"));
    QuestLogTest::TearDown();
  }
  void hold(const std::vector<TaskRecord>& records) {
    const Bytes list = TaskList(records);
    ASSERT_TRUE(log().OnA2CGetTaskListMsg(list.data(), static_cast<uint32_t>(list.size())));
  }
  void trackOneToTen() {
    for (uint16_t id = 1; id <= 10; ++id) ASSERT_TRUE(log().addTrack(id, false));
    TakeScriptCalls(lua_);
  }
  static Bytes TrackedMessage(const Slots& slots) {
    cvgame::msg::QuestTrackedTasks message;
    message.tasks = slots;
    return Encoded(message);
  }
  bool deliver(const Bytes& message) {
    return log().OnA2CTrackTasksMsg(message.data(), static_cast<uint32_t>(message.size()));
  }
  std::string scriptCalls() { return TakeScriptCalls(lua_); }

  std::map<uint32_t, int32_t> pets;
  lua_State* lua_ = nullptr;
};

TEST_F(QuestTrackingTest, AnEleventhTrackGivesTheHintAndChangesNothing) {
  trackOneToTen();
  const Slots full = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  ASSERT_EQ(log().trackedTasks(), full);
  EXPECT_FALSE(log().addTrack(11, true));
  EXPECT_EQ(hints, std::vector<std::string>{"STRING_TRACK_TASKFULL|"});
  EXPECT_EQ(log().trackedTasks(), full);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(scriptCalls(), "");
}

TEST_F(QuestTrackingTest, UntrackingSlot3MovesTheLaterSlotsDown) {
  trackOneToTen();
  EXPECT_TRUE(log().unTrackTask(4, true));
  EXPECT_EQ(log().trackedTasks(), (Slots{1, 2, 3, 5, 6, 7, 8, 9, 10, 0}));
  EXPECT_EQ(requests, std::vector<Bytes>{(Bytes{0xdc, 0x04, 4, 0})});
  EXPECT_EQ(scriptCalls(), "send, unTrackTask 4");
  // An id not tracked: nothing sent, no script call.
  EXPECT_FALSE(log().unTrackTask(4, true));
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(scriptCalls(), "");
  // Without send only the script hears it.
  EXPECT_TRUE(log().unTrackTask(10, false));
  EXPECT_EQ(log().trackedTasks(), (Slots{1, 2, 3, 5, 6, 7, 8, 9, 0, 0}));
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(scriptCalls(), "unTrackTask 10");
  // A free slot holds no task: id 0 is never tracked.
  EXPECT_FALSE(log().unTrackTask(0, true));
  EXPECT_EQ(log().trackedTasks(), (Slots{1, 2, 3, 5, 6, 7, 8, 9, 0, 0}));
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(scriptCalls(), "");
}

TEST_F(QuestTrackingTest, TheTrackRequestGoesBeforeTheScriptWithTheTasksTime) {
  hold({Task(2, {}, kTimeLimit, -500)});
  EXPECT_TRUE(log().addTrack(2, true));
  EXPECT_EQ(requests, std::vector<Bytes>{(Bytes{0xdb, 0x04, 2, 0})});
  EXPECT_EQ(scriptCalls(), "send, trackTask 2 1 -500");
  // A tracked id is not looked for: it takes a second slot.
  EXPECT_TRUE(log().addTrack(2, false));
  EXPECT_EQ(log().trackedTasks(), (Slots{2, 2}));
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_EQ(scriptCalls(), "trackTask 2 1 -500");
  // A task not held is tracked without a script call.
  EXPECT_TRUE(log().addTrack(8, false));
  EXPECT_FALSE(log().luaTrackTask(8));
  EXPECT_EQ(scriptCalls(), "");
}

TEST_F(QuestTrackingTest, TheServersSlotsAreStoredAsTheyStand) {
  log().addTrack(3, false);
  scriptCalls();
  const Slots gaps = {7, 0, 9};
  EXPECT_TRUE(deliver(TrackedMessage(gaps)));
  EXPECT_EQ(log().trackedTasks(), gaps);
  EXPECT_EQ(scriptCalls(), "");
  // One byte short or long: refused, nothing changed.
  Bytes shorter = TrackedMessage(Slots{1});
  shorter.pop_back();
  Bytes longer = TrackedMessage(Slots{1});
  longer.push_back(0);
  EXPECT_FALSE(deliver(shorter));
  EXPECT_FALSE(deliver(longer));
  EXPECT_EQ(logLines("[GMA2C_PLAYER_TRACK_TASKS] bad length 21"), 1);
  EXPECT_EQ(logLines("[GMA2C_PLAYER_TRACK_TASKS] bad length 23"), 1);
  EXPECT_EQ(log().trackedTasks(), gaps);
  // The next free slot is the first gap.
  EXPECT_TRUE(log().addTrack(4, false));
  EXPECT_EQ(log().trackedTasks(), (Slots{7, 4, 9}));
}

TEST_F(QuestTrackingTest, OnlyTrackedTasksAreUpdatedInTheScripts) {
  log().addTrack(5, false);
  scriptCalls();
  EXPECT_FALSE(log().luaUpdateTrackTask(0));
  EXPECT_FALSE(log().luaUpdateTrackTask(6));
  EXPECT_EQ(scriptCalls(), "");
  EXPECT_TRUE(log().luaUpdateTrackTask(5));
  EXPECT_TRUE(log().luaUpdateAllTrackTask());
  EXPECT_EQ(scriptCalls(), "updateTrackTask 5, updatAllTrackTask");
}

TEST_F(QuestTrackingTest, OnlyABooleanTrueCountsAndFailuresAreContained) {
  hold({Task(1)});
  log().addTrack(1, false);
  scriptCalls();
  struct Form {
    const char* script;
    const char* line;
  };
  const std::vector<Form> forms = {
      {"answer = 1", nullptr},
      {"answer = 'true'", nullptr},
      {"Task.trackTask = nil Task.unTrackTask = 3 Task.updateTrackTask = nil "
       "Task.updatAllTrackTask = nil",
       "Task.trackTask"},
      {"Task = nil", "Task"},
      {"Task = {trackTask = function() error('boom') end, unTrackTask = function() error('boom') "
       "end, updateTrackTask = function() error('boom') end, updatAllTrackTask = function() "
       "error('boom') end}",
       "[LUA]error occurred when call [CQuestManage::luaTrackTask]: Task.trackTask"}};
  for (const Form& form : forms) {
    SCOPED_TRACE(form.script);
    ASSERT_TRUE(RunChunk(lua_, kTaskFixture));
    ASSERT_TRUE(RunChunk(lua_, form.script));
    const int before = form.line != nullptr ? logLines(form.line) : 0;
    EXPECT_FALSE(log().luaTrackTask(1));
    EXPECT_FALSE(log().luaUpdateTrackTask(1));
    EXPECT_FALSE(log().luaUpdateAllTrackTask());
    EXPECT_FALSE(log().luaUnTrackTask(1));
    if (form.line != nullptr) {
      EXPECT_GT(logLines(form.line), before);
    }
  }
  // Every raising function is logged under its own label, all beginning
  // with the track call's name.
  for (const char* name : {"trackTask", "unTrackTask", "updateTrackTask", "updatAllTrackTask"})
    EXPECT_EQ(logLines(std::string("[LUA]error occurred when call [CQuestManage::luaTrackTask]: "
                                   "Task.") +
                       name + ". bug:"),
              1)
        << name;
  // A failing script leaves the slot changes made.
  EXPECT_TRUE(log().unTrackTask(1, true));
  EXPECT_TRUE(log().addTrack(1, true));
  EXPECT_EQ(log().trackedTasks(), (Slots{1}));
  EXPECT_EQ(requests.size(), 2u);
}

TEST_F(QuestTrackingTest, TasksTheScriptsRefuseAreUntrackedWithARequest) {
  hold({Task(1), Task(3)});
  // Task 2 is not held; the scripts refuse task 3.
  ASSERT_TRUE(RunChunk(lua_,
                       "Task.trackTask = function(id) calls[#calls + 1] = 'track ' .. id "
                       "return id ~= 3 end"));
  for (int id : {1, 2, 3}) log().addTrack(static_cast<uint16_t>(id), false);
  scriptCalls();
  log().updateAllTrack();
  EXPECT_EQ(log().trackedTasks(), (Slots{1}));
  EXPECT_EQ(requests, (std::vector<Bytes>{{0xdc, 0x04, 2, 0}, {0xdc, 0x04, 3, 0}}));
  EXPECT_EQ(scriptCalls(), "track 1, track 3, send, unTrackTask 2, send, unTrackTask 3");
}

TEST_F(QuestTrackingTest, AnItemGainHintsTheFirstTaskNeedingIt) {
  hold(
      {Task(1, {{3, 7, 0, 2}, {1, 50, 0, 5}}), Task(2, {{1, 50, 0, 5}}), Task(6, {{1, 60, 0, 3}})});
  log().addTrack(1, false);
  log().addTrack(6, false);
  scriptCalls();
  struct Case {
    uint32_t item;
    int32_t held;
    int32_t arriving;
    int32_t result;
    std::vector<std::string> hints;
    std::string calls;
  };
  const std::vector<Case> cases = {
      {50, 2, 2, 0, {"TASK_UPDATE_ITEM|[ Sword] Get item50 4/5"}, "updateTrackTask 1"},
      {50, 2, 9, 0, {"TASK_UPDATE_ITEM|[ Sword] Get item50 5/5"}, "updateTrackTask 1"},
      // The count already meets the need: no hint, but the tracking is
      // refreshed.
      {50, 5, 1, -1, {}, "updateTrackTask 1"},
      // No task needs it.
      {51, 0, 1, -1, {}, ""},
      // The task has no name.
      {60, 0, 1, -1, {}, "updateTrackTask 6"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    clearRecords();
    items[c.item] = c.held;
    EXPECT_EQ(log().onItemCountChange(c.item, c.arriving), c.result);
    EXPECT_EQ(hints, c.hints);
    EXPECT_EQ(scriptCalls(), c.calls);
  }
}

TEST_F(QuestTrackingTest, APetGainHintsWithThePetCountPlusOne) {
  hold({Task(5, {{2, 30, 0, 2}})});
  pets[30] = 0;
  EXPECT_EQ(log().onPetAdd(30), 0);
  pets[30] = 2;
  EXPECT_EQ(log().onPetAdd(30), -1);
  EXPECT_EQ(log().onPetAdd(31), -1);
  EXPECT_EQ(hints, std::vector<std::string>{"TASK_UPDATE_PET|[ Escort] " +
                                            CQuestManage::getConditionTypeText(2, false) +
                                            "monster30 1/2"});
}

TEST_F(QuestTrackingTest, TheTaskMessagesTrackWithoutRequestsExceptAutoTrack) {
  hold({Task(1, {{3, 7, 0, 5}}), Task(2)});
  log().addTrack(1, false);
  log().addTrack(2, false);
  scriptCalls();
  // A kill on a tracked task refreshes its tracking.
  const Bytes update = TaskUpdate(Task(1, {{3, 7, 1, 5}}));
  ASSERT_TRUE(log().OnA2CGetTaskUpdateMsg(update.data(), static_cast<uint32_t>(update.size())));
  EXPECT_EQ(scriptCalls(), "updateTrackTask 1");
  // A removed task is untracked without a request.
  const Bytes removed = {103, 0, 1, 0, 1};
  ASSERT_TRUE(log().OnA2CDeleteTaskMsg(removed.data(), static_cast<uint32_t>(removed.size())));
  EXPECT_EQ(log().trackedTasks(), (Slots{2}));
  EXPECT_EQ(scriptCalls(), "unTrackTask 1");
  // A new task with the option set is tracked with a request.
  autoTrack = true;
  const Bytes added = TaskUpdate(Task(9));
  ASSERT_TRUE(log().OnA2CGetTaskUpdateMsg(added.data(), static_cast<uint32_t>(added.size())));
  EXPECT_EQ(log().trackedTasks(), (Slots{2, 9}));
  EXPECT_EQ(scriptCalls(), "send, trackTask 9 0 0");
  // Clearing all untracks each without a request.
  requests.clear();
  log().clearAllTask();
  EXPECT_EQ(log().trackedTasks(), Slots{});
  EXPECT_EQ(scriptCalls(), "unTrackTask 2, unTrackTask 9");
  EXPECT_TRUE(requests.empty());
}

}  // namespace
}  // namespace client::dialogs::test
