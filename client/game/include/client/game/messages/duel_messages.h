#pragma once
// The messages of duels and battles: another player's challenge, the
// duel's result, the battle-value question, the PK buffs' refresh, and
// the user's challenge, duel request, answer and request to watch a
// battle. Shared by the client and the game-server stand-in, like the
// login road's (login_messages.h).
#include <cstdint>
#include <string>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum DuelMessageId : uint16_t {
  kDuelChallenge = 271,
  kDuelResult = 275,
  kDuelAsked = 276,
  kDuelAnswer = 277,
  kDuelRequest = 278,
  kDuelBattleValue = 279,
  kBattleAudience = 609,
  kPkBufRefresh = 733,
};

// The user challenges a player (exactly 14 bytes).
struct DuelChallenge {
  CVGAME_MESSAGE_HEAD(kDuelChallenge, "GMC2A_PK_REQUEST", true)
  Mpid target;
  uint32_t kind = 0;
};

// The duel's result (any length from 2): the first name in bytes 2..32,
// the second from byte 33 to the message's end. Both are kept as their
// raw bytes, so that a name without its zero ends where its field ends.
struct DuelResult {
  CVGAME_MESSAGE_HEAD(kDuelResult, "GMA2C_DUEL_RESULT", false)
  static constexpr uint32_t kFirstNameBytes = 31;
  std::string firstField;
  std::string secondField;
  std::string firstName() const;
  std::string secondName() const;
};

// Another player challenges the user (at least 14 bytes).
struct DuelAsked {
  CVGAME_MESSAGE_HEAD(kDuelAsked, "GMA2C_REQUEST_DUEL", false)
  Mpid challenger;
  uint32_t kind = 0;
};

// The user's answer to a challenge: 1 accepts, 0 declines (exactly 11).
struct DuelAnswer {
  CVGAME_MESSAGE_HEAD(kDuelAnswer, "GMC2A_DUEL_ANSWER", true)
  Mpid challenger;
  uint8_t answer = 0;
};

// The user asks the server for a duel with a player (exactly 6).
struct DuelRequest {
  CVGAME_MESSAGE_HEAD(kDuelRequest, "GMC2A_REQUEST_DUEL", true)
  uint32_t targetDbid = 0;
};

// The server's battle-value word on a challenge (exactly 8): with the
// flag set the challenge goes out, without it the user is asked first.
struct DuelBattleValue {
  CVGAME_MESSAGE_HEAD(kDuelBattleValue, "GMA2C_DUEL_SENDBATTLEVALUE", true)
  uint32_t playerDbid = 0;
  uint16_t flag = 0;
};

// The user asks to watch a player's battle (exactly 10).
struct BattleAudience {
  CVGAME_MESSAGE_HEAD(kBattleAudience, "GMC2A_BATTLE_AUDIENCE", true)
  Mpid target;
};

// A player's two PK buffs, in seconds from now (exactly 26).
struct PkBufRefresh {
  CVGAME_MESSAGE_HEAD(kPkBufRefresh, "GMA2C_PK_BUF_REFRESH", true)
  Mpid player;
  uint64_t firstSeconds = 0;
  uint64_t secondSeconds = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeDuel(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                  bool& known);

}  // namespace cvgame::msg
