#pragma once
// The messages by which other players move and use their abilities, and by
// which the server corrects positions: another player's move, the point
// fix, the forced walk of the user, the move release, the five ability
// messages (each of one exact size) and the turn to a target. Vectors are
// three floats (x, y, z; y the height). Shared by the client and the
// game-server stand-in, like the login road's (login_messages.h).
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum MovementMessageId : uint16_t {
  kPlayerCanMove = 264,
  kPlayerOtherMove = 285,
  kPlayerPointFix = 286,
  kAbilityUse = 1120,
  kAbilityUseRun = 1144,
  kAbilityUseRunToPos = 1145,
  kAbilityUseTurnToDir = 1146,
  kPlayerForceMove = 1177,
  kPlayerTurnToTarget = 1179,
  kAbilityUseJump = 1283,
};

// Another player's position and wanted direction (at least 38 bytes).
struct PlayerOtherMove {
  CVGAME_MESSAGE_HEAD(kPlayerOtherMove, "GMA2C_PLAYER_OTHERMOVE", false)
  float position[3] = {};
  float direction[3] = {};
  uint32_t unread = 0;
  Mpid player;
};

// A correction of a player's position, the user's too (at least 34).
struct PlayerPointFix {
  CVGAME_MESSAGE_HEAD(kPlayerPointFix, "GMA2C_PLAYER_POINTFIX", false)
  float position[3] = {};
  float direction[3] = {};
  Mpid player;
};

// The user walks to the point until it is within the distance (at least
// 18 bytes).
struct PlayerForceMove {
  CVGAME_MESSAGE_HEAD(kPlayerForceMove, "GMA2C_PLAYER_FORCE_MOVE", false)
  float point[3] = {};
  float distance = 0.0f;
};

// The user may move again; no field.
struct PlayerCanMove {
  CVGAME_MESSAGE_HEAD(kPlayerCanMove, "GMA2C_PLAYER_CANMOVE", false)
};

// The five ability messages have one size each; the handlers answer
// "not handled" for any other before they decode.
struct AbilityUse {
  CVGAME_MESSAGE_HEAD(kAbilityUse, "GM_ABILITY_USE", true)
  static constexpr uint32_t kSize = 39;
  uint32_t ability = 0;
  float position[3] = {};
  float target[3] = {};
  Mpid player;
  uint8_t unread = 0;
};

struct AbilityUseRun {
  CVGAME_MESSAGE_HEAD(kAbilityUseRun, "GM_ABILITY_USE_RUN", true)
  static constexpr uint32_t kSize = 47;
  uint32_t ability = 0;
  float position[3] = {};
  float direction[3] = {};
  float speed = 0.0f;
  uint8_t unread[5] = {};
  Mpid player;
};

struct AbilityUseRunToPos {
  CVGAME_MESSAGE_HEAD(kAbilityUseRunToPos, "GM_ABILITY_USE_RUNTOPOS", true)
  static constexpr uint32_t kSize = 39;
  uint32_t ability = 0;
  float position[3] = {};
  float destination[3] = {};
  uint8_t unread = 0;
  Mpid player;
};

struct AbilityUseTurnToDir {
  CVGAME_MESSAGE_HEAD(kAbilityUseTurnToDir, "GM_ABILITY_USE_TURNTODIR", true)
  static constexpr uint32_t kSize = 42;
  uint32_t ability = 0;
  float position[3] = {};
  float direction[3] = {};
  float turn = 0.0f;
  Mpid player;
};

// The two words are the jump script's own ("Actor.acceptUseJump").
struct AbilityUseJump {
  CVGAME_MESSAGE_HEAD(kAbilityUseJump, "GM_ABILITY_USE_JUMP", true)
  static constexpr uint32_t kSize = 46;
  uint32_t ability = 0;
  float position[3] = {};
  float jump[3] = {};
  uint32_t first = 0;
  uint32_t second = 0;
  Mpid player;
};

// ---- the local player's ability reports (client to server) ----
// They share their ids with the ability messages above but have sizes of
// their own: the server reads them as the player's own prediction.

// Any ability but a run, a run to a point or a turn (30 bytes).
struct AbilityReport {
  CVGAME_MESSAGE_HEAD(kAbilityUse, "GMC2A_ABILITY_USE", true)
  uint32_t ability = 0;
  float position[3] = {};
  float direction[3] = {};
};

// A run: the facing, the angle between facing and movement, the move
// speed and a last byte that is always 0 (39 bytes).
struct RunReport {
  CVGAME_MESSAGE_HEAD(kAbilityUseRun, "GMC2A_ABILITY_USE_RUN", true)
  uint32_t ability = 0;
  float position[3] = {};
  float direction[3] = {};
  float moveAngle = 0.0f;
  float speed = 0.0f;
  uint8_t last = 0;
};

// A run to a point; force is the report's force flag (31 bytes).
struct RunToPosReport {
  CVGAME_MESSAGE_HEAD(kAbilityUseRunToPos, "GMC2A_ABILITY_USE_RUNTOPOS", true)
  uint32_t ability = 0;
  float position[3] = {};
  float destination[3] = {};
  uint8_t force = 0;
};

// A turn to a direction with the turn not yet reported (34 bytes).
struct TurnReport {
  CVGAME_MESSAGE_HEAD(kAbilityUseTurnToDir, "GMC2A_ABILITY_USE_TURNTODIR", true)
  uint32_t ability = 0;
  float position[3] = {};
  float direction[3] = {};
  float turn = 0.0f;
};

// A jump: the jump script's three words around position and facing
// (38 bytes).
struct JumpReport {
  CVGAME_MESSAGE_HEAD(kAbilityUseJump, "GMC2A_ABILITY_USE_JUMP", true)
  uint32_t first = 0;
  float position[3] = {};
  float direction[3] = {};
  uint32_t second = 0;
  uint32_t third = 0;
};

// A player turns to face a direction (at least 24 bytes).
struct PlayerTurnToTarget {
  CVGAME_MESSAGE_HEAD(kPlayerTurnToTarget, "GMA2C_PLAYER_TURNTO_TARGET", false)
  uint16_t unread = 0;
  Mpid player;
  float direction[3] = {};
};

// reencode's part for the messages above (see login_messages.h).
bool reencodeMovement(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                      bool& known);

}  // namespace cvgame::msg
