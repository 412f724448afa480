// The functions bound beside the sender: "Msg_Send1" and the developer
// check of the item-extra codec "testEncodeItem".
#include <lua.h>

#include <cstdint>
#include <luabind/luabind.hpp>
#include <span>

#include "client/bindings/client_function_groups.h"
#include "client/bindings/script_sender.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/item_ex.h"

namespace cvbind {
namespace {

using orvix::kernel::LogError;

// Slots are counted from 0, so the check looks at list[0] to list[29].
constexpr int kItemExtraSlots = 30;
constexpr size_t kEncodeArea = 100;

// One slot: printed, encoded, decoded into a fresh object, printed again.
void checkItemExtra(int slot, const luabind::object& extra, const luabind::object& print,
                    const luabind::object& newObject) {
  LogError("[testEncodeItem] print table item. slot<%d>\r\n", slot);
  luabind::call_function<void>(print, extra);
  // The area lives for one slot only and starts zeroed, so no bytes carry over from the slot
  // before.
  uint8_t area[kEncodeArea] = {};
  const int32_t encoded = zephrin::encodeItemEx(extra, area);
  LogError("[testEncodeItem] encodeItemEx finish. size<%d>\r\n", encoded);
  // The script's own factory makes the target, so whatever the second print shows was either set
  // by that factory or restored by the decoder. Comparing the two prints reveals what the codec
  // loses.
  luabind::object fresh = luabind::call_function<luabind::object>(newObject);
  const int32_t decoded =
      zephrin::decodeItemEx(fresh, std::span<const uint8_t>(area, static_cast<size_t>(encoded)));
  LogError("[testEncodeItem] decodeItemEx finish. size<%d>\r\n", decoded);
  luabind::call_function<void>(print, fresh);
}

}  // namespace

void testEncodeItem() {
  LuaManager* manager = LuaManager::getInstance();
  luabind::object print, list, newObject;
  // The look-ups stop at the first one that fails, and nothing is encoded unless all three objects
  // exist with the expected type.
  if (!manager->getLuaObj(print, "printtable", LUA_TFUNCTION) ||
      !manager->getLuaObj(list, "ItemManager.ItemExtraList", LUA_TTABLE) ||
      !manager->getLuaObj(newObject, "ItemManager.getItemExtraNewObj", LUA_TFUNCTION))
    return;
  // luabind::call_function throws when the called script raises, so an error in one slot ends the
  // loop and the later slots are not checked.
  orvix::script::ScriptCall("testEncodeItem", [&](lua_State*) {
    for (int slot = 0; slot < kItemExtraSlots; ++slot) {
      const luabind::object extra = list[slot];
      // Empty slots are normal and are passed over without a log line.
      if (luabind::type(extra) == LUA_TTABLE) checkItemExtra(slot, extra, print, newObject);
    }
  });
}

luabind::scope senderFunctions() {
  // The comma here is luabind's overloaded operator, which joins both definitions into one scope;
  // neither is discarded.
  return luabind::def("Msg_Send1", &luaCMsg_Send), luabind::def("testEncodeItem", &testEncodeItem);
}

}  // namespace cvbind
