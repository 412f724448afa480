#include "script_debugger/debugger_install.h"

#include <lua.h>

#include <algorithm>
#include <luabind/luabind.hpp>
#include <mutex>

#include "script/registration_once.h"
#include "script/script_hooks.h"
#include "script_debugger/break_engine.h"
#include "script_debugger/snapshot.h"
#include "script_debugger/variable_print.h"

namespace orvix::script::debugger {
namespace {

std::mutex gFilesLock;
std::vector<std::string> gFiles;

void addLoadedFile(const char* chunkName) {
  std::lock_guard lock(gFilesLock);
  if (std::find(gFiles.begin(), gFiles.end(), chunkName) == gFiles.end())
    gFiles.emplace_back(chunkName);
}

bool debuggerEnabled() { return BreakEngine::instance().enabled(); }
void enableDebug(bool on) { BreakEngine::instance().enable(on); }
void callGate(lua_State* L) { BreakEngine::instance().callGate(L); }
void errorReport(lua_State* L, int status) { BreakEngine::instance().onScriptError(L, status); }
void openMainLibraries(lua_State* L) { OpenSnapshotLibrary(L); }

void registerScriptFunctions(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerScriptFunctions")) return;
  luabind::module(L)[luabind::def("EnableDebug", &enableDebug)];
  RegisterPrintFunctions(L);
}

}  // namespace

void InstallScriptDebugger() {
  ScriptRuntimeHooks hooks = GetScriptRuntimeHooks();
  hooks.debuggerEnabled = debuggerEnabled;
  hooks.addLoadedFile = addLoadedFile;
  hooks.openMainLibraries = openMainLibraries;
  hooks.registerScriptFunctions = registerScriptFunctions;
  SetScriptRuntimeHooks(hooks);
  lua_setdebuggerhooks(callGate, errorReport);
}

std::vector<std::string> LoadedFiles() {
  std::lock_guard lock(gFilesLock);
  return gFiles;
}

}  // namespace orvix::script::debugger
