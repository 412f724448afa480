// What a program written for stock Lua 5.1 sees differently because the core
// frees an object when its count reaches zero: stepped collections and a
// stopped collector, objects held by weak entries, and errors of finalisers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"

namespace {

using orvix::test::g_finalised;
using ZeroFrees = orvix::test::ScriptCore;

// garbage the cases make: temporaries (freed at zero) or cycles (left to the
// collector); each leaves 500 unreachable tables
const char* const kTemporaries = "for i = 1, 500 do local t = {i} end";
const char* const kCycles = "for i = 1, 500 do local t = {} t.self = t end";

// Steps the collector until it finishes a cycle.
void stepOneCycle(lua_State* L) {
  for (int i = 0; i < 100000; i++)
    if (lua_gc(L, LUA_GCSTEP, 0)) return;
  ADD_FAILURE() << "the collector did not finish a cycle";
}

TEST_F(ZeroFrees, ASteppedCollectionAfterTheTemporariesWereFreedFreesNothing) {
  const struct {
    const char* name;
    const char* garbage;
    int leftForSteps;  // unreachable tables still there when the steps start
  } cases[] = {
      {"temporaries", kTemporaries, 0},  // freed before the step
      {"cycles", kCycles, 500},          // only the collector frees them
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    collect();  // the collector stays stopped while the garbage is made
    const int before = counts().ntables;
    const size_t bytes = counts().totalbytes;
    run(c.garbage);
    EXPECT_EQ(counts().ntables, before + c.leftForSteps);
    if (c.leftForSteps == 0) EXPECT_EQ(counts().totalbytes, bytes);
    lua_gc(L, LUA_GCRESTART, 0);
    stepOneCycle(L);  // a cycle may be under way: finish it, then one whole
    stepOneCycle(L);
    lua_gc(L, LUA_GCSTOP, 0);
    EXPECT_EQ(counts().ntables, before);
    if (c.leftForSteps == 0) EXPECT_EQ(counts().totalbytes, bytes);  // the steps freed nothing
  }
}

TEST_F(ZeroFrees, AStoppedCollectorStillFreesAtZeroButLetsCyclesPileUp) {
  collect();  // the fixture's collector is stopped from here on
  const int before = counts().ntables;
  const size_t bytes = counts().totalbytes;
  run(kTemporaries);
  EXPECT_EQ(counts().ntables, before);
  EXPECT_EQ(counts().totalbytes, bytes);  // no growth from temporaries
  run(kCycles);
  EXPECT_EQ(counts().ntables, before + 500);  // cycles do grow the memory
  EXPECT_GT(counts().totalbytes, bytes);
  collect();
  EXPECT_EQ(counts().ntables, before);
}

TEST_F(ZeroFrees, AnObjectInAWeakTableWaitsForACollectionThatClearsTheEntriesFirst) {
  // Weak entries count their keys and values like other entries until a
  // collection clears them, so the object is not freed at zero: its
  // finaliser runs in the collection, after weak values naming it were
  // cleared and with weak keys still in place, as in stock Lua.
  const struct {
    const char* name;
    const char* hold;  // how the weak table holds u
    const char* seen;  // what the finaliser records about the entry
    bool seenInFinaliser;
  } cases[] = {
      {"weak value", "weak[1] = u", "weak[1] == o", false},
      {"weak key", "weak[u] = true", "weak[o] == true", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_finalised = 0;
    run(std::string(R"(
      weak = setmetatable({}, {__mode = ")") +
        (c.hold[5] == '1' ? "v" : "k") + R"("})
      seen = nil
      local u = newproxy(true)
      getmetatable(u).__gc = function(o) seen = )" +
        c.seen + R"( end
      )" +
        c.hold + R"(
      u = nil
      return seen == nil)");
    EXPECT_TRUE(lua_toboolean(L, -1)) << "finalised at zero";
    lua_settop(L, 0);
    collect();
    run("return seen");
    EXPECT_EQ(lua_toboolean(L, -1) != 0, c.seenInFinaliser);
    lua_settop(L, 0);
    run("weak = nil seen = nil");
    collect();
  }
  // without the weak entry the finaliser runs at once, when u goes
  run(R"(
    ran = false
    local u = newproxy(true)
    getmetatable(u).__gc = function() ran = true end
    u = nil
    return ran)");
  EXPECT_TRUE(lua_toboolean(L, -1));
}

std::vector<std::string> g_lines;
void captureLine(int level, const char* line) {
  if (level == LUA_LOGERROR) g_lines.push_back(line);
}

TEST_F(ZeroFrees, AnErrorInAFinaliserAtZeroIsLoggedNotRaised) {
  g_lines.clear();
  lua_setlogwriter(captureLine);
  const struct {
    const char* name;
    const char* code;  // returns whether collectgarbage raised
    bool raised;
    size_t logged;
  } cases[] = {
      // freed at zero: the code that dropped it goes on, the error is logged
      {"at zero", R"(
        local u = newproxy(true)
        getmetatable(u).__gc = function() error("boom at zero") end
        u = nil
        return not pcall(collectgarbage, "collect"))",
       false, 1},
      // finalised by a collection (held by a cycle): raised as in stock Lua
      {"in a collection", R"(
        local t = {}
        t.self = t
        t.u = newproxy(true)
        getmetatable(t.u).__gc = function() error("boom in a cycle") end
        t = nil
        return not pcall(collectgarbage, "collect"))",
       true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    g_lines.clear();
    lua_gc(L, LUA_GCRESTART, 0);
    run(c.code);
    EXPECT_EQ(lua_toboolean(L, -1) != 0, c.raised);
    lua_settop(L, 0);
    lua_gc(L, LUA_GCSTOP, 0);
    ASSERT_EQ(g_lines.size(), c.logged);
    if (c.logged) {
      EXPECT_NE(g_lines[0].find("finaliser failed"), std::string::npos) << g_lines[0];
      EXPECT_NE(g_lines[0].find("boom at zero"), std::string::npos) << g_lines[0];
    }
  }
  lua_setlogwriter(orvix::test::writeCoreLine);
}

}  // namespace
