#pragma once
// The developer script function "dllFunction" (name): calls an export of a
// developer library without arguments. Built only with the CMake option
// ORVIX_DLL_FUNCTION (off in the release preset). The library is the one
// the configuration text "dll_function_library" names by absolute path;
// nothing else is ever loaded, and without the setting the function does
// nothing.
struct lua_State;

namespace client::scripts {

inline constexpr const char* kDllFunctionSetting = "dll_function_library";

// One developer library and the calls into it.
class DeveloperLibrary {
 public:
  // library: the absolute path to load; empty reads the setting at each
  // load attempt.
  explicit DeveloperLibrary(const char* library = nullptr);

  // The script function's body on L's arguments; returns its result count.
  // While the library is not loaded, a call only tries to load it and
  // returns no results. Once loaded: a first argument that is not a string
  // logs "[luaDebugFunction]: Function Name Error" and returns one result
  // (the top of the stack); a name the library does not export logs
  // "[luaDebugFunction]: Function [<name>] no find" and returns one result;
  // otherwise the export runs and no result is returned. The library is
  // never unloaded.
  int call(lua_State* L);

  bool loaded() const { return handle_ != nullptr; }

 private:
  bool load();

  const char* library_;
  void* handle_ = nullptr;
};

// Registers "dllFunction" in the globals of the manager's state, creating
// the manager when there is none yet. False (nothing registered) in a build
// without ORVIX_DLL_FUNCTION.
bool registerDllFunction();

}  // namespace client::scripts
