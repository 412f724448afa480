// The character panel's script calls and "EXTRA" reads.
#include "panel_script.h"

#include <lua.h>

#include <cmath>
#include <limits>
#include <luabind/luabind.hpp>

#include "client/characters/client_char_user.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs::panel_script {

void callFunction(const char* label, const char* path) {
  orvix::script::ScriptCall(label, [&](lua_State*) {
    luabind::object function;
    if (!LuaManager::getInstance()->getLuaObj(function, path, LUA_TFUNCTION)) return;
    luabind::call_function<void>(function);
  });
}

int32_t extraValue(client::characters::CClientCharUser& user, const char* key) {
  // Cutting comes before the range test, so 2147483647.5 becomes 2147483647 and is still accepted,
  // while -0.9 gives 0.
  const double value = std::trunc(user.getNumberAttributeByName("EXTRA", key));
  // NaN compares false with both limits, so it needs the separate finite test; the cast below is
  // defined only for values that pass all three.
  if (!std::isfinite(value) || value < std::numeric_limits<int32_t>::min() ||
      value > std::numeric_limits<int32_t>::max())
    return 0;
  return static_cast<int32_t>(value);
}

}  // namespace client::dialogs::panel_script
