#pragma once
// The script bindings that material scripts use (script objects, the math
// types, the Skin2 interface and its configuration), registered once on the
// script manager's main state for the whole test program.
#include <lua.h>

#include "orvix/engine/material/material_script.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"

namespace orvix::test {

inline void RegisterMaterialScriptBindings() {
  static const bool registered = [] {
    lua_State* L = LuaManager::getInstance()->getMainState();
    orvix::script::regObjectScript(L);
    orvix::script::regMathTypes(L);
    orvix::engine::registerSkin2Interface(L);
    orvix::engine::registerSkin2Config(L);
    return true;
  }();
  (void)registered;
}

}  // namespace orvix::test
