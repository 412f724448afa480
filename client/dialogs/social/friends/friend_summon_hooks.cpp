// What the summon and teleport chains ask of the running game: the local
// player's state, the current map's level flags, the scripts and the
// confirmation box.
#include <utility>

#include "client/characters/client_char_user.h"
#include "client/data/maps/level_res.h"
#include "client/dialogs/social/decrease_point_hint.h"
#include "client/dialogs/social/friend_summon.h"
#include "client/game/world/game.h"
#include "script/lua_manager.h"

namespace client::dialogs {

namespace {

// The current map's level record, null without a game.
const cvdata::MapInfo* currentLevel() {
  const cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) return nullptr;
  return &cvdata::CLevelRes::instance().GetLevel(game->GetLevelID());
}

}  // namespace

std::optional<int32_t> FriendSummonHooks::actionAnswer(int32_t action) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
  if (user == nullptr) return std::nullopt;
  return user->canDoActionInState(action);
}

int32_t FriendSummonHooks::mapSummonFlag() {
  const cvdata::MapInfo* level = currentLevel();
  return level != nullptr ? level->friendSummon : 0;
}

int32_t FriendSummonHooks::mapTeleportFlag() {
  const cvdata::MapInfo* level = currentLevel();
  return level != nullptr ? level->friendTeleport : 0;
}

bool FriendSummonHooks::hasScriptState() {
  return LuaManager::getInstance()->getCurrentState() != nullptr;
}

bool FriendSummonHooks::confirmationNeeded(int32_t ownDBID, int32_t friendDBID) {
  return friend_scripts::checkNeedHintWhenSummon(ownDBID, friendDBID);
}

bool FriendSummonHooks::callBackAllows(const char* function, const char* label) {
  return friend_scripts::callBackAllows(function, label);
}

void FriendSummonHooks::checkCanTeleport(uint16_t mapId) {
  friend_scripts::checkCanTeleport(mapId);
}

void FriendSummonHooks::askConfirmation(uint32_t dbid, const std::string& name) {
  CDecreasePointHint::setPending(dbid, name);
  CDecreasePointHint::Instance()->Show(true, true);
}

}  // namespace client::dialogs
