// The task and widget views over the task stubs: lookups, fallbacks and
// their lines, the requirement record and the prize lists.
#include "zephrin/task_access.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <cstring>
#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "zephrin/task/task_stubs.h"

namespace zephrin {
namespace {

// Runs the task and widget views against a Lua "Task" table that SetUp loads from the stub chunk
// and TearDown removes again. Tests reach a view through the task helpers, call a reader and
// compare both its result and the exact log lines that log_ caught. Lines pile up across calls, so
// a test clears log_ before it starts a new group of checks. The Lua state comes from the
// LuaManager singleton and outlives each test, so whatever a test leaves in it reaches the next
// one.
class TaskAccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reloading the chunk for each test undoes changes such as "Task.raise = true" or "Task = nil"
    // made by the test before.
    ASSERT_TRUE(run(test::kTaskStubs));
    L = LuaManager::getInstance()->getCurrentState();
    top_ = lua_gettop(L);
    log_.clear();
  }
  void TearDown() override {
    // The height was taken after the stubs ran, so a reader that leaves a value on the Lua stack
    // fails here even when its result was right.
    EXPECT_EQ(lua_gettop(L), top_);
    run("Task = nil");
  }
  static bool run(const char* chunk) { return LuaManager::getInstance()->DoString(chunk); }
  static LuaTaskCommon task(int id) {
    // EXPECT and not ASSERT: a fatal assertion returns without a value and does not compile in a
    // function that returns one. After a failed lookup the caller goes on with a default view.
    LuaTaskCommon view;
    EXPECT_TRUE(LuaTaskCommon::getTask(id, view)) << id;
    return view;
  }
  static LuaWidgetCommon conditionOf(int id) {
    return LuaWidgetCommon(task(id).getCompleteConWidget());
  }
  static TaskNeedInfo cleared() {
    TaskNeedInfo info;
    // Zeroes the record byte by byte, which the comparison of whole records with memcmp further
    // down relies on.
    std::memset(&info, 0, sizeof info);
    return info;
  }
  std::string lastLabel() {
    const luabind::object label = luabind::globals(L)["Task"]["lastLabel"];
    // The stub finders store their label argument in Task.lastLabel. Before any finder has run the
    // field is nil, which the type test turns into "" instead of a failed cast.
    return luabind::type(label) == LUA_TSTRING ? luabind::object_cast<std::string>(label) : "";
  }

  lua_State* L = nullptr;
  int top_ = 0;
  orvix::test::CaptureAppender log_;
};

TEST_F(TaskAccessTest, FindsTasksAndPassesTheLabels) {
  const LuaTaskCommon first = task(1);
  // Only the label of the latest finder call is kept, so each label check must directly follow the
  // call it is about.
  EXPECT_EQ(lastLabel(), "LuaTaskCommon::findTaskByID");
  EXPECT_EQ(first.getID(), 1);
  std::string name;
  EXPECT_TRUE(LuaTaskCommon::getTaskName(1, name));
  EXPECT_EQ(name, "First steps");
  LuaWidgetCommon widget;
  EXPECT_TRUE(LuaWidgetCommon::getWidget(1, 7, widget));
  EXPECT_EQ(lastLabel(), "LuaWidgetCommon::getWidget");
  // This lookup goes through the task's own findWidgetByID, while getWidget above goes through the
  // finder in the global Task; the two labels tell them apart.
  EXPECT_TRUE(first.findWidgetByID(7).is_valid());
  EXPECT_EQ(lastLabel(), "LuaTaskCommon::findWidgetByID");
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(TaskAccessTest, MissingTasksAndWidgetsFallBackWithTheirLines) {
  LuaTaskCommon view;
  EXPECT_FALSE(LuaTaskCommon::getTask(42, view));
  EXPECT_FALSE(view.isValid());
  // The preset text shows that a failed lookup leaves the caller's string alone.
  std::string name = "kept";
  EXPECT_FALSE(LuaTaskCommon::getTaskName(42, name));
  EXPECT_EQ(name, "kept");
  LuaWidgetCommon widget;
  EXPECT_FALSE(LuaWidgetCommon::getWidget(1, 8, widget));
  // Type 0 is Lua's nil. getTask and getTaskName log the same line once each, and the missing
  // widget adds a line with both ids.
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{
                "[LuaTaskCommon::check]: nObjType(0) is not table! \r\n",
                "[LuaTaskCommon::check]: nObjType(0) is not table! \r\n",
                "[LuaWidgetCommon::getWidget]: widget(taskid:1, widgetid:8) not find!\r\n"}));
}

