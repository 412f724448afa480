// The stand-in's battle bonus offer and the fields of the client's choice.
#include "battle_bonus_offer.h"

#include <cstdio>

#include "client/game/messages/battle_bonus_messages.h"
#include "encoded_message.h"

namespace orvix::testpeer {

cvgame::msg::Bytes BattleBonusOffer(uint32_t position) {
  return encoded(cvgame::msg::BattleBonus{.position = position});
}

std::string BattleBonusChoiceFields(uint16_t inner, const std::vector<uint8_t>& message) {
  if (inner != cvgame::msg::kBattleBonusChoice) return {};
  cvgame::msg::BattleBonusChoice choice;
  if (!decoded(message, choice)) return {};
  char text[48];
  std::snprintf(text, sizeof text, ",\"fields\":{\"position\":%u}", choice.position);
  return text;
}

}  // namespace orvix::testpeer
