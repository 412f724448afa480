#pragma once
// The marriage and wedding messages: the confirmation a proposal asks of
// the user and its answer, the other player's answer, a wedding's date, a
// wedding gift, the bride's or groom's announcement asked for, sent and
// shown. Shared by the client and the game-server stand-in, like the
// login road's (login_messages.h).
#include <cstdint>
#include <string>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum MarriageMessageId : uint16_t {
  kMarriageConfirm = 510,
  kMarriageAnswer = 511,
  kMarriageOtherDisagree = 512,
  kMarriageOtherAgree = 513,
  kWeddingRequest = 528,
  kWeddingGift = 531,
  kWeddingEnounce = 532,
  kWeddingEnounceSend = 533,
  kChangeWeddingEnounce = 534,
};

// The longest announcement, in bytes (the field keeps one more for its 0).
inline constexpr uint32_t kWeddingEnounceMost = 256;
// The room of each name of a wedding's date.
inline constexpr uint32_t kWeddingNameRoom = 31;

// A player proposes to the user (at least 10 bytes).
struct MarriageConfirm {
  CVGAME_MESSAGE_HEAD(kMarriageConfirm, "GMA2C_MARRIAGE_CONFIRM", false)
  Mpid proposer;
};

// The user's answer to a proposal: 1 yes, 0 no (exactly 11 bytes).
struct MarriageAnswer {
  CVGAME_MESSAGE_HEAD(kMarriageAnswer, "GMC2A_MARRIAGE_ANSWER", true)
  Mpid proposer;
  uint8_t answer = 0;
};

// The other player said no, or yes, to the user's proposal (at least 10).
struct MarriageOtherDisagree {
  CVGAME_MESSAGE_HEAD(kMarriageOtherDisagree, "GMA2C_MARRIAGE_OTHER_DISAGREE", false)
  Mpid other;
};
struct MarriageOtherAgree {
  CVGAME_MESSAGE_HEAD(kMarriageOtherAgree, "GMA2C_MARRIAGE_OTHER_AGREE", false)
  Mpid other;
};

// A wedding's time (seconds since 1970-01-01 UTC) and the couple's names,
// each in a field of 31 bytes (at least 68 bytes).
struct WeddingRequest {
  CVGAME_MESSAGE_HEAD(kWeddingRequest, "GMA2C_WEDDING_REQUEST", false)
  uint32_t time = 0;
  char first[kWeddingNameRoom] = {};
  char second[kWeddingNameRoom] = {};
};

// A wedding gift of a level 0-3 and its giver's name, which ends at its 0
// or at the message's end (at least 3 bytes).
struct WeddingGift {
  CVGAME_MESSAGE_HEAD(kWeddingGift, "GMA2C_WEDDING_GIFT", false)
  uint8_t level = 0;
  std::string giver;
  bool terminated = true;  // the name's 0 was there
};

// The server asks for the user's announcement (at least 2 bytes).
struct WeddingEnounce {
  CVGAME_MESSAGE_HEAD(kWeddingEnounce, "GMA2C_WEDDING_ENOUNCE", false)
};

// The user's announcement, zero-terminated in 257 bytes (exactly 259).
struct WeddingEnounceSend {
  CVGAME_MESSAGE_HEAD(kWeddingEnounceSend, "GMC2A_WEDDING_ENOUNCE", true)
  char text[kWeddingEnounceMost + 1] = {};
};

// The announcement of the groom (role 1) or the bride (any other role):
// n (below 257) and n bytes of text (at least 5 + n bytes).
struct ChangeWeddingEnounce {
  CVGAME_MESSAGE_HEAD(kChangeWeddingEnounce, "GMA2C_CHANGE_WEDDING_ENOUNCE", false)
  uint8_t role = 0;
  Bytes text;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeMarriage(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                      bool& known);

}  // namespace cvgame::msg
