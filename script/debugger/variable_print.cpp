#include "script_debugger/variable_print.h"

#include <luabind/luabind.hpp>

#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "script_debugger/value_text.h"

namespace orvix::script::debugger {
namespace {

using kernel::LogInfo;

const char* const kListBegin[] = {"List local var begin ----->\r\n",
                                  "List upvalues begin ----->\r\n"};
const char* const kListEnd[] = {"List local var end ------->\r\n",
                                "List upvalues end ------->\r\n"};
const char* const kLookup[] = {"Lookup local var %s\r\n", "Lookup upvalue %s\r\n"};
const char* const kNotFound[] = {"local var %s not found\r\n", "upvalue %s not found\r\n"};

int getField(lua_State* L) {
  lua_gettable(L, 1);
  return 1;
}

// Replaces the table and key on top of L by t[key] (metamethods apply), or
// by nil when the lookup raises an error: the lookup may run on a stopped
// thread's stack from the debugger's thread, where an error must not
// unwind.
void protectedGet(lua_State* L) {
  lua_pushcfunction(L, getField);
  lua_insert(L, -3);
  if (lua_pcall(L, 2, 1, 0) != 0) {
    lua_pop(L, 1);
    lua_pushnil(L);
  }
}

void printFresh(const char* name, lua_State* L, int index) {
  std::set<const void*> visited;
  PrintVariable(name, L, index, nullptr, visited);
}

void openListing(int kind, const std::string& name) {
  LogInfo("\r\n");
  if (name.empty())
    LogInfo("%s", kListBegin[kind]);
  else
    LogInfo(kLookup[kind], name.c_str());
}

void closeListing(int kind, const std::string& name, bool found) {
  if (name.empty())
    LogInfo("%s", kListEnd[kind]);
  else if (!found)
    LogInfo(kNotFound[kind], name.c_str());
  LogInfo("\r\n");
}

void printRegistry(int n) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (!L) return;
  char name[32];
  std::snprintf(name, sizeof name, "REGISTRY[%d]", n);
  lua_rawgeti(L, LUA_REGISTRYINDEX, n);
  printFresh(name, L, -1);
  lua_pop(L, 1);
}

}  // namespace

namespace {

// Tables nested deeper than this are shown by their line but not expanded:
// a long chain of tables (a linked list) would otherwise take the native
// stack and a log of quadratic size.
constexpr int kMaxDepth = 32;

void printAt(const std::string& name, lua_State* L, int index, const std::string* parentName,
             std::set<const void*>& visited, int depth) {
  if (!lua_checkstack(L, 4)) return;
  index = index < 0 && index > LUA_REGISTRYINDEX ? lua_gettop(L) + index + 1 : index;
  std::string full = parentName ? *parentName + "[" + name + "]" : name;
  std::string value;
  int type = ValueToString(L, index, value);
  LogInfo("%s\r\n",
          ("name = " + full + "\t type = " + TypeName(type) + "\t value = " + value).c_str());
  if (type != LUA_TTABLE) return;
  const void* address = lua_topointer(L, index);
  if (address == lua_topointer(L, LUA_GLOBALSINDEX)) {
    LogInfo("%s is global state table.\r\n", name.c_str());
    return;
  }
  if (!visited.insert(address).second) return;
  if (depth >= kMaxDepth) {
    LogInfo("%s is nested too deep to be expanded.\r\n", full.c_str());
    return;
  }
  lua_pushnil(L);
  while (lua_next(L, index)) {
    std::string key;
    ValueToString(L, -2, key);
    printAt(key, L, lua_gettop(L), &full, visited, depth + 1);
    lua_pop(L, 1);
  }
}

}  // namespace

void PrintVariable(const std::string& name, lua_State* L, int index, const std::string* parentName,
                   std::set<const void*>& visited) {
  printAt(name, L, index, parentName, visited, 0);
}

