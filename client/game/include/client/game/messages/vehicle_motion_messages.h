#pragma once
// The messages that move, turn, animate and let speak the vehicles in view
// (the vehicle action, by kind), that set the bone rotations of their
// seats, and that relay the abilities a vehicle uses from one of its seats
// (each of one exact size); and the local player's own reports from a seat
// with the same ids, the passengers' locations and the bone rotations.
// Vectors are three floats x, y, z (y the height) except in the vehicle
// action, whose positions and kind-5 direction come as x, z, y; those
// fields keep the wire's order. Shared by the client and the game-server
// stand-in, like the login road's (login_messages.h).
#include <cstdint>
#include <vector>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum VehicleMotionMessageId : uint16_t {
  kVehicleAction = 1207,
  kVehicleAbilityUse = 1208,
  kVehicleAbilityUseRun = 1209,
  kVehicleAbilityUseRunToPos = 1210,
  kVehicleAbilityUseTurnToDir = 1211,
  kVehicleAbilityUseJump = 1284,
  kVehiclePassengerLocations = 1322,
  kTurnBoneReport = 1352,
  kTurnBoneRotation = 1353,
  kAttachBoneReport = 1399,
  kAttachBoneRotation = 1400,
};

// What a vehicle does, by kind; each kind reads only its own fields:
// 0 an action (12 bytes), 1 a move (43), 2 nothing (11), 3 speech (19),
// 4 a turn (23), 5 a stop (39); other kinds nothing (11).
struct VehicleAction {
  CVGAME_MESSAGE_HEAD(kVehicleAction, "GMA2C_VEHICLE_ACTION", false)
  // The bytes each kind reads, the id included.
  static uint32_t sizeOfKind(uint8_t kind);
  Mpid vehicle;
  uint8_t kind = 0;
  uint8_t action = 0;       // kind 0
  float speed = 0.0f;       // kind 1
  float target[3] = {};     // kind 1 (x, z, y)
  float position[3] = {};   // kinds 1, 5 (x, z, y)
  uint32_t moveMode = 0;    // kind 1
  uint32_t speech[2] = {};  // kind 3
  float direction[3] = {};  // kind 4 (x, y, z), kind 5 (x, z, y)
  uint8_t unread[4] = {};   // kind 5, before its direction
};

// The turret bone of a seat (at least 19 bytes).
struct TurnBoneRotation {
  CVGAME_MESSAGE_HEAD(kTurnBoneRotation, "GMA2C_TURNBONEROTATION", false)
  Mpid vehicle;
  uint8_t seat = 0;
  float yaw = 0.0f;
  float pitch = 0.0f;
};

// The attach bone of a seat (at least 15 bytes).
struct AttachBoneRotation {
  CVGAME_MESSAGE_HEAD(kAttachBoneRotation, "GMA2C_ATTACHBONEROTATION", false)
  Mpid vehicle;
  uint8_t seat = 0;
  float angle = 0.0f;
};

// ---- the five vehicle ability messages (server to client) ----
// Those of the characters with the vehicle's MPID and the acting seat in
// place of the player's; the handlers answer "not handled" for any other
// size before they decode.

struct VehicleAbilityUse {
  CVGAME_MESSAGE_HEAD(kVehicleAbilityUse, "GM_VEHICLE_ABILITY_USE", true)
  static constexpr uint32_t kSize = 40;
  uint32_t ability = 0;
  float position[3] = {};
  float target[3] = {};
  Mpid vehicle;
  uint8_t seat = 0;
  uint8_t unread = 0;
};

struct VehicleAbilityUseRun {
  CVGAME_MESSAGE_HEAD(kVehicleAbilityUseRun, "GM_VEHICLE_ABILITY_USE_RUN", true)
  static constexpr uint32_t kSize = 48;
  uint32_t stamp = 0;
  float position[3] = {};
  float direction[3] = {};
  float speed = 0.0f;
  uint8_t unread[5] = {};
  Mpid vehicle;
  uint8_t seat = 0;
};

