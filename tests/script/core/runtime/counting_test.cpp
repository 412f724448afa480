// The counting rule of the script core: objects freed the moment their last
// reference goes, the collector for cycles, finalisers at the last release,
// exact counts through table rehash, upvalues and coroutines. Every test
// ends with the reference audit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core_fixture.h"
#include "lgc.h"
#include "lobject.h"
#include "lstate.h"
#include "ltable.h"
#include "lua.h"
#include "support/capture_appender.h"

namespace {

using orvix::test::g_finalised;
using ScriptCore = orvix::test::ScriptCore;

TEST_F(ScriptCore, PoppedTableIsFreedAtOnce) {
  // The libraries already own tables, so the tests compare against a baseline taken first rather
  // than against an absolute number.
  int before = counts().ntables;
  lua_newtable(L);
  EXPECT_EQ(counts().ntables, before + 1);
  EXPECT_EQ(lua_getrefcount(L, -1), 1);
  lua_pop(L, 1);
  EXPECT_EQ(counts().ntables, before);
}

TEST_F(ScriptCore, SettopDownToZeroFreesWhatOnlyTheSlotsHeld) {
  int before = counts().ntables;
  lua_newtable(L);
  // Each push copies the reference, not the table: slot 1 plus four copies gives a count of 5,
  // which the settop has to take down one slot at a time.
  for (int i = 0; i < 4; i++) lua_pushvalue(L, 1);
  EXPECT_EQ(lua_getrefcount(L, 1), 5);
  lua_settop(L, 0);
  EXPECT_EQ(counts().ntables, before);
}

TEST_F(ScriptCore, SelfReferencingTableWaitsForTheCollector) {
  int before = counts().ntables;
  // When the chunk returns, its local gives back one count, but the field t.self still holds one,
  // so the count stops at 1 and cannot reach zero by itself.
  run("local t = {} t.self = t");
  EXPECT_EQ(counts().ntables, before + 1);
  collect();
  EXPECT_EQ(counts().ntables, before);
}

TEST_F(ScriptCore, CycleOfTwoTablesIsReclaimedOnlyByTheCollector) {
  int before = counts().ntables;
  run("local a, b = {}, {} a.other = b b.other = a");
  EXPECT_EQ(counts().ntables, before + 2);
  collect();
  EXPECT_EQ(counts().ntables, before);
}

TEST_F(ScriptCore, StoringAValueOverItselfNeverFreesIt) {
  lua_newtable(L);
  lua_pushvalue(L, 1);
  // Overwriting slot 1 with the same table and popping the copy must take the count from 2 to 1,
  // never through zero.
  lua_replace(L, 1);  // the slot's own copy
  ASSERT_TRUE(lua_istable(L, 1));
  EXPECT_EQ(lua_getrefcount(L, 1), 1);
  lua_setglobal(L, "t");
  // The script assigns both a field and a global to themselves, where the old and the new value
  // are one object. A release that came before the new reference was counted could free it
  // halfway.
  run("t.x = {} t.x = t.x t = t return t.x");
  ASSERT_TRUE(lua_istable(L, -1));
  EXPECT_EQ(lua_getrefcount(L, -1), 2);  // t.x and the result slot
}

TEST_F(ScriptCore, LocalsAndTemporariesAreGivenBackWhenTheFunctionReturns) {
  int before = counts().ntables;
  run(R"(
    local function third() local a, b, c = {}, {}, 3 return c end
    return third() + live())");
  // The live() call runs after third() has returned, so its two tables must already be gone. One
  // table left in the finished frame would make the sum 4 + before.
  EXPECT_EQ(lua_tointeger(L, -1), 3 + before);
}

TEST_F(ScriptCore, StaleValuesAboveCallArgumentsAreReleasedBeforeTheCall) {
  int before = counts().ntables;
  // the table constructor's temporaries sit above the call's argument
  run(R"(
    local n
    local function probe(x) n = live() end
    local t = {{}, {}}
    t = nil
    probe(1)
    return n)");
  // The constructor makes three tables, the outer one and its two items. A register still holding
  // any of them while probe runs would raise n above the baseline.
  EXPECT_EQ(lua_tointeger(L, -1), before);
}

TEST_F(ScriptCore, ScriptNilAssignmentGivesBackKeyAndValue) {
  lua_newtable(L);
  lua_pushstring(L, "dynamic-key-1");
  lua_newtable(L);
  lua_settable(L, 1);
  lua_pushstring(L, "dynamic-key-1");
  // Strings are interned, so pushing the same text again finds the very object the node holds, and
  // its count tells whether the node still refers to it.
  int keyCountWithTable = lua_getrefcount(L, -1);
  EXPECT_EQ(keyCountWithTable, 2);  // the node and this slot
  lua_pushnil(L);
  lua_settable(L, 1);  // as a script assignment does
  lua_pushstring(L, "dynamic-key-1");
  EXPECT_EQ(lua_getrefcount(L, -1), 1);  // the key became dead at once
  lua_pop(L, 1);
  // a traversal skips the emptied node
  lua_pushnil(L);
  // A nil key starts the traversal, and a result of 0 means that no entry with a value was found.
  EXPECT_EQ(lua_next(L, 1), 0);
}

TEST_F(ScriptCore, RawStoreOfNilKeepsTheKeyReference) {
  lua_newtable(L);
  lua_pushstring(L, "dynamic-key-2");
  lua_pushboolean(L, 1);
  lua_rawset(L, 1);
  lua_pushstring(L, "dynamic-key-2");
  lua_pushnil(L);
  // Unlike the settable of nil in the test above, the raw store empties the value but leaves the
  // key counted, so the next push of the same text reads 2 and not 1.
  lua_rawset(L, 1);
  lua_pushstring(L, "dynamic-key-2");
  EXPECT_EQ(lua_getrefcount(L, -1), 2);  // the node keeps its key
}

TEST_F(ScriptCore, NewindexFunctionThatDoesNotStoreLeavesNoLiveKey) {
  run(R"(
    local t = setmetatable({}, {__newindex = function() end})
    t["k" .. 1] = true
    return t)");
  // The key is concatenated at run time, so no constant of the chunk is the same string. A node
  // marked dead passes the check below, since only a key still typed as a string fails it.
  Table* h = hvalue(L->top - 1);
  for (int i = 0; i < sizenode(h); i++) {
    Node* n = gnode(h, i);
    EXPECT_FALSE(ttisstring(gkey(n))) << "a live string key stayed behind";
  }
}

TEST_F(ScriptCore, FinaliserRunsAtTheLastRelease) {
  int before = counts().nudata;
  run("local p = newprobe() p = nil");
  // The collector is stopped here, so this run of the finaliser can only come from the count
  // reaching zero.
  EXPECT_EQ(g_finalised, 1);
  EXPECT_EQ(counts().nudata, before);
  collect();
  EXPECT_EQ(g_finalised, 1);  // never a second time
}

TEST_F(ScriptCore, UserdataWithoutFinaliserIsFreedAtZero) {
  int before = counts().nudata;
  run("local u = newplain() u = nil");
  EXPECT_EQ(counts().nudata, before);
}

TEST_F(ScriptCore, FinaliserThatStoresItsUserdataKeepsItAlive) {
  orvix::test::CaptureAppender log;
  int before = counts().nudata;
  // The call's result is discarded, so the userdata reaches zero at once. Its finaliser then
  // stores it in the global "kept", which is why one more userdata is alive afterwards.
  run("newprobe(true)");
  EXPECT_EQ(g_finalised, 1);
  EXPECT_TRUE(log.contains("xxxo->u.uv.ref != 99999"));
  EXPECT_EQ(counts().nudata, before + 1);
  run("return type(kept)");
  EXPECT_STREQ(lua_tostring(L, -1), "userdata");
  lua_pop(L, 1);
  run("kept = nil");  // freed now, without a second finaliser call
  EXPECT_EQ(counts().nudata, before);
  EXPECT_EQ(g_finalised, 1);
}

TEST_F(ScriptCore, ErrorInsidePcallGivesBackTheAbandonedFrames) {
  run(R"(
    local ok = pcall(function() local p = newprobe() error("x") end)
    return ok)");
  // The probe was a local of the function that raised the error, so it is finalised only if
  // unwinding to pcall also clears the slots of frames that never returned.
  EXPECT_FALSE(lua_toboolean(L, -1));
  EXPECT_EQ(g_finalised, 1);
  for (StkId s = L->top; s < L->stack_last; s++) EXPECT_TRUE(ttisnil(s)) << "slot above the top";
}

TEST_F(ScriptCore, DroppingALongChainDoesNotExhaustTheNativeStack) {
  int before = counts().ntables;
  // Each table is the only holder of the next, so dropping the head frees all 200000 in one chain.
  // A release that recursed per table would nest just as deep.
  run(R"(
    local head
    for i = 1, 200000 do head = {next = head} end
    head = nil)");
  EXPECT_EQ(counts().ntables, before);
}

TEST_F(ScriptCore, CountsSurviveRehashAndArrayShrink) {
  // values held by the table and by the registry: exact count 2 each
  lua_newtable(L);
  std::vector<int> refs;
  for (int i = 1; i <= 8; i++) {
    lua_newtable(L);
    lua_pushvalue(L, -1);
    // luaL_ref pops the copy it stores and the rawseti below pops the original, so after each
    // round only the registry and the table hold the item.
    refs.push_back(luaL_ref(L, LUA_REGISTRYINDEX));
    lua_rawseti(L, 1, i);
  }
  // Only index 1 keeps its value, so when a rehash next counts the integer keys, an array part for
  // eight items is no longer justified.
  for (int i = 2; i <= 8; i++) {
    lua_pushnil(L);
    lua_rawseti(L, 1, i);
  }
  // many string keys force rehashes; the sparse array part shrinks
  for (int i = 0; i < 100; i++) {
    lua_pushfstring(L, "key%d", i);
    lua_pushinteger(L, i);
    lua_settable(L, 1);
  }
  EXPECT_LT(hvalue(L->base)->sizearray, 8);
  for (int ref : refs) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    // The first item is held by the registry, the table and this slot, which makes 3. The others
    // lost their table entry and are left with the registry and this slot.
    EXPECT_EQ(lua_getrefcount(L, -1), ref == refs[0] ? 3 : 2);
    lua_pop(L, 1);
  }
  for (int i = 0; i < 100; i++) {
    lua_pushfstring(L, "key%d", i);
    EXPECT_EQ(lua_getrefcount(L, -1), 2) << i;  // its node and this slot
    lua_pop(L, 1);
  }
}

