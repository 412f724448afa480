// The call gate: while the front end's thread holds script access, the game
// thread's next script call waits until the access is released.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "debugger_fixture.h"

namespace orvix::test {
namespace {

using CallGate = DebuggerTest;

TEST_F(CallGate, GameCallWaitsWhileTheFrontEndRunsScriptCode) {
  TestFrontEnd front([](SeenStop&) { return int{script::debugger::kGo}; });
  BreakEngine& engine = BreakEngine::instance();
  engine.enable(true);
  ASSERT_NE(engine.debugThread(), nullptr);
  ASSERT_TRUE(Run("Order = ''"));
  ASSERT_EQ(luaL_loadstring(L, "Order = Order .. 'game '"), 0);

  std::mutex lock;
  std::condition_variable changed;
  bool acquired = false;
  std::thread frontEnd([&] {
    engine.acquireScriptAccess();
    {
      std::lock_guard guard(lock);
      acquired = true;
    }
    changed.notify_all();
    // Runs on the debug thread, which passes the gate; the game's call is
    // held until the release below.
    lua_State* D = engine.debugThread();
    if (luaL_loadstring(D, "Order = Order .. 'front '") == 0) lua_pcall(D, 0, 0, 0);
    engine.releaseScriptAccess();
  });
  {
    std::unique_lock guard(lock);
    changed.wait(guard, [&] { return acquired; });
  }
  ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0);
  frontEnd.join();
  EXPECT_EQ(Global("Order"), "front game ");
}

}  // namespace
}  // namespace orvix::test
