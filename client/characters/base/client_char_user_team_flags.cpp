// The local player's team change: the players of the team it leaves no
// longer share its team, those of the team it joins do.
#include "client/characters/char_teams.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "zephrin/team.h"

namespace client::characters {
namespace {

// Sets the same-team flag of every player of the user's current team that
// the world holds, the user itself left out.
void markTeamPlayers(CClientCharUser& user, bool same) {
  const zephrin::Team* team = charTeam(user);
  if (team == nullptr) return;
  for (uint8_t slot = 0; slot < zephrin::kMaxTeamMemberCount; ++slot) {
    const orvix::kernel::bxMPID id = team->getMemberMPID(slot);
    if (id == orvix::kernel::bxMPID{}) continue;
    CClientCharBase* player = characterWorld().playerById(id);
    if (player != nullptr && player != &user) player->_bSameTeamAsUser = same ? 1 : 0;
  }
}

}  // namespace

void CClientCharUser::setTeamMPID(const orvix::kernel::bxMPID& id) {
  markTeamPlayers(*this, false);
  CClientCharPlayer::setTeamMPID(id);
  markTeamPlayers(*this, true);
}

}  // namespace client::characters
