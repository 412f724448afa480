#pragma once
// The GM console's requests: the GM command with its three shapes (the
// 27-byte header alone, followed by a player's name, or followed by a
// text) and the home's four settings. Shared by the client and the
// game-server stand-in, like the login road's (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum GmMessageId : uint16_t {
  kGmCommand = 422,
  kHomeSetCheckTime = 926,
  kHomeSetFeedTime = 942,
  kHomeWeekCheck = 944,
  kHomeSetLimit = 988,
};

// The header of 422 with its id; a name or a text follows it.
inline constexpr uint32_t kGmCommandHeadBytes = 27;
// The longest name of the named shape (its 30-byte field, without NUL).
inline constexpr uint32_t kGmNameBytes = 30;
// The longest text of the text shape: what a message leaves after the
// header.
inline constexpr uint32_t kGmTextRoom = kMaxMessage - kGmCommandHeadBytes;

// A GM command: the command code, the arguments A (integer) and B, C, D
// (floats), the name length (the named shape's, else 0), four zero bytes
// and the name or text in every byte after the header. A name length
// other than 0 that is not the length of what follows makes the message
// bad.
struct GmCommand {
  CVGAME_MESSAGE_HEAD(kGmCommand, "GMC2A_GM_COMMAND", false)
  uint8_t code = 0;
  int32_t a = 0;
  float b = 0.0f;
  uint32_t nameLength = 0;
  float c = 0.0f;
  float d = 0.0f;
  uint8_t zero[4] = {};
  Bytes tail;
};

// A command of the code with its arguments, without a name or a text.
GmCommand makeGmCommand(uint8_t code, int32_t a = 0, float b = 0.0f, float c = 0.0f,
                        float d = 0.0f);

// The home's check time and feed time, set to a value (exactly 6 bytes).
struct HomeSetCheckTime {
  CVGAME_MESSAGE_HEAD(kHomeSetCheckTime, "GMC2A_HOME_SET_CHECKTIME", true)
  int32_t value = 0;
};
struct HomeSetFeedTime {
  CVGAME_MESSAGE_HEAD(kHomeSetFeedTime, "GMC2A_HOME_SET_FEEDTIME", true)
  int32_t value = 0;
};

// The home's weekly check, run now (the id alone).
struct HomeWeekCheck {
  CVGAME_MESSAGE_HEAD(kHomeWeekCheck, "GMC2A_HOME_WEEKCHECK", true)
};

// One of the home's limits of a kind, set to a value (exactly 7 bytes).
struct HomeSetLimit {
  CVGAME_MESSAGE_HEAD(kHomeSetLimit, "GMC2A_HOME_SET_LIMIT", true)
  uint8_t kind = 0;
  int32_t value = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeGm(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                bool& known);

}  // namespace cvgame::msg
