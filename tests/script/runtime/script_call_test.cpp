// The script call scope and the floating-point guard around calls into
// scripts.
#include "script/script_call.h"

#include <gtest/gtest.h>
#include <lua.h>

#include <luabind/luabind.hpp>

#include <stdexcept>
#include <string>

#include "orvix/kernel/fpu_control_guard.h"
#include "orvix/kernel/script_float_mode_held.h"
#include "platform/float_control.h"
#include "runtime_fixture.h"

namespace {

using orvix::script::ScriptCall;
using orvix::script::ScriptCallResult;
using orvix::test::CountLines;
using orvix::test::ManagerTest;
using platform::FloatControl;

constexpr const char* kScript =
    "function PeerageLevel_isOK(level) if level < 0 then error('negative level') end "
    "return level > 3 end";

class ScriptCallScope : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    ASSERT_TRUE(manager_->DoString(kScript));
    log_.clear();
  }

  bool isOK(int level) {
    return ScriptCallResult("[PeerageLevel::isOK]", false, [&](lua_State*) {
      luabind::object function;
      if (!manager_->getLuaObj(function, "PeerageLevel_isOK", LUA_TFUNCTION)) return false;
      return static_cast<bool>(luabind::call_function<bool>(function, level));
    });
  }
};

TEST_F(ScriptCallScope, SuccessfulCallGivesTheScriptResult) {
  EXPECT_TRUE(isOK(5));
  EXPECT_FALSE(isOK(2));
  EXPECT_TRUE(log_.lines().empty());
}

TEST_F(ScriptCallScope, FailingCallLogsItsLineAndGivesTheNeutralResult) {
  EXPECT_FALSE(isOK(-1));
  EXPECT_EQ(CountLines(log_,
                       "[LUA]error occurred when call [PeerageLevel::isOK]. bug: [string "
                       "\"" +
                           std::string(kScript) + "\"]:1: negative level !\r\n"),
            1)
      << (log_.lines().empty() ? "" : log_.lines()[0]);
  EXPECT_EQ(log_.lines().size(), 1u);
}

TEST_F(ScriptCallScope, NeutralResultsOfEveryKind) {
  const auto fail = [](lua_State* L) -> int {
    lua_pushstring(L, "pushed message");
    throw std::runtime_error("native failure");
  };
  EXPECT_EQ(ScriptCallResult("[Caller::count]", -1, fail), -1);
  EXPECT_EQ(ScriptCallResult<std::string>("[Caller::name]", "",
                                          [](lua_State* L) -> std::string {
                                            throw std::runtime_error("no message on the stack");
                                          }),
            "");
  EXPECT_FALSE(ScriptCall("[Caller::run]", [](lua_State*) { throw 42; }));
  EXPECT_EQ(
      CountLines(log_, "[LUA]error occurred when call [Caller::count]. bug: native failure !\r\n"),
      1);
  EXPECT_EQ(
      CountLines(
          log_, "[LUA]error occurred when call [Caller::name]. bug: no message on the stack !\r\n"),
      1);
  EXPECT_EQ(
      CountLines(log_, "[LUA]error occurred when call [Caller::run]. bug: unknown exception !\r\n"),
      1);
}

TEST_F(ScriptCallScope, StackTopComesBackAfterSuccessAndFailure) {
  EXPECT_TRUE(ScriptCall("[Caller::push]", [](lua_State* L) {
    lua_pushinteger(L, 1);
    lua_pushinteger(L, 2);
  }));
  EXPECT_EQ(lua_gettop(L), top_);
  EXPECT_FALSE(ScriptCall("[Caller::pushThenFail]", [](lua_State* L) {
    lua_pushinteger(L, 1);
    throw std::runtime_error("raised");
  }));
  EXPECT_EQ(lua_gettop(L), top_);
  EXPECT_EQ(
      CountLines(log_, "[LUA]error occurred when call [Caller::pushThenFail]. bug: raised !\r\n"),
      1);
}

// The guard gives scripts double precision and round to nearest with every
// exception masked, and the caller its own mode back, on both units.
class FloatGuard : public ::testing::Test {
 protected:
  void SetUp() override { original_ = platform::readFloatControl(); }
  void TearDown() override { platform::loadFloatControl(original_); }
  FloatControl original_;
};

