#pragma once
// The profession dialog's answers to the other parts: the dialogs'
// neighbour part, the recipe table's learn checks and the item texts'
// names and levels; the game's gathering action. Main thread only.

namespace cvgame::world {
struct GameServices;
}

namespace client::shell {

void WireProfessionAnswers();
// The game's services that the profession table answers: the action a
// gatherer plays for its profession type.
void FillProfessionServices(cvgame::world::GameServices& services);

}  // namespace client::shell
