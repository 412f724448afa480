// The abilities that vehicles in view use from one of their seats, relayed
// by the server: each message of its one exact size (else "not handled"
// without a line) drives the vehicle's movement synchronisation, its jump
// script or its ability at once, and names the acting seat. The seat the
// local player sits on was already moved by the player's own input: only
// the acting seat changes.
#include "client/characters/actor_move.h"
#include "client/game/messages/vehicle_motion_messages.h"
#include "client/game/world/game.h"
#include "script_calls.h"
#include "vehicle_motion_steps.h"
#include "zephrin/ability_cache.h"

namespace cvgame::world {

using cvgame::vehicle::CClientCharVehicle;
using orvix::math::Vector3f;

namespace {

Vector3f vector(const float (&values)[3]) { return Vector3f(values[0], values[1], values[2]); }

// The seat a relayed ability came from: the vehicle's acting seat and its
// driving seat, which the local player's synchronisation follows.
void actedFrom(CClientCharVehicle& vehicle, uint8_t seat) {
  vehicle.setActingSeat(seat);
  vehicle.setDrivingSeat(seat);
}

// The vehicle a relayed ability drives: null when it is not in view or
// when the local player sits on the message's seat (whose acting seat is
// then set).
CClientCharVehicle* drivenVehicle(const CGame& game, const cvgame::msg::Mpid& wire, uint8_t seat) {
  CClientCharVehicle* vehicle = messageVehicle(game, wire);
  if (vehicle == nullptr) return nullptr;
  const CClientCharUser* user = game.getUser();
  if (userRides(user, *vehicle) && user->_cSeatPos == seat) {
    actedFrom(*vehicle, seat);
    return nullptr;
  }
  return vehicle;
}

client::characters::SynchronizeManager* moveSync(CClientCharVehicle& vehicle) {
  client::characters::ActorMove* move = vehicle.getActorMove();
  return move != nullptr ? &move->_syn : nullptr;
}

}  // namespace

int CGame::onVehicleAbilityUse(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::VehicleAbilityUse use;
  if (length != use.kSize) return 1;
  if (cvgame::msg::decode(message, length, use) < 0) return -1;
  if (!allWorldValues(use.position) || !allWorldValues(use.target))
    return refuseOutOfWorld("onVehicleAbilityUse");
  CClientCharVehicle* vehicle = drivenVehicle(*this, use.vehicle, use.seat);
  if (vehicle == nullptr) return 0;
  zephrin::LuaAbilityCommon& abilities = zephrin::LuaAbilityCommon::getInstance();
  const auto ability = static_cast<int32_t>(use.ability);
  const int32_t stopJump = abilities.abilityName2ID("stopJump");
  if (stopJump != 0 && ability == stopJump) {
    acceptUseJump(*vehicle, use.ability, 0, 0, use.position);
    return 0;
  }
  if (client::characters::SynchronizeManager* sync = moveSync(*vehicle); sync != nullptr)
    sync->synStop(vector(use.position), use.ability, vector(use.target));
  if (!abilities.isInAbilityCache(ability)) vehicle->abilityForceUse(ability);
  actedFrom(*vehicle, use.seat);
  return 0;
}

int CGame::onVehicleAbilityUseRun(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::VehicleAbilityUseRun run;
  if (length != run.kSize) return 1;
  if (cvgame::msg::decode(message, length, run) < 0) return -1;
  if (!allWorldValues(run.position) || !allWorldValues(run.direction) ||
      !allWorldValues({run.speed}))
    return refuseOutOfWorld("onVehicleAbilityUseRun");
  CClientCharVehicle* vehicle = drivenVehicle(*this, run.vehicle, run.seat);
  if (vehicle == nullptr) return 0;
  if (client::characters::SynchronizeManager* sync = moveSync(*vehicle); sync != nullptr)
    sync->synRun(vector(run.position), run.stamp, vector(run.direction), run.speed);
  actedFrom(*vehicle, run.seat);
  return 0;
}

int CGame::onVehicleAbilityUseRunToPos(orvix::netio::NetInfo*, const uint8_t* message,
                                       uint32_t length) {
  cvgame::msg::VehicleAbilityUseRunToPos run;
  if (length != run.kSize) return 1;
  if (cvgame::msg::decode(message, length, run) < 0) return -1;
  if (!allWorldValues(run.position) || !allWorldValues(run.destination))
    return refuseOutOfWorld("onVehicleAbilityUseRunToPos");
  CClientCharVehicle* vehicle = drivenVehicle(*this, run.vehicle, run.seat);
  if (vehicle == nullptr) return 0;
  if (client::characters::SynchronizeManager* sync = moveSync(*vehicle); sync != nullptr)
    sync->synRunToPos(vector(run.position), run.stamp, vector(run.destination));
  actedFrom(*vehicle, run.seat);
  return 0;
}

int CGame::onVehicleAbilityUseTurnToDir(orvix::netio::NetInfo*, const uint8_t* message,
                                        uint32_t length) {
  cvgame::msg::VehicleAbilityUseTurnToDir turn;
  if (length != turn.kSize) return 1;
  if (cvgame::msg::decode(message, length, turn) < 0) return -1;
  if (!allWorldValues(turn.position) || !allWorldValues(turn.direction) ||
      !allWorldValues({turn.turn}))
    return refuseOutOfWorld("onVehicleAbilityUseTurnToDir");
  CClientCharVehicle* vehicle = drivenVehicle(*this, turn.vehicle, turn.seat);
  if (vehicle == nullptr) return 0;
  if (client::characters::SynchronizeManager* sync = moveSync(*vehicle); sync != nullptr)
    sync->synTurnToDir(vector(turn.position), turn.stamp, vector(turn.direction), turn.turn);
  actedFrom(*vehicle, turn.seat);
  return 0;
}

int CGame::onVehicleAbilityUseJump(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  cvgame::msg::VehicleAbilityUseJump jump;
  if (length != jump.kSize) return 1;
  if (cvgame::msg::decode(message, length, jump) < 0) return -1;
  if (!allWorldValues(jump.position) || !allWorldValues(jump.direction))
    return refuseOutOfWorld("onVehicleAbilityUseJump");
  CClientCharVehicle* vehicle = drivenVehicle(*this, jump.vehicle, jump.seat);
  if (vehicle == nullptr) return 0;
  acceptUseJump(*vehicle, jump.ability, jump.first, jump.second, jump.position);
  vehicle->SetDir(vector(jump.direction));
  vehicle->abilityForceUse(static_cast<int32_t>(jump.ability));
  actedFrom(*vehicle, jump.seat);
  return 0;
}

}  // namespace cvgame::world
