// Table reads and stores made in place by the machine and those that go the
// full way (metamethods, new keys, nil) give the same results and counts.
// Each case's script returns one number; the fixture audits every count
// afterwards.
#include "core_fixture.h"

namespace orvix::test {
namespace {

struct TableCase {
  const char* what;
  const char* script;
  double expected;
};

// "base" is the number of live tables once the case is compiled (a function
// with a nil constant leaves its compiler's constant table in a cycle of its
// own, for the collector).
const TableCase kTableCases[] = {
    {"a store over a field gives back the old value", "local t = {x = {}} t.x = 1 return live() - base", 1},
    {"a store over a global gives back the old value", "g_slot = {} g_slot = 1 return live() - base", 0},
    {"a store of nil gives back the value", "local t = {k = {}} t.k = nil return live() - base", 1},
    {"an empty array slot still meets __newindex",
     "local n = 0 local t = setmetatable({nil, 2}, {__newindex = function() n = n + 1 end}) "
     "t[1] = 5 return n * 10 + (rawget(t, 1) == nil and 1 or 0)",
     11},
    {"an empty array slot without __newindex takes the value", "local t = {nil, 2} t[1] = {} return #t * 10 + live() - base",
     22},
    {"a new key goes the full way", "local t = {} t.a = {} t[1] = {} return live() - base", 3},
    {"a read that misses meets __index",
     "local t = setmetatable({a = 1}, {__index = function() return 2 end}) return t.a * 10 + t.b", 12},
    {"a read over its own table gives back the table only after reading",
     "local t = {t = {v = 7}} t = t.t return t.v * 10 + live() - base", 71},
    {"a global read over a missing name is nil", "return undefined_global == nil and 1 or 0", 1},
};

TEST_F(ScriptCore, TableAccessGivesTheSameResultsAndCountsOnEveryPath) {
  for (const TableCase& c : kTableCases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(luaL_loadstring(L, c.script), 0) << lua_tostring(L, -1);
    lua_pushinteger(L, counts().ntables);
    lua_setglobal(L, "base");
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    EXPECT_EQ(lua_tonumber(L, -1), c.expected);
    lua_settop(L, 0);
    collect();
  }
}

}  // namespace
}  // namespace orvix::test
