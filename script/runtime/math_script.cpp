// Script classes of the math value types. Every script object holds its own
// copy of the value; methods change that copy in place. The classes are
// declared in three units (math_script_classes.h) that compile side by side.
#include "script/math_script.h"

#include <luabind/luabind.hpp>

#include "math_script_classes.h"

namespace orvix::script {

void regMathTypes(lua_State* L) {
  luabind::module(L)[math_classes::matrixClasses(), math_classes::floatVectorClasses(),
                     math_classes::intVectorClasses()];
}

}  // namespace orvix::script
