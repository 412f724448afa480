#pragma once
// The messages of vehicles and their seats: a vehicle coming into view with
// its passengers, its leaving, the passengers sitting down, standing up,
// changing seats and stepping aboard or off, a refused entry, the
// vehicle's attribute record and the seat skill points; and the local
// player's requests to enter, leave and change seats. Shared by the client
// and the game-server stand-in, like the login road's (login_messages.h).
#include <cstdint>
#include <vector>

#include "client/game/messages/login_messages.h"

namespace cvgame::msg {

enum VehicleMessageId : uint16_t {
  kVehicleAppear = 1197,
  kVehicleDisappear = 1198,
  kEnterVehicleRequest = 1199,
  kLeaveVehicleRequest = 1200,
  kChangeSeatRequest = 1201,
  kEnterVehicleFailed = 1202,
  kVehicleAppendPassenger = 1203,
  kVehicleRemovePassenger = 1204,
  kVehicleRemoveAllPassengers = 1205,
  kVehicleChangePassengerSeat = 1206,
  kChangeVehicleRequest = 1282,
  kEnterVehicleAboardRequest = 1293,
  kLeaveVehicleAboardRequest = 1294,
  kEnterVehicleAboardFailed = 1295,
  kVehicleAppendPassengerAboard = 1296,
  kVehicleRemovePassengerAboard = 1297,
  kVehicleRemoveAllPassengersAboard = 1298,
  kAddSeatSkillPointRequest = 1317,
  kSeatSkillPointInfo = 1318,
  kSeatSkillPoint = 1319,
  kSeatSkillPoints = 1320,
  kVehicleAttribute = 1321,
};

// The most seats a vehicle announces in its appearance.
inline constexpr uint32_t kMaxAppearSeats = 10;

// A character as these messages name it: its entity type and MPID.
struct EntityRef {
  uint32_t type = 0;
  Mpid id;
};

// One passenger on a seat in the appearance (37 bytes).
struct SeatedRecord {
  static constexpr uint32_t kSize = 37;
  EntityRef passenger;
  uint8_t seat = 0;
  uint8_t unread1[4] = {};
  float turnYaw = 0.0f;
  uint8_t unread2[4] = {};
  float attachAngle = 0.0f;
  uint8_t unread3[8] = {};
};

// A vehicle in view (at least 120 bytes, then its seated and aboard
// records; at most 10 seated).
struct VehicleAppear {
  CVGAME_MESSAGE_HEAD(kVehicleAppear, "GMA2C_VEHICLE_APPEAR", false)
  static constexpr uint32_t kAboardSize = 12;
  Mpid vehicle;
  uint32_t vehicleId = 0;
  uint8_t unread[10] = {};
  float position[3] = {};
  float direction[3] = {};
  float moveTarget[3] = {};
  uint8_t state = 0;
  uint8_t action = 0;
  uint8_t moveKind = 0;
  float speed = 0.0f;
  int32_t hp = 0, mp = 0, ep = 0, maxHp = 0, maxMp = 0, maxEp = 0;
  uint32_t level = 0;
  uint32_t faction = 0;
  uint32_t ability = 0;
  Mpid carrier;
  uint8_t carrierSeat = 0;  // 255: aboard the carrier
  std::vector<SeatedRecord> seated;
  std::vector<EntityRef> aboard;
};

// A vehicle leaves the view (at least 10 bytes).
struct VehicleDisappear {
  CVGAME_MESSAGE_HEAD(kVehicleDisappear, "GMA2C_VEHICLE_DISAPPEAR", false)
  Mpid vehicle;
};

// The server refused a character's entry (at least 18 bytes).
struct EnterVehicleFailed {
  CVGAME_MESSAGE_HEAD(kEnterVehicleFailed, "GMA2C_ENTER_VEHICLE_FAILED", false)
  EntityRef passenger;
  uint32_t code = 0;
};

// The server refused the local player's step aboard; no field read.
struct EnterVehicleAboardFailed {
  CVGAME_MESSAGE_HEAD(kEnterVehicleAboardFailed, "GMA2C_ENTER_VEHICLE_ABOARD_FAILED", false)
};

// A passenger of a vehicle with a seat index or a place flag (at least 23
// bytes).
struct VehicleAppendPassenger {
  CVGAME_MESSAGE_HEAD(kVehicleAppendPassenger, "GMA2C_VEHICLE_APPEND_PASSENGER", false)
  Mpid vehicle;
  EntityRef passenger;
  uint8_t seat = 0;
};
struct VehicleRemovePassenger {
  CVGAME_MESSAGE_HEAD(kVehicleRemovePassenger, "GMA2C_VEHICLE_REMOVE_PASSENGER", false)
  Mpid vehicle;
  EntityRef passenger;
  uint8_t place = 0;
};
struct VehicleChangePassengerSeat {
  CVGAME_MESSAGE_HEAD(kVehicleChangePassengerSeat, "GMA2C_VEHICLE_CHANGE_PASSENGER_SEAT", false)
  Mpid vehicle;
  EntityRef passenger;
  uint8_t seat = 0;
};

// Every seated passenger stands up (at least 11 bytes).
struct VehicleRemoveAllPassengers {
  CVGAME_MESSAGE_HEAD(kVehicleRemoveAllPassengers, "GMA2C_VEHICLE_REMOVE_ALL_PASSENGERS", false)
  Mpid vehicle;
  uint8_t place = 0;
};

// A character steps aboard or off (at least 22 bytes).
struct VehicleAppendPassengerAboard {
  CVGAME_MESSAGE_HEAD(kVehicleAppendPassengerAboard, "GMA2C_VEHICLE_APPEND_PASSENGER_ABOARD", false)
  Mpid vehicle;
  EntityRef passenger;
};
struct VehicleRemovePassengerAboard {
  CVGAME_MESSAGE_HEAD(kVehicleRemovePassengerAboard, "GMA2C_VEHICLE_REMOVE_PASSENGER_ABOARD", false)
  Mpid vehicle;
  EntityRef passenger;
};

// Everybody aboard steps off (at least 10 bytes).
struct VehicleRemoveAllPassengersAboard {
  CVGAME_MESSAGE_HEAD(kVehicleRemoveAllPassengersAboard,
                      "GMA2C_VEHICLE_REMOVE_ALL_PASSENGERS_ABOARD", false)
  Mpid vehicle;
};

// The vehicle's attribute record, 56 bytes after its MPID (at least 66).
struct VehicleAttributeMessage {
  CVGAME_MESSAGE_HEAD(kVehicleAttribute, "GMA2C_VEHICLE_ATTRIBUTE", false)
  Mpid vehicle;
  int32_t curHp = 0, curMp = 0, curEp = 0, maxHp = 0, maxMp = 0, maxEp = 0;
  float values[8] = {};  // attacks, range and critical values in record order
};

// The local player's seat skills: the unspent points and the points added
// per skill index (at least 7 + 2 per pair).
struct SeatSkillPointInfo {
  CVGAME_MESSAGE_HEAD(kSeatSkillPointInfo, "GMA2C_SEAT_SKILLPOINT_INFO", false)
  struct Pair {
    uint8_t skill = 0;
    uint8_t added = 0;
  };
  int32_t points = 0;
  std::vector<Pair> pairs;  // at most 255
};

// One seat skill and the unspent points (at least 8 bytes).
struct SeatSkillPoint {
  CVGAME_MESSAGE_HEAD(kSeatSkillPoint, "GMA2C_SEAT_SKILLPOINT", false)
  uint8_t skill = 0;
  uint8_t added = 0;
  int32_t points = 0;
};

// The unspent points alone (at least 6 bytes).
struct SeatSkillPoints {
  CVGAME_MESSAGE_HEAD(kSeatSkillPoints, "GMA2C_SEAT_SKILLPOINTS", false)
  int32_t points = 0;
};

// ---- the local player's requests (client to server, exact sizes) ----

// Enter a vehicle's seat (10 bytes) or step aboard it (10).
struct EnterVehicleRequest {
  CVGAME_MESSAGE_HEAD(kEnterVehicleRequest, "GMC2A_ENTER_VEHICLE", true)
  Mpid vehicle;
};
struct EnterVehicleAboardRequest {
  CVGAME_MESSAGE_HEAD(kEnterVehicleAboardRequest, "GMC2A_ENTER_VEHICLE_ABOARD", true)
  Mpid vehicle;
};
// Leave the seat (2 bytes) or step off the deck (2).
struct LeaveVehicleRequest {
  CVGAME_MESSAGE_HEAD(kLeaveVehicleRequest, "GMC2A_LEAVE_VEHICLE", true)
};
struct LeaveVehicleAboardRequest {
  CVGAME_MESSAGE_HEAD(kLeaveVehicleAboardRequest, "GMC2A_LEAVE_VEHICLE_ABOARD", true)
};
// Move to another seat of the same vehicle (3 bytes) or of another one
// (11).
struct ChangeSeatRequest {
  CVGAME_MESSAGE_HEAD(kChangeSeatRequest, "GMC2A_CHANGE_SEAT", true)
  uint8_t seat = 0;
};
struct ChangeVehicleRequest {
  CVGAME_MESSAGE_HEAD(kChangeVehicleRequest, "GMC2A_CHANGE_VEHICLE", true)
  Mpid vehicle;
  uint8_t seat = 0;
};
// Spend a seat skill point on the skill index (3 bytes).
struct AddSeatSkillPointRequest {
  CVGAME_MESSAGE_HEAD(kAddSeatSkillPointRequest, "GMC2A_ADD_SEAT_SKILLPOINT", true)
  uint8_t skill = 0;
};

// reencode's part for the messages above (see login_messages.h); the
// requests share no id with a server message.
bool reencodeVehicle(uint16_t id, const uint8_t* data, uint32_t length, Bytes& out, int& read,
                     bool& known);

}  // namespace cvgame::msg
