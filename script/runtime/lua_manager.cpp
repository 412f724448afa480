#include "script/lua_manager.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <luabind/luabind.hpp>

#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "orvix/kernel/fpu_control_guard.h"
#include "orvix/kernel/logger.h"
#include "script/core_log_writer.h"
#include "script/script_call.h"
#include "script/script_hooks.h"
#include "script/table_count.h"
#include "script/thread_script_state.h"

using orvix::kernel::FpuControlGuard;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

LuaManager* gCreated = nullptr;

// Sets the stack top back when the scope ends, also when an exception
// leaves it.
class StackTopKeeper {
 public:
  explicit StackTopKeeper(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
  ~StackTopKeeper() { lua_settop(L_, top_); }
  StackTopKeeper(const StackTopKeeper&) = delete;
  StackTopKeeper& operator=(const StackTopKeeper&) = delete;

 private:
  lua_State* L_;
  int top_;
};

void openLibrary(lua_State* L, lua_CFunction open) {
  lua_pushcfunction(L, open);
  lua_call(L, 0, 0);
}

// How a failed chunk is named in the log: its first line, cut to a few
// dozen characters. The core's message says at which line it failed.
std::string chunkExcerpt(const char* text) {
  constexpr size_t kExcerptLength = 40;
  std::string_view view(text);
  const size_t lineEnd = view.find_first_of("\r\n");
  const bool moreLines = lineEnd != std::string_view::npos;
  std::string_view line = view.substr(0, lineEnd);
  const bool cut = line.size() > kExcerptLength;
  std::string excerpt(line.substr(0, kExcerptLength));
  if (cut || moreLines) excerpt += "...";
  return excerpt;
}

const char* typeName(lua_State* L, int type) {
  const char* name = lua_typename(L, type);
  return name != nullptr ? name : "?";
}

}  // namespace

LuaManager* LuaManager::getInstance() {
  static LuaManager instance;
  return &instance;
}

void LuaManager::shutdownIfCreated() {
  if (gCreated != nullptr) gCreated->shutdown();
}

LuaManager::LuaManager() {
  orvix::script::InstallCoreLogWriter();
  main_state_ = luaL_newstate();
  current_state_ = main_state_;
  lua_State* L = main_state_;
  // The manager's own count on the main thread: the state is never closed.
  lua_pushthread(L);
  luaL_ref(L, LUA_REGISTRYINDEX);
  const int top = lua_gettop(L);
  openLibrary(L, luaopen_base);
  openLibrary(L, luaopen_math);
  openLibrary(L, luaopen_os);
  openLibrary(L, luaopen_table);
  openLibrary(L, luaopen_string);
  openLibrary(L, luaopen_debug);
  if (auto open = orvix::script::GetScriptRuntimeHooks().openMainLibraries) open(L);
  luabind::open(L);
  lua_pushnil(L);
  nil_ = luabind::object(luabind::from_stack(L, -1));
  lua_settop(L, top);
  setThreadScriptState(L);
  gCreated = this;
  LogInfo("LuaManager created.\r\n");
}

LuaManager::~LuaManager() {
  shutdown();
  nil_ = luabind::object();
  globals_ = luabind::object();
  gCreated = nullptr;
}

void LuaManager::shutdown() {
  if (main_state_ == nullptr) return;
  globals_ = luabind::object();
  current_state_ = nullptr;
  LogInfo("LuaManager Destroyed.\r\n");
}

luabind::object& LuaManager::getGlobals() {
  if (!globals_.is_valid() && main_state_ != nullptr) globals_ = luabind::globals(main_state_);
  return globals_;
}

// Loads and runs a chunk under the floating-point guard; on failure the
// core's message goes to error. The stack is left as found.
bool LuaManager::runChunk(const char* bytes, size_t length, const char* chunkName,
                          std::string& error) {
  lua_State* L = current_state_;
  if (L == nullptr) {
    error = "no script state";
    return false;
  }
  StackTopKeeper keeper(L);
  FpuControlGuard guard;
  if (luaL_loadbuffer(L, bytes, length, chunkName) == 0 && lua_pcall(L, 0, 0, 0) == 0) return true;
  const char* message = lua_tolstring(L, -1, nullptr);
  error = message != nullptr ? message : "(error object is not a string)";
  return false;
}

bool LuaManager::DoString(const char* text) {
  if (text == nullptr) return false;
  std::string error;
  bool ok = false;
  if (auto enabled = orvix::script::GetScriptRuntimeHooks().debuggerEnabled; enabled && enabled()) {
    try {
      ok = runChunk(text, std::char_traits<char>::length(text), text, error);
    } catch (...) {
      return false;
    }
  } else {
    // The text names the chunk, so the core's message carries its first
    // line and the line that failed.
    ok = runChunk(text, std::char_traits<char>::length(text), text, error);
  }
  if (!ok)
    LogError("[LuaManager::DoString]: string(%s). error:%s.\r\n", chunkExcerpt(text).c_str(),
             error.c_str());
  return ok;
}

