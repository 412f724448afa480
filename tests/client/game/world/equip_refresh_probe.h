#pragma once
// What reaches a character's equipment display: each refresh of a worn
// item tells the item manager's scripts the player it shows (through the
// function the scripts' loading step looks up), which the probe stands in
// for and notes.
#include <gtest/gtest.h>
#include <lauxlib.h>
#include <lua.h>

#include <luabind/luabind.hpp>
#include <string>
#include <vector>

#include "client/scripts/cached_functions.h"

namespace cvgame::world::test {

class EquipRefreshProbe {
 public:
  explicit EquipRefreshProbe(lua_State* L) : L_(L) {
    if (luaL_dostring(L_,
                      "equipRefreshes = {}\n"
                      "function equipRefreshedFor(player)\n"
                      "  equipRefreshes[#equipRefreshes + 1] = player\n"
                      "end\n") != 0)
      ADD_FAILURE() << lua_tostring(L_, -1);
    function() = luabind::globals(L_)["equipRefreshedFor"];
  }
  ~EquipRefreshProbe() {
    function() = luabind::object();
    luabind::globals(L_)["equipRefreshedFor"] = luabind::object();
    luabind::globals(L_)["equipRefreshes"] = luabind::object();
  }
  EquipRefreshProbe(const EquipRefreshProbe&) = delete;
  EquipRefreshProbe& operator=(const EquipRefreshProbe&) = delete;

  // The players the refreshes since the last call were made for.
  std::vector<uint32_t> take() {
    std::vector<uint32_t> out;
    luabind::object seen = luabind::globals(L_)["equipRefreshes"];
    for (int i = 1; luabind::type(seen[i]) == LUA_TNUMBER; ++i)
      out.push_back(luabind::object_cast<uint32_t>(seen[i]));
    luabind::globals(L_)["equipRefreshes"] = luabind::newtable(L_);
    return out;
  }

 private:
  static luabind::object& function() {
    return client::scripts::cachedFunction("ItemManager.setUpdateEquipPlayerDBID");
  }
  lua_State* L_;
};

}  // namespace cvgame::world::test
