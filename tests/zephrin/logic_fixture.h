// The manager's main state with the game-logic registrations of the frame
// passes and rules, a frame clock the tests move by hand, and helpers that
// run script stubs and read their values.
#pragma once

#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "script/lua_manager.h"
#include "support/capture_appender.h"
#include "zephrin/ability_cache.h"
#include "zephrin/fatigue_rules.h"
#include "zephrin/frame_tick.h"
#include "zephrin/lua_enum.h"
#include "zephrin/trigger_queues.h"
#include "zephrin/vehicle_records.h"

namespace zephrin::test {

// The frame clock of the tests; scripts move it with advanceTestTick(ms).
struct TestClock {
  static inline uint32_t now = 1000;
  static uint32_t read() { return now; }
  static int advance(lua_State* L) {
    now += static_cast<uint32_t>(luaL_checknumber(L, 1));
    return 0;
  }
};

// A script that breaks one step of a lookup, and the type-check line it
// gives.
struct LookupCase {
  const char* script;
  const char* checkLine;
};

class LogicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    manager_ = LuaManager::getInstance();
    L = manager_->getCurrentState();
    ASSERT_NE(L, nullptr);
    static const bool registered = [this] {
      regFatigueLua();
      regAbilityLua();
      regEventTimeLua();
      regQueueFuncLua();
      regLuaEnum();
      regVehicleLua();
      lua_register(L, "advanceTestTick", &TestClock::advance);
      return true;
    }();
    (void)registered;
    TestClock::now = 1000;
    setFrameTickSource(&TestClock::read);
    resetTriggerContainers();
    ASSERT_TRUE(run("TRIGGER = nil; calls = {}"));
    top_ = lua_gettop(L);
    log_.clear();
  }
  void TearDown() override {
    resetTriggerContainers();
    setFrameTickSource(nullptr);
    EXPECT_EQ(lua_gettop(L), top_) << "the stack was left changed";
  }

  // The game core's reset, and both passes switched off.
  static void resetTriggerContainers() {
    getEventTimeMap().clear();
    getEventTimeMap().setLoaded(false);
    getVQueueFunc().clear();
    getVQueueFunc().setLoaded(false);
  }

  bool run(const std::string& chunk) { return manager_->DoString(chunk.c_str()); }
  luabind::object eval(const std::string& expression) {
    EXPECT_TRUE(run("__test_value = " + expression)) << expression;
    return manager_->getGlobals()["__test_value"];
  }
  template <class T>
  T value(const std::string& expression) {
    return luabind::object_cast<T>(eval(expression));
  }
  // The script's record of calls, `calls`, joined by spaces.
  std::string calls() { return value<std::string>("table.concat(calls, ' ')"); }
  // The log lines without level and time.
  std::vector<std::string> messages() const { return log_.messages(); }

  LuaManager* manager_ = nullptr;
  lua_State* L = nullptr;
  int top_ = 0;
  orvix::test::CaptureAppender log_;
};

}  // namespace zephrin::test
