// The step table on its own (no built-in steps): order, empty slots,
// repeated fillers, failing steps and a base class from an earlier step.
#include <gtest/gtest.h>
#include <lauxlib.h>

#include <array>
#include <luabind/luabind.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "binding_fixture.h"
#include "client/bindings/binding_steps.h"

namespace cvbind::test {
namespace {

// The steps that ran, in order, and the steps that found an earlier
// step's global missing.
std::vector<int> tableSteps;
std::vector<int> tableStepsMissingEarlier;

// Step n sets the global "TABLE_STEP_n" after checking those of the steps
// before it that ran.
template <int Step>
void recordTableStep() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  for (int earlier : tableSteps) {
    lua_getglobal(L, ("TABLE_STEP_" + std::to_string(earlier)).c_str());
    if (lua_isnil(L, -1)) tableStepsMissingEarlier.push_back(Step);
    lua_pop(L, 1);
  }
  tableSteps.push_back(Step);
  lua_pushinteger(L, Step);
  lua_setglobal(L, ("TABLE_STEP_" + std::to_string(Step)).c_str());
}

template <int... Steps>
constexpr std::array<BindingStep, sizeof...(Steps)> tableRecorders(
    std::integer_sequence<int, Steps...>) {
  return {&recordTableStep<Steps + 1>...};
}
constexpr auto kTableRecorders = tableRecorders(std::make_integer_sequence<int, 32>());

void throwingStep() { throw std::runtime_error("the team classes broke"); }

// A luabind error: the failed script call's message is on the stack.
void failingScriptStep() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  luaL_loadstring(L, "error('no base class here', 0)");
  luabind::object chunk(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  luabind::call_function<void>(chunk);
}

class BindingTableTest : public BindingTest {
 protected:
  void SetUp() override {
    BindingTest::SetUp();
    tableSteps.clear();
    tableStepsMissingEarlier.clear();
    ASSERT_TRUE(run("for n = 1, 32 do _G['TABLE_STEP_' .. n] = nil end"));
  }
};

TEST_F(BindingTableTest, StepsRunInTheTablesOrderWhateverTheOrderOfFilling) {
  for (const bool reverse : {false, true}) {
    SCOPED_TRACE(reverse ? "filled in reverse" : "filled in order");
    SetUp();
    BindingTable table(BindingTable::BuiltIns::Left);
    for (int i = 0; i < kBindingStepCount; ++i) {
      const int step = reverse ? kBindingStepCount - i : i + 1;
      ASSERT_TRUE(table.add(step, kTableRecorders[step - 1]));
    }
    table.run();
    std::vector<int> expected;
    for (int step = 1; step <= kBindingStepCount; ++step) expected.push_back(step);
    EXPECT_EQ(tableSteps, expected);
    EXPECT_TRUE(tableStepsMissingEarlier.empty());
    EXPECT_TRUE(messages().empty());
  }
}

TEST_F(BindingTableTest, EachEmptySlotWritesOneInfoLinePerRun) {
  BindingTable table(BindingTable::BuiltIns::Left);
  ASSERT_TRUE(table.add(5, kTableRecorders[4]));
  ASSERT_TRUE(table.add(26, kTableRecorders[25]));
  table.run();
  table.run();
  EXPECT_EQ(tableSteps, (std::vector<int>{5, 26, 5, 26}));
  const std::vector<std::string> lines = log_.lines();
  EXPECT_EQ(lines.size(), 2u * 30u);
  EXPECT_EQ(count("[regAllLua] step 4 (GUI_dot) is empty\r\n"), 2u);
  EXPECT_EQ(count("[regAllLua] step 2 (engine) is empty\r\n"), 2u);
  EXPECT_EQ(count("[regAllLua] step 5 (ActorLua) is empty\r\n"), 0u);
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("<Info>", 0), 0u) << line;
}

TEST_F(BindingTableTest, FillersOfOneStepRunInTheOrderAddedAndOnceEach) {
  BindingTable table(BindingTable::BuiltIns::Left);
  ASSERT_TRUE(table.add(26, kTableRecorders[2]));
  ASSERT_TRUE(table.add(26, kTableRecorders[0]));
  EXPECT_FALSE(table.add(26, kTableRecorders[2]));
  EXPECT_EQ(count("[setBindingStep] step 26 (dialogs) holds this filler already\r\n"), 1u);
  EXPECT_FALSE(table.add(0, kTableRecorders[0]));
  EXPECT_FALSE(table.add(33, kTableRecorders[0]));
  EXPECT_FALSE(table.add(7, nullptr));
  table.run();
  EXPECT_EQ(tableSteps, (std::vector<int>{3, 1}));
  EXPECT_TRUE(table.empty(7));
  EXPECT_FALSE(table.empty(26));
}

// A step that throws is logged with its number and name; the next step and
// the rest of the same step's fillers still run.
TEST_F(BindingTableTest, AFailingStepIsLoggedAndTheNextStepRuns) {
  BindingTable table(BindingTable::BuiltIns::Left);
  ASSERT_TRUE(table.add(9, &throwingStep));
  ASSERT_TRUE(table.add(9, kTableRecorders[8]));
  ASSERT_TRUE(table.add(10, &failingScriptStep));
  ASSERT_TRUE(table.add(11, kTableRecorders[10]));
  table.run();
  EXPECT_EQ(tableSteps, (std::vector<int>{9, 11}));
  EXPECT_EQ(count("[regAllLua] step 9 (teams) failed: the team classes broke\r\n"), 1u);
  EXPECT_EQ(count("[regAllLua] step 10 (CGame) failed: no base class here\r\n"), 1u);
}

struct TableStepBase {
  int base() const { return 7; }
};
struct TableStepDerived : TableStepBase {
  int own() const { return 8; }
};

void registerTableBase() {
  luabind::module(
      LuaManager::getInstance()->getCurrentState())[luabind::class_<TableStepBase>("TableStepBase")
                                                        .def("base", &TableStepBase::base)];
}
void registerTableDerived() {
  luabind::module(
      LuaManager::getInstance()
          ->getCurrentState())[luabind::class_<TableStepDerived, TableStepBase>("TableStepDerived")
                                   .def(luabind::constructor<>())
                                   .def("own", &TableStepDerived::own)];
}

// The base of step 3 is in place when step 14 derives from it, also when
// step 14 was filled first. (luabind registers a class once per state.)
TEST_F(BindingTableTest, ADerivedClassFindsItsBaseFromAnEarlierStep) {
  BindingTable table(BindingTable::BuiltIns::Left);
  ASSERT_TRUE(table.add(14, &registerTableDerived));
  ASSERT_TRUE(table.add(3, &registerTableBase));
  table.run();
  EXPECT_EQ(value<int>("TableStepDerived():base() * 10 + TableStepDerived():own()"), 78);
}

}  // namespace
}  // namespace cvbind::test
