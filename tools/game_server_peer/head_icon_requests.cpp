// The stand-in's record of the team head icons' request (1260): the
// requester, the slot and the target's kind and keys.
#include <cstdio>

#include "client/game/messages/team_head_icon_messages.h"
#include "encoded_message.h"
#include "request_fields.h"

namespace orvix::testpeer {

std::string HeadIconRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  namespace msg = cvgame::msg;
  if (inner != msg::kSetTeamHeadIconRequest) return {};
  msg::SetTeamHeadIconRequest request;
  if (!decoded(message, request)) return {};
  uint8_t wire[zephrin::HeadIconTarget::kWireSize];
  request.target.write(wire);
  const auto word = [&wire](int at) {
    return static_cast<unsigned>(wire[at] | wire[at + 1] << 8 | wire[at + 2] << 16 |
                                 static_cast<uint32_t>(wire[at + 3]) << 24);
  };
  char text[128];
  std::snprintf(text, sizeof text,
                ",\"fields\":{\"player\":%u,\"slot\":%u,\"kind\":%u,\"key1\":%u,\"key2\":%u}",
                request.databaseId, request.slot, request.target.kind(), word(1), word(5));
  return text;
}

}  // namespace orvix::testpeer
