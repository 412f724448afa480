// A recording metatable on the main state's globals: every ordinary
// assignment of a new global is noted in order (and then made raw), so a
// test sees which stores are ordinary and in which order names appear.
#pragma once

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "script/lua_manager.h"

namespace zephrin::test {

inline bool recordGlobalStores() {
  return LuaManager::getInstance()->DoString(R"lua(
    __stores = {}
    setmetatable(_G, {__newindex = function(t, k, v)
      __stores[#__stores + 1] = k
      rawset(t, k, v)
    end})
  )lua");
}

inline bool stopRecordingGlobalStores() {
  return LuaManager::getInstance()->DoString("setmetatable(_G, nil)");
}

// The names noted so far, in order.
inline std::vector<std::string> recordedGlobalStores() {
  std::vector<std::string> names;
  luabind::object stores = LuaManager::getInstance()->getGlobals()["__stores"];
  for (luabind::iterator it(stores), end; it != end; ++it)
    names.push_back(luabind::object_cast<std::string>(*it));
  return names;
}

}  // namespace zephrin::test
