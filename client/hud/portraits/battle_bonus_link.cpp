// The battle bonus offer's handler in the server message table.
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/battle_bonus_messages.h"
#include "client/hud/portraits/battle_bonus.h"

namespace client::hud {

void linkBattleBonusMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgBattleBonuds, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgBattleBonuds,
      [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        if (id != cvgame::msg::kBattleBonus) return -1;
        // Handled whatever its form: a refused offer is logged, not passed on.
        CDlgBattleBonuds::Instance()->onBattleBonus(message, length);
        return 0;
      });
}

}  // namespace client::hud