TEST_F(ScriptCore, ReturningClosesCapturedUpvalues) {
  int upvalsBefore = counts().nupvals;
  run(R"(
    local function make() local x = {} return function() return x end end
    keep = make())");
  EXPECT_EQ(counts().nupvals, upvalsBefore + 1);
  lua_getglobal(L, "keep");
  Closure* cl = clvalue(L->top - 1);
  EXPECT_EQ(cl->l.upvals[0]->ref, 1);  // closed, held by the closure only
  // the chunk that made it is gone with its prototypes: the closure is the
  // only holder of its prototype
  EXPECT_EQ(cl->l.p->ref, 1);
  // This slot also counts the closure. Left in place, it would keep the closure, its upvalue and
  // the captured table alive after the global is cleared.
  lua_pop(L, 1);
  int tables = counts().ntables;
  run("keep = nil");
  EXPECT_EQ(counts().nupvals, upvalsBefore);
  EXPECT_EQ(counts().ntables, tables - 1);
}

TEST_F(ScriptCore, SharedClosedUpvalueGoesWithItsLastClosure) {
  int upvalsBefore = counts().nupvals;
  run(R"(
    local function make() local x = {} return function() return x end, function() return x end end
    first, second = make())");
  EXPECT_EQ(counts().nupvals, upvalsBefore + 1);
  int tables = counts().ntables;
  run("first = nil");
  EXPECT_EQ(counts().nupvals, upvalsBefore + 1);  // the second closure still holds it
  EXPECT_EQ(counts().ntables, tables);
  // A failed assert inside the script raises an error, which run() reports as a test failure. This
  // shows the captured table is still readable after the first closure has gone.
  run("assert(type(second()) == 'table')");
  run("second = nil");
  EXPECT_EQ(counts().nupvals, upvalsBefore);
  EXPECT_EQ(counts().ntables, tables - 1);
}

