// The developer script function "dllFunction".
#include "client/scripts/dll_function.h"

#include <lua.h>

#include <string>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "platform/dynamic_library.h"
#include "script/lua_manager.h"

namespace client::scripts {
namespace {

using orvix::kernel::LogInfo;

// The configured library: an absolute path, or empty.
std::string configuredLibrary(const char* given) {
  if (given != nullptr) return given;
  const char* setting = orvix::kernel::CoreConfig::instance().getStringVar(kDllFunctionSetting);
  return setting != nullptr ? setting : "";
}

#if ORVIX_DLL_FUNCTION
int luaDebugFunction(lua_State* L) {
  static DeveloperLibrary library;
  return library.call(L);
}
#endif

}  // namespace

DeveloperLibrary::DeveloperLibrary(const char* library) : library_(library) {}

// Only an absolute path is loaded, so that no search path can bring in a
// library of another name.
bool DeveloperLibrary::load() {
  const std::string path = configuredLibrary(library_);
  if (path.empty()) return false;
  if (path.front() != '/') {
    LogInfo("[luaDebugFunction]: library \"%s\" is not an absolute path, not loaded\r\n",
            path.c_str());
    return false;
  }
  std::string error;
  handle_ = platform::openLibrary(path.c_str(), &error);
  if (handle_ == nullptr)
    LogInfo("[luaDebugFunction]: load \"%s\" failed: %s\r\n", path.c_str(), error.c_str());
  return handle_ != nullptr;
}

int DeveloperLibrary::call(lua_State* L) {
  if (handle_ == nullptr) {
    load();
    return 0;
  }
  if (lua_type(L, 1) != LUA_TSTRING) {
    LogInfo("[luaDebugFunction]: Function Name Error");
    return 1;
  }
  const char* name = lua_tostring(L, 1);
  void* symbol = platform::librarySymbol(handle_, name);
  if (symbol == nullptr) {
    LogInfo("[luaDebugFunction]: Function [%s] no find", name);
    return 1;
  }
  reinterpret_cast<void (*)()>(symbol)();
  return 0;
}

bool registerDllFunction() {
#if ORVIX_DLL_FUNCTION
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L == nullptr) return false;
  lua_register(L, "dllFunction", luaDebugFunction);
  return true;
#else
  return false;
#endif
}

}  // namespace client::scripts
