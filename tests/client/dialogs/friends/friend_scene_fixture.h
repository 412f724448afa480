#pragma once
// What the real summon and teleport chains ask of the running game: the
// local player's state rule allowing a summon and a teleport, and a level
// record on which friends may be summoned and visited.
#include <lua.h>

#include <cstdint>
#include <string>

#include "client/data/maps/level_res.h"
#include "support/state_rule_scope.h"

namespace client::dialogs::friends_test {

inline constexpr int32_t kFriendsMap = 4;

// level.xml with map 4 and both friend flags set.
inline std::string FriendsLevelXml() {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n  <level id=\"4\" name=\"Field\" "
         "friend_summon=\"1\" friend_teleport=\"1\"/>\n</root>\n";
}

// While it lives every state may summon (action 1) and teleport (action
// 11); the state rule keeps its one table.
class FriendActionsAllowed {
 public:
  explicit FriendActionsAllowed(lua_State* L) : summon_(L, 1), teleport_(L, 11) {}

 private:
  orvix::test::StateRuleScope summon_;
  orvix::test::StateRuleScope teleport_;
};

}  // namespace client::dialogs::friends_test
