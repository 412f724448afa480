// Collector pacing: frees at zero keep the bytes in use flat, yet the
// collector must keep completing cycles as the script allocates, so that
// weak entries clear and cycles are reclaimed while garbage-free churn still
// stays flat in memory.
#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"

namespace {

class Pacing : public orvix::test::ScriptCore {
 protected:
  // The collector running at its defaults, its threshold set by a full cycle.
  void SetUp() override {
    ScriptCore::SetUp();
    lua_gc(L, LUA_GCRESTART, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
  }

  // Runs a loop script that returns its iteration count, or fails the test
  // when the loop gave up at its bound instead of finishing.
  int loopCount(const std::string& code) {
    run(code);
    int iterations = static_cast<int>(lua_tointeger(L, -1));
    lua_pop(L, 1);
    return iterations;
  }
};

// Each loop allocates only garbage that is freed at zero; it ends when the
// collector has completed a cycle, or returns -1 after its bound.
const char* const kWaitingLoops[] = {
    // a weak table waiting for its value, which a cycle keeps counted
    "local weak = setmetatable({}, {__mode = 'v'})\n"
    "do local v = {} v.self = v weak[1] = v end\n"
    "local n = 0\n"
    "while weak[1] do local junk = {} n = n + 1 if n > 300000 then return -1 end end\n"
    "return n",
    // memory waiting to shrink after a large cycle became garbage
    "local base = collectgarbage('count')\n"
    "do local t = {} t.self = t for i = 1, 20000 do t[i] = i end end\n"
    "local grown = collectgarbage('count')\n"
    "local n = 0\n"
    "while collectgarbage('count') > (base + grown) / 2 do\n"
    "  local junk = {} n = n + 1 if n > 300000 then return -1 end\n"
    "end\n"
    "return n",
    // a finaliser waiting for its cycle to be found
    "local done = false\n"
    "do local p = newproxy(true) getmetatable(p).__gc = function() done = true end\n"
    "   local t = {p = p} t.self = t end\n"
    "local n = 0\n"
    "while not done do local junk = {} n = n + 1 if n > 300000 then return -1 end end\n"
    "return n",
};

TEST_F(Pacing, AllocationFreedAtZeroStillDrivesTheCollector) {
  for (const char* code : kWaitingLoops) {
    int iterations = loopCount(code);
    EXPECT_GT(iterations, 0) << "never finished:\n" << code;
  }
}

TEST_F(Pacing, GarbageFreeChurnStaysFlat) {
  int tables = counts().ntables;
  run("local base = collectgarbage('count')\n"
      "local peak = base\n"
      "for i = 1, 100000 do\n"
      "  local junk = {i, tostring(i % 100)}\n"
      "  if i % 1000 == 0 then peak = math.max(peak, collectgarbage('count')) end\n"
      "end\n"
      "return peak - base");
  double growthKb = lua_tonumber(L, -1);
  lua_pop(L, 1);
  EXPECT_LT(growthKb, 16.0);
  EXPECT_EQ(counts().ntables, tables);
}

TEST_F(Pacing, StoppedCollectorStaysStoppedUnderChurn) {
  lua_gc(L, LUA_GCSTOP, 0);
  run("local weak = setmetatable({}, {__mode = 'v'})\n"
      "do local v = {} v.self = v weak[1] = v end\n"
      "for i = 1, 50000 do local junk = {} end\n"
      "return weak[1] ~= nil");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
}

// A block freed at zero while the collector marks would still be allocated
// when a stock collector's marking ends: the estimate taken then counts it,
// so the pause after the cycle is as long as stock's.
TEST_F(Pacing, BytesFreedWhileMarkingCountInTheEstimate) {
  constexpr int kSlots = 10000;    // 16 bytes each
  lua_gc(L, LUA_GCSETSTEPMUL, 1);  // one step marks about one object
  ASSERT_EQ(lua_gc(L, LUA_GCSTEP, 0), 0) << "the cycle should still be marking";
  lua_createtable(L, kSlots, 0);
  lua_pop(L, 1);  // freed at zero, during the marking
  lua_gc(L, LUA_GCSETSTEPMUL, 200);
  int steps = 0;
  while (lua_gc(L, LUA_GCSTEP, 0) == 0) ASSERT_LT(++steps, 100000);
  lua_LiveCounts after = counts();
  EXPECT_GE(after.estimate, after.totalbytes + kSlots * 16 / 2);
}

}  // namespace
