// The gift request's record by field.
#include <cstdio>

#include "client/game/messages/inventory_messages.h"
#include "encoded_message.h"
#include "request_fields.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

// Turns a gift request into the JSON piece that continues an open record line, hence the leading
// comma; another message id, or a message that doesn't decode, gives an empty string. The target
// is written as its two words.
std::string GiveRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  if (inner != msg::kItemGiveRequest) return {};
  msg::ItemGiveRequest give;
  if (!decoded(message, give)) return {};
  char text[160];
  std::snprintf(text, sizeof text,
                ",\"fields\":{\"kind\":%u,\"target\":[%u,%u],\"slot\":%u,\"count\":%u,"
                "\"gold\":%u,\"tail\":%u}",
                give.targetKind, give.target.words[0], give.target.words[1], give.slot, give.count,
                give.gold, give.tail);
  return text;
}

}  // namespace orvix::testpeer
