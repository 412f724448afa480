#pragma once
// The battle bonus choice inside the client: the offer's handler, the
// game's NPC table as the source of the choices' looks, and the game's
// calls to the dialog. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::shell {

// The game's dialog point rows of "CDlgBattleBonuds": "shown" (1 while the
// dialog shows), "update" (the count-down by the frame time in ms),
// "point" (the choice under the screen point, x in the value's high and y
// in its low 32 bits, highlighted) and "hide". False for any other name or operation; answer is
// what the point hands back.
bool BattleBonusDialogCall(std::string_view name, std::string_view operation, int64_t value,
                           int64_t& answer);

// Installs the handler of 735 and the game's NPC records as the looks'
// source.
void WireBattleBonus();

}  // namespace client::shell