bool ListLocals(lua_State* L, int level, const std::string& name) {
  if (!lua_checkstack(L, 8)) return false;
  openListing(0, name);
  bool found = false;
  lua_Debug ar;
  if (lua_getstack(L, level, &ar)) {
    for (int i = 1; const char* local = lua_getlocal(L, &ar, i); ++i) {
      if (name.empty() || name == local) {
        printFresh(local, L, -1);
        found = true;
      }
      lua_pop(L, 1);
    }
    if (!name.empty() && found) {
      LogInfo("\r\n");
      return true;
    }
    if (!name.empty() && lua_getinfo(L, "f", &ar)) {
      lua_getfenv(L, -1);
      lua_pushvalue(L, -1);
      lua_pushlstring(L, name.data(), name.size());
      protectedGet(L);
      if (!lua_isnil(L, -1)) {
        printFresh(name.c_str(), L, -1);
        found = true;
      }
      lua_pop(L, 3);
    }
  }
  closeListing(0, name, found);
  return found;
}

bool ListUpvalues(lua_State* L, int level, const std::string& name) {
  if (!lua_checkstack(L, 8)) return false;
  openListing(1, name);
  bool found = false;
  lua_Debug ar;
  if (lua_getstack(L, level, &ar) && lua_getinfo(L, "f", &ar)) {
    for (int i = 1; const char* upvalue = lua_getupvalue(L, -1, i); ++i) {
      if (name.empty() || name == upvalue) {
        printFresh(upvalue, L, -1);
        found = true;
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  closeListing(1, name, found);
  return found;
}

bool PrintGlobal(lua_State* L, const std::string& name) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  lua_pushlstring(L, name.data(), name.size());
  protectedGet(L);
  LogInfo("\r\n");
  printFresh(name.c_str(), L, -1);
  LogInfo("\r\n");
  lua_pop(L, 1);
  return true;
}

bool FindVariable(lua_State* L, lua_Debug* ar, int level, const std::string& name, char& scope) {
  if (!lua_getstack(L, level, ar) || !lua_checkstack(L, 8)) return false;
  if (scope == 'l' || scope == 0) {
    lua_pushnil(L);
    bool matched = false;
    for (int i = 1; const char* local = lua_getlocal(L, ar, i); ++i) {
      if (name == local) {
        lua_replace(L, -2);
        matched = true;
      } else {
        lua_pop(L, 1);
      }
    }
    if (matched) {
      scope = 'l';
      return true;
    }
    lua_pop(L, 1);
    if (scope == 'l') return false;
  }
  if (scope == 'u' || scope == 0) {
    lua_getinfo(L, "f", ar);
    bool matched = false;
    for (int i = 1; const char* upvalue = lua_getupvalue(L, -1, i); ++i) {
      if (name == upvalue) {
        matched = true;
        break;
      }
      lua_pop(L, 1);
    }
    lua_remove(L, matched ? -2 : -1);
    if (matched) {
      scope = 'u';
      return true;
    }
    if (scope == 'u') return false;
  }
  lua_getinfo(L, "f", ar);
  lua_getfenv(L, -1);
  lua_pushvalue(L, -1);
  lua_pushlstring(L, name.data(), name.size());
  protectedGet(L);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 3);
    return false;
  }
  lua_replace(L, -3);
  lua_pop(L, 1);
  scope = 'g';
  return true;
}

void PrintPath(const std::string& path) {
  auto* manager = LuaManager::getInstance();
  lua_State* L = manager->getCurrentState();
  if (!L) return;
  luabind::object found;
  if (!manager->getLuaObj(found, path.c_str(), 0)) return;
  found.push(L);
  printFresh(path.c_str(), L, -1);
  lua_pop(L, 1);
}

void RegisterPrintFunctions(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "RegisterPrintFunctions")) return;
  luabind::module(
      L)[luabind::def("PrintVar", &PrintPath), luabind::def("PrintRegistryVar", &printRegistry)];
}

}  // namespace orvix::script::debugger
