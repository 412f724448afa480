// The script view of GPU programs: the shader-id and shader-text functions,
// the class "GPUProgram2" that program scripts fill through
// "orvix_load".gpuprogram2, and the programs' script step.
#include <lauxlib.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <vector>

#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/prepare_load.h"
#include "orvix/glrender/gpu_program.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/logger.h"
#include "script/lua_content.h"
#include "script/registration_once.h"
#include "script/script_call.h"

namespace orvix::engine {

using orvix::glrender::GPUProgram2;

namespace {

int createNewShaderId() { return static_cast<int>(orvix::glrender::TakeShaderSerial()); }

// The text of a name or text argument: a string, or nothing for nil.
const char* textOf(const luabind::object& value) {
  // A number also gives null, since the type must be exactly a string. The pointer refers to Lua's
  // own memory and is good only while the string value is alive, so callers use it at once.
  return luabind::type(value) == LUA_TSTRING ? luabind::object_cast<const char*>(value) : nullptr;
}
void addShaderInclude(const luabind::object& name, const luabind::object& text) {
  orvix::glrender::AddShaderInclude(textOf(name), textOf(text));
}
void addShaderMacro(const luabind::object& name, const luabind::object& definition) {
  orvix::glrender::AddShaderMacro(textOf(name), textOf(definition));
}

// String properties: nil stores the empty string.
template <std::string GPUProgram2::*Field>
std::string getText(const GPUProgram2& program) {
  return program.*Field;
}
// The member pointer is a template argument, so each string property gets its own plain function
// that luabind can register, with no state to carry.
template <std::string GPUProgram2::*Field>
void setText(GPUProgram2& program, const luabind::object& value) {
  const char* text = textOf(value);
  program.*Field = text != nullptr ? text : "";
}

}  // namespace

void RegisterGPUProgramScriptInterface(lua_State* L) {
  // Two guards work together: this one stops a repeated registration under this name, and the
  // global flag below covers a state in which the same interface is already marked as present.
  if (!orvix::script::beginScriptRegistration(L, "RegisterGPUProgramScriptInterface")) return;
  luabind::object globals = luabind::globals(L);
  luabind::object guard = globals["glrender_interface_regged"];
  if (luabind::type(guard) == LUA_TBOOLEAN && luabind::object_cast<bool>(guard)) return;
  // Set before the module is registered, so a later entry that finds the flag leaves the classes
  // and functions alone.
  globals["glrender_interface_regged"] = true;
  using luabind::class_;
  using luabind::def;
  luabind::module(
      L)[def("CreateNewShaderId", &createNewShaderId), def("AddShaderInclude", &addShaderInclude),
         def("AddShaderMacro", &addShaderMacro),
         class_<GPUProgram2>("GPUProgram2")
             .def_readwrite("_nType", &GPUProgram2::type)
             .property("_sSyntaxCode", &getText<&GPUProgram2::syntaxCode>,
                       &setText<&GPUProgram2::syntaxCode>)
             .property("_sProfile", &getText<&GPUProgram2::profile>,
                       &setText<&GPUProgram2::profile>)
             .property("_sEntry", &getText<&GPUProgram2::entry>, &setText<&GPUProgram2::entry>)
             .property("_sSource", &getText<&GPUProgram2::source>, &setText<&GPUProgram2::source>)
             .def("addConstantDef", &GPUProgram2::addConstantDef)
             .def("addConstant", &GPUProgram2::addConstant)
             .def("addConstantAsm", &GPUProgram2::addConstantAsm)
             .def("addConstantAsmDef", &GPUProgram2::addConstantAsmDef)
             .def("useMacro", &GPUProgram2::useMacro)];
}

// The script doesn't return a value: it fills the program through the global table's "gpuprogram2"
// entry. That entry is a raw pointer to the caller's object, so it must not outlive this call.
void RunGPUProgramScript(GPUProgram2& program, const std::string& bytes) {
  // Decoding gets a private, writable copy with a terminating zero, and the caller's bytes stay as
  // they are. `length` starts without the zero and is passed by reference, so the load below uses
  // the value the decoder leaves in it.
  std::vector<char> buffer(bytes.begin(), bytes.end());
  buffer.push_back('\0');
  uint32_t length = static_cast<uint32_t>(bytes.size());
  char* text = DecodeLuaContent(buffer.data(), length);
  if (text == nullptr) return;
  const char* name = program.getFileName();
  orvix::script::ScriptCall("GPUProgram2::loadFromSource", [&](lua_State* L) {
    RegisterGPUProgramScriptInterface(L);
    luabind::object load = PrepareLoad();
    // Leaves only the lambda; the decoded text is still released after the script call.
    if (!load.is_valid()) return;
    load["gpuprogram2"] = &program;
    // The protected call turns a script error into a return code, so control reaches the line that
    // clears "gpuprogram2" even after a failure. Compile and run errors both leave one message on
    // the stack, which is popped below.
    if (luaL_loadbuffer(L, text, length, name) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
      const char* error = lua_tostring(L, -1);
      orvix::kernel::LogError("[GPUProgram2::loadFromSource]: string(%s). error:%s.\r\n", name,
                              error != nullptr ? error : "");
      lua_pop(L, 1);
    }
    load["gpuprogram2"] = luabind::object();
  });
  FreeLuaContent(text, buffer.data(), static_cast<uint32_t>(buffer.size()));
}

// Connects both directions: the registration goes to the material scripts, and the script step
// goes to the renderer, which has no direct call to this code.
void InstallGPUProgramScripts() {
  SetGpuProgramScriptRegistration(&RegisterGPUProgramScriptInterface);
  orvix::glrender::SetGPUProgramScriptStep(&RunGPUProgramScript);
}

}  // namespace orvix::engine
