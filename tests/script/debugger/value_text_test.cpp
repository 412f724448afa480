// Value texts of every script type, type and scope names, and the lookup
// of variables by name in a frame.
#include "script_debugger/value_text.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <luabind/luabind.hpp>

#include "debugger_fixture.h"
#include "script_debugger/variable_print.h"

namespace orvix::test {
namespace {

using script::debugger::FindVariable;
using script::debugger::ScopeName;
using script::debugger::TypeName;
using script::debugger::ValueToString;

struct Probe {
  int x = 0;
};

// Upper-case hexadecimal, padded with zeros to at least eight digits: 0x1A2B gives 00001A2B, while
// longer addresses are written in full.
std::string Hex(const void* p, const char* prefix = "") {
  char text[48];
  std::snprintf(text, sizeof text, "%s%08" PRIXPTR, prefix, reinterpret_cast<uintptr_t>(p));
  return text;
}

using ValueText = DebuggerTest;

// Whole numbers in the range of a 32-bit int are shown without decimals, both limits included;
// others get six, so 2.5 gives 2.500000 and 1.0e10 keeps its decimals although it is whole.
// 7.00001 is near enough to a whole number to be shown as 7.
TEST_F(ValueText, NumbersStringsBooleansAndNil) {
  const struct {
    const char* expression;
    int type;
    const char* text;
  } cases[] = {
      {"nil", LUA_TNIL, "nil"},
      {"true", LUA_TBOOLEAN, "1"},
      {"false", LUA_TBOOLEAN, "0"},
      {"3", LUA_TNUMBER, "3"},
      {"-2", LUA_TNUMBER, "-2"},
      {"2.5", LUA_TNUMBER, "2.500000"},
      {"-2.5", LUA_TNUMBER, "-2.500000"},
      {"7.00001", LUA_TNUMBER, "7"},
      {"1.0e10", LUA_TNUMBER, "10000000000.000000"},
      {"2147483647", LUA_TNUMBER, "2147483647"},
      {"-2147483648", LUA_TNUMBER, "-2147483648"},
      {"0.1", LUA_TNUMBER, "0.100000"},
      {"'text'", LUA_TSTRING, "text"},
      {"'a\\0b'", LUA_TSTRING, std::string("a\0b", 3).c_str()},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(Run(std::string("V = ") + c.expression)) << error_;
    lua_getglobal(L, "V");
    // A text no case expects, so a call that leaves it untouched fails the comparison.
    std::string text = "unchanged";
    EXPECT_EQ(ValueToString(L, -1, text), c.type) << c.expression;
    // A plain C string would end at the zero byte, so the expected text is built with its length
    // of 3 to show that the byte and what follows it are kept.
    if (c.type == LUA_TSTRING && std::string(c.expression) == "'a\\0b'")
      EXPECT_EQ(text, std::string("a\0b", 3));
    else
      EXPECT_EQ(text, c.text) << c.expression;
    lua_pop(L, 1);
  }
}

TEST_F(ValueText, ObjectsShowTheirAddresses) {
  ASSERT_TRUE(Run("T = {} F = function() end Co = coroutine.create(F)"));
  const struct {
    const char* global;
    int type;
    const char* suffix;
  } cases[] = {{"T", LUA_TTABLE, ""}, {"F", LUA_TFUNCTION, ", Lua func"}, {"Co", LUA_TTHREAD, ""}};
  for (const auto& c : cases) {
    lua_getglobal(L, c.global);
    std::string text;
    EXPECT_EQ(ValueToString(L, -1, text), c.type);
    EXPECT_EQ(text, Hex(lua_topointer(L, -1)) + c.suffix) << c.global;
    lua_pop(L, 1);
  }
  lua_getglobal(L, "print");
  std::string text;
  EXPECT_EQ(ValueToString(L, -1, text), LUA_TFUNCTION);
  // For a C function the address is that of the function itself, taken with lua_tocfunction, where
  // Lua functions show what lua_topointer gives.
  EXPECT_EQ(text, Hex(reinterpret_cast<const void*>(lua_tocfunction(L, -1))) + ", C func");
  lua_pop(L, 1);
  int local = 0;
  lua_pushlightuserdata(L, &local);
  EXPECT_EQ(ValueToString(L, -1, text), LUA_TLIGHTUSERDATA);
  EXPECT_EQ(text, Hex(&local));
  void* block = lua_newuserdata(L, 8);
  EXPECT_EQ(ValueToString(L, -1, text), LUA_TUSERDATA);
  EXPECT_EQ(text, Hex(block));
  // Takes off both the light userdata and the block, which was pushed on top of it.
  lua_pop(L, 2);
}

TEST_F(ValueText, LuabindObjectsAreNamedByTheirClass) {
  luabind::module(L)[luabind::class_<Probe>("Probe").def(luabind::constructor<>())];
  ASSERT_TRUE(Run("P = Probe()"));
  std::string text;
  lua_getglobal(L, "P");
  EXPECT_EQ(ValueToString(L, -1, text), LUA_TUSERDATA);
  // The text holds two addresses, the Lua userdata block and the C++ object it refers to, so the
  // second is fetched through luabind for the comparison.
  Probe* held = luabind::object_cast<Probe*>(luabind::object(luabind::from_stack(L, -1)));
  EXPECT_EQ(text, Hex(lua_touserdata(L, -1), "0x") +
                      " (luabind obj class=Probe, ptr=" + Hex(held, "0x") + ")");
  lua_pop(L, 1);

  const Probe fixed;
  // Pushed as a pointer to const, the object is named with const ahead of its class, and the
  // pointer shown is that of the local itself.
  luabind::object(L, &fixed).push(L);
  ValueToString(L, -1, text);
  EXPECT_EQ(text, Hex(lua_touserdata(L, -1), "0x") +
                      " (luabind obj class=const Probe, ptr=" + Hex(&fixed, "0x") + ")");
  lua_pop(L, 1);

  // The registered class is a userdata too, but its text has another form: no 0x before the
  // address, and a line end after it.
  lua_getglobal(L, "Probe");
  ValueToString(L, -1, text);
  EXPECT_EQ(text, Hex(lua_touserdata(L, -1)) + " (class_rep class=Probe)\r\n");
  lua_pop(L, 1);
}

TEST(ValueNames, TypesAndScopes) {
  // The index is Lua's own type number, from LUA_TNIL at 0 to LUA_TTHREAD at 8. The numbers just
  // outside, -1 and 9, must give unknown and not read past the names.
  const char* const types[] = {"nil",   "bool",     "light_userdata", "number", "string",
                               "table", "function", "userdata",       "thread"};
  for (int type = 0; type <= 8; ++type) EXPECT_STREQ(TypeName(type), types[type]);
  EXPECT_STREQ(TypeName(-1), "unknown");
  EXPECT_STREQ(TypeName(9), "unknown");
  EXPECT_STREQ(ScopeName('l'), "local");
  EXPECT_STREQ(ScopeName('u'), "upvalue");
  EXPECT_STREQ(ScopeName('g'), "global");
  EXPECT_STREQ(ScopeName(0), "unknown");
  EXPECT_STREQ(ScopeName('x'), "unknown");
}

// Looks names up from inside a script function: Find(name, scope) gives
// "<scope>:<value text>" or "missing".
int find(lua_State* L) {
  std::string name = luaL_checkstring(L, 1);
  const char* asked = luaL_optstring(L, 2, "");
  char scope = asked[0];
  lua_Debug ar;
  int top = lua_gettop(L);
  // Level 1 is the script function that called Find, as level 0 is this C function. The scope goes
  // in as the one asked for and comes back as the one where the name was found. A failed lookup
  // must leave the stack as it was.
  if (!FindVariable(L, &ar, 1, name, scope)) {
    EXPECT_EQ(lua_gettop(L), top) << name;
    lua_pushliteral(L, "missing");
    return 1;
  }
  // A found variable leaves exactly its value on top, where ValueToString reads it.
  EXPECT_EQ(lua_gettop(L), top + 1) << name;
  std::string text;
  ValueToString(L, -1, text);
  lua_pushfstring(L, "%c:%s", scope, text.c_str());
  return 1;
}

// The inner x hides the outer one, and xs shows that names are matched whole. A given scope limits
// the search: x asked for as a global gives gx despite the locals, and up asked for as a local is
// missing. The final return up matters, since a function captures only the outer locals it uses;
// without it up would be no upvalue of f.
TEST_F(ValueText, VariablesAreFoundLocalUpvalueGlobal) {
  lua_register(L, "Find", find);
  ASSERT_TRUE(
      Run("G = 'global' x = 'gx'\n"
          "local up = 'up'\n"
          "local function f()\n"
          "  local x, xs = 'outer', 'xs'\n"
          "  do local x = 'inner'\n"
          "    R = {Find('x'), Find('xs'), Find('up'), Find('G'), Find('none'), Find('x', 'u'),\n"
          "         Find('up', 'l'), Find('x', 'g'), Find('G', 'l')}\n"
          "  end\n"
          "  return up\n"
          "end\n"
          "f()\n"
          "Out = table.concat(R, '|')"));
  EXPECT_EQ(Global("Out"), "l:inner|l:xs|u:up|g:global|missing|missing|missing|g:gx|missing");
}

}  // namespace
}  // namespace orvix::test
