// The script view of the render configuration: the class "Skin2Config",
// its three global functions and the global "g_Skin2Config".
#include <luabind/luabind.hpp>

#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/skin2_config.h"
#include "script/registration_once.h"

namespace orvix::engine {

namespace {

// Gives Lua access to the render configuration through small free functions, which luabind takes
// as getter and setter pairs. Some of them work on the Skin2Config passed in. Others ignore that
// argument and read or write a process-wide global, so a script write to such a property takes
// effect whichever object it went through. registerSkin2Config binds them all into one Lua state
// and then publishes the singleton there.
template <int Index>
float shadowRange(const Skin2Config& config) {
  return config.getShadowRange(Index);
}
template <int Index>
void setShadowRange(Skin2Config& config, float value) {
  config.setShadowRange(Index, value);
}
bool highQuality(const Skin2Config& config) { return config.getShadowHighQuality(); }
void setHighQuality(Skin2Config& config, bool on) { config.setShadowHighQuality(on); }

// The address of the switch is a template argument, so each global gets its own pair of plain
// functions and the pair needs no stored state to know its target.
template <bool* Switch>
bool readSwitch(const Skin2Config&) {
  return *Switch;
}
template <bool* Switch>
void writeSwitch(Skin2Config&, bool on) {
  *Switch = on;
}
template <std::atomic<bool>* Switch>
bool readAtomicSwitch(const Skin2Config&) {
  // Relaxed order keeps the flag itself whole but orders no other memory: a reader that sees the
  // new value cannot conclude that earlier writes of the other thread are visible too.
  return Switch->load(std::memory_order_relaxed);
}
template <std::atomic<bool>* Switch>
void writeAtomicSwitch(Skin2Config&, bool on) {
  Switch->store(on, std::memory_order_relaxed);
}
float effectDensity(const Skin2Config&) { return g_fEffectDensity; }
void setEffectDensity(Skin2Config&, float value) { g_fEffectDensity = value; }

const char* setActiveTech(Skin2Config& config, uint32_t type, const char* name) {
  return config.SetTechName(type, name);
}
const char* getActiveTech(Skin2Config& config, uint32_t type) { return config.GetTechName(type); }

}  // namespace

void registerSkin2Config(lua_State* L) {
  // A false answer ends the call before the module, the class or the global is touched.
  if (!orvix::script::beginScriptRegistration(L, "registerSkin2Config")) return;
  using luabind::class_;
  using luabind::def;
  Skin2Config& instance = Skin2Config::getInstance();
  luabind::module(
      L)[def("Cooldown_SetColor", &Cooldown_SetColor),
         def("Cartoon_SetOutlineWidth", &Cartoon_SetOutlineWidth),
         def("Cartoon_SetOutlineColor", &Cartoon_SetOutlineColor),
         class_<Skin2Config>("Skin2Config")
             .def("setActiveTech", &setActiveTech)
             .def("getActiveTech", &getActiveTech)
             .def("setSkin2TypeName", &Skin2Config::setSkin2TypeName)
             .def("addSkin2Tech", &Skin2Config::addSkin2Tech)
             .def("preferShader", &Skin2Config::preferShader)
             .property("_fShadowRangeNear", &shadowRange<0>, &setShadowRange<0>)
             .property("_fShadowRangeMid", &shadowRange<1>, &setShadowRange<1>)
             .property("_fShadowRangeFar", &shadowRange<2>, &setShadowRange<2>)
             .property("_bShadowHighQuality", &highQuality, &setHighQuality)
             .property("_bShowSpindrift", &readSwitch<&g_bShowSpindrift>,
                       &writeSwitch<&g_bShowSpindrift>)
             .property("_bEnableOccludeCulling", &readAtomicSwitch<&g_bEnableOccludeCulling>,
                       &writeAtomicSwitch<&g_bEnableOccludeCulling>)
             .property("_bMergeHUD", &readAtomicSwitch<&g_bMergeHUD>,
                       &writeAtomicSwitch<&g_bMergeHUD>)
             .property("_bShowBarrier", &readSwitch<&g_bShowBarrier>, &writeSwitch<&g_bShowBarrier>)
             .def_readwrite("_vCartoonOutlineColor", &Skin2Config::_vCartoonOutlineColor)
             .def_readwrite("_fCartoonOutlineWidth", &Skin2Config::_fCartoonOutlineWidth)
             .def_readwrite("_vCooldownColor", &Skin2Config::_vCooldownColor)
             .def("enableOptimizeTech", &Skin2Config::setOptimizeTech)
             .property("_fEffectDensity", &effectDensity, &setEffectDensity)];
  // The script value holds a pointer, so Lua's collector does not destroy the singleton. This has
  // to follow the module above, because luabind can convert a pointer only to a class the state
  // already knows.
  luabind::globals(L)["g_Skin2Config"] = &instance;
}

}  // namespace orvix::engine
