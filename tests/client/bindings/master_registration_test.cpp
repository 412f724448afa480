// regAllLua as start-up runs it: the table's order with the built-in steps,
// empty slots, a failing step, "GUI_dot", a base from an earlier step, the
// maps' client regions and functions, the first script reading every step's
// global, and no second registration.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "master_fixture.h"

namespace cvbind::test {
namespace {

using MasterRegistrationTest = MasterTest;

TEST_F(MasterRegistrationTest, FilledStepsRanInTheTablesOrderAfterTheirPredecessors) {
  std::vector<int> expected;
  for (int step = 2; step <= kBindingStepCount; ++step)
    if (step != 3 && step != 4 && step != 9 && step != 13 && step != 14) expected.push_back(step);
  EXPECT_EQ(masterRun().steps, expected);
  EXPECT_TRUE(masterRun().stepsMissingEarlier.empty());
  EXPECT_TRUE(bindingsRegistered());
}

TEST_F(MasterRegistrationTest, AThrowingStepIsLoggedAndStartUpGoesOn) {
  EXPECT_EQ(countInRun("[regAllLua] step 9 (teams) failed: the team classes broke\r\n"), 1u);
  EXPECT_EQ(typeOf("MASTER_STEP_10"), "number");
  // Every slot was filled: no empty-slot line.
  for (const std::string& line : masterRun().log)
    EXPECT_EQ(line.find("is empty"), std::string::npos) << line;
}

TEST_F(MasterRegistrationTest, GuiDotIsAClassWithoutMembers) {
  EXPECT_EQ(value<std::string>("class_info(GUI_dot).name"), "GUI_dot");
  EXPECT_EQ(value<int>(R"(
    (function()
      local n = 0
      for name in pairs(class_info(GUI_dot).methods) do n = n + 1 end
      for name in pairs(class_info(GUI_dot).attributes) do n = n + 1 end
      return n
    end)())"),
            0);
}

TEST_F(MasterRegistrationTest, ADerivedClassOfStep14FindsItsBaseOfStep3) {
  EXPECT_EQ(value<int>("MasterItemInfoClient().nID"), 4711);
  EXPECT_TRUE(value<bool>("MasterItemInfoClient().wCountOrEndureMax == 0"));
}

// The first script of the client finds a global of every step that ran.
TEST_F(MasterRegistrationTest, EntryScriptReadsAGlobalOfEveryFilledStep) {
  std::string entry = "local missing = {}\n";
  for (int step = 1; step <= kBindingStepCount; ++step) {
    const std::string name = masterStepGlobal(step);
    if (name.empty()) continue;
    entry += "if " + name + " == nil then missing[#missing + 1] = '" + name + "' end\n";
  }
  entry += "entryMissing = table.concat(missing, ' ')\n";
  ASSERT_TRUE(manager_->DoBuffer(entry.data(), entry.size(), "entry.lua"));
  EXPECT_EQ(value<std::string>("entryMissing"), "");
}

TEST_F(MasterRegistrationTest, ASecondCallRegistersNothing) {
  ASSERT_TRUE(run("MASTER_STEP_2 = nil"));
  const size_t before = masterRun().steps.size();
  regAllLua();
  EXPECT_EQ(masterRun().steps.size(), before);
  EXPECT_EQ(typeOf("MASTER_STEP_2"), "nil");
  EXPECT_EQ(count("[regAllLua] the bindings are in place already; nothing is registered again\r\n"),
            1u);
  ASSERT_TRUE(run("MASTER_STEP_2 = 2"));
}

// The maps' classes are step 31's, after every earlier step and before
// step 32; their two functions join step 13's first group.
TEST_F(MasterRegistrationTest, MapRegionsInStep31AndMapFunctionsInStep13) {
  EXPECT_EQ(masterRun().stepsSeeingRegions, (std::vector<int>{31, 32}));
  std::vector<int> afterStep13;
  for (int step : masterRun().steps)
    if (step > 13) afterStep13.push_back(step);
  EXPECT_EQ(masterRun().stepsSeeingMapFunctions, afterStep13);
  EXPECT_FALSE(masterBindingTable().empty(31));

  EXPECT_EQ(typeOf("ClientRegion"), "userdata");
  ASSERT_TRUE(
      run("local kids = CClientRegionVector(); getChildClientRegions(nil, kids); "
          "masterRegionKids = kids:size()"));
  EXPECT_EQ(value<int>("masterRegionKids"), 0);
  EXPECT_TRUE(run("playerMoveExecuteMoved(7)")) << "no trigger has this id: nothing happens";
  ASSERT_TRUE(run("masterRegionKids = nil"));
}

}  // namespace
}  // namespace cvbind::test
