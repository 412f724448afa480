// The client's global script value handles.
#include "client/shell/script_value_handles.h"

#include "script/lua_manager.h"

namespace client::shell {

ScriptValueHandles::ScriptValueHandles() {
  const luabind::object& empty = LuaManager::getInstance()->emptyValue();
  copies.fill(empty);
  addresses.fill(&empty);
}

}  // namespace client::shell
