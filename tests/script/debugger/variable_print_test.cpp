// Printouts of variables, the post-mortem of a failing protected call with
// the debugger off, and the script functions "PrintVar" and
// "PrintRegistryVar".
#include "script_debugger/variable_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>

#include "debugger_fixture.h"

namespace orvix::test {
namespace {

// Scripts and direct C API calls make the debugger code write messages, which the tests compare
// with the expected text. Messages pile up in log_ until it is cleared, so a clear separates
// set-up from the run under test, or only the tail is read. Tables print as addresses, in
// upper-case hex padded to at least eight digits, so those expectations are built at run time from
// lua_topointer.
std::string PointerHex(const void* p) {
  char text[48];
  std::snprintf(text, sizeof text, "%08" PRIXPTR, reinterpret_cast<uintptr_t>(p));
  return text;
}

using VariablePrint = DebuggerTest;

TEST_F(VariablePrint, TablesExpandOnceAndNameTheirChildren) {
  // T ends up with five entries: a, 1, self, inner and again. Two of them point at one shared
  // table and one points back at T, so both a cycle and a repeated child are covered.
  ASSERT_TRUE(Run("T = {a = 1, 'x'} T.self = T T.inner = {b = true} T.again = T.inner"));
  lua_getglobal(L, "T");
  const std::string t = PointerHex(lua_topointer(L, -1));
  lua_getfield(L, -1, "inner");
  const std::string inner = PointerHex(lua_topointer(L, -1));
  lua_pop(L, 1);
  log_.clear();
  ASSERT_TRUE(Run("PrintVar('T')"));
  std::vector<std::string> lines = log_.messages();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "name = T\t type = table\t value = " + t + "\r\n");
  // the children come in the table's own order; "inner" and "again" reach
  // the same table, which only the first of them expands
  std::vector<std::string> children(lines.begin() + 1, lines.end());
  std::vector<std::string> once = {"name = T[a]\t type = number\t value = 1\r\n",
                                   "name = T[1]\t type = string\t value = x\r\n",
                                   "name = T[self]\t type = table\t value = " + t + "\r\n"};
  for (const std::string& line : once)
    EXPECT_EQ(std::count(children.begin(), children.end(), line), 1) << line;
  // Whether b is listed under T[inner] or T[again] depends on the traversal order, so these lines
  // are matched by their ending and not by their full name.
  int innerLines = 0, bLines = 0;
  for (const std::string& line : children) {
    innerLines += line.find("\t type = table\t value = " + inner) != std::string::npos;
    bLines += line.find("[b]\t type = bool\t value = 1") != std::string::npos;
  }
  EXPECT_EQ(innerLines, 2);
  EXPECT_EQ(bLines, 1);
  // Five entries of T plus the single b make six. Expanding T again through self, or the shared
  // table twice, would give more.
  EXPECT_EQ(children.size(), 6u);
  lua_pop(L, 1);
}

TEST_F(VariablePrint, DeepChainsStopExpandingAtTheirDepthLimit) {
  // Each step hangs a new table under n of the previous one, giving 100000 levels, far more than
  // the printer may follow.
  ASSERT_TRUE(
      Run("local head = {} Chain = head for i = 1, 100000 do head.n = {} head = head.n end"));
  log_.clear();
  ASSERT_TRUE(Run("PrintVar('Chain')"));
  std::vector<std::string> lines = log_.messages();
  ASSERT_EQ(lines.size(), 34u) << "the chain itself and 32 nested levels, then the note";
  std::string deepest = "Chain";
  // The printed path grows by one "[n]" for each level, so the note must name the table at level
  // 32, which has its own line but whose children are not listed.
  for (int i = 0; i < 32; ++i) deepest += "[n]";
  EXPECT_EQ(lines.back(), deepest + " is nested too deep to be expanded.\r\n");
  // Chain holds the only script reference to the first table, so this lets go of the whole nested
  // chain at once, and the script must still end normally.
  ASSERT_TRUE(Run("Chain = nil"));
}

TEST_F(VariablePrint, GlobalsRegistryAndMissingPaths) {
  lua_pushliteral(L, "kept");
  // luaL_ref pops the string and picks the key itself, so the script and the expected line below
  // are both built from ref.
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  ASSERT_TRUE(Run("A = {b = {c = 7}}"));
  const struct {
    std::string script;
    std::vector<std::string> lines;
  } cases[] = {
      {"PrintVar('A.b.c')", {"name = A.b.c\t type = number\t value = 7\r\n"}},
      {"PrintRegistryVar(" + std::to_string(ref) + ")",
       {"name = REGISTRY[" + std::to_string(ref) + "]\t type = string\t value = kept\r\n"}},
  };
  for (const auto& c : cases) {
    log_.clear();
    ASSERT_TRUE(Run(c.script)) << error_;
    EXPECT_EQ(log_.messages(), c.lines) << c.script;
  }
  log_.clear();
  ASSERT_TRUE(Run("PrintVar('_G')"));
  std::vector<std::string> lines = log_.messages();
  // The globals table gets its own line and then this note in place of its members.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "_G is global state table.\r\n");
  log_.clear();
  ASSERT_TRUE(Run("PrintVar('A.none.c')"));
  // Only value lines are ruled out for a path that breaks off at a nil step; the wording of other
  // messages is left open.
  for (const std::string& line : log_.messages())
    EXPECT_EQ(line.find("name = "), std::string::npos) << line;
  luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

TEST_F(VariablePrint, FailingProtectedCallLeavesItsPostMortem) {
  // The engine is a shared instance, so its state is checked first: this report belongs to the
  // case where the debugger is off.
  ASSERT_FALSE(script::debugger::BreakEngine::instance().enabled());
  ASSERT_TRUE(
      Run("local count = 3\n"
          "local function fail(arg)\n"
          "  local note = 'n'\n"
          "  error('broken ' .. arg .. count)\n"
          "end\n"
          "Ok = pcall(fail, 'x')\n"));
  const std::vector<std::string> expected = {
      "LUA errcode = 2, errormsg = [string \"t.lua\"]:4: broken x3.\r\n",
      "\r\n",
      "Call stack  ----->\r\n",
      "C: global error() {=[C] Line -1}\r\n",
      "Lua:  () {t.lua Line 4}\r\n",
      "C: global pcall() {=[C] Line -1}\r\n",
      "main:  () {t.lua Line 6}\r\n",
      "List call stack end ------->\r\n",
      "\r\n",
      "\r\n",
      "List local var begin ----->\r\n",
      "name = arg\t type = string\t value = x\r\n",
      "name = note\t type = string\t value = n\r\n",
      "List local var end ------->\r\n",
      "\r\n",
      "\r\n",
      "List upvalues begin ----->\r\n",
      "name = count\t type = number\t value = 3\r\n",
      "List upvalues end ------->\r\n",
      "\r\n",
  };
  EXPECT_EQ(log_.messages(), expected);
  // Writing the report does not replace normal error handling: pcall still hands false back to the
  // script.
  lua_getglobal(L, "Ok");
  EXPECT_TRUE(lua_isboolean(L, -1) && !lua_toboolean(L, -1));
  lua_pop(L, 1);
}

int raise(lua_State* L) { return luaL_error(L, "native failure"); }

TEST_F(VariablePrint, ErrorWithoutALuaFrameLeavesOnlyItsLine) {
  lua_pushcfunction(L, raise);
  ASSERT_NE(lua_pcall(L, 0, 0, 0), 0);
  lua_pop(L, 1);
  // With no Lua function on the stack there is no frame whose stack, locals or upvalues could be
  // listed, and luaL_error has no script position to put before the message.
  EXPECT_EQ(log_.messages(),
            (std::vector<std::string>{"LUA errcode = 2, errormsg = native failure.\r\n"}));
}

TEST_F(VariablePrint, OverflowsLeaveTheirPostMortemAndTheCallFails) {
  // In the first script the addition after the call keeps it from being a tail call, so each level
  // holds a frame until the limit. In the second, the __index function indexes the same table
  // again, which nests through C calls instead.
  const struct {
    const char* script;
    const char* message;
  } cases[] = {
      {"local function r(n) return 1 + r(n + 1) end Ok = pcall(r, 1)", "stack overflow"},
      {"local t = setmetatable({}, {__index = function(t, k) return t[k] end})\n"
       "Ok = pcall(function() return t.x end)",
       "C stack overflow"},
  };
  for (const auto& c : cases) {
    log_.clear();
    ASSERT_TRUE(Run(c.script)) << error_;
    lua_getglobal(L, "Ok");
    EXPECT_TRUE(lua_isboolean(L, -1) && !lua_toboolean(L, -1)) << c.script;
    lua_pop(L, 1);
    std::vector<std::string> lines = log_.messages();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("LUA errcode = 2, errormsg = ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    // The closing line of the last section shows that the report was written to its end although
    // the stack had just run out.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "List upvalues end ------->\r\n"), lines.end());
  }
}

// Lists by name from inside a script function: List(name) gives the
// locals, then the upvalues of the caller.
int list(lua_State* L) {
  std::string name = luaL_optstring(L, 1, "");
  // Level 0 is this C function itself; level 1 is the script function that called it.
  bool local = script::debugger::ListLocals(L, 1, name);
  bool upvalue = script::debugger::ListUpvalues(L, 1, name);
  lua_pushboolean(L, local);
  lua_pushboolean(L, upvalue);
  return 2;
}

TEST_F(VariablePrint, ListingsByName) {
  lua_register(L, "List", list);
  // Here f has the local x and the upvalue u. A C function called in tail position runs while its
  // caller's frame is still in place, so level 1 still finds f.
  ASSERT_TRUE(
      Run("G = 5\nlocal u = 1\nlocal function f() local x = u return List(Name) end\n"
          "Name = 'x' A, B = f()\nName = 'G' C, D = f()\nName = 'none' E, F = f()\n"));
  ASSERT_TRUE(
      Run("Out = table.concat({tostring(A), tostring(B), tostring(C), tostring(D), tostring(E), "
          "tostring(F)}, ' ')"));
  EXPECT_EQ(Global("Out"), "true false true false false false")
      << "a global counts as found among the locals";
  std::vector<std::string> lines = log_.messages();
  // A failed lookup writes four lines, so the last call, for 'none', accounts for eight. The chunk
  // that builds Out runs later and must log nothing.
  const std::vector<std::string> tail(lines.end() - 8, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "\r\n", "Lookup local var none\r\n", "local var none not found\r\n", "\r\n",
                      "\r\n", "Lookup upvalue none\r\n", "upvalue none not found\r\n", "\r\n"}));
}

}  // namespace
}  // namespace orvix::test
