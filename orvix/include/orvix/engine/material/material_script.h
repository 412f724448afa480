#pragma once
// The script view of the materials: the Skin2 classes, the dynamic
// transform classes with TextureDef2, and the render configuration. Each
// runs once per script state.
struct lua_State;

namespace orvix::engine {

// Guarded by the global "orvix_skin2_interface_regged": registers the
// dynamic transform classes and TextureDef2, the GPU program functions
// (through their registration point), the Skin2 classes and the integer
// constants.
void registerSkin2Interface(lua_State* L);
// "DynamicTransform", the three actions, "DynamicVector", "DynamicValue"
// and "TextureDef2" (called by registerSkin2Interface).
void registerDynamicTransformInterface(lua_State* L);
// "Skin2Config", its three global functions and "g_Skin2Config".
void registerSkin2Config(lua_State* L);

// The GPU programs' script registration, filled by the GPU programs when
// they exist; registerSkin2Interface calls it.
using ScriptRegistration = void (*)(lua_State* L);
void SetGpuProgramScriptRegistration(ScriptRegistration registration);

}  // namespace orvix::engine
