// The scripts' free functions for characters, monsters and experience:
// the local player and its grid cell, the game object, the lookups by id,
// name, database id and kind, the stop distance for walking to an NPC, the
// monster records and the experience rows. Characters are given as their
// actor table, nil when there is none; a lookup before the game object
// exists finds nothing.
#include <lua.h>

#include <string>

#include <luabind/luabind.hpp>

#include "client/bindings/client_function_groups.h"
#include "client/characters/client_char_user.h"
#include "client/data/mob_db.h"
#include "client/game/world/game.h"
#include "client/view/view_services.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"

namespace cvgame::world {
namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharPlayer;

luabind::object actorOf(CClientCharBase* character) {
  if (character == nullptr || luabind::type(character->_objActor) != LUA_TTABLE)
    return luabind::object();
  return character->_objActor;
}

client::characters::CClientCharUser* userInGame() {
  CGame* game = currentGame();
  if (game == nullptr || client::view::GetGameStage() != client::view::GAMESTAGE_GAME)
    return nullptr;
  return game->getUser();
}

// The local player's id words; 0 without a local player.
int playerKey() {
  CGame* game = currentGame();
  return game != nullptr && game->getUser() != nullptr ? static_cast<int>(game->getUser()->MPID.key)
                                                       : 0;
}
int playerIndex() {
  CGame* game = currentGame();
  return game != nullptr && game->getUser() != nullptr
             ? static_cast<int>(game->getUser()->MPID.index)
             : 0;
}
luabind::object getUser() { return actorOf(userInGame()); }
// The grid cell, truncated toward zero; 0 out of the game.
int userGridX() {
  const CClientCharBase* user = userInGame();
  return user != nullptr ? static_cast<int>(user->_vPosition.x) : 0;
}
int userGridZ() {
  const CClientCharBase* user = userInGame();
  return user != nullptr ? static_cast<int>(user->_vPosition.z) : 0;
}
luabind::object getGame() {
  CGame* game = currentGame();
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  return game != nullptr && L != nullptr ? luabind::object(L, game) : luabind::object();
}
bool neverBattling() { return false; }
bool noMobGenGrid(int, int) { return false; }

luabind::object lookupPlayer(const bxMPID& id) {
  CGame* game = currentGame();
  return game != nullptr ? actorOf(game->LookupPlayer(id)) : luabind::object();
}
luabind::object lookupPlayerByName(const std::string& name) {
  CGame* game = currentGame();
  return game != nullptr && !name.empty() ? actorOf(game->LookupPlayerByName(name))
                                          : luabind::object();
}
CClientCharPlayer* lookupPlayerByDBID(uint32_t dbid) {
  CGame* game = currentGame();
  return game != nullptr ? game->LookupPlayerByDBID(dbid) : nullptr;
}
luabind::object lookupCorpse(const bxMPID& id) {
  CGame* game = currentGame();
  return game != nullptr ? actorOf(game->lookupCorpse(id)) : luabind::object();
}
luabind::object lookupChar(int kind, const bxMPID& id) {
  CGame* game = currentGame();
  if (game == nullptr || kind < 0 || kind > 255) return luabind::object();
  return actorOf(game->LookupChar(static_cast<uint8_t>(kind), id));
}
luabind::object lookupNPC(const bxMPID& id) {
  CGame* game = currentGame();
  return game != nullptr ? actorOf(game->LookupNPC(id)) : luabind::object();
}
// The first character of the map, in its order, with the database id.
template <class Map>
luabind::object firstByDBID(const Map& map, int dbid) {
  for (const auto& [id, character] : map)
    if (character != nullptr && character->getDBID() == static_cast<uint32_t>(dbid))
      return actorOf(character);
  return luabind::object();
}
luabind::object lookupNPCByDBID(int dbid) {
  CGame* game = currentGame();
  return game != nullptr ? firstByDBID(game->m_mapNPC, dbid) : luabind::object();
}
luabind::object lookupVehicleByDBID(int dbid) {
  CGame* game = currentGame();
  return game != nullptr ? firstByDBID(game->m_mapVehicle, dbid) : luabind::object();
}

// Where walking to an NPC of the type stops.
float moveToNPCDistance(int npcType) {
  if (npcType == 8 || npcType == 107) return 5.0f;
  if (npcType == 4 || (npcType >= 101 && npcType <= 106)) return 1.0f;
  if (npcType >= 201 && npcType <= 210) return 7.5f;
  return 2.5f;
}

// Walks the local player to the character (none: to the ground under the
// mouse), with the move test and without a hint or an arrival action.
void moveTo(CClientCharBase* target) {
  CGame* game = currentGame();
  if (game != nullptr) game->moveToEntity(target, 0, true, 0, false);
}

const zephrin::MobBaseInfo* mobBaseInfo(int id) {
  return &cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(id));
}
int mobIcon(int id) {
  return cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(id)).icon;
}
int maxExp(int level) {
  return static_cast<int>(cvdata::SkillDBClient::instance().getExpInfo(level)._nExp);
}

luabind::scope gameCharFunctions() {
  using luabind::def;
  return def("PlayerGetMPID_Key", &playerKey), def("PlayerGetMPID_Index", &playerIndex),
         def("GetUser", &getUser), def("GetUserGridX", &userGridX), def("GetUserGridZ", &userGridZ),
         def("GetGame", &getGame), def("IsBattling", &neverBattling),
         def("isMobGenGrid", &noMobGenGrid), def("LookupPlayer", &lookupPlayer),
         def("LookupPlayerByName", &lookupPlayerByName),
         def("LookupPlayerByDBID", &lookupPlayerByDBID), def("LookupCorpse", &lookupCorpse),
         def("LookupChar", &lookupChar), def("LookupEntity", &lookupChar),
         def("LookupNPC", &lookupNPC), def("LookupNPCByDBID", &lookupNPCByDBID),
         def("LookupVehicleByDBID", &lookupVehicleByDBID),
         def("getMoveToNPCDisByType", &moveToNPCDistance), def("getMobBaseInfo", &mobBaseInfo),
         def("getMobIconIDByMobID", &mobIcon), def("GetPlayerMaxExp", &maxExp),
         def("GetPetMaxExp", &maxExp), def("MoveTo", &moveTo);
}

}  // namespace

void installGameCharFunctions() {
  static const bool installed =
      cvbind::addClientFunctions(cvbind::FunctionGroup::First, &gameCharFunctions);
  (void)installed;
}

void registerGameCharFunctions() {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (L != nullptr && orvix::script::beginScriptRegistration(L, "registerGameCharFunctions"))
    luabind::module(L)[gameCharFunctions()];
}

}  // namespace cvgame::world
