#pragma once
// The stand-in's battle bonus offer (735) and the record of the client's
// choice (736).
#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/login_messages.h"

namespace orvix::testpeer {

// The offer with the bonus at the position (1 to 4 from the left).
cvgame::msg::Bytes BattleBonusOffer(uint32_t position);
// `,"fields":{"position":n}` of a choice that decodes whole; empty for any
// other message.
std::string BattleBonusChoiceFields(uint16_t inner, const std::vector<uint8_t>& message);

}  // namespace orvix::testpeer
