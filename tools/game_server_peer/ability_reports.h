#pragma once
// The local player's ability reports as the stand-in logs them: each of
// the five (1120, 1144, 1145, 1146, 1283) decoded by the client's own
// records, its fields written as a JSON object for its record line. The
// stand-in answers none of them.
#include <cstdint>
#include <string>

#include "client/game/messages/login_messages.h"

namespace orvix::testpeer {

// `,"fields":{...}` for a report that decodes whole, `,"fields":null` for
// one of the five ids that does not, and nothing for any other message.
std::string AbilityReportFields(uint16_t inner, const cvgame::msg::Bytes& message);

}  // namespace orvix::testpeer
