// The stand-in's buff and hint messages: the user's VIP data (595) with
// a double experience of an hour at value 2 and an HP reserve of 500, a
// player error whose string-table key shows as a game hint, and the
// loudspeaker request (1137) by field.
#include <cstdio>

#include "client/game/messages/player_notice_messages.h"
#include "login_road.h"
#include "request_fields.h"
#include "zephrin/vip_data.h"

namespace orvix::testpeer {

namespace {

constexpr uint16_t kVipData = 595;
constexpr uint16_t kBugleRequest = 1137;
// Bytes before a loudspeaker request's text: id, item slot, text length.
constexpr size_t kBugleHead = 4;

}  // namespace

Bytes SampleVipData() {
  const Bytes entries = zephrin::writeVipBlock({
      {.type = 2, .value1 = kVipDoubleExpSeconds, .value2 = kVipDoubleExpValue},
      {.type = 0, .value1 = kVipHpReserve},
  });
  Bytes message{static_cast<uint8_t>(kVipData), static_cast<uint8_t>(kVipData >> 8),
                static_cast<uint8_t>(entries.size()), static_cast<uint8_t>(entries.size() >> 8)};
  message.insert(message.end(), entries.begin(), entries.end());
  return message;
}

Bytes SampleHintNotice() {
  Bytes bytes;
  cvgame::msg::encode(cvgame::msg::PlayerErrorNotice{.code = kHintNoticeCode}, bytes);
  return bytes;
}

std::string BugleRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  if (inner != kBugleRequest || message.size() < kBugleHead) return {};
  const size_t length = message[3];
  // The text's bytes end with their zero byte, inside the message.
  if (kBugleHead + length != message.size() || length == 0 || message.back() != 0) return {};
  char head[64];
  std::snprintf(head, sizeof head, ",\"fields\":{\"slot\":%u,\"length\":%zu,\"text\":\"",
                message[2], length);
  return head + hexText(Bytes(message.begin() + kBugleHead, message.end() - 1)) + "\"}";
}

}  // namespace orvix::testpeer
