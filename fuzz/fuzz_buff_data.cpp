// Buff data from a server message: the first byte is the mask, the rest the
// data. The decode succeeds exactly when the data holds every field of the
// mask; the fields it set are those of the mask in table order (a prefix of
// them when it failed), each with the value at its place in the data.
#include <lua.h>

#include <cstddef>
#include <cstdint>
#include <luabind/luabind.hpp>

#include "quiet_log.h"
#include "script/lua_manager.h"
#include "zephrin/buff_data.h"

namespace {

constexpr const char* kKeys[] = {"_nID",     "_nTime",   "_nValue1", "_nValue2",
                                 "_nValue3", "_nValue4", "_nIndex",  "_nStack"};

void check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    silenceLogForFuzzing();
    return true;
  }();
  if (!ready || size < 1 || size > 64) return 0;
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  const uint8_t mask = data[0];
  const uint8_t* bytes = data + 1;
  const int32_t length = static_cast<int32_t>(size - 1);
  luabind::object table = luabind::newtable(L);
  const bool decoded = zephrin::decodeLuaBuffData(table, bytes, mask, length);
  int32_t offset = 0;
  bool complete = true;
  for (int bit = 0; bit < 8; ++bit) {
    const luabind::object field = table[kKeys[bit]];
    if ((mask & (1 << bit)) == 0 || !complete) {
      check(luabind::type(field) == LUA_TNIL);
      continue;
    }
    const int width = bit < 6 ? 4 : 1;
    if (offset + width > length) {
      complete = false;
      check(luabind::type(field) == LUA_TNIL);
      continue;
    }
    double expected = bytes[offset];
    if (width == 4)
      expected =
          static_cast<int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                               static_cast<uint32_t>(bytes[offset + 3]) << 24);
    check(luabind::type(field) == LUA_TNUMBER && luabind::object_cast<double>(field) == expected);
    offset += width;
  }
  check(decoded == complete);
  return 0;
}
