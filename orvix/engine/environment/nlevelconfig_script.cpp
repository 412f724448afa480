// "OVEnvParam", "OVNlevelconfig" and "LookupNlevelconfig" for scripts. The
// parameter sets handed out are references into the node, and their vector
// properties references into the set, so scripts change the node itself.
#include <luabind/luabind.hpp>

#include "orvix/engine/environment/nlevelconfig.h"
#include "script/registration_once.h"

namespace orvix::engine {

namespace {

// Copies the whole set in one call. In Lua, assigning to the variable that holds a set only
// rebinds the variable, so this is how a script changes every value of a set it got by reference.
void assignEnvParam(EnvParam& to, const EnvParam& from) { to = from; }
// Getter half of "_bEnableCustomEnvParam". Its setter does nothing, so a script that writes true
// and reads the property back still gets the node's own answer and no error.
bool customEnabled(const Nlevelconfig& node) { return node.customEnabled(); }
// The flag is the node's own: a script's assignment leaves it.
void ignoreCustomEnabled(Nlevelconfig&, bool) {}
// This getter and the two after it return references, which luabind hands to Lua without
// ownership. A script's set is therefore valid only as long as its node.
EnvParam& currentEnvParam(Nlevelconfig& node) { return node.applied(); }
EnvParam& customEnvParam(Nlevelconfig& node) { return node.custom(); }
EnvParam& overrideEnvParam(Nlevelconfig& node) { return node.overrideParam(); }
uint32_t overrideFlags(const Nlevelconfig& node) { return node.overrideFlags(); }
// The word goes to the node as the script gave it, with no masking here.
void setOverrideFlags(Nlevelconfig& node, uint32_t flags) { node.setOverrideFlags(flags); }

}  // namespace

// OVNlevelconfig names Ntransform as its base, so that class must be registered in the same Lua
// state for scripts to use the inherited methods.
void registerLevelConfigScripts(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerLevelConfigScripts")) return;
  using luabind::class_;
  using luabind::def;
  // The quoted names are what scripts look up at run time, so a changed name still compiles and
  // fails only when a script uses it. Some differ from the member they bind: "_fWindFrequence"
  // reads and writes windFrequency. The module has no name, which puts both classes and the lookup
  // function among Lua's globals.
  luabind::module(L)[class_<EnvParam>("OVEnvParam")
                         .def(luabind::constructor<>())
                         .def("Assign", &assignEnvParam)
                         .def_readwrite("_fFogNear", &EnvParam::fogNear)
                         .def_readwrite("_fFogFar", &EnvParam::fogFar)
                         .def_readwrite("_vFogColor", &EnvParam::fogColor)
                         .def_readwrite("_vAmbient", &EnvParam::ambient)
                         .def_readwrite("_vSunDiffuse", &EnvParam::sunDiffuse)
                         .def_readwrite("_vSunSpecular", &EnvParam::sunSpecular)
                         .def_readwrite("_vSunDir", &EnvParam::sunDir)
                         .def_readwrite("_vWindDir", &EnvParam::windDir)
                         .def_readwrite("_fWindStrength", &EnvParam::windStrength)
                         .def_readwrite("_fWindFrequence", &EnvParam::windFrequency)
                         .def_readwrite("_sSkybox", &EnvParam::skybox)
                         .def_readwrite("_sTexEnv", &EnvParam::texEnv)
                         .def_readwrite("_vWaterFogColor", &EnvParam::waterFogColor)
                         .def_readwrite("_fWaterFogNear", &EnvParam::waterFogNear)
                         .def_readwrite("_fWaterFogFar", &EnvParam::waterFogFar)
                         .def_readwrite("_sWaterParticle", &EnvParam::waterParticle),
                     class_<Nlevelconfig, Ntransform>("OVNlevelconfig")
                         .def("GetCurrEnvParam", &currentEnvParam)
                         .def("GetCustomEnvParam", &customEnvParam)
                         .property("_bEnableCustomEnvParam", &customEnabled, &ignoreCustomEnabled)
                         .def("GetOverrideEnvParam", &overrideEnvParam)
                         .property("_nOverrideEnvParamFlag", &overrideFlags, &setOverrideFlags),
                     def("LookupNlevelconfig", &LookupNlevelconfig)];
}

}  // namespace orvix::engine