TEST_F(TaskAccessTest, FindersThatRaiseAreLogged) {
  ASSERT_TRUE(run("Task.raise = true"));
  // The Lua error does not reach the caller: it is logged and the result is nil.
  EXPECT_EQ(luabind::type(LuaTaskCommon::findTaskByID(1)), LUA_TNIL);
  LuaWidgetCommon widget;
  EXPECT_FALSE(LuaWidgetCommon::getWidget(1, 7, widget));
  const std::vector<std::string> lines = log_.messages();
  // One line comes from findTaskByID and two from getWidget, which logs the raised error and then
  // the widget it could not find.
  ASSERT_EQ(lines.size(), 3u);
  // rfind with position 0 matches only at the start, so it tests the prefix. The error text after
  // it is searched separately, as Lua may put a chunk position before the message.
  EXPECT_EQ(lines[0].rfind("[LUA]error occurred when call LuaTaskCommon::findTaskByID. bug: ", 0),
            0u);
  EXPECT_NE(lines[0].find("finder raised"), std::string::npos);
  EXPECT_EQ(lines[1].rfind("[LUA]error occurred when call LuaWidgetCommon::getWidget. bug: ", 0),
            0u);
  EXPECT_EQ(lines[2], "[LuaWidgetCommon::getWidget]: widget(taskid:1, widgetid:7) not find!\r\n");
}

TEST_F(TaskAccessTest, WithoutTheTaskTableNothingIsCalled) {
  ASSERT_TRUE(run("Task = nil"));
  // The table check fails before any finder is reached, so the log holds the type line and no
  // "[LUA]error" line.
  EXPECT_EQ(luabind::type(LuaTaskCommon::findTaskByID(1)), LUA_TNIL);
  EXPECT_EQ(log_.messages(), std::vector<std::string>{
                                 "[LuaTaskCommon::findTaskByID]: nObjType(0) is not table! \r\n"});
}

TEST_F(TaskAccessTest, FieldReadersAndFallbacks) {
  const LuaTaskCommon first = task(1);
  // Task 1 sets _bPrizeShow_Accept to false, so this false is a value that was read.
  // _bPrizeShow_Browse is absent from the stub, so the next call falls back to true and logs it.
  EXPECT_FALSE(first.getPrizeShow_Accept());
  EXPECT_TRUE(first.getPrizeShow_Browse());
  EXPECT_EQ(log_.messages().back(),
            "[LuaTaskCommon::getPrizeShow_Browse]: Task._bPrizeShow_Browse is not bool!\r\n");
  log_.clear();
  const LuaTaskCommon six = task(6);
  // Task 6 has the string "six" as its id, Lua type 4. getID logs two lines for it and gives -1,
  // while the absent name costs one line.
  EXPECT_EQ(six.getID(), -1);
  std::string name = "kept";
  EXPECT_FALSE(six.getName(name));
  EXPECT_EQ(name, "kept");
  EXPECT_EQ(log_.messages(), (std::vector<std::string>{
                                 "[LuaTaskCommon::getID]: nObjType(4) is not number! \r\n",
                                 "[LuaTaskCommon::getID]: Task._nID is not number!\r\n",
                                 "[LuaTaskCommon::getName]: nObjType(0) is not string! \r\n"}));
  log_.clear();
  // A condition widget whose lookup raises gives nil after the call line.
  EXPECT_EQ(luabind::type(six.getCompleteConWidget()), LUA_TNIL);
  ASSERT_EQ(log_.messages().size(), 1u);
  EXPECT_NE(log_.messages()[0].find("LuaTaskCommon::getCompleteConWidget. bug: "),
            std::string::npos);
}

