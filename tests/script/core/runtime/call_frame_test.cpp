// Entering and leaving script frames: the machine's direct path for calls
// between script functions and the general path it falls back to (hooks,
// varargs, a stack or call-record array that must grow) give the same
// results and the same counts. Each case's script returns one number; the
// fixture audits every count afterwards.
#include <string>

#include "core_fixture.h"

namespace orvix::test {
namespace {

struct FrameCase {
  const char* what;
  const char* script;
  double expected;
};

// "base" is the number of live tables before the case runs.
const FrameCase kFrameCases[] = {
    {"extra arguments are given back when the callee starts",
     "local function f(a) return live() - base end return f(1, {}, {})", 0},
    {"missing arguments read nil", "local function f(a, b, c) return (b == nil and c == nil) and 1 or 0 end return f({})",
     1},
    {"results beyond those wanted are given back",
     "local function g() return {}, {}, {} end local a = g() return live() - base", 1},
    {"missing results are nil", "local function g() return {} end local a, b, c = g() return (b or c) and 0 or 1", 1},
    {"every result is kept when all are wanted",
     "local function g() return {}, {}, {} end local t = {g()} return #t * 10 + live() - base", 34},
    {"locals of a finished frame are given back",
     "local function g() local a, b = {}, {} return 7 end local n = g() return n * 10 + live() - base", 70},
    // the walk down the chain drops each outer table: one stays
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
    {"vararg callees take the general path",
     "local function f(...) local a = ... return select('#', ...), a end "
     "local n, a = f({}, {}, 3) return n * 10 + live() - base",
     31},
    {"a tail call gives back the frame it replaces",
     "local function t(n, x) if n == 0 then return live() - base end return t(n - 1, {}) end return t(100, {})", 1},
    {"tail calls under a call hook take the general path",
     "local calls = 0 debug.sethook(function() calls = calls + 1 end, 'c') "
     "local function t(n, x) if n == 0 then return live() - base end return t(n - 1, {}) end "
     "local r = t(100, {}) debug.sethook() return (calls > 100 and 100 or 0) + r",
     101},
    {"a called table goes through its __call",
     "local t = setmetatable({}, {__call = function(self, a) return a end}) "
     "return t(5) * 10 + live() - base - 2",
     50},
};

TEST_F(ScriptCore, FramesGiveTheSameResultsAndCountsOnEveryCallPath) {
  for (const FrameCase& c : kFrameCases) {
    SCOPED_TRACE(c.what);
    lua_pushinteger(L, counts().ntables);
    lua_setglobal(L, "base");
    run(c.script);
    EXPECT_EQ(lua_tonumber(L, -1), c.expected);
    lua_settop(L, 0);
    collect();
  }
}

}  // namespace
}  // namespace orvix::test
