#pragma once
// The read-only script class "CClientTeam_O": a team's identifier, its
// name and the identifiers of its five members in sight.
struct lua_State;

namespace cvgame::world {

// Registers the class once per state.
void registerClientTeamViewScript(lua_State* L);

}  // namespace cvgame::world