TEST_F(TaskAccessTest, RequirementRecord) {
  TaskNeedInfo info = cleared();
  // The stub lists need(1, 5001, 3, true) and need(3, 70000, 260, false). bHidden is the opposite
  // of _bShow, so the first entry gets 0 and the second 1.
  ASSERT_TRUE(task(1).getTaskInfo(info, true));
  EXPECT_EQ(uint32_t(info.nTaskID), 1);
  EXPECT_EQ(info.nTimeType, 1);
  EXPECT_EQ(uint32_t(info.nTimeLimit), 600u);
  EXPECT_EQ(info.entries[0].cType, 1);
  EXPECT_EQ(uint32_t(info.entries[0].nID), 5001u);
  EXPECT_EQ(info.entries[0].cNeed, 3);
  EXPECT_EQ(info.entries[0].bHidden, 0);
  EXPECT_EQ(uint32_t(info.entries[1].nID), 70000u);
  EXPECT_EQ(info.entries[1].cNeed, 260 - 256) << "the low eight bits";
  EXPECT_EQ(info.entries[1].bHidden, 1);
  // The dialog reads the entries as one block of 28 bytes.
  const auto* block = reinterpret_cast<const uint8_t*>(&info) + 8;
  // An entry takes 7 bytes: type, four id bytes, need and hidden flag. The second id therefore
  // starts at byte 8, and 70000 = 0x011170 is read back from 0x70, 0x11 and 0x01, low byte first.
  EXPECT_EQ(block[7], 3) << "the second entry's type starts at byte 7";
  EXPECT_EQ(block[8] | block[9] << 8 | block[10] << 16, 70000);
  const uint8_t zeros[7] = {};
  // Only two requirements were listed, so the third entry, bytes 14 to 20, must still be zero.
  EXPECT_EQ(std::memcmp(block + 14, zeros, 7), 0);

  // Without the read-show flag, "_bShow" is not read.
  info = cleared();
  // The second stub entry has _bShow = false and was hidden above; with the flag off it keeps 0.
  ASSERT_TRUE(conditionOf(1).getNeedInfo(info, false));
  EXPECT_EQ(info.entries[1].bHidden, 0);
}

TEST_F(TaskAccessTest, ListsOfFiveFillFourEntries) {
  struct {
    TaskNeedInfo info;
    uint8_t after[8];
  } framed;
  // The order matters: the pattern covers record and guard bytes, then only the record is reset,
  // so a fifth entry written past the end would change the guard.
  std::memset(&framed, 0xAB, sizeof framed);
  framed.info = cleared();
  ASSERT_TRUE(task(2).getTaskInfo(framed.info, true));
  EXPECT_EQ(uint32_t(framed.info.entries[3].nID), 4u);
  for (uint8_t byte : framed.after) EXPECT_EQ(byte, 0xAB) << "nothing written past the record";
  // Task 2 does carry _nTimeLimit = 5, but its _nTimeType is 0, so the limit is not taken over.
  EXPECT_EQ(uint32_t(framed.info.nTimeLimit), 0u) << "no time rule leaves the limit";
}

TEST_F(TaskAccessTest, MalformedRequirementsFail) {
  TaskNeedInfo info = cleared();
  // The second list element of task 4 is the plain number 5, Lua type 3. The first was already
  // stored when the reader stopped, so a caller must not use the record after false.
  EXPECT_FALSE(conditionOf(4).getNeedInfo(info, true));
  EXPECT_EQ(uint32_t(info.entries[0].nID), 1u) << "entries before the failure stay";
  EXPECT_EQ(log_.messages().back(),
            "[LuaWidgetCommon::getNeedInfo - objdb]: nObjType(3) is not table! \r\n");
  info = cleared();
  log_.clear();
  EXPECT_FALSE(conditionOf(5).getNeedInfo(info, true)) << "missing _bShow with the flag";
  EXPECT_EQ(log_.messages().back(),
            "[LuaWidgetCommon::getNeedInfo - _bShow]: nObjType(0) is not boolean! \r\n");
  info = cleared();
  // The same list passes once _bShow is not needed. Only success is checked, not the numbers that
  // such values become.
  EXPECT_TRUE(conditionOf(5).getNeedInfo(info, false)) << "NaN, infinities and 2^40 convert";
  // Empty list and a time rule without a limit.
  info = cleared();
  // An empty list is valid by itself. getTaskInfo fails on the same widget because it also needs
  // the time rule, and type 2 has no _nTimeLimit here. The last call passes a Lua number where a
  // table belongs.
  EXPECT_TRUE(conditionOf(3).getNeedInfo(info, true));
  EXPECT_FALSE(conditionOf(3).getTaskInfo(info, true));
  EXPECT_FALSE(LuaWidgetCommon::getTaskInfoOf(luabind::object(L, 3), info, true));
}

