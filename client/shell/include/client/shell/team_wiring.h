#pragma once
// The client's team manager in the scripts: the binding step of the teams
// registers "TeamManager_Client" on "g_pTeamMgr_C" and "CClientTeam_O".
namespace client::shell {

void WireTeams();

}  // namespace client::shell
