/*
 * Gives the event dispatcher a pair of functions: one wraps message bytes in a luaBuffer object
 * for a script, the other ends the borrow through that same object.
 */
#include "script/message_buffer_lender.h"

#include <luabind/luabind.hpp>

#include "script/event_dispatcher.h"
#include "script/lua_buffer.h"

namespace orvix::kernel {
namespace {

luabind::object lendBuffer(lua_State* L, const uint8_t* bytes, uint32_t length) {
  return luabind::object(L, luaBuffer(bytes, length));
}

// The view is always one that lendBuffer made.
void endBorrow(const luabind::object& view) {
  try {
    // A view that holds no luaBuffer makes object_cast throw, which ends here without effect.
    luabind::object_cast<luaBuffer*>(view)->EndBorrow();
  } catch (const luabind::cast_failed&) {
  }
}

}  // namespace

void installMessageBufferLender(EventDispatcher& dispatcher) {
  MessageLender lender;
  lender.lend = &lendBuffer;
  lender.detach = &endBorrow;
  dispatcher.setMessageLender(lender);
}

}  // namespace orvix::kernel