TEST_F(ScriptCore, UpvalueWhoseClosureIsGoneIsFreedInsteadOfClosed) {
  int upvalsBefore = counts().nupvals;
  run(R"(
    local function f() local x = {} local g = function() return x end g = nil return 1 end
    f())");
  // The closure dies while x is still an open upvalue of the running f. When f returns nobody
  // refers to that upvalue, so it must go without waiting for the collector.
  EXPECT_EQ(counts().nupvals, upvalsBefore);
}

TEST_F(ScriptCore, TwoClosuresShareOneOpenUpvalue) {
  run(R"(
    local function f()
      local x = 1
      local a = function() return x end
      local b = function() x = x + 1 end
      shared_a, shared_b = a, b
      return debug.getinfo(1, "f").func
    end
    f())");
  lua_getglobal(L, "shared_a");
  lua_getglobal(L, "shared_b");
  // Both closures must point to one upvalue object, not to two copies of x, or an increment made
  // through shared_b would not be seen by shared_a.
  EXPECT_EQ(clvalue(L->top - 2)->l.upvals[0], clvalue(L->top - 1)->l.upvals[0]);
  EXPECT_EQ(clvalue(L->top - 1)->l.upvals[0]->ref, 2);  // closed: the two closures
}

TEST_F(ScriptCore, ClosureOfAFreedSuspendedCoroutineReadsNil) {
  run(R"(
    local get
    local co = coroutine.create(function() local v = "alive" get = function() return v end coroutine.yield() end)
    coroutine.resume(co)
    local before = get()
    co = nil
    return before, get())");
  // While the coroutine is suspended, v lives on its stack and get reads it there. Setting co to
  // nil frees that stack, so the second call must find nil instead of reading released memory.
  EXPECT_STREQ(lua_tostring(L, -2), "alive");
  EXPECT_TRUE(lua_isnil(L, -1));
}