TEST_F(TaskAccessTest, WidgetWithoutListHasNoRequirements) {
  TaskNeedInfo info = cleared();
  // Task 7 has no _tDBList at all. Unlike a malformed list this counts as success, writes nothing
  // and logs nothing.
  EXPECT_TRUE(conditionOf(7).getTaskInfo(info, true));
  const TaskNeedInfo zero = cleared();
  EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(TaskAccessTest, TimeRules) {
  // Starting both at 9 makes visible that the later calls write them, even where the result is 0.
  int32_t type = 9;
  int32_t limit = 9;
  EXPECT_FALSE(LuaTaskCommon::getTaskTimeLimit(0, type, limit));
  EXPECT_EQ(
      log_.messages(),
      std::vector<std::string>{"[LuaTaskCommon::getTaskTimeLimit]: nTaskID(0) <= 0, error! \r\n"});
  EXPECT_TRUE(LuaTaskCommon::getTaskTimeLimit(1, type, limit));
  EXPECT_EQ(type, 1);
  EXPECT_EQ(limit, 600);
  log_.clear();
  // The widget that fails getTaskInfo succeeds here: the missing limit becomes 0 and is only
  // logged.
  EXPECT_TRUE(LuaTaskCommon::getTaskTimeLimit(3, type, limit));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(limit, 0);
  EXPECT_EQ(log_.messages().back(),
            "[LuaWidgetCommon::getTimeLimit]: _nTimeLimit is not number!\r\n");
}

TEST_F(TaskAccessTest, PrizeLists) {
  const LuaWidgetCommon execute(task(1).getCompleteExeWidget());
  int32_t ids[4] = {};
  int32_t counts[4] = {};
  // The list {11, 1, 12, 2, 13} is read as pairs of id and count. 13 has no count and is dropped,
  // and the unused slots stay 0.
  EXPECT_TRUE(execute.getPrizeItem(ids, counts)) << "an odd last element is ignored";
  EXPECT_EQ(std::vector<int32_t>(ids, ids + 4), (std::vector<int32_t>{11, 12, 0, 0}));
  EXPECT_EQ(std::vector<int32_t>(counts, counts + 4), (std::vector<int32_t>{1, 2, 0, 0}));
  // Five pairs do not fit four slots. The call fails, yet the first four pairs are already
  // written, as ids[3] shows.
  EXPECT_FALSE(execute.getSelectItem(ids, counts));
  EXPECT_EQ(ids[3], 4);
  EXPECT_EQ(log_.messages().back(),
            "[LuaWidgetCommon::getSelectItem]: item count over range(4)!\r\n");
  int32_t pet = 0;
  int32_t second = 0;
  // There is room for one pair, so 900 is stored and the second pair, starting with 901, makes the
  // call fail.
  EXPECT_FALSE(execute.getPrizePet(pet, second));
  EXPECT_EQ(pet, 900);
  EXPECT_EQ(log_.messages().back(), "[LuaWidgetCommon::getPrizePet]: pet count over range(1)!\r\n");

  const LuaWidgetCommon third(task(3).getCompleteExeWidget());
  EXPECT_TRUE(third.getPrizePet(pet, second));
  EXPECT_EQ(second, 2);
  // The count in {1, "x"} is a string, Lua type 4, which fails the whole list.
  EXPECT_FALSE(third.getPrizeItem(ids, counts));
  EXPECT_EQ(log_.messages().back(),
            "[LuaWidgetCommon::getPrizeItem -- objarg[i]]: nObjType(4) is not number! \r\n");
  log_.clear();
  EXPECT_FALSE(third.getSelectItem(ids, counts)) << "no list at all";
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(TaskAccessTest, DescriptionTexts) {
  std::string text;
  EXPECT_TRUE(task(1).getBrowseDesc(text)) << "accept widget of the same task";
  EXPECT_EQ(text, "accept here");
  EXPECT_EQ(lastLabel(), "LuaTaskCommon::findWidgetByID");
  // Both lookups give the same words, so without this reset the old text could pass for the new
  // one.
  text.clear();
  EXPECT_TRUE(task(3).getBrowseDesc(text));
  EXPECT_EQ(text, "accept here");
  EXPECT_EQ(lastLabel(), "LuaWidgetCommon::getWidget") << "another task's widget through Task";
  log_.clear();
  // Task 7 names widget 1 of task 99, which the stubs do not contain.
  EXPECT_FALSE(task(7).getBrowseDesc(text));
  EXPECT_EQ(log_.messages().back(),
            "[LuaTaskCommon::getBrowseDesc]: widget(taskID: 99, widgetID: 1) not find!\r\n");
  EXPECT_TRUE(task(1).getDescReward(text));
  EXPECT_EQ(text, "gold");
  EXPECT_TRUE(task(1).getDescNeed(text));
  EXPECT_EQ(text, "wolves");
  log_.clear();
  // The execute widget of task 4 is a string, which counts as no widget.
  EXPECT_FALSE(task(4).getDescReward(text));
  EXPECT_FALSE(task(4).getDescNeed(text));
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{
                "[LuaTaskCommon::getDescReward]: task(4), getCompleteExeWidget not find!\r\n",
                "[LuaTaskCommon::getDescNeed]: task(4), getCompleteExeWidget not find!\r\n"}));
  // messages() leaves out the level, so lines() is needed to see that a missing reward is logged
  // as Info and a missing need as Error.
  EXPECT_NE(log_.lines()[0].find("<Info>"), std::string::npos);
  EXPECT_NE(log_.lines()[1].find("<Error>"), std::string::npos);
}

