#include "script/lua_manager.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <luabind/luabind.hpp>

#include <cstdlib>
#include <string>

#include "orvix/kernel/logger.h"

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

LuaManager* LuaManager::getInstance() {
  static LuaManager instance;
  return &instance;
}

LuaManager::LuaManager() {
  main_state_ = luaL_newstate();
  current_state_ = main_state_;
  lua_State* L = main_state_;
  int top = lua_gettop(L);
  // The manager's own count on the main thread: the state is never closed,
  // and every user of it relies on the main thread staying alive.
  lua_pushthread(L);
  luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pushcfunction(L, luaopen_base);
  lua_call(L, 0, 0);
  lua_pushcfunction(L, luaopen_math);
  lua_call(L, 0, 0);
  lua_pushcfunction(L, luaopen_os);
  lua_call(L, 0, 0);
  lua_pushcfunction(L, luaopen_table);
  lua_call(L, 0, 0);
  lua_pushcfunction(L, luaopen_string);
  lua_call(L, 0, 0);
  lua_pushcfunction(L, luaopen_debug);
  lua_call(L, 0, 0);
  luabind::open(L);
  lua_pushnil(L);
  nil_ = luabind::object(luabind::from_stack(L, -1));
  lua_settop(L, top);
  LogInfo("LuaManager created.\r\n");
}

LuaManager::~LuaManager() {
  shutdown();
  nil_ = luabind::object();
  globals_ = luabind::object();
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

bool LuaManager::DoString(const char* text) { return false; }

bool LuaManager::DoBuffer(const char* bytes, size_t length, const char* name) { return false; }

bool LuaManager::getLuaObj(luabind::object& out, const char* path, int type) { return false; }

int LuaManager::getTableCount(const luabind::object& table) { return 0; }

bool LuaManager::checkObjType(const luabind::object& object, int type, bool log, const char* name) {
  return false;
}

void LuaManager::newTable(const luabind::object& parent, const char* name) {}

void LuaManager::setTableField(const luabind::object& table, int key, const luabind::object& value) {}

void LuaManager::setTableField(const luabind::object& table, const char* key,
                               const luabind::object& value) {}

void LuaManager::setTableFieldAtTop(const luabind::object& table, const luabind::object& value) {}