TEST_F(ScriptCore, PermanentNamesStayAlive) {
  run(R"(
    local t = {["__div"] = 1, ["__index"] = 2, ["while"] = 3}
    t = nil
    return setmetatable({}, {__index = function() return "ok" end}).x)");
  EXPECT_STREQ(lua_tostring(L, -1), "ok");
  // The chunk used "__div" as a constant and a key, and both uses are gone by now. The count that
  // remains is the one the core holds for its own metamethod names.
  EXPECT_GE(G(L)->tmname[TM_DIV]->tsv.ref, 1);
}

TEST_F(ScriptCore, AfterCloseStartsNothingIsFreedByCountsUntilTheSweep) {
  run("newprobe()");  // already finalised at zero
  EXPECT_EQ(g_finalised, 1);
  run("held = newprobe()");
  // The global still holds the second probe, so its count has not reached zero before the close:
  // one finaliser run from the first probe plus one here gives 2.
  lua_close(L);  // runs the pending finaliser in the final sweep
  EXPECT_EQ(g_finalised, 2);
  L = luaL_newstate();  // TearDown audits and closes a fresh state
}

TEST_F(ScriptCore, NumericLoopConvertsAStringStartInPlace) {
  run(R"(
    start = "1" .. ""  -- a string no constant holds
    local seen = 0
    for i = start, 3 do seen = seen + i end
    return seen)");
  EXPECT_EQ(lua_tointeger(L, -1), 6);
  lua_getglobal(L, "start");
  // The loop's own slot held the string before its conversion to a number. If that reference were
  // overwritten without being given back, the count here would be 3.
  EXPECT_EQ(lua_getrefcount(L, -1), 2);  // the global and this slot only
}

TEST_F(ScriptCore, ConstructorMovesItsItemsIntoTheTable) {
  std::string items;
  // Standard Lua stores constructor items in batches of 50, so 120 items take two full batches and
  // a partial one, and the counts are checked across the batch borders.
  for (int i = 0; i < 120; i++) items += "{},";
  run("big = {" + items + "}");
  lua_getglobal(L, "big");
  ASSERT_EQ(static_cast<int>(lua_objlen(L, -1)), 120);
  for (int i = 1; i <= 120; i++) {
    lua_rawgeti(L, -1, i);
    EXPECT_EQ(lua_getrefcount(L, -1), 2) << i;  // the table and this slot
    lua_pop(L, 1);
  }
}

TEST_F(ScriptCore, ClosureCountsItsPrototypeAndEachUpvalueOnce) {
  run(R"(
    local outer = {}
    local function maker()
      local a, b = {}, {}
      return function() return a, b, outer end
    end
    made = maker())");
  lua_getglobal(L, "made");
  LClosure* cl = &clvalue(L->top - 1)->l;
  ASSERT_EQ(cl->nupvalues, 3);
  // The upvalue for outer was also held by maker, but maker was a local of the finished chunk, so
  // the returned closure is now the only holder of all three.
  for (int i = 0; i < 3; i++) EXPECT_EQ(cl->upvals[i]->ref, 1) << i;
  EXPECT_EQ(cl->p->ref, 1);
}

TEST_F(ScriptCore, RawNilKeyBecomesDeadAtTheNextTraversal) {
  lua_newtable(L);
  lua_pushstring(L, "raw-dropped");
  lua_pushboolean(L, 1);
  lua_rawset(L, 1);
  lua_pushstring(L, "raw-dropped");
  lua_pushnil(L);
  lua_rawset(L, 1);
  lua_setglobal(L, "rawt");
  // The global keeps the table reachable, so the collector traverses it and meets the node whose
  // value is nil but whose key the raw store left in place.
  collect();
  lua_getglobal(L, "rawt");
  Table* h = hvalue(L->top - 1);
  int dead = 0;
  for (int i = 0; i < sizenode(h); i++)
    if (ttype(gkey(gnode(h, i))) == LUA_TDEADKEY) dead++;
  EXPECT_EQ(dead, 1);
}

}  // namespace
