// The binding step of the teams: the manager's script class and global, and
// the read-only team view.
#include "client/shell/team_wiring.h"

#include "client/bindings/binding_steps.h"
#include "client/game/team/team_manager_script.h"
#include "client/game/world/game_team_view_script.h"
#include "client/shell/client_globals.h"
#include "script/lua_manager.h"

namespace client::shell {
namespace {

constexpr int kTeamsBindingStep = 9;

}  // namespace

void WireTeams() {
  cvbind::setBindingStep(kTeamsBindingStep, [] {
    lua_State* L = LuaManager::getInstance()->getCurrentState();
    cvgame::team::registerTeamManagerScript(L, ClientTeamManager());
    cvgame::world::registerClientTeamViewScript(L);
  });
}

}  // namespace client::shell
