#pragma once
// The script view of the teams: the global function "checkTeamIndex", the
// classes "TeamManager_Local", "Team", "TeamMemberVector",
// "TeamMember_LuaBufferInfo" and "TeamMember", the integer constants
// MAX_TEAM_MEMBER_COUNT, MAX_TEAM_NAME_LEN, MAX_TEAM_PASSWORD_LEN,
// INVALID_TEAM_INDEX and REQUEST_WAIT_TIME, and the constant tables
// LOOT_MODE, ASSIGN_RARE, ASSIGN_MODE, TEAMMEMBER_PRO and TM_STATE, each
// made anew. The member identifiers use the runtime's "MPID" class and the
// position its "Vector3f" class.
#include <vector>

struct lua_State;

namespace zephrin {

class TeamMember;

// The native side of "TeamMemberVector".
using TeamMemberVector = std::vector<const TeamMember*>;

void registerTeamScript(lua_State* L);

// The constants and constant tables alone (registerTeamScript sets them
// after the classes).
void registerTeamConstants(lua_State* L);

}  // namespace zephrin
