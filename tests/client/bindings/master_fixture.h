// The master registration as start-up runs it, once per process and before
// any test: the built-in steps, a recording filler in every other slot (step
// 31's runs after the maps' client regions built into that step), "GUI_dot"
// in step 4, a class derived from the game-logic library's "ItemInfoBase" in
// step 14 (under a name of its own, "MasterItemInfoClient": the item-set
// registration's "ItemInfoClient" shares the state), a filler that throws in
// step 9, two overloads of one function name in the two function groups,
// and a pop-up menu object; "MyView" and "g_View" stay empty. The
// registration's log lines are kept.
#pragma once

#include <gtest/gtest.h>
#include <lua.h>

#include <array>
#include <luabind/luabind.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "binding_fixture.h"
#include "client/bindings/binding_steps.h"
#include "client/bindings/client_function_groups.h"
#include "client/bindings/client_functions.h"
#include "client/bindings/gui_dot_binding.h"
#include "zephrin/item_info.h"

namespace cvbind::test {

// The map dot widget as the tests stand it in.
struct MasterTestDot {
  int hidden = 0;
};

struct MasterItemInfoClient : zephrin::ItemInfoBase {
  MasterItemInfoClient() { nID = 4711; }
};

struct MasterRun {
  std::vector<int> steps;                    // steps of the recording fillers, in order
  std::vector<int> stepsMissingEarlier;      // fillers that found an earlier step's global missing
  std::vector<int> stepsSeeingRegions;       // fillers that found "ClientRegion"
  std::vector<int> stepsSeeingMapFunctions;  // fillers that found the maps' step-13 functions
  std::vector<std::string> log;              // the registration's log lines
};

inline MasterRun& masterRun() {
  static MasterRun run;
  return run;
}

// A global that each step leaves behind; the recording fillers set
// "MASTER_STEP_n".
inline std::string masterStepGlobal(int step) {
  switch (step) {
    case 1: return "MPID";
    case 3: return "ItemInfoBase";
    case 4: return "GUI_dot";
    case 9: return "";  // its filler throws
    case 13: return "g_SkillDB";
    case 14: return "MasterItemInfoClient";
    default: return "MASTER_STEP_" + std::to_string(step);
  }
}

template <int Step>
void recordMasterStep() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  for (int earlier = 1; earlier < Step; ++earlier) {
    const std::string name = masterStepGlobal(earlier);
    if (name.empty()) continue;
    lua_getglobal(L, name.c_str());
    if (lua_isnil(L, -1)) masterRun().stepsMissingEarlier.push_back(Step);
    lua_pop(L, 1);
  }
  auto defined = [L](const char* name) {
    lua_getglobal(L, name);
    const bool found = !lua_isnil(L, -1);
    lua_pop(L, 1);
    return found;
  };
  if (defined("ClientRegion") || defined("CClientRegionVector"))
    masterRun().stepsSeeingRegions.push_back(Step);
  if (defined("getChildClientRegions") && defined("playerMoveExecuteMoved"))
    masterRun().stepsSeeingMapFunctions.push_back(Step);
  masterRun().steps.push_back(Step);
  lua_pushinteger(L, Step);
  lua_setglobal(L, ("MASTER_STEP_" + std::to_string(Step)).c_str());
}

template <int... Steps>
constexpr std::array<BindingStep, sizeof...(Steps)> masterRecorders(
    std::integer_sequence<int, Steps...>) {
  return {&recordMasterStep<Steps + 1>...};
}

inline void masterThrowingStep() { throw std::runtime_error("the team classes broke"); }

inline void masterItemClasses() {
  luabind::module(LuaManager::getInstance()->getCurrentState())
      [luabind::class_<MasterItemInfoClient, zephrin::ItemInfoBase>("MasterItemInfoClient")
           .def(luabind::constructor<>())];
}

inline int masterMoveToChar(const luabind::object&) { return 1; }
inline int masterMoveToPlace(float, float, int, int) { return 4; }
inline luabind::scope masterMoveToFirst() { return luabind::def("TestMoveTo", &masterMoveToChar); }
inline luabind::scope masterMoveToSecond() {
  return luabind::def("TestMoveTo", &masterMoveToPlace);
}

inline void masterPopupMenu(lua_State* L) {
  lua_newtable(L);
  lua_pushstring(L, "popup");
  lua_setfield(L, -2, "kind");
  lua_setglobal(L, "DLG_POPUPMENU");
}

// Fills the slots and runs regAllLua the first time it is called.
inline void registerMasterOnce() {
  static const bool done = [] {
    constexpr auto recorders = masterRecorders(std::make_integer_sequence<int, 32>());
    // Filled in reverse: registration follows the table.
    for (int step = kBindingStepCount; step >= 1; --step) {
      if (step == 4)
        setBindingStep(step, &bindGuiDot<MasterTestDot>);
      else if (step == 9)
        setBindingStep(step, &masterThrowingStep);
      else if (step == 14)
        setBindingStep(step, &masterItemClasses);
      else if (step != 1 && step != 3 && step != 13)
        setBindingStep(step, recorders[step - 1]);
    }
    addClientFunctions(FunctionGroup::Second, &masterMoveToSecond);
    addClientFunctions(FunctionGroup::First, &masterMoveToFirst);
    setClientObjectBinding(ClientObject::PopupMenu, &masterPopupMenu);
    orvix::test::CaptureAppender log;
    regAllLua();
    masterRun().log = log.messages();
    return true;
  }();
  (void)done;
}

// The master registration runs before every test of the program, as the
// client's start-up runs it before any script: a test that registers a
// single unit then finds the master's classes in place, whatever order the
// tests run in, and the master's record of its steps sees no earlier unit.
class MasterRegistrationFirst : public ::testing::Environment {
 public:
  void SetUp() override { registerMasterOnce(); }
};
inline ::testing::Environment* const kMasterRegistrationFirst =
    ::testing::AddGlobalTestEnvironment(new MasterRegistrationFirst);

class MasterTest : public BindingTest {
 protected:
  void SetUp() override {
    registerMasterOnce();
    BindingTest::SetUp();
  }
  size_t countInRun(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : masterRun().log) n += line == text ? 1 : 0;
    return n;
  }
};

}  // namespace cvbind::test
