// The beginner guide's script class and global.
#include "client/hud/hints/beginner_guide_scripts.h"

#include <luabind/luabind.hpp>

#include "client/hud/hints/beginner_guide_hint.h"

namespace client::hud {

// Describes the dialog to luabind with its two script methods and, in a separate step, publishes
// the dialog instance under the global name that scripts use.
luabind::scope beginnerGuideHintClass() {
  return luabind::class_<CDlgBeginnerGuideHint, orvix::engine::CDlgSingleton>(
             "CDlgBeginnerGuideHint")
      .def("addNewHint", &CDlgBeginnerGuideHint::addNewHint)
      .def("removeHint", &CDlgBeginnerGuideHint::removeHint);
}

void SetBeginnerGuideHintGlobal(lua_State* L) {
  // With no state the call returns before Instance, so the dialog is not created from here.
  if (L == nullptr) return;
  luabind::globals(L)["DLG_BEGINNER_GUIDE_HINT"] = CDlgBeginnerGuideHint::Instance();
}

}  // namespace client::hud
