#pragma once
// The fragments of the script messages of the three server routes (the
// game server 795, the scene server 1229 and the third route 1364): each
// carries a part of a payload, a u16 message type and a script table in
// the table codec's form, which the client joins in arrival order. Shared
// by the client and the game-server stand-in.
#include <cstdint>
#include <vector>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum ScriptMessageId : uint16_t {
  kGameScriptMessage = 795,
  kSceneScriptMessage = 1229,
  kThirdScriptMessage = 1364,
};

// The head: u16 id, u32 payload length p, u16 more-fragments flag.
inline constexpr uint32_t kScriptFragmentHead = 8;
// The most payload bytes one fragment may carry.
inline constexpr uint32_t kScriptFragmentBytes = 15384;

// A fragment's head and a view of its payload bytes (inside the message).
struct ScriptFragment {
  uint16_t id = 0;
  uint32_t payloadLength = 0;
  uint16_t more = 0;
  const uint8_t* payload = nullptr;
};

enum class FragmentCheck {
  Accepted,
  // The length is 8 or less: no payload.
  TooShort,
  // p + 8 differs from the length, or p is above kScriptFragmentBytes.
  BadPayloadLength,
};

// Reads the head of a fragment message of that length (its id counted).
FragmentCheck decodeScriptFragment(const uint8_t* data, uint32_t length, ScriptFragment& out);

// One fragment message carrying size payload bytes (size may break the
// rules; the message says what it carries).
Bytes encodeScriptFragment(uint16_t id, const uint8_t* payload, uint32_t size, bool more);

// The payload cut into fragment messages of the part sizes in order, the
// more flag set on all but the last; nothing when the parts do not add up
// to the payload's size.
std::vector<Bytes> cutScriptPayload(uint16_t id, const uint8_t* payload, uint32_t size,
                                    const std::vector<uint32_t>& parts);

}  // namespace cvgame::msg
