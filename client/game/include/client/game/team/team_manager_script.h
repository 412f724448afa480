#pragma once
// The script class "TeamManager_Client": the team requests and
// luaRequestCreateTeam as methods, and the global "g_pTeamMgr_C" that
// holds the client's manager.
struct lua_State;

namespace cvgame::team {

class TeamManager_Client;

// Registers the class once per state, then sets "g_pTeamMgr_C" to the
// manager (nil for null; not owned).
void registerTeamManagerScript(lua_State* L, TeamManager_Client* manager);

}  // namespace cvgame::team
