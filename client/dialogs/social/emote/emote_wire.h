#pragma once
// The byte layouts of the emote book's and the action grid's requests and
// server messages, kept in one place so that the dialogs never read or
// write a message themselves. A decoder checks the length, logs a refusal
// and answers false.
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace client::dialogs::emote_wire {

inline constexpr uint16_t kLearnEmote = 1245;
inline constexpr uint16_t kAddEmote = 1246;
inline constexpr uint16_t kDelEmote = 1248;
inline constexpr uint16_t kDoEmoteRequest = 1249;
inline constexpr uint16_t kDoEmote = 1250;
inline constexpr uint16_t kFaceRequest = 425;
inline constexpr uint16_t kFaceAction = 426;
inline constexpr uint8_t kNoFace = 0xFF;

// [u16 1245, u8 id] and [u16 1249, u8 id].
cvgame::msg::Bytes EncodeLearnEmote(uint8_t id);
cvgame::msg::Bytes EncodeDoEmoteRequest(uint8_t id);
// 1246 and 1248: exactly [u16 id, u8 emote].
bool DecodeEmoteChange(const uint8_t* message, uint32_t length, uint8_t& emote);
// 1250: exactly [u16 id, player (u32 index, u32 key), u8 emote].
struct DoEmote {
  cvgame::msg::Mpid player;
  uint8_t emote = 0;
};
bool DecodeDoEmote(const uint8_t* message, uint32_t length, DoEmote& out);
cvgame::msg::Bytes EncodeDoEmote(const DoEmote& message);

// [u16 425, u8 face, u8 action], 0xFF for none.
cvgame::msg::Bytes EncodeFaceRequest(uint8_t face, uint8_t action);
// 426: at least [u16 id, player (8 bytes), i8 face, i8 action]; a shorter
// one logs "[GMA2C_FACE_ACTION] bad length <n>".
struct FaceAction {
  cvgame::msg::Mpid player;
  int8_t face = -1;
  int8_t action = -1;
};
bool DecodeFaceAction(const uint8_t* message, uint32_t length, FaceAction& out);
cvgame::msg::Bytes EncodeFaceAction(const FaceAction& message);

}  // namespace client::dialogs::emote_wire
