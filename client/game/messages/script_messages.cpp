// The wire form of the script message fragments.
#include "client/game/messages/script_messages.h"

#include "zephrin/message_reader.h"

namespace cvgame::msg {

// The head is id, payload length and more flag, 2 + 4 + 2 bytes. A message no longer than the head
// is refused, so an accepted fragment has a payload. out changes only on success.
FragmentCheck decodeScriptFragment(const uint8_t* data, uint32_t length, ScriptFragment& out) {
  if (data == nullptr || length <= kScriptFragmentHead) return FragmentCheck::TooShort;
  zephrin::MessageReader r(data, length);
  ScriptFragment fragment;
  if (!r.u16(fragment.id) || !r.u32(fragment.payloadLength) || !r.u16(fragment.more))
    return FragmentCheck::TooShort;
  // The cap is tested first, so a huge declared length is refused before it reaches the addition.
  // The sum must then match the message exactly, with no bytes left over.
  if (fragment.payloadLength > kScriptFragmentBytes ||
      fragment.payloadLength + kScriptFragmentHead != length)
    return FragmentCheck::BadPayloadLength;
  // The payload points into the caller's buffer, which must outlive the fragment.
  fragment.payload = data + kScriptFragmentHead;
  out = fragment;
  return FragmentCheck::Accepted;
}

Bytes encodeScriptFragment(uint16_t id, const uint8_t* payload, uint32_t size, bool more) {
  Bytes out;
  out.reserve(kScriptFragmentHead + size);
  MessageWriter w(out);
  w.u16(id);
  w.u32(size);
  w.u16(more ? 1 : 0);
  if (size > 0) w.bytes(payload, size);
  return out;
}

// Cuts the payload at the given sizes, which must add up to size; otherwise the result is empty.
// The 64-bit total cannot be fooled by 32-bit wrapping. For size 10 and parts 4, 4, 2 the pieces
// start at 0, 4 and 8, with more set on the first two.
std::vector<Bytes> cutScriptPayload(uint16_t id, const uint8_t* payload, uint32_t size,
                                    const std::vector<uint32_t>& parts) {
  uint64_t total = 0;
  for (uint32_t part : parts) total += part;
  if (parts.empty() || total != size) return {};
  std::vector<Bytes> fragments;
  fragments.reserve(parts.size());
  uint32_t at = 0;
  for (size_t i = 0; i < parts.size(); ++i) {
    fragments.push_back(encodeScriptFragment(id, payload + at, parts[i], i + 1 < parts.size()));
    at += parts[i];
  }
  return fragments;
}

}  // namespace cvgame::msg
