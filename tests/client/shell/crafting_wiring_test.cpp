// The manufacture window's colours as the client reads them from the
// profession script's colour formula: a table of four numbers packed as
// 0xAARRGGBB, each held to 0-255; anything else gives no colour.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cstdint>
#include <memory>
#include <string>

#include "client/shell/crafting_wiring.h"

namespace client::shell {
namespace {

TEST(CraftingWiring, AScriptColourIsATableOfFourNumbersHeldToAByteEach) {
  const std::unique_ptr<lua_State, decltype(&lua_close)> state(luaL_newstate(), &lua_close);
  lua_State* L = state.get();
  struct Case {
    const char* value;
    uint32_t packed;
  };
  const Case cases[] = {
      {"{89, 152, 0, 255}", 0xFF599800u},
      {"{200, 0, 0, 128}", 0x80C80000u},
      {"{300, -5, 17, 255}", 0xFFFF0011u},
      {"{1, 2, 3}", 0u},
      {"{1, 2, 'x', 4}", 0u},
      {"{r = 1, g = 2, b = 3, a = 4}", 0u},
      {"7", 0u},
      {"nil", 0u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const int top = lua_gettop(L);
    ASSERT_EQ(luaL_dostring(L, (std::string("return ") + c.value).c_str()), 0);
    // Read in place below a value above it, as after a call's answer.
    lua_pushnil(L);
    EXPECT_EQ(PackedScriptColour(L, -2), c.packed);
    EXPECT_EQ(lua_gettop(L), top + 2) << "the stack is left as it was";
    lua_settop(L, top);
  }
}

}  // namespace
}  // namespace client::shell
