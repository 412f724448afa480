#pragma once
// The script view of the materials: the Skin2 classes, the dynamic
// transform classes with TextureDef2, and the render configuration. Each
// runs once per script state.
#include <string>

struct lua_State;

namespace orvix::glrender {
class GPUProgram2;
}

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

// The names GPU program scripts and material scripts see, once per state
// (the global "glrender_interface_regged" guards it): "CreateNewShaderId",
// "AddShaderInclude", "AddShaderMacro" and the class "GPUProgram2".
void RegisterGPUProgramScriptInterface(lua_State* L);
// A program's script step: the bytes decoded (".le" containers or plain
// text), run in the main script state with the program in
// "orvix_load".gpuprogram2, the field set back to nil afterwards. A failing
// script is logged and the program keeps what it set.
void RunGPUProgramScript(orvix::glrender::GPUProgram2& program, const std::string& bytes);
// Installs both: the registration in the material interface's point and
// the step as every program's script step. Called once at start-up.
void InstallGPUProgramScripts();

}  // namespace orvix::engine
