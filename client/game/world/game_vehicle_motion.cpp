// The server's actions of the vehicles in view (an animation, a move along
// a path of one point, a speech line, a turn, a stop) and the rotations of
// their seats' bones. The vehicle the local player rides keeps the bone
// rotations its own input gives. A message shorter than its kind's fields,
// or with a position, direction, speed or angle that is not finite or lies
// beyond the world's bound, is refused before anything changes.
#include <vector>

#include "client/game/messages/vehicle_motion_messages.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "vehicle_motion_steps.h"

namespace cvgame::world {

using cvgame::vehicle::CClientCharVehicle;
using cvgame::vehicle::ClientSeat;
using orvix::kernel::LogError;
using orvix::math::Vector3f;

namespace {

// A vehicle nearer than this to a position it is told keeps its own.
constexpr float kKeepDistanceSq = 0.25f;

// The action's vectors come as x, z, y.
Vector3f fromXZY(const float (&values)[3]) { return Vector3f(values[0], values[2], values[1]); }
Vector3f fromXYZ(const float (&values)[3]) { return Vector3f(values[0], values[1], values[2]); }

bool actionValuesInWorld(const cvgame::msg::VehicleAction& act) {
  switch (act.kind) {
    case 1:
      return allWorldValues({act.speed}) && allWorldValues(act.target) &&
             allWorldValues(act.position);
    case 4: return allWorldValues(act.direction);
    case 5: return allWorldValues(act.direction) && allWorldValues(act.position);
    default: return true;
  }
}

void correctPosition(CClientCharVehicle& vehicle, const Vector3f& at) {
  if (vehicle.getDistanceSq(at) > kKeepDistanceSq) vehicle.setPosition(at);
}

// The database id the quest log knows the vehicle by: its record's.
uint32_t speakerId(CClientCharVehicle& vehicle) {
  const cvgame::vehicle::ClientVehicleInfo* info = vehicle.getVehicleInfo();
  return info != nullptr ? static_cast<uint32_t>(info->_nDBID) : vehicle.getDBID();
}

// The seat of a bone rotation: null (with the handler's lines) for an
// unknown vehicle or seat, and for the local player's own vehicle, which
// answers 0.
ClientSeat* boneSeat(const CGame& game, const cvgame::msg::Mpid& wire, uint8_t index,
                     const char* handler, int& answer) {
  CClientCharVehicle* vehicle = messageVehicle(game, wire);
  if (vehicle == nullptr) {
    LogError("[CGame::%s]: no vehicle found! \r\n", handler);
    answer = -1;
    return nullptr;
  }
  answer = 0;
  if (userRides(game.getUser(), *vehicle)) return nullptr;
  ClientSeat* seat = vehicle->getSeat(index);
  if (seat == nullptr) {
    LogError("[CGame::%s]: no seat found! \r\n", handler);
    answer = -1;
  }
  return seat;
}

}  // namespace

int CGame::OnA2CVehicleAction(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::VehicleAction act;
  if (cvgame::msg::decode(message, length, act) < 0) return -1;
  if (!actionValuesInWorld(act)) return refuseOutOfWorld("OnA2CVehicleAction");
  CClientCharVehicle* vehicle = messageVehicle(*this, act.vehicle);
  if (vehicle == nullptr) {
    LogError("[CGame::OnA2CVehicleAction]: no vehicle found! \r\n");
    return -1;
  }
  switch (act.kind) {
    case 0: vehicle->setActionFromServer(act.action); break;
    case 1:
      vehicle->setMoveMode(static_cast<int32_t>(act.moveMode));
      correctPosition(*vehicle, fromXZY(act.position));
      vehicle->setMoveSpeed(act.speed, 1);
      vehicle->runToPos(std::vector<Vector3f>{fromXZY(act.target)}, 0);
      break;
    case 3:
      dialogPort().npcSays(
          *vehicle, dialogPort().getNPCHelloS(speakerId(*vehicle), act.speech[0], act.speech[1]));
      break;
    case 4: vehicle->turnToDir(fromXYZ(act.direction)); break;
    case 5:
      correctPosition(*vehicle, fromXZY(act.position));
      vehicle->SetDir(fromXZY(act.direction));
      vehicle->StopMove();
      break;
    default: break;
  }
  return 0;
}

int CGame::OnA2CTurnBoneRotation(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::TurnBoneRotation turn;
  if (cvgame::msg::decode(message, length, turn) < 0) return -1;
  if (!allWorldValues({turn.yaw, turn.pitch})) return refuseOutOfWorld("OnA2CTurnBoneRotation");
  int answer = 0;
  if (ClientSeat* seat = boneSeat(*this, turn.vehicle, turn.seat, "OnA2CTurnBoneRotation", answer);
      seat != nullptr)
    seat->setTurnBoneRotation(turn.yaw, turn.pitch);
  return answer;
}

int CGame::onA2CAttachBoneRotation(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  cvgame::msg::AttachBoneRotation attach;
  if (cvgame::msg::decode(message, length, attach) < 0) return -1;
  if (!allWorldValues({attach.angle})) return refuseOutOfWorld("onA2CAttachBoneRotation");
  int answer = 0;
  if (ClientSeat* seat =
          boneSeat(*this, attach.vehicle, attach.seat, "onA2CAttachBoneRotation", answer);
      seat != nullptr)
    seat->setAttachBoneRotation(attach.angle, 1);
  return answer;
}

}  // namespace cvgame::world
