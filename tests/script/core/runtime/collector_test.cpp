// The collector beside the counts: frees at zero in the middle of a cycle,
// weak tables, the finalisation ring, stack growth, the debugger hooks and
// the state-wide hooks.
#include <gtest/gtest.h>

#include <string>

#include "core_fixture.h"
#include "lgc.h"
#include "lobject.h"
#include "lstate.h"
#include "support/capture_appender.h"

namespace {

using orvix::test::g_finalised;
using Collector = orvix::test::ScriptCore;

// Advances the collector until it has marked something, without finishing.
void stepIntoPropagate(lua_State* L) {
  global_State* g = G(L);
  lua_gc(L, LUA_GCRESTART, 0);
  while (g->gcstate != GCSpropagate) lua_gc(L, LUA_GCSTEP, 0);
  lua_gc(L, LUA_GCSTOP, 0);
}

TEST_F(Collector, ObjectsFreedAtZeroLeaveTheGrayListsIntact) {
  orvix::test::CaptureAppender log;
  run("holder = {} for i = 1, 500 do holder[i] = {{}, function() return i end} end");
  stepIntoPropagate(L);
  global_State* g = G(L);
  ASSERT_NE(g->gray, nullptr);
  int before = counts().ntables;
  run("holder = nil");  // frees at zero objects that may wait on gray
  EXPECT_LT(counts().ntables, before - 900);
  collect();
  collect();
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("XXX"), std::string::npos) << line;
  for (const std::string& line : log.lines())
    EXPECT_EQ(line.find("xxx"), std::string::npos) << line;
}

TEST_F(Collector, FreeingTheHeadOfAGrayListMovesTheHead) {
  lua_newtable(L);
  lua_newtable(L);
  global_State* g = G(L);
  GCObject* first = gcvalue(L->top - 2);
  GCObject* second = gcvalue(L->top - 1);
  // put both on grayagain as a barrier would: second in front
  first->gch.marked = cast_byte(first->gch.marked | bitmask(BLACKBIT));
  second->gch.marked = cast_byte(second->gch.marked | bitmask(BLACKBIT));
  g->gcstate = GCSpropagate;
  GCObject* earlier = g->grayagain;  // what the last cycle left there
  luaC_barrierback(L, gco2h(first));
  luaC_barrierback(L, gco2h(second));
  ASSERT_EQ(g->grayagain, second);
  lua_pop(L, 1);  // frees second at zero
  EXPECT_EQ(g->grayagain, first);
  EXPECT_EQ(gco2h(first)->gcprev, nullptr);
  EXPECT_EQ(gco2h(first)->gclist, earlier);
  lua_pop(L, 1);
  EXPECT_EQ(g->grayagain, earlier);
  g->gcstate = GCSpause;
}

TEST_F(Collector, WeakValueEntryIsDroppedWithoutAFreeAtThatMoment) {
  run(R"(
    weak = setmetatable({}, {__mode = "v"})
    local victim = {}
    weak[1] = victim
    strong = {victim}
    victim = nil)");
  lua_getglobal(L, "strong");
  lua_rawgeti(L, -1, 1);
  Table* victim = hvalue(L->top - 1);
  EXPECT_EQ(victim->ref, 3);  // weak, strong and this slot
  lua_settop(L, 0);
  run("strong = nil");  // the weak table still counts it
  EXPECT_EQ(victim->ref, 1);
  collect();  // unreachable: the weak entry goes, then the sweep frees it
  run("return weak[1]");
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(Collector, CollectorFinalisedUserdataKeepsTheSentinelUntilTheNextSweep) {
  run("cyc = {} cyc.self = cyc cyc.p = newprobe() cyc = nil");
  EXPECT_EQ(g_finalised, 0);  // the cycle holds it
  int udata = counts().nudata;
  collect();
  EXPECT_EQ(g_finalised, 1);
  // the first cycle finalised it; it is freed by a later sweep
  EXPECT_LE(counts().nudata, udata);
  collect();
  EXPECT_EQ(counts().nudata, udata - 1);
  EXPECT_EQ(g_finalised, 1);
}

TEST_F(Collector, CollectingInsideAFinaliserAtZeroSparesHalfReleasedObjects) {
  int before = counts().ntables;
  run(R"(
    count = 0
    local t = {}
    for i = 1, 50 do
      local p = newproxy(true)
      getmetatable(p).__gc = function() collectgarbage() count = count + 1 end
      t[i] = {p, {}, {i}}
    end
    t = nil)");
  run("return count");
  EXPECT_EQ(lua_tointeger(L, -1), 50);
  lua_pop(L, 1);
  collect();
  EXPECT_LE(counts().ntables, before);
}

TEST_F(Collector, GrownStackSlotsAreNil) {
  run(R"(
    local function deep(n) if n == 0 then return 0 end return 1 + deep(n - 1) end
    return deep(3000))");
  EXPECT_EQ(lua_tointeger(L, -1), 3000);
  for (StkId s = L->top; s < L->stack + L->stacksize; s++) EXPECT_TRUE(ttisnil(s));
}

int g_gates = 0;
int g_errors = 0;
void countGate(lua_State*) { g_gates++; }
void countError(lua_State*, int status) {
  if (status == LUA_ERRRUN) g_errors++;
}

TEST_F(Collector, DebuggerGateSeesEveryCallAndProtectedErrors) {
  g_gates = g_errors = 0;
  lua_setdebuggerhooks(countGate, countError);
  run("local function f() end f() f() pcall(error, 'x')");
  lua_gc(L, LUA_GCCOUNT, 0);
  lua_setdebuggerhooks(nullptr, nullptr);
  // entries through the call machinery: the chunk, the call that pcall
  // makes, and lua_gc (calls between Lua functions stay in the machine);
  // and every protected run before it reads the state: loading the chunk,
  // the protected call that runs it, and pcall's own
  EXPECT_EQ(g_gates, 6);
  EXPECT_EQ(g_errors, 1);
}

TEST_F(Collector, HooksBelongToTheWholeState) {
  run(R"(
    local co = coroutine.create(function()
      debug.sethook(function() end, "", 1000)
    end)
    coroutine.resume(co)
    local _, mask, count = nil, debug.gethook()
    return count)");
  EXPECT_EQ(lua_gethookcount(L), 1000);
  EXPECT_NE(lua_gethook(L), nullptr);
  lua_sethook(L, nullptr, 0, 0);
  EXPECT_EQ(lua_gethookmask(L), 0);
}

}  // namespace
