#pragma once
// The messages of emotes, faces and actions, and the appearance change:
// learning and performing an emote, the server's owned-emote changes and
// another player's emote, the face or action request and its answer, and
// the hair change request. Shared by the client and the game-server
// stand-in, like the login road's (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum EmoteMessageId : uint16_t {
  kFaceActionRequest = 425,
  kFaceAction = 426,
  kShellChange = 748,
  kEmoteLearn = 1245,
  kEmoteAdd = 1246,
  kEmoteDelete = 1248,
  kEmoteDo = 1249,
  kEmotePlayed = 1250,
};

// The byte of the face or action request that names no face or action.
constexpr uint8_t kNoFaceAction = 0xFF;

// The user asks to learn an emote (exactly 3 bytes).
struct EmoteLearn {
  CVGAME_MESSAGE_HEAD(kEmoteLearn, "GMC2A_PLAYER_LEARN_EMOTE", true)
  uint8_t emote = 0;
};

// The user owns an emote more (exactly 3 bytes).
struct EmoteAdd {
  CVGAME_MESSAGE_HEAD(kEmoteAdd, "GMA2C_PLAYER_ADD_EMOTE", true)
  uint8_t emote = 0;
};

// The user no longer owns an emote (exactly 3 bytes).
struct EmoteDelete {
  CVGAME_MESSAGE_HEAD(kEmoteDelete, "GMA2C_PLAYER_DEL_EMOTE", true)
  uint8_t emote = 0;
};

// The user performs an emote (exactly 3 bytes).
struct EmoteDo {
  CVGAME_MESSAGE_HEAD(kEmoteDo, "GMC2A_PLAYER_DO_EMOTE", true)
  uint8_t emote = 0;
};

// A player performs an emote (exactly 11 bytes).
struct EmotePlayed {
  CVGAME_MESSAGE_HEAD(kEmotePlayed, "CMA2C_PLAYER_DO_EMOTE", true)
  Mpid player;
  uint8_t emote = 0;
};

// The user asks for a face or an action on the own character (exactly 4
// bytes); the one not asked for is kNoFaceAction.
struct FaceActionRequest {
  CVGAME_MESSAGE_HEAD(kFaceActionRequest, "GMC2A_FACE_ACTION", true)
  uint8_t face = kNoFaceAction;
  uint8_t action = kNoFaceAction;
};

// A player shows a face or plays an action (at least 12 bytes); a
// negative value leaves that one alone.
struct FaceAction {
  CVGAME_MESSAGE_HEAD(kFaceAction, "GMA2C_FACE_ACTION", false)
  Mpid player;
  int8_t face = -1;
  int8_t action = -1;
};

// The user spends the item in an inventory slot on a new hair style and
// colour, both indexes into the look's lists (exactly 14 bytes).
struct ShellChange {
  CVGAME_MESSAGE_HEAD(kShellChange, "GMC2A_SHELL_CHANGE", true)
  uint32_t itemSlot = 0;
  uint32_t hairStyle = 0;
  uint32_t hairColor = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeEmote(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                   bool& known);

}  // namespace cvgame::msg
