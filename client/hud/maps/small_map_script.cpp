// The mini-map's script class and its call into the battlefield script.
#include "client/hud/maps/small_map_script.h"

#include <lua.h>

#include <boost/bind/placeholders.hpp>
#include <cstdint>
#include <luabind/luabind.hpp>
#include <luabind/out_value_policy.hpp>

#include "client/bindings/binding_steps.h"
#include "client/hud/maps/small_map.h"
#include "client/scripts/checked_table_function.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "script/script_call.h"
#include "small_map_scripts.h"

namespace client::hud {

namespace {

// Publishes the mini-map dialog to Lua under the class name "CDlgSmallMap" and makes one call the
// other way, into a function of the battlefield table. installSmallMapBinding hands regSmallMapLua
// to the binding steps, and that function registers the class on whatever Lua state is current
// when it runs. Two small adapters reshape members whose C++ signatures do not suit a script.
constexpr int kSmallMapBindingStep = 22;

// "GetSmallMapRect": the four values as four results.
void smallMapRect(const CDlgSamllMap& dialog, int32_t& left, int32_t& top, int32_t& right,
                  int32_t& bottom) {
  int32_t rect[4];
  dialog.GetSmallMapRect(rect);
  left = rect[0];
  top = rect[1];
  right = rect[2];
  bottom = rect[3];
}

// A free function whose first parameter is the dialog, so luabind still lets a script call it as a
// method.
void setMap(CDlgSamllMap& dialog, const char* name, const char* image, float x, float z,
            float width, float depth) {
  dialog.setMapRect(name, image, x, z, width, depth);
}

}  // namespace

void CallShowFalseBattlefield() {
  // Looked up anew on each call, so no Lua reference is held between calls.
  const luabind::object function = client::scripts::checkedTableFunction(
      "Battlefield", "showFalseBattlefieldDlg", "Battlefield.showFalseBattlefieldDlg");
  if (!function.is_valid()) return;
  // The lambda captures the local by reference, so it must not outlive this call.
  orvix::script::ScriptCall("[CDlgSamllMap]Battlefield.showFalseBattlefieldDlg",
                            [&](lua_State*) { luabind::call_function<void>(function); });
}

void regSmallMapLua() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "regSmallMapLua")) return;
  using boost::placeholders::_2;
  using boost::placeholders::_3;
  using boost::placeholders::_4;
  using boost::placeholders::_5;
  // Placeholder _1 is the dialog itself, so _2 to _5 are the four reference parameters of
  // smallMapRect. As pure out values they are not expected from the script, only returned to it.
  luabind::module(L)[luabind::class_<CDlgSamllMap, orvix::engine::CDlgSingleton>("CDlgSmallMap")
                         .def("AddSmallMapDot", &CDlgSamllMap::AddSmallMapDot)
                         .def("DelSmallMapDot", &CDlgSamllMap::DelSmallMapDot)
                         .def("GetSmallMapDot", &CDlgSamllMap::GetSmallMapDot)
                         .def("GetSmallMapRect", &smallMapRect,
                              luabind::pure_out_value(_2) + luabind::pure_out_value(_3) +
                                  luabind::pure_out_value(_4) + luabind::pure_out_value(_5))
                         .def("SetDotPosition", &CDlgSamllMap::SetDotPosition)
                         .def("ShowDot", &CDlgSamllMap::ShowDot)
                         .def("SetMap", &setMap)
                         .def("updateDotmapSkin", &CDlgSamllMap::updateDotmapSkin)];
}

void installSmallMapBinding() {
  // A static initialiser runs once, so repeated calls install the step a single time.
  static const bool installed = cvbind::setBindingStep(kSmallMapBindingStep, &regSmallMapLua);
  (void)installed;
}

}  // namespace client::hud