// Also the local player's report of a run to a point from its seat, whose
// flag is the report's force flag.
struct VehicleAbilityUseRunToPos {
  CVGAME_MESSAGE_HEAD(kVehicleAbilityUseRunToPos, "GM_VEHICLE_ABILITY_USE_RUNTOPOS", true)
  static constexpr uint32_t kSize = 40;
  uint32_t stamp = 0;
  float position[3] = {};
  float destination[3] = {};
  uint8_t flag = 0;
  Mpid vehicle;
  uint8_t seat = 0;
};

// Also the local player's report of a turn from its seat.
struct VehicleAbilityUseTurnToDir {
  CVGAME_MESSAGE_HEAD(kVehicleAbilityUseTurnToDir, "GM_VEHICLE_ABILITY_USE_TURNTODIR", true)
  static constexpr uint32_t kSize = 43;
  uint32_t stamp = 0;
  float position[3] = {};
  float direction[3] = {};
  float turn = 0.0f;
  Mpid vehicle;
  uint8_t seat = 0;
};

// The two words are the jump script's own ("Actor.acceptUseJump"). Also
// the local player's report of a jump from its seat.
struct VehicleAbilityUseJump {
  CVGAME_MESSAGE_HEAD(kVehicleAbilityUseJump, "GM_VEHICLE_ABILITY_USE_JUMP", true)
  static constexpr uint32_t kSize = 47;
  uint32_t ability = 0;
  float position[3] = {};
  float direction[3] = {};
  uint32_t first = 0;
  uint32_t second = 0;
  Mpid vehicle;
  uint8_t seat = 0;
};

// ---- the local player's reports from a seat (client to server) ----
// 1210, 1211 and 1284 have the layouts of the messages above.
using VehicleRunToPosReport = VehicleAbilityUseRunToPos;
using VehicleTurnReport = VehicleAbilityUseTurnToDir;
using VehicleJumpReport = VehicleAbilityUseJump;

// Any ability but a run, a run to a point or a turn (exactly 39 bytes).
struct VehicleAbilityReport {
  CVGAME_MESSAGE_HEAD(kVehicleAbilityUse, "GMC2A_VEHICLE_ABILITY_USE", true)
  static constexpr uint32_t kSize = 39;
  uint32_t ability = 0;
  float position[3] = {};
  float direction[3] = {};
  Mpid vehicle;
  uint8_t seat = 0;
};

// A run: the facing, the angle between facing and movement, the move speed
// and a byte that is always 0 (exactly 48 bytes).
struct VehicleRunReport {
  CVGAME_MESSAGE_HEAD(kVehicleAbilityUseRun, "GMC2A_VEHICLE_ABILITY_USE_RUN", true)
  static constexpr uint32_t kSize = 48;
  uint32_t ability = 0;
  float position[3] = {};
  float direction[3] = {};
  float moveAngle = 0.0f;
  float speed = 0.0f;
  uint8_t zero = 0;
  Mpid vehicle;
  uint8_t seat = 0;
};

// The locations of the passengers whose seats are due (exactly 11 + 25
// bytes a seat).
struct VehiclePassengerLocations {
  CVGAME_MESSAGE_HEAD(kVehiclePassengerLocations, "GMC2A_VEHICLE_PASSENGER_LOCATIONS", true)
  struct Seat {
    uint8_t seat = 0;
    float position[3] = {};
    float direction[3] = {};
  };
  static constexpr uint32_t kSeatSize = 25;
  Mpid vehicle;
  std::vector<Seat> seats;  // at most 255
};

// The turret bone's pitch and the turn time gathered (exactly 10 bytes).
struct TurnBoneReport {
  CVGAME_MESSAGE_HEAD(kTurnBoneReport, "GMC2A_TURNBONEROTATION", true)
  float pitch = 0.0f;
  float turnTime = 0.0f;
};

// The attach bone's angle (exactly 6 bytes).
struct AttachBoneReport {
  CVGAME_MESSAGE_HEAD(kAttachBoneReport, "GMC2A_ATTACHBONEROTATION", true)
  float angle = 0.0f;
};

// reencode's part for the messages the client receives (see
// login_messages.h); the reports, whose ids 1208 to 1211 and 1284 are also
// those of received messages, have reencodeVehicleReport.
bool reencodeVehicleMotion(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                           bool& known);
bool reencodeVehicleReport(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                           bool& known);

}  // namespace cvgame::msg
