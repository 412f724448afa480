// The battle bonus choice on the game object and the server's offer.
#include "client/shell/battle_bonus_wiring.h"

#include "client/game/world/game.h"
#include "client/hud/portraits/battle_bonus.h"

namespace client::shell {

using client::hud::CDlgBattleBonuds;

// The return value tells whether the name and operation were recognised, and the result travels in
// the answer. A known operation with no dialog to act on therefore still returns true, with 0 as
// the answer.
bool BattleBonusDialogCall(std::string_view name, std::string_view operation, int64_t value,
                           int64_t& answer) {
  if (name != CDlgBattleBonuds::kFamilyClass) return false;
  answer = 0;
  if (operation == "shown") {
    answer = CDlgBattleBonuds::isShow() ? 1 : 0;
    return true;
  }
  // The value counts thousandths: 250 reaches the dialog as 0.25.
  if (operation == "update") {
    if (CDlgBattleBonuds* dialog = CDlgBattleBonuds::existing())
      dialog->update(static_cast<float>(value) / 1000.0f);
    return true;
  }
  // Two 32-bit numbers share the value, the first in the high half: 0x0000000A00000014 selects at
  // 10, 20. The casts keep the sign, so a low half of 0xFFFFFFFF arrives as -1.
  if (operation == "point") {
    if (CDlgBattleBonuds* dialog = CDlgBattleBonuds::existing())
      dialog->selectAt(static_cast<int32_t>(value >> 32), static_cast<int32_t>(value & 0xFFFFFFFF),
                       -1);
    return true;
  }
  if (operation == "hide") {
    if (CDlgBattleBonuds::isShow()) CDlgBattleBonuds::hide();
    return true;
  }
  return false;
}

void WireBattleBonus() {
  client::hud::BattleBonusSources sources;
  // The game is looked up on each call, so this can be wired before a game exists.
  sources.npcRecord = []() -> const zephrin::NPC_In_Map* {
    const cvgame::world::CGame* game = cvgame::world::currentGame();
    return game != nullptr ? game->getRandomMobTemplate() : nullptr;
  };
  CDlgBattleBonuds::setSources(std::move(sources));
  client::hud::linkBattleBonusMessages(true);
}

}  // namespace client::shell
