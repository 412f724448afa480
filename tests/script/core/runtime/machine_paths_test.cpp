// The machine's direct paths (calls between script functions, table reads
// and stores that meet no metamethod) and the general paths they fall back
// to (hooks, varargs, growth of the stack or the call records, metamethods,
// new keys, nil) give the same results and the same counts. Each case's
// script returns one number; the fixture audits every count afterwards.
#include "core_fixture.h"

namespace orvix::test {
namespace {

// Runs short scripts one after another in one Lua state and compares the single number each
// returns with the expected value. A script folds what it computed and how many tables are still
// live into that number, so a wrong result and a reference given back too early or too late both
// show as a mismatch. Before a script runs, the count of live tables goes into the global "base",
// and the script subtracts it from what live() returns. Afterwards the stack is emptied and a full
// collection runs, so the next script starts without the previous one's leftovers.
struct PathCase {
  const char* what;
  const char* script;
  // Results are usually scaled by ten or a hundred so that the live count stays readable in the
  // last digit. With three results kept in t, #t * 10 gives 30 and t plus its three tables add 4,
  // hence 34. In the vararg case f sees 3 live tables and 2 extras, so n is 203, and 203 * 10 with
  // nothing left alive afterwards gives 2030. The values are small whole numbers, so comparing
  // doubles exactly is sound.
  double expected;
};

// In every script "base" is the number of live tables once the case is
// compiled (a function with a nil constant leaves its compiler's constant
// table in a cycle of its own, for the collector).

const PathCase kFrameCases[] = {
    {"extra arguments are given back when the callee starts",
     "local function f(a) return live() - base end return f(1, {}, {})", 0},
    {"missing arguments read nil",
     "local function f(a, b, c) return (b == nil and c == nil) and 1 or 0 end return f({})", 1},
    {"results beyond those wanted are given back",
     "local function g() return {}, {}, {} end local a = g() return live() - base", 1},
    {"missing results are nil",
     "local function g() return {} end local a, b, c = g() return (b or c) and 0 or 1", 1},
    {"every result is kept when all are wanted",
     "local function g() return {}, {}, {} end local t = {g()} return #t * 10 + live() - base", 34},
    {"locals of a finished frame are given back",
     "local function g() local a, b = {}, {} return 7 end local n = g() return n * 10 + live() - "
     "base",
     70},
    // the walk down the chain drops each outer table: one stays
    {"registers above the results are given back at the return",
     "local function g() local r = 5 local a, b = {}, {} return r end local n = g() return n * 10 "
     "+ live() - base",
     50},
    {"registers above the results are given back under a return hook",
     "local seen = -1 debug.sethook(function() if seen < 0 then seen = 0 end end, 'r') "
     "local function g() local r = 5 local a, b = {}, {} return r end local n = g() "
     "debug.sethook() "
     "return n * 10 + live() - base + seen",
     50},
    {"recursion grows the stack and the call records",
     "local function d(n, t) if n == 0 then return t end return (d(n - 1, {t})) end "
     "local r = d(3000, {}) local depth = 0 while r[1] do r = r[1] depth = depth + 1 end "
     "return depth * 10 + live() - base",
     30001},
    {"a deep chain is given back on the way out",
     "local function d(n) if n == 0 then return live() end local keep = {} return (d(n - 1)) end "
     "local inside = d(500) return (inside - base) * 10 + live() - base",
     5000},
    {"call and return hooks take the general path",
     "local calls = 0 debug.sethook(function() calls = calls + 1 end, 'cr') "
     "local function f(a, b) return a end local x = f({}, {}) "
     "debug.sethook() return (calls > 0 and 100 or 0) + live() - base",
     101},
    {"vararg callees keep their extra arguments",
     "local function f(...) local a = ... return select('#', ...), a end "
     "local n, a = f({}, {}, 3) return n * 10 + live() - base",
     31},
    {"a vararg callee short of fixed arguments reads nil for them",
     "local function f(a, b, ...) return (b == nil and 10 or 0) + select('#', ...) end return f(1)",
     10},
    {"a vararg frame gives back its fixed and extra arguments",
     "local function f(a, ...) local extra = select('#', ...) return live() - base + extra * 100 "
     "end "
     "local n = f({}, {}, {}) return n * 10 + live() - base",
     2030},
    {"a vararg function that never reads ... gets its arg table",
     "local function f(a, ...) return live() - base end return f({}, {}, {})", 4},
    {"a vararg function using arg takes the general path",
     "local function f(...) return arg.n end return f({}, 2, 3)", 3},
    {"a tail call gives back the frame it replaces",
     "local function t(n, x) if n == 0 then return live() - base end return t(n - 1, {}) end "
     "return t(100, {})",
     1},
    // the second ({} == {}) leaves a table two registers above the local
    {"a callee's locals start nil over the caller's stale registers",
     "local function c() local a, b, c, d return (a or b or c or d) and 100 or live() - base end "
     "local function f() local same = ({} == {}) == ({} == {}) local r = c() return r end return "
     "f()",
     0},
    {"a tail call's callee starts with nil locals over the frame it replaces",
     "local function c() local a, b, c, d return (a or b or c or d) and 100 or live() - base end "
     "local function f() local same = ({} == {}) == ({} == {}) return c() end return f()",
     0},
    // loading a precompiled chunk anchors each prototype on the stack
    {"a callee's locals start nil after a precompiled chunk with a nested function is loaded",
     "local code = string.dump(function() local function inner() end return inner end) "
     "local function c() local a, b, c, d, e, f return (a or b or c or d or e or f) and 1 or 0 end "
     "local function f() local g = loadstring(code) local r = c() return r end return f()",
     0},
    {"tail calls under a call hook take the general path",
     "local calls = 0 debug.sethook(function() calls = calls + 1 end, 'c') "
     "local function t(n, x) if n == 0 then return live() - base end return t(n - 1, {}) end "
     "local r = t(100, {}) debug.sethook() return (calls > 100 and 100 or 0) + r",
     101},
    {"a native function's unwanted results are given back",
     "local a = select(2, {}, {}, {}) return live() - base", 1},
    {"a native call under a call hook takes the general path",
     "local calls = 0 debug.sethook(function() calls = calls + 1 end, 'c') "
     "local x = math.floor(2.5) debug.sethook() return (calls > 0 and 10 or 0) + x",
     12},
    {"a native function that yields suspends the frame",
     "local co = coroutine.create(function(a) local b = coroutine.yield(a + 1) return b * 2 end) "
     "local _, x = coroutine.resume(co, 1) local _, y = coroutine.resume(co, 10) return x * 100 + "
     "y",
     220},
    {"a called table goes through its __call",
     "local t = setmetatable({}, {__call = function(self, a) return a end}) "
     "return t(5) * 10 + live() - base - 2",
     50},
};

// Stores and reads that find an existing value are mixed here with ones that miss. For {nil, 2},
// storing a table at 1 leaves #t at 2 and two tables alive, so 22; with __newindex the handler
// runs once and the slot stays nil, so 10 + 1. The smallest int key is written in two ways that
// must reach one slot: the 5 replaces the table, giving 5 * 10 plus t itself, 51. In t = t.t the
// outer table is the inner one's only holder, so the result must be secured before the outer is
// dropped: 7 * 10 + 1.
const PathCase kTableCases[] = {
    {"a store over a field gives back the old value",
     "local t = {x = {}} t.x = 1 return live() - base", 1},
    {"a store over a global gives back the old value",
     "g_slot = {} g_slot = 1 return live() - base", 0},
    {"a store of nil gives back the value", "local t = {k = {}} t.k = nil return live() - base", 1},
    {"an empty array slot still meets __newindex",
     "local n = 0 local t = setmetatable({nil, 2}, {__newindex = function() n = n + 1 end}) "
     "t[1] = 5 return n * 10 + (rawget(t, 1) == nil and 1 or 0)",
     11},
    {"an empty array slot without __newindex takes the value",
     "local t = {nil, 2} t[1] = {} return #t * 10 + live() - base", 22},
    {"a new key goes the full way", "local t = {} t.a = {} t[1] = {} return live() - base", 3},
    {"the smallest int key goes to the hash part",
     "local t = {} t[-2147483648] = {} t[-2^31] = 5 return t[-2147483648] * 10 + live() - base",
     51},
    {"a read that misses meets __index",
     "local t = setmetatable({a = 1}, {__index = function() return 2 end}) return t.a * 10 + t.b",
     12},
    {"a read over its own table gives back the table only after reading",
     "local t = {t = {v = 7}} t = t.t return t.v * 10 + live() - base", 71},
    {"a global read over a missing name is nil", "return undefined_global == nil and 1 or 0", 1},
};

class MachinePaths : public ScriptCore {
 protected:
  // The array is taken by reference so that N is deduced and a new entry needs no count changed. A
  // failed ASSERT returns from this helper at once, which leaves the remaining cases of the array
  // unrun.
  template <size_t N>
  void runCases(const PathCase (&cases)[N]) {
    for (const PathCase& c : cases) {
      SCOPED_TRACE(c.what);
      // Compiling comes before counting, so tables that the compiler leaves behind are part of
      // "base" and cancel out in the script's subtraction.
      ASSERT_EQ(luaL_loadstring(L, c.script), 0) << lua_tostring(L, -1);
      lua_pushinteger(L, counts().ntables);
      // Setting the global pops the number, which puts the compiled function back on top of the
      // stack, where lua_pcall expects it.
      lua_setglobal(L, "base");
      ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
      EXPECT_EQ(lua_tonumber(L, -1), c.expected);
      // The result must leave the stack before the collection, because a value still on the stack
      // is a root and would be kept alive.
      lua_settop(L, 0);
      // Cycles are not freed at zero, so a full collection is what removes them between cases.
      collect();
    }
  }
};

// The cases share one state, so a script that sets a hook has to clear it before returning;
// otherwise later cases would quietly run on the general path instead of the direct one. The
// recursive scripts write return (d(n - 1)) with parentheses, which prevents a tail call and
// really stacks the frames: 500 frames each keep one table, so the innermost count is 500 and the
// result 5000. The hooked tail call case needs more than 100 hook calls, which the first call and
// its 100 tail calls supply.
TEST_F(MachinePaths, FramesGiveTheSameResultsAndCountsOnEveryCallPath) { runCases(kFrameCases); }

TEST_F(MachinePaths, TableAccessGivesTheSameResultsAndCountsOnEveryPath) { runCases(kTableCases); }

}  // namespace
}  // namespace orvix::test
