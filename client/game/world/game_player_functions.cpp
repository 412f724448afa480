// The scripts' free functions for the local player's name and account, the
// pets' compound pairs, the player menu's target (through the source the
// shell sets), and those whose dialogs are not built yet (the pet release,
// the info card), which give their neutral result and note their name once
// per run; the team portraits' bar goes where it is set
// (team_info_update.h).
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include <luabind/luabind.hpp>

#include "client/bindings/client_function_groups.h"
#include "client/characters/client_char_base.h"
#include "client/characters/user_dialogs.h"
#include "client/data/absent_part_notes.h"
#include "client/data/mob_db.h"
#include "client/game/net/client_net_io.h"
#include "client/game/world/game.h"
#include "client/game/world/team_info_update.h"
#include "client/view/my_view.h"
#include "orvix/kernel/bx_mpid.h"
#include "script/lua_manager.h"
#include "zephrin/game_records.h"

namespace cvgame::world {
namespace {

void noteFunction(const char* name, const char* operation) {
  static cvdata::AbsentPartNotes notes("ClientFunctions");
  notes.note(name, operation);
}

// The name in the local player's data record; empty without a record.
std::string roleName() {
  const zephrin::PlayerData* data = client::characters::userDialogs().playerData();
  if (data == nullptr) return std::string();
  return std::string(data->name, strnlen(data->name, sizeof data->name));
}

// The account of the client connection; empty without one.
std::string account() {
  client::view::MyView* view = client::view::GetMainView();
  const cvgame::net::CClientNetIO* connection = view != nullptr ? view->connection() : nullptr;
  return connection != nullptr ? connection->sAccount : std::string();
}

bool havePetFuseEntry(int petA, int petB) {
  return cvdata::CMobDB::instance().isPetCompoundPair(petA, petB);
}

// ---- dialogs not built yet ----

std::function<CClientCharBase*()>& popMenuTargetSource() {
  static std::function<CClientCharBase*()> source;
  return source;
}

// The menu's target player as its script object; nil for none.
luabind::object popMenuTargetPlayer() {
  const std::function<CClientCharBase*()>& source = popMenuTargetSource();
  if (!source) {
    noteFunction("GetPopMenuTargetPlayer", "the player menu's target");
    return luabind::object();
  }
  CClientCharBase* player = source();
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  if (player == nullptr || L == nullptr) return luabind::object();
  return luabind::object(L, player);
}
void discardPet() { noteFunction("doDiscardPet", "releasing the selected pet"); }
TeamInfoUpdate& teamInfoUpdate() {
  static TeamInfoUpdate update;
  return update;
}
void updateTeamInfo(const orvix::kernel::bxMPID& player, int kind, int current, int maximum) {
  if (teamInfoUpdate()) {
    teamInfoUpdate()(player, kind, current, maximum);
    return;
  }
  noteFunction("luaUpdateTeamInfor", "the team portraits' bars");
}
int cardTotalEquipScore() {
  noteFunction("CalcCardTotalEquipScore", "the info card's equipment score");
  return 0;
}

luabind::scope gamePlayerFunctions() {
  using luabind::def;
  return def("GetRoleName", &roleName), def("GetAccount", &account),
         def("GetPopMenuTargetPlayer", &popMenuTargetPlayer),
         def("HavePetFuseEntry", &havePetFuseEntry), def("doDiscardPet", &discardPet),
         def("luaUpdateTeamInfor", &updateTeamInfo),
         def("CalcCardTotalEquipScore", &cardTotalEquipScore);
}

}  // namespace

void setPopMenuTargetSource(std::function<CClientCharBase*()> source) {
  popMenuTargetSource() = std::move(source);
}
void SetTeamInfoUpdate(TeamInfoUpdate update) { teamInfoUpdate() = std::move(update); }

void installGamePlayerFunctions() {
  static const bool installed =
      cvbind::addClientFunctions(cvbind::FunctionGroup::First, &gamePlayerFunctions);
  (void)installed;
}

void registerGamePlayerFunctions() {
  if (lua_State* L = LuaManager::getInstance()->getCurrentState())
    cvbind::registerClientFunctionsOnce(L, &gamePlayerFunctions);
}

}  // namespace cvgame::world