TEST_F(FloatGuard, RestoresBothControlWords) {
  const struct {
    const char* name;
    FloatControl entry;
  } cases[] = {
      {"single precision, round toward zero", {0x007F, 0x7F80}},
      {"extended precision, flush to zero and denormals are zero", {0x037F, 0x9FC0}},
      {"divide-by-zero exception unmasked on x87 only", {0x027B, 0x1F80}},
      {"round up on SSE only", {0x027F, 0x5F80}},
  };
  for (const auto& c : cases) {
    platform::loadFloatControl(c.entry);
    {
      orvix::kernel::FpuControlGuard guard;
      const FloatControl inside = platform::readFloatControl();
      EXPECT_EQ(inside.x87, 0x027F) << c.name;
      EXPECT_EQ(inside.mxcsr & ~0x3Fu, 0x1F80u) << c.name;
      // Round to nearest: 1 + 2^-53 + 2^-60 rounds up, not down to 1.
      volatile double one = 1.0, small = 0x1p-53 + 0x1p-60;
      EXPECT_GT(one + small, 1.0) << c.name;
    }
    const FloatControl after = platform::readFloatControl();
    EXPECT_EQ(after.x87, c.entry.x87) << c.name;
    EXPECT_EQ(after.mxcsr & ~0x3Fu, c.entry.mxcsr & ~0x3Fu) << c.name;
  }
}

TEST_F(FloatGuard, ScriptModeOnEntryChangesNothing) {
  platform::loadFloatControl(platform::kScriptFloatControl);
  {
    orvix::kernel::FpuControlGuard guard;
    const FloatControl inside = platform::readFloatControl();
    EXPECT_EQ(inside.x87, 0x027F);
    EXPECT_EQ(inside.mxcsr & ~0x3Fu, 0x1F80u);
  }
  EXPECT_EQ(platform::readFloatControl().x87, 0x027F);
}

TEST_F(FloatGuard, ScriptsRunInScriptModeInsideAScope) {
  platform::loadFloatControl({0x027F, 0x7F80});  // SSE rounding toward zero
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  const bool ok = ScriptCall("[FloatGuard::script]", [](lua_State* L) {
    const FloatControl inside = platform::readFloatControl();
    EXPECT_EQ(inside.mxcsr & ~0x3Fu, 0x1F80u);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(platform::readFloatControl().mxcsr & ~0x3Fu, 0x7F80u);
  EXPECT_NE(L, nullptr);
}

// A hold makes the script mode current for a run of script calls, whose
// own guards leave it set, and gives the caller's mode back at its end.
TEST_F(FloatGuard, AHoldKeepsTheScriptModeAcrossItsCallsAndRestoresTheCallers) {
  const FloatControl entries[] = {{0x007F, 0x7F80}, {0x037F, 0x9FC0}, {0x027F, 0x1F80}};
  for (const FloatControl& entry : entries) {
    platform::loadFloatControl(entry);
    {
      const orvix::kernel::ScriptFloatModeHeld held;
      for (int call = 0; call < 3; ++call) {
        const bool ok = ScriptCall("[FloatGuard::held]", [&](lua_State*) {
          const FloatControl inside = platform::readFloatControl();
          EXPECT_EQ(inside.x87, 0x027F) << entry.x87 << " call " << call;
          EXPECT_EQ(inside.mxcsr & ~0x3Fu, 0x1F80u) << entry.mxcsr << " call " << call;
        });
        EXPECT_TRUE(ok);
        const FloatControl between = platform::readFloatControl();
        EXPECT_EQ(between.x87, 0x027F) << entry.x87;
        EXPECT_EQ(between.mxcsr & ~0x3Fu, 0x1F80u) << entry.mxcsr;
      }
      { const orvix::kernel::ScriptFloatModeHeld inner; }
      EXPECT_EQ(platform::readFloatControl().x87, 0x027F) << entry.x87;
    }
    const FloatControl after = platform::readFloatControl();
    EXPECT_EQ(after.x87, entry.x87);
    EXPECT_EQ(after.mxcsr & ~0x3Fu, entry.mxcsr & ~0x3Fu);
  }
}

}  // namespace
