// Received item extra data decoded into an object of the stub script item
// manager (the tests' stub). The count read never passes the input, and the
// object encodes to a form that decodes back in full and encodes to the very
// same bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <luabind/luabind.hpp>

#include "quiet_log.h"
#include "script/lua_manager.h"
#include "zephrin/item_ex.h"
#include "zephrin/item_ex_stubs.h"

namespace {

luabind::object freshObject() {
  LuaManager::getInstance()->DoString("__fuzz_ex = ItemManager.ItemExtra:new()");
  return LuaManager::getInstance()->getGlobals()["__fuzz_ex"];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    silenceLogForFuzzing();
    return LuaManager::getInstance()->DoString(zephrin::test::kItemManagerStub);
  }();
  if (!ready || size > 512) return 0;
  const luabind::object ex = freshObject();
  const int32_t read = zephrin::decodeItemEx(ex, {data, size});
  if (read < 0 || static_cast<size_t>(read) > size) __builtin_trap();
  if (read == 0) return 0;
  uint8_t first[zephrin::kItemExMax] = {};
  const int32_t length = zephrin::encodeItemEx(ex, first);
  if (length < 4 || length > static_cast<int32_t>(zephrin::kItemExMax)) __builtin_trap();
  const luabind::object again = freshObject();
  if (zephrin::decodeItemEx(again, {first, static_cast<size_t>(length)}) != length)
    __builtin_trap();
  uint8_t second[zephrin::kItemExMax] = {};
  if (zephrin::encodeItemEx(again, second) != length ||
      std::memcmp(first, second, static_cast<size_t>(length)) != 0)
    __builtin_trap();
  return 0;
}
