// The team manager that the characters look their team records up in.
#include "client/characters/char_teams.h"

#include "client/characters/client_char_base.h"
#include "zephrin/team_manager.h"

namespace client::characters {
namespace {

zephrin::TeamManager_Local* teamManager = nullptr;

}  // namespace

void setCharTeamManager(zephrin::TeamManager_Local* manager) { teamManager = manager; }

zephrin::Team* charTeam(const CClientCharBase& character) {
  if (teamManager == nullptr || !character.isInTeam()) return nullptr;
  return teamManager->getTeam(character._mpidTeamLocal);
}

}  // namespace client::characters