TEST_F(TaskAccessTest, ScriptFunctionsAndConstants) {
  // Must come before the chunk, which calls the registered functions as globals.
  registerTaskScript(L);
  ASSERT_TRUE(run(R"lua(
    taskResult = {taskTransformHypertextID(5, 3), taskTransformHypertextID(60001, 3),
                  ifQuestGut(1000), ifQuestGut(1001), ifQuestGut(0),
                  TASKNEED_EVENTEXT, TASK_SUCCEED_WAIT, EXECUTE_TYPE_TASK_COMPLETE_RE,
                  MAX_COMPLETE_TASK_NUM, taskTransformHypertextID(-32767, 60000)}
  )lua"));
  const luabind::object result = luabind::globals(L)["taskResult"];
  // The widget id goes in the upper 16 bits and the task id in the lower: 3 * 65536 + 5 = 196613.
  // Task id 60001 is refused with 0 and a log line.
  EXPECT_EQ(luabind::object_cast<double>(result[1]), 3 * 65536 + 5);
  EXPECT_EQ(luabind::object_cast<double>(result[2]), 0);
  EXPECT_TRUE(luabind::object_cast<bool>(result[3]));
  EXPECT_FALSE(luabind::object_cast<bool>(result[4]));
  EXPECT_FALSE(luabind::object_cast<bool>(result[5]));
  EXPECT_EQ(luabind::object_cast<double>(result[6]), 5);
  EXPECT_EQ(luabind::object_cast<double>(result[7]), 5);
  EXPECT_EQ(luabind::object_cast<double>(result[8]), 8);
  EXPECT_EQ(luabind::object_cast<double>(result[9]), 2560);
  // -32767 has the low 16 bits 0x8001 and 60000 is 0xEA60, together 0xEA608001, which reads as a
  // negative int32_t. Neither argument is logged as an error.
  EXPECT_EQ(luabind::object_cast<double>(result[10]), static_cast<int32_t>(0xEA608001u));
  EXPECT_EQ(log_.messages(),
            std::vector<std::string>{"[transformHypertextID]: par(task:60001, widget:3) error!"});
  // TearDown removes only Task, so this global has to be dropped here.
  run("taskResult = nil");
}

}  // namespace
}  // namespace zephrin
