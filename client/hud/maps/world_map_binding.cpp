// The world map's script class.
#include "client/hud/maps/world_map_binding.h"

#include <luabind/luabind.hpp>

#include "client/bindings/binding_steps.h"
#include "client/characters/client_char_base.h"
#include "client/data/maps/client_region.h"
#include "client/hud/maps/world_map.h"
#include "orvix/engine/gui/gui_script.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace client::hud {
namespace {

// Publishes the world map dialog to Lua as "CDlgMap". installWorldMapBinding files worldMapStep
// under its binding step, and when that runs it passes the current Lua state to
// RegisterWorldMapScripts, which adds the class once the registration check agrees. Most entries
// point straight at members, while two go through adapters: this one wraps the new dot in a
// GUIWidget for the script, the other forwards the two flags of Show.
orvix::engine::GUIWidget addMapDot(CDlgMap& map, int32_t id, float x, float z, int32_t width,
                                   int32_t height, const char* image, const char* tooltip) {
  return orvix::engine::GUIWidget(map.AddMapDot(id, x, z, width, height, image, tooltip));
}

void showMap(CDlgMap& map, bool shown, bool flag) { map.Show(shown, flag); }

// The state is fetched when the step runs, not when it is installed; a null one is turned away by
// RegisterWorldMapScripts.
void worldMapStep() { RegisterWorldMapScripts(LuaManager::getInstance()->getCurrentState()); }

}  // namespace

void RegisterWorldMapScripts(lua_State* L) {
  if (L == nullptr || !orvix::script::beginScriptRegistration(L, "RegisterWorldMapScripts")) return;
  // AddChar, RemoveChar and setMap take pointers to game classes that are not registered here;
  // luabind can convert such arguments only once those classes are registered too.
  luabind::module(L)[luabind::class_<CDlgMap, orvix::engine::CDlgBase>("CDlgMap")
                         .def("AddMapDot", &addMapDot)
                         .def("DelMapDot", &CDlgMap::DelMapDot)
                         .def("GetMapDot", &CDlgMap::GetMapDot)
                         .def("SetDotPosition", &CDlgMap::SetDotPosition)
                         .def("updateNPCDot", &CDlgMap::updateNPCDot)
                         .def("Show", &showMap)
                         .def("setMapCamera", &CDlgMap::setMapCamera)
                         .def("AddChar", &CDlgMap::AddChar)
                         .def("RemoveChar", &CDlgMap::RemoveChar)
                         .def("ClearChar", &CDlgMap::ClearChar)
                         .def("showDotMap", &CDlgMap::showDotMap)
                         .def("setDotMapEnable", &CDlgMap::setDotMapEnable)
                         .def("setDotRenewDiff", &CDlgMap::setDotRenewDiff)
                         .def("setMap", &CDlgMap::setMap)
                         .def("clearNPCTree", &CDlgMap::clearNPCTree)
                         .def("insertNPCToTree", &CDlgMap::insertNPCToTree)
                         .def("getNPCTypeFolder", &CDlgMap::getNPCTypeFolder)
                         .def("addNPCListCustom", &CDlgMap::addNPCListCustom)];
}

void installWorldMapBinding() {
  // The static makes the installation happen once, however often this is called.
  static const bool installed = cvbind::setBindingStep(kWorldMapBindingStep, &worldMapStep);
  (void)installed;
}

}  // namespace client::hud
