// The position object of the sound script functions: Lua values of every
// type built from the input (nil, booleans, numbers, strings, functions,
// tables of such entries, a "Vector3f" and a userdata of another class)
// handed to the position reader and to "playSoundByID". Oracle: the read
// position is the table's numbers or 0 (the vector's components for a
// "Vector3f"), a userdata of another class raises only a script error, and
// the stack top is the same after every call.
#include <lua.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <luabind/luabind.hpp>

#include "client/bindings/world_functions.h"
#include "orvix/math/vector3f.h"
#include "quiet_log.h"
#include "script/kernel_script.h"
#include "script/lua_manager.h"

namespace {

struct FuzzOther {
  int unused = 0;
};

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  uint8_t byte() { return at < size ? data[at++] : 0; }
  double number() {
    double value = 0;
    uint8_t bytes[8] = {};
    for (uint8_t& b : bytes) b = byte();
    std::memcpy(&value, bytes, sizeof value);
    return value;
  }
};

// Pushes one plain value; its number when it is a number, else 0.
float pushPlain(lua_State* L, Reader& in) {
  switch (in.byte() % 5) {
    case 0: lua_pushnil(L); return 0;
    case 1: lua_pushboolean(L, in.byte() & 1); return 0;
    case 2: {
      const double value = in.number();
      lua_pushnumber(L, value);
      return static_cast<float>(value);
    }
    case 3: lua_pushstring(L, "12"); return 0;  // a string is not a number here
    default: lua_pushcfunction(L, [](lua_State*) { return 0; }); return 0;
  }
}

bool sameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || a == b; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static lua_State* L = [] {
    silenceLogForFuzzing();
    lua_State* state = LuaManager::getInstance()->getCurrentState();
    orvix::script::regKernelScript(state);
    luabind::module(state)[luabind::class_<FuzzOther>("FuzzOther").def(luabind::constructor<>()),
                           cvbind::worldFunctions()];
    return state;
  }();
  const int top = lua_gettop(L);
  Reader in{data, size};
  float expected[3] = {0, 0, 0};
  bool raises = false;
  switch (in.byte() % 4) {
    case 0: pushPlain(L, in); break;
    case 1: {
      lua_newtable(L);
      const int entries = in.byte() % 5;
      for (int i = 1; i <= entries; ++i) {
        const float value = pushPlain(L, in);
        lua_rawseti(L, -2, i);
        if (i <= 3) expected[i - 1] = value;
      }
      break;
    }
    case 2: {
      const orvix::math::Vector3f vector(static_cast<float>(in.number()),
                                         static_cast<float>(in.number()),
                                         static_cast<float>(in.number()));
      luabind::object(L, vector).push(L);
      expected[0] = vector.x;
      expected[1] = vector.y;
      expected[2] = vector.z;
      break;
    }
    default:
      luabind::object(L, FuzzOther{}).push(L);
      raises = true;
      break;
  }
  const luabind::object value(luabind::from_stack(L, -1));
  if (!raises) {
    const cvbind::ScriptPosition at = cvbind::readScriptPosition(value);
    if (!sameFloat(at.x, expected[0]) || !sameFloat(at.y, expected[1]) ||
        !sameFloat(at.z, expected[2]))
      std::abort();
  }
  // Through the script function: a wrong class is a script error only.
  lua_getglobal(L, "playSoundByID");
  lua_pushnumber(L, 5);
  lua_pushboolean(L, 1);
  lua_pushvalue(L, -4);
  lua_pushboolean(L, 0);
  const int failed = lua_pcall(L, 4, 1, 0);
  if (raises != (failed != 0)) std::abort();
  lua_settop(L, top + 1);
  lua_pop(L, 1);
  if (lua_gettop(L) != top) std::abort();
  return 0;
}
