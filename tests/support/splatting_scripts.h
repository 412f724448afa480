#pragma once
// The script classes a terrain's splatting factory is called with: objects,
// the math types ("Matrix44f"), the string vector ("stl_vector_cstr") and
// the material interface, registered once in the process's main state.
#include "orvix/engine/material/material_script.h"
#include "script/kernel_script.h"
#include "script/lua_manager.h"
#include "script/math_script.h"
#include "script/object_script.h"

namespace orvix::test {

// The main state, its splatting classes registered.
inline lua_State* SplattingScriptState() {
  static lua_State* const L = [] {
    lua_State* state = LuaManager::getInstance()->getMainState();
    orvix::script::regObjectScript(state);
    orvix::script::regMathTypes(state);
    orvix::script::regStlVectors(state);
    orvix::engine::registerSkin2Interface(state);
    return state;
  }();
  return L;
}

}  // namespace orvix::test
