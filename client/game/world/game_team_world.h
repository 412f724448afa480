#pragma once
// The game object as the client's team manager sees it: the players in
// sight, their team fields and titles, the head icons, the quest marks,
// the hints and the connection. Made current by the game object while it
// lives, together with the manager's message handlers.
namespace cvgame::team {
class TeamManager_Client;
}

namespace cvgame::world {

class CGame;
struct GameServices;

// The game becomes the manager's world and its handlers answer the team
// messages; null manager: nothing.
void attachTeamWorld(CGame& game, const GameServices& services);
// Undoes attachTeamWorld for the game, when it is still the current one.
void detachTeamWorld(CGame& game);

}  // namespace cvgame::world
