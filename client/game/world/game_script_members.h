#pragma once
// The members of the script class "CGame" beside its lookups, dialogs and
// camera (game_script.cpp): the skill-use test request, the NPC names, the
// loot records by entry, and the members whose parts of the game are not
// built yet (NPC contact, vehicle seats, quest marks and map dots, clicks
// on characters, the NPC shop), which answer nothing and note their name
// once per run.
#include <luabind/class.hpp>

namespace cvgame::world {

class CGame;

// Adds the members to the class being registered.
void defineGameScriptMembers(luabind::class_<CGame>& game);

}  // namespace cvgame::world
