// The select dialog's script class and global.
#include "client/hud/common/resurrection_scripts.h"

#include <luabind/luabind.hpp>

#include "client/hud/common/resurrection_dialogs.h"
#include "script/registration_once.h"

namespace client::hud {

// Makes the select dialog reachable from Lua, once beginScriptRegistration() agrees. The class
// must be registered before the global is set, since luabind needs a known class to convert the
// instance pointer.
void RegisterResurrectionScripts(lua_State* L) {
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "RegisterResurrectionScripts"))
    return;
  luabind::module(L)[luabind::class_<DlgResurrentSelect>("DlgResurrentSelect")
                         .def("luaSetBufferResurrect", &DlgResurrentSelect::luaSetBufferResurrect)];
  luabind::globals(L)["DLG_RESURRENT_SELECT"] = DlgResurrentSelect::Instance();
}

}  // namespace client::hud
