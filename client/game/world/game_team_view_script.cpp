// The read-only script class "CClientTeam_O". Scripts get such views from
// elsewhere; the client itself makes none. Its members are found among the
// players in sight of the current game.
#include "client/game/world/game_team_view_script.h"

#include <lua.h>

#include <cstring>
#include <string>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_player.h"
#include "client/game/world/game.h"
#include "client/view/view_services.h"
#include "orvix/kernel/bx_mpid.h"
#include "script/lua_manager.h"
#include "script/registration_once.h"
#include "script_calls.h"

namespace cvgame::world {
namespace {

using orvix::kernel::bxMPID;

// The view's layout: the team identifier, its name, then the five member
// identifiers one after another.
struct ClientTeamView {
  bxMPID MPID;
  char name[40] = {};
  bxMPID members[5];
};

std::string teamName(const ClientTeamView& view) {
  return std::string(view.name, strnlen(view.name, sizeof view.name));
}

int memberCount(const ClientTeamView& view) {
  int count = 0;
  for (const bxMPID& member : view.members) count += member != bxMPID{} ? 1 : 0;
  return count;
}

// The player in the slot's identifier, or nil (outside the game stage, for
// a slot outside 0..4, a zero identifier or a player not in sight).
luabind::object member(const ClientTeamView& view, int slot) {
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  CGame* game = currentGame();
  if (L == nullptr || game == nullptr ||
      client::view::GetGameStage() != client::view::GAMESTAGE_GAME || slot < 0 || slot >= 5 ||
      view.members[slot] == bxMPID{})
    return luabind::object();
  client::characters::CClientCharPlayer* player = game->LookupPlayer(view.members[slot]);
  if (player == nullptr) return luabind::object();
  pushUnit(L, player);
  luabind::object found(luabind::from_stack(L, -1));
  lua_pop(L, 1);
  return found;
}

}  // namespace

void registerClientTeamViewScript(lua_State* L) {
  if (!orvix::script::beginScriptRegistration(L, "registerClientTeamViewScript")) return;
  using luabind::class_;
  luabind::module(L)[class_<ClientTeamView>("CClientTeam_O")
                         .def_readonly("MPID", &ClientTeamView::MPID)
                         .def("GetTeamName", &teamName)
                         .def("GetMemberCount", &memberCount)
                         .def("GetMember", &member)];
}

}  // namespace cvgame::world
