// The team manager's requests until their bodies land: nothing is sent.
#include "client/data/absent_part_notes.h"
#include "client/game/team/team_manager_client.h"

namespace cvgame::team {

bool TeamManager_Client::requestJoinTeam(const orvix::kernel::bxMPID&, const std::string&) {
  static cvdata::AbsentPartNotes notes("TeamManager_Client");
  notes.note("requestJoinTeam", "the join request");
  return false;
}

}  // namespace cvgame::team
