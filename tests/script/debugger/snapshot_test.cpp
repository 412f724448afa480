// The snapshot library: every table, function, userdata and thread a script
// made is listed with the places that refer to it.
#include "script_debugger/snapshot.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "debugger_fixture.h"

namespace orvix::test {
namespace {

using Snapshot = DebuggerTest;

// Gives back its one upvalue. The tests never call it: Counter is there as a C function with an
// upvalue, against print, which has none.
int upvalueCounter(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  return 1;
}

// The text that the snapshot in global S holds for global name; empty when
// the object is not listed.
std::string Entry(lua_State* L, const char* name, const char* snapshot = "S") {
  lua_getglobal(L, snapshot);
  lua_getglobal(L, name);
  // The snapshot is keyed by the object's address as light userdata. The lookup pushes nil for a
  // missing key, so there are three values to pop either way.
  lua_rawgetlud(L, -2, const_cast<void*>(lua_topointer(L, -1)));
  std::string text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 3);
  return text;
}

// The start of the line that a referring object adds to an entry. The %p form must match what the
// library prints; the callers append the rest, such as the upvalue name hidden after F's address.
std::string Address(lua_State* L, const char* name) {
  lua_getglobal(L, name);
  char text[40];
  std::snprintf(text, sizeof text, "%p : ", lua_topointer(L, -1));
  lua_pop(L, 1);
  return text;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(Snapshot, ListsWhatTheScriptMade) {
  // Each lua_setglobal and lua_setfenv takes the top value: the table's copy becomes Env, the
  // table itself the userdata's environment and the userdata U, which leaves the stack as it was.
  lua_newuserdata(L, 4);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setglobal(L, "Env");
  lua_setfenv(L, -2);
  lua_setglobal(L, "U");
  lua_pushinteger(L, 5);
  lua_pushcclosure(L, upvalueCounter, 1);
  lua_setglobal(L, "Counter");
  // The chunk name has no @ or = in front, so Lua shows it as [string "t.lua"]. F stands on the
  // chunk's third line, hence the :3 below. S comes last, once the objects to be listed exist.
  ASSERT_TRUE(
      Run("T = {}\n"
          "local hidden = {}\n"
          "function F() return hidden end\n"
          "M = {} setmetatable(M, M)\n"
          "KG, VG = {}, {}\n"
          "WK = setmetatable({}, {__mode = 'k'}) WK[KG] = 1\n"
          "WV = setmetatable({}, {__mode = 'v'}) WV[1] = VG\n"
          "S = lib_snapshot.snapshot()\n"));
  EXPECT_TRUE(Contains(Entry(L, "T"), "[k:T] = [table:")) << Entry(L, "T");
  EXPECT_EQ(Entry(L, "T").rfind("table ", 0), 0u);
  const std::string f = Entry(L, "F");
  EXPECT_EQ(f.rfind("[string \"t.lua\"]:3 ", 0), 0u) << f;
  EXPECT_TRUE(Contains(f, "[k:F] = [function:")) << f;
  // hidden is a local, so it has to be fetched as F's first upvalue. It gets its global name only
  // after the snapshot, for Entry to find it by.
  lua_getglobal(L, "F");
  lua_getupvalue(L, -1, 1);
  lua_setglobal(L, "Hidden");
  lua_pop(L, 1);
  EXPECT_TRUE(Contains(Entry(L, "Hidden"), Address(L, "F") + "hidden\n")) << Entry(L, "Hidden");
  EXPECT_TRUE(Contains(Entry(L, "M"), Address(L, "M") + "[registry]"))
      << "its own metatable: " << Entry(L, "M");
  EXPECT_TRUE(Contains(Entry(L, "M"), "[metatable]\n"));
  EXPECT_FALSE(Contains(Entry(L, "KG"), Address(L, "WK"))) << "weak keys are not followed";
  EXPECT_FALSE(Contains(Entry(L, "VG"), Address(L, "WV"))) << "weak values are not followed";
  // Shows that VG has an entry at all; the check above would also pass on an empty text.
  EXPECT_TRUE(Contains(Entry(L, "VG"), "[k:VG]"));
  EXPECT_EQ(Entry(L, "U").rfind("userdata ", 0), 0u);
  EXPECT_TRUE(Contains(Entry(L, "Env"), Address(L, "U") + "[registry]")) << Entry(L, "Env");
  EXPECT_TRUE(Contains(Entry(L, "Env"), "[uservalue]\n"));
  EXPECT_EQ(Entry(L, "Counter").rfind("cfunction ", 0), 0u)
      << "a C function with upvalues is listed";
  EXPECT_EQ(Entry(L, "print"), "") << "a C function without upvalues is not";
}

TEST_F(Snapshot, TheCallingThreadStartsAtItsCaller) {
  ASSERT_TRUE(
      Run("Co = coroutine.create(function()\n"
          "  local mine = {}\n"
          "  Mine = mine\n"
          "  S = lib_snapshot.snapshot()\n"
          "end)\n"
          "coroutine.resume(Co)\n"));
  EXPECT_EQ(Entry(L, "Co").rfind("[string \"t.lua\"]:4 ", 0), 0u) << Entry(L, "Co");
  EXPECT_TRUE(Contains(Entry(L, "Mine"), "mine:[string \"t.lua\"]:4\n")) << Entry(L, "Mine");
}

TEST_F(Snapshot, TwoSnapshotsAreIndependentAndReleaseTheirWork) {
  ASSERT_TRUE(Run("T = {} S = lib_snapshot.snapshot()"));
  // The baseline is taken while S is alive, so what the first snapshot keeps is in both counts and
  // the comparison speaks for the later two.
  lua_LiveCounts before;
  lua_getlivecounts(L, &before);
  ASSERT_TRUE(Run("S2 = lib_snapshot.snapshot() S2 = nil S3 = lib_snapshot.snapshot() S3 = nil"));
  lua_LiveCounts after;
  lua_getlivecounts(L, &after);
  EXPECT_EQ(after.nthreads, before.nthreads);
  EXPECT_EQ(after.ntables, before.ntables);
  ASSERT_TRUE(Run("S2 = lib_snapshot.snapshot() Same = S2 == S"));
  lua_getglobal(L, "Same");
  EXPECT_FALSE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  EXPECT_TRUE(Contains(Entry(L, "S", "S2"), "[k:S] = [table:"))
      << "the first result is an object of the second";
  ASSERT_TRUE(Run("S, S2 = nil, nil"));
}

TEST_F(Snapshot, LongChainsAreListedToTheirDepthLimit) {
  // Near is link 20 and Far link 1000, and each is listed under [k:n] only if its parent is
  // walked. Link 19 must be reached from Chain, while link 999, 979 links below the nearest
  // global, Near, must not be.
  ASSERT_TRUE(
      Run("Chain = {} local head = Chain\n"
          "for i = 1, 100000 do head.n = {} head = head.n if i == 20 then Near = head end\n"
          "  if i == 1000 then Far = head end end\n"
          "S = lib_snapshot.snapshot()"));
  EXPECT_TRUE(Contains(Entry(L, "Near"), "[k:n] = [table:")) << "walked: " << Entry(L, "Near");
  EXPECT_EQ(Entry(L, "Far").find("[k:n]"), std::string::npos)
      << "beyond the limit only by its global";
  ASSERT_TRUE(Run("Chain, Near, Far, S = nil, nil, nil, nil"));
}

TEST_F(Snapshot, PushMetatableGivesTablesTheirMetatableAndUserdataTheirEnvironment) {
  lua_newtable(L);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setmetatable(L, -3);  // table, its metatable
  lua_pushmetatable(L, -2);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_pop(L, 3);
  lua_newtable(L);
  // Unlike lua_getmetatable, which pushes nothing when there is no metatable, this call pushes
  // nil, so the pop has to count it.
  lua_pushmetatable(L, -1);
  EXPECT_TRUE(lua_isnil(L, -1)) << "a table without a metatable";
  lua_pop(L, 2);
  lua_newuserdata(L, 1);
  lua_newtable(L);
  lua_pushvalue(L, -1);
  lua_setfenv(L, -3);  // userdata, its environment
  lua_pushmetatable(L, -2);
  EXPECT_TRUE(lua_rawequal(L, -1, -2));
  lua_pop(L, 3);
  lua_pushnumber(L, 1);
  lua_pushmetatable(L, -1);
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 2);
}

}  // namespace
}  // namespace orvix::test