bool LuaManager::DoBuffer(const char* bytes, size_t length, const char* name) {
  const std::string label = std::string("[LuaManager::DoBuffer]:") + (name ? name : "");
  if (bytes == nullptr && length != 0) {
    LogError("[LuaManager::DoBuffer]: buffer name(%s). error: %s.\r\n", name ? name : "",
             "no bytes");
    return false;
  }
  try {
    std::string error;
    if (!runChunk(bytes, length, name, error)) {
      LogError("[LuaManager::DoBuffer]: buffer name(%s). error: %s.\r\n", name ? name : "",
               error.c_str());
      return false;
    }
    if (auto add = orvix::script::GetScriptRuntimeHooks().addLoadedFile; add && name) add(name);
    return true;
  } catch (...) {
    if (current_state_ != nullptr)
      orvix::script::LogScriptCallFailure(current_state_, label.c_str(), std::current_exception());
    return false;
  }
}

bool LuaManager::checkObjType(const luabind::object& object, int type, bool log, const char* name) {
  lua_State* L = object.interpreter();
  if (L == nullptr) {
    if (log) LogError("[%s]: nObjType no valid ! \r\n", name ? name : "");
    return false;
  }
  const int actual = luabind::type(object);
  if (actual == type) return true;
  if (log)
    LogError("[%s]: nObjType(%d) is not %s! \r\n", name ? name : "", actual, typeName(L, type));
  return false;
}

bool LuaManager::checkStackType(lua_State* L, int index, int type, bool log, const char* name) {
  const int actual = lua_type(L, index);
  if (actual == type) return true;
  if (log)
    LogError("[%s]: nObjType(%d) is not %s! \r\n", name ? name : "", actual, typeName(L, type));
  return false;
}

bool LuaManager::getLuaObj(luabind::object& out, const char* path, int type) {
  if (path == nullptr) return false;
  lua_State* L = current_state_;
  if (L == nullptr) {
    LogError("[LuaManager::getLuaObj]no script state for %s\r\n", path);
    return false;
  }
  StackTopKeeper keeper(L);
  // The walk stays on the stack; only the value the caller gets (or the one
  // the walk failed at) becomes an object.
  getGlobals().push(L);
  const char* segment = path;
  while (true) {
    const char* dot = std::strchr(segment, '.');
    const size_t length =
        dot != nullptr ? static_cast<size_t>(dot - segment) : std::strlen(segment);
    // A segment starting with the digit 0 is an integer key ("0" is 0,
    // "012" is 12); every other segment, "1" included, is a text key.
    if (length > 0 && segment[0] == '0')
      lua_pushinteger(L, std::atoi(segment));
    else
      lua_pushlstring(L, segment, length);
    lua_gettable(L, -2);
    lua_remove(L, -2);
    const bool last = dot == nullptr;
    const int expected = last ? type : LUA_TTABLE;
    if (last || lua_type(L, -1) != LUA_TTABLE) {
      out = luabind::object(luabind::from_stack(L, -1));
      const std::string name(segment, length);
      if (expected > 0 && !checkObjType(out, expected, true, name.c_str())) {
        LogError("[LuaManager::getLuaObj]《tolvar》No such a lua obj:%s in %s\r\n", name.c_str(),
                 path);
        return false;
      }
      return true;
    }
    segment = dot + 1;
  }
}

int LuaManager::getTableCount(const luabind::object& table) {
  return orvix::script::ScriptCallResult("[LuaManager::getTableCount]", 0, [&](lua_State* L) {
    if (!checkObjType(table, LUA_TTABLE, true, "LuaManager::getTableCount")) return 0;
    table.push(table.interpreter());
    return orvix::script::TableCount(table.interpreter(), -1);
  });
}

void LuaManager::newTable(const luabind::object& parent, const char* name) {
  lua_State* L = current_state_;
  if (L == nullptr || name == nullptr || parent.interpreter() == nullptr) return;
  StackTopKeeper keeper(L);
  lua_newtable(L);
  luabind::object table(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  lua_pushstring(L, name);
  setTableFieldAtTop(parent, table);
}

void LuaManager::setTableField(const luabind::object& table, int key,
                               const luabind::object& value) {
  lua_State* L = table.interpreter();
  if (L == nullptr) return;
  StackTopKeeper keeper(L);
  lua_pushinteger(L, key);
  setTableFieldAtTop(table, value);
}

void LuaManager::setTableField(const luabind::object& table, const char* key,
                               const luabind::object& value) {
  lua_State* L = table.interpreter();
  if (L == nullptr || key == nullptr) return;
  StackTopKeeper keeper(L);
  lua_pushstring(L, key);
  setTableFieldAtTop(table, value);
}

void LuaManager::setTableFieldAtTop(const luabind::object& table, const luabind::object& value) {
  lua_State* L = table.interpreter();
  const int key = lua_gettop(L);
  table.push(L);
  lua_pushvalue(L, key);
  if (value.interpreter() != nullptr)
    value.push(L);
  else
    lua_pushnil(L);
  FpuControlGuard guard;
  lua_settable(L, -3);
  lua_settop(L, key - 1);
}
