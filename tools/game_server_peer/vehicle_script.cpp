// The stand-in's world script for the vehicles: the sample's cart comes
// into view beside the spawn point with the other role on its back seat,
// the user sits down on its front seat, and the vehicle's five ability
// messages name the user's own seat (so that they change nothing but the
// acting seat); the cart's move of 2 along z follows the user's answer to
// the duel when the Duel script runs, else it follows the seat at once.
#include "client/game/messages/vehicle_messages.h"
#include "client/game/messages/vehicle_motion_messages.h"
#include "encoded_message.h"
#include "login_road.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

constexpr msg::Mpid kOther{{kOtherRole, 1}};
constexpr msg::Mpid kUser{{42, 1}};
constexpr uint32_t kPlayerType = 1;
constexpr uint8_t kFrontSeat = 0;
constexpr uint8_t kBackSeat = 1;
constexpr uint8_t kIdleState = 2;
// The sample's cart (vehicle.xml) beside the spawn point, its ability for
// the relayed messages and its speed.
constexpr msg::Mpid kCart{{600, 8}};
constexpr uint32_t kCartVehicleId = 500;
constexpr float kCartPosition[3] = {12.0f, 0.0f, 12.0f};
constexpr float kCartMoveZ = 2.0f;
constexpr float kCartSpeed = 2.0f;
constexpr uint32_t kCartAbility = 2;

template <typename Message>
void placeAtCart(Message& message) {
  for (int i = 0; i < 3; ++i) message.position[i] = kCartPosition[i];
  message.vehicle = kCart;
  message.seat = kFrontSeat;
}

}  // namespace

std::vector<Bytes> LoginRoadPeer::vehicleScriptMessages() const {
  msg::VehicleAppear appear;
  appear.vehicle = kCart;
  appear.vehicleId = kCartVehicleId;
  for (int i = 0; i < 3; ++i) appear.position[i] = appear.moveTarget[i] = kCartPosition[i];
  appear.direction[2] = 1.0f;
  appear.state = kIdleState;
  appear.speed = kCartSpeed;
  appear.hp = appear.maxHp = 500;
  appear.level = 1;
  msg::SeatedRecord other;
  other.passenger = {kPlayerType, kOther};
  other.seat = kBackSeat;
  appear.seated.push_back(other);

  msg::VehicleAppendPassenger seat;
  seat.vehicle = kCart;
  seat.passenger = {kPlayerType, kUser};
  seat.seat = kFrontSeat;

  msg::VehicleAbilityUse use;
  placeAtCart(use);
  use.ability = kCartAbility;
  for (int i = 0; i < 3; ++i) use.target[i] = kCartPosition[i];
  msg::VehicleAbilityUseRun run;
  placeAtCart(run);
  run.direction[2] = 1.0f;
  msg::VehicleAbilityUseRunToPos toPos;
  placeAtCart(toPos);
  for (int i = 0; i < 3; ++i) toPos.destination[i] = kCartPosition[i];
  msg::VehicleAbilityUseTurnToDir turn;
  placeAtCart(turn);
  turn.direction[2] = 1.0f;
  msg::VehicleAbilityUseJump jump;
  placeAtCart(jump);
  jump.ability = kCartAbility;
  jump.direction[2] = 1.0f;
  std::vector<Bytes> messages = {encoded(appear), encoded(seat), encoded(use), encoded(run),
                                 encoded(toPos),  encoded(turn), encoded(jump)};
  if (!runs(WorldScript::Duel)) messages.push_back(cartMove());
  return messages;
}

// The cart's move: kind 1 from its place to 2 along z (positions x, z, y).
Bytes LoginRoadPeer::cartMove() const {
  msg::VehicleAction move;
  move.vehicle = kCart;
  move.kind = 1;
  move.speed = kCartSpeed;
  move.target[0] = kCartPosition[0];
  move.target[1] = kCartPosition[2] + kCartMoveZ;
  move.target[2] = kCartPosition[1];
  move.position[0] = kCartPosition[0];
  move.position[1] = kCartPosition[2];
  move.position[2] = kCartPosition[1];
  move.moveMode = 1;
  return encoded(move);
}

}  // namespace orvix::testpeer
