// The record-line fields of the chat requests, read with the client's own
// decoders: the channel and target (229) or the name (1135), the length
// byte, the text up to its NUL, the link block's size and its first link
// (its type, its place in the text and, for an item, the item's id).
#include "chat_fields.h"

#include <cstdio>

#include "client/game/messages/chat_messages.h"
#include "zephrin/item.h"

namespace orvix::testpeer {

namespace {

namespace msg = cvgame::msg;

// A text as a JSON string: quotes, backslashes and control bytes escaped.
std::string jsonText(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The block's first link: its type byte, its u16 place and an item's
// compact form after them; empty without a whole link head.
std::string firstLinkFields(const msg::Bytes& links) {
  constexpr size_t kHead = 2, kLinkHead = 3;
  if (links.size() < kHead + kLinkHead) return {};
  const uint8_t type = links[kHead];
  const uint32_t place = links[kHead + 1] | static_cast<uint32_t>(links[kHead + 2]) << 8;
  std::string fields =
      ",\"first\":{\"type\":" + std::to_string(type) + ",\"position\":" + std::to_string(place);
  zephrin::Item item;
  item.clear();
  const size_t at = kHead + kLinkHead;
  if (type == 0 &&
      item.decode(links.data() + at, static_cast<int32_t>(links.size() - at), false) > 0)
    fields += ",\"item\":" + std::to_string(item.nID);
  return fields + "}";
}

std::string lineFields(const msg::Bytes& text, const msg::Bytes& links) {
  const std::string line = msg::fieldText(reinterpret_cast<const char*>(text.data()), text.size());
  return "\"length\":" + std::to_string(text.size()) + ",\"text\":" + jsonText(line) +
         ",\"links\":" + std::to_string(links.size()) + firstLinkFields(links) + "}";
}

}  // namespace

std::string ChatRequestFields(uint16_t inner, const std::vector<uint8_t>& message) {
  const auto length = static_cast<uint32_t>(message.size());
  if (inner == msg::kPlayerChatRequest) {
    msg::PlayerChatRequest request;
    if (msg::decode(message.data(), length, request) < 0) return {};
    return ",\"fields\":{\"channel\":" + std::to_string(request.channel) +
           ",\"target\":" + jsonText(msg::fieldText(request.target, msg::kChatNameMost)) + "," +
           lineFields(request.text, request.links);
  }
  if (inner == msg::kTeamChatRequest) {
    msg::TeamChatRequest request;
    if (msg::decode(message.data(), length, request) < 0) return {};
    return ",\"fields\":{\"name\":" + jsonText(msg::fieldText(request.name, msg::kChatNameMost)) +
           "," + lineFields(request.text, request.links);
  }
  return {};
}

}  // namespace orvix::testpeer
