#pragma once
// The battle bonus choice: the server's offer naming which of four
// characters is the bonus, and the client's answer with the chosen one.
// Shared by the client and the game-server stand-in, like the login road's
// (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum BattleBonusMessageId : uint16_t {
  kBattleBonus = 735,
  kBattleBonusChoice = 736,
};

// Exactly 6 bytes: the bonus position, 1 to 4 counted from the left (the
// receiver checks the range).
struct BattleBonus {
  CVGAME_MESSAGE_HEAD(kBattleBonus, "GMA2C_BATTLE_BONUS", true)
  static constexpr uint32_t kLength = 6;
  uint32_t position = 0;
};

// The client's choice: exactly 3 bytes, the chosen position 1 to 4.
struct BattleBonusChoice {
  CVGAME_MESSAGE_HEAD(kBattleBonusChoice, "GMC2A_BATTLE_BONUS", true)
  static constexpr uint32_t kLength = 3;
  uint8_t position = 0;
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeBattleBonus(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                         bool& known);

}  // namespace cvgame::msg
