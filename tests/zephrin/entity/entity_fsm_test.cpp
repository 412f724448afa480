// The state-transition table, found in script snippets.
#include "zephrin/entity_fsm.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "script/lua_manager.h"
#include "support/capture_appender.h"

namespace zephrin {
namespace {

class EntityFSMTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run("STATE = nil"));
    log_.clear();
  }
  void TearDown() override { run("STATE = nil"); }
  static bool run(const std::string& chunk) {
    return LuaManager::getInstance()->DoString(chunk.c_str());
  }
  orvix::test::CaptureAppender log_;
};

// The process-wide table loads once: defined too late, it is never found.
TEST_F(EntityFSMTest, TheProcessWideTableLoadsOnce) {
  EntityFSM& first = EntityFSM::getInstance();
  EXPECT_FALSE(first.loaded());
  EXPECT_EQ(log_.messages(),
            std::vector<std::string>{
                "[EntityFSM::loadStateFSM - STATE]: nObjType(0) is not table! \r\n"});
  ASSERT_TRUE(run("STATE = {EntityFSM = {[3] = {[1] = 5}}}"));
  EntityFSM& again = EntityFSM::getInstance();
  EXPECT_EQ(&again, &first);
  EXPECT_FALSE(again.loaded());
  EXPECT_EQ(again.getNextState(1, 3), 1);
  EXPECT_EQ(log_.lines().size(), 1u);
}

TEST_F(EntityFSMTest, MissingTablesAreLoggedAndStayUnloaded) {
  EntityFSM table;
  table.loadStateFSM();
  ASSERT_TRUE(run("STATE = {EntityFSM = 'text'}"));
  table.loadStateFSM();
  EXPECT_FALSE(table.loaded());
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{
                "[EntityFSM::loadStateFSM - STATE]: nObjType(0) is not table! \r\n",
                "[EntityFSM::loadStateFSM - STATE.EntityFSM]: nObjType(4) is not table! \r\n"}));
  ASSERT_TRUE(run("STATE = {EntityFSM = {}}"));
  table.loadStateFSM();
  EXPECT_TRUE(table.loaded());
}

TEST_F(EntityFSMTest, NextStates) {
  ASSERT_TRUE(run(R"lua(
    STATE = {EntityFSM = {
      [3] = {[1] = 5, [2] = "6", [4] = 2.9, [5] = -2.9, [6] = 0/0, [7] = 1/0,
             [8] = 3e9},
      [5] = "not a table"}}
  )lua"));
  // The smallest i32, set from here: as a literal in a chunk it would be a
  // constant of the compiler's own table.
  luabind::object actions = LuaManager::getInstance()->getGlobals()["STATE"]["EntityFSM"];
  actions[3][9] = INT32_MIN;
  EntityFSM table;
  table.loadStateFSM();
  ASSERT_TRUE(table.loaded());
  log_.clear();
  struct Case {
    uint32_t state, action;
    int32_t next;
  };
  const Case cases[] = {{1, 3, 5},  {4, 3, 2}, {5, 3, -2}, {2, 3, 1},
                        {6, 3, 1},  {7, 3, 1}, {8, 3, 1},  {9, 3, INT32_MIN},
                        {10, 3, 1}, {1, 4, 1}, {1, 5, 1},  {1, 4294967295u, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(table.getNextState(c.state, c.action), c.next) << c.state << " " << c.action;
  // Absent or non-table action entries are logged by the type check.
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{"[getNextState]: nObjType(0) is not table! \r\n",
                                      "[getNextState]: nObjType(4) is not table! \r\n",
                                      "[getNextState]: nObjType(0) is not table! \r\n"}));
  // The table is held, not looked up again: replacing STATE changes nothing.
  ASSERT_TRUE(run("STATE = nil"));
  EXPECT_EQ(table.getNextState(1, 3), 5);
}

TEST_F(EntityFSMTest, ScriptErrorsWhileLookingUpAreLoggedNotFatal) {
  ASSERT_TRUE(run(R"lua(
    local failing = {__index = function(t, key) error("no entry " .. tostring(key)) end}
    STATE = setmetatable({}, failing)
  )lua"));
  EntityFSM table;
  table.loadStateFSM();
  EXPECT_FALSE(table.loaded());
  ASSERT_TRUE(run(R"lua(
    STATE = {EntityFSM = setmetatable({[2] = setmetatable({}, getmetatable(STATE))},
                                      getmetatable(STATE))}
  )lua"));
  table.loadStateFSM();
  ASSERT_TRUE(table.loaded());
  EXPECT_EQ(table.getNextState(1, 7), 1);
  EXPECT_EQ(table.getNextState(4, 2), 1);
  const std::vector<std::string> lines = log_.messages();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[0].find("[LUA]error occurred when call EntityFSM::loadStateFSM. bug: "),
            std::string::npos);
  EXPECT_NE(lines[0].find("no entry EntityFSM"), std::string::npos);
  EXPECT_NE(lines[1].find("[LUA]error occurred when call EntityFSM::getNextState. bug: "),
            std::string::npos);
  EXPECT_NE(lines[1].find("no entry 7"), std::string::npos);
  EXPECT_NE(lines[2].find("no entry 4"), std::string::npos);
}

}  // namespace
}  // namespace zephrin
