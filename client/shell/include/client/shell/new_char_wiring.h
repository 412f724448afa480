#pragma once
// Character creation inside the client: the scene's, the dialog's and the
// entry's services filled from the view, the level table, the resource
// loader, the string table and the scripts ("PlayerRace",
// "Random_Name"); the creation figures come from the character factory
// (figure_wiring.h). The loading screen, whose subsystem is not there
// yet, is an empty point that says so once in the log. Main thread only.
#include <cstdint>

namespace client::view {
class MyView;
}

namespace client::shell {

class CSelect;

void WireNewChar(client::view::MyView& view);

// "PlayerRace.checkRaceClasses"(race bit, class bit): its boolean answer;
// false (logged) when the table or the function is missing or fails.
bool ScriptCheckRaceClasses(uint32_t raceBit, uint32_t classBit);
// "Random_Name.randomName"(male, false) under the protected call.
void ScriptRandomName(bool male);

}  // namespace client::shell
