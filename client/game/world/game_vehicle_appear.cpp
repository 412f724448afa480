// A vehicle coming into view with its carrier and passengers, and a
// vehicle leaving it with the characters on its seats, vehicles on seats
// first; both walks stop at the deepest chain of vehicles.
#include <cstring>
#include <optional>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/messages/vehicle_messages.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

using cvgame::vehicle::CClientCharVehicle;
using cvgame::vehicle::ClientSeat;
using cvgame::vehicle::kMaxVehicleDepth;
using cvgame::vehicle::kMaxVehicleSeats;
using orvix::kernel::LogError;
using orvix::math::Vector3f;

namespace {

// A carrierSeat of 255 puts the vehicle aboard its carrier, on no numbered seat.
constexpr uint8_t kAboardSeat = 255;

Vector3f vector(const float (&values)[3]) { return Vector3f(values[0], values[1], values[2]); }

// One bad number anywhere, even in a single seat's angle, refuses the whole record, so no vehicle
// is ever half placed.
bool placesAreSound(const cvgame::msg::VehicleAppear& record) {
  // The loop runs over pointers to whole arrays, which keeps the length 3 in the type for the
  // inner loop.
  for (const float(*values)[3] : {&record.position, &record.direction, &record.moveTarget})
    for (float value : *values)
      if (!isWorldCoordinate(value)) return false;
  if (!isWorldCoordinate(record.speed)) return false;
  for (const cvgame::msg::SeatedRecord& seated : record.seated)
    if (!isWorldCoordinate(seated.turnYaw) || !isWorldCoordinate(seated.attachAngle)) return false;
  return true;
}

// The vehicle's seats in index order (at most kMaxVehicleSeats).
template <typename Visit>
void forEachSeat(CClientCharVehicle& vehicle, Visit&& visit) {
  // The walk ends at the first index without a seat, so it relies on the seats being numbered from
  // 0 without gaps.
  for (uint8_t index = 0; index < kMaxVehicleSeats; ++index) {
    ClientSeat* seat = vehicle.getSeat(index);
    if (seat == nullptr) break;
    visit(*seat);
  }
}

}  // namespace

// The tests that can answer -1 all come before the first change to the vehicle. After that, a
// passenger that is unknown or would close a cycle is skipped and the rest of the record still
// applies.
int CGame::OnA2CVehicleAppear(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::VehicleAppear record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (!placesAreSound(record)) {
    LogError("[CGame::OnA2CVehicleAppear] bad position\r\n");
    return -1;
  }
  cvgame::vehicle::ClientVehicleInfo* info = vehicleRecord(static_cast<int32_t>(record.vehicleId));
  if (info == nullptr) {
    LogError("[CGame::OnA2CVehicleAppear]: no vehicle info! id<%d> \r\n",
             static_cast<int>(record.vehicleId));
    return -1;
  }
  const bxMPID id = toMpid(record.vehicle);
  CClientCharVehicle* vehicle = vehicleOf(id);
  // A carrier that is this vehicle or rides it would close a cycle.
  CClientCharVehicle* carrier = vehicleOf(toMpid(record.carrier));
  // For example, if B already sits on A and a message names B as the carrier of A, ridesOn(B, A)
  // holds and the message is refused. Without this, walks along the carriers would not end.
  if (carrier != nullptr && (toMpid(record.carrier) == id || ridesOn(carrier, vehicle))) {
    LogError("[CGame::OnA2CVehicleAppear]: vehicle can not ride itself! \r\n");
    return -1;
  }
  // A vehicle already in view is reused, and the record is applied over it. Only a new one is
  // registered and gets luaInitialize, and its MPID is set first because addVehicle receives
  // nothing but the pointer.
  if (vehicle == nullptr) {
    vehicle = new CClientCharVehicle();
    vehicle->MPID = id;
    addVehicle(vehicle);
    vehicle->luaInitialize();
  }
  vehicle->MPID = id;
  vehicle->setDBID(record.vehicleId);
  vehicle->initialize(info);
  // strnlen stops at the size of the field, so a name that fills _szName without a terminating
  // zero is not read past its end.
  vehicle->setName(
      std::string(info->_szName, strnlen(info->_szName, sizeof info->_szName)).c_str());
  vehicle->setPosition(vector(record.position));
  vehicle->SetDir(vector(record.direction));
  showCharLook(vehicle, m_lpNodeVehicle.get(), static_cast<uint32_t>(info->_nLookID), nullptr);
  vehicle->setMoveSpeed(record.speed, 1);
  vehicle->setFaction(record.faction);
  vehicle->setMaxHP(record.maxHp);
  vehicle->setMaxMP(record.maxMp);
  vehicle->setMaxEP(record.maxEp);
  vehicle->setHP(record.hp);
  vehicle->setMP(record.mp);
  vehicle->setEP(record.ep);
  vehicle->setLevel(static_cast<int32_t>(record.level));
  vehicle->setState(record.state);
  // A vehicle that returns while it is still fading out must leave that list before it is added as
  // appearing.
  removeFromFadeOut(vehicle);
  addAppearChar(vehicle);
  // Moving along its one-point path, else its action.
  if (record.action == 2 || record.action == 40) {
    vehicle->setMoveMode(record.moveKind);
    vehicle->setMoveSpeed(record.speed, 1);
    vehicle->moveToPos(vector(record.moveTarget), false, 0.0f);
  } else if (record.action < 100) {
    // Actions 0 to 99, except 2 and 40, are set directly. For 100 and above no action is set here.
    vehicle->setActionFromServer(record.action);
  }
  // The carrier is joined only now, when the vehicle has its record, position and look.
  if (carrier != nullptr) {
    if (record.carrierSeat == kAboardSeat)
      carrier->appendPassengerAboard(vehicle);
    else
      carrier->appendPassenger(vehicle, record.carrierSeat);
  }
  for (const cvgame::msg::SeatedRecord& seated : record.seated) {
    // The type is wider than a byte, so it is checked before the cast: 256 would otherwise become
    // 0 and look up a character of another type.
    CClientCharBase* passenger =
        seated.passenger.type <= 0xFF
            ? LookupChar(static_cast<uint8_t>(seated.passenger.type), toMpid(seated.passenger.id))
            : nullptr;
    // The test runs the other way from the carrier's: here it is the passenger that must not
    // already carry this vehicle.
    if (passenger != nullptr && ridesOn(vehicle, passenger)) {
      LogError("[CGame::OnA2CVehicleAppear]: passenger can not carry its vehicle! \r\n");
      passenger = nullptr;
    }
    if (passenger != nullptr) {
      vehicle->appendPassenger(passenger, seated.seat);
      callVehicleScript("CGame::OnA2CVehicleAppear", "onAppendPassenger", *vehicle, passenger,
                        seated.seat);
    }
    // The rotations belong to the seat, not the passenger, so they are applied even when no
    // passenger was found or it was refused.
    if (ClientSeat* seat = vehicle->getSeat(seated.seat)) {
      seat->setTurnBoneRotation(seated.turnYaw, 0.0f);
      seat->setAttachBoneRotation(seated.attachAngle, 0);
    }
  }
  for (const cvgame::msg::EntityRef& aboard : record.aboard) {
    CClientCharBase* passenger =
        aboard.type <= 0xFF ? LookupChar(static_cast<uint8_t>(aboard.type), toMpid(aboard.id))
                            : nullptr;
    if (passenger == nullptr || ridesOn(vehicle, passenger)) continue;
    vehicle->appendPassengerAboard(passenger);
    callVehicleScript("CGame::OnA2CVehicleAppear", "onAppendPassengerAboard", *vehicle, passenger,
                      std::nullopt);
  }
  // Used last, when the carrier and the passengers are in place; 0 means no ability.
  if (record.ability != 0) vehicle->useAbility(static_cast<int32_t>(record.ability), 0, 0, 1);
  return 0;
}

// Vehicles on the seats are removed first, each with its own load. A call at kMaxVehicleDepth
// still removes its vehicle but goes no deeper. Vehicles that are merely aboard are let go, not
// removed.
void CGame::removeVehicle(const bxMPID& id, int depth) {
  CClientCharVehicle* vehicle = vehicleOf(id);
  if (vehicle == nullptr) return;
  if (depth < kMaxVehicleDepth) {
    // The ids are collected before any removal, because removing an inner vehicle can change the
    // seats being walked.
    std::vector<bxMPID> carried;
    forEachSeat(*vehicle, [&](ClientSeat& seat) {
      CClientCharBase* passenger = seat.getPassenger();
      if (passenger != nullptr && passenger != vehicle &&
          passenger->GetCharType() == client::characters::CHARTYPE_VEHICLE)
        carried.push_back(passenger->MPID);
    });
    for (const bxMPID& inner : carried) removeVehicle(inner, depth + 1);
  }
  // The lookup is repeated because the inner calls may have removed this very vehicle, if the
  // seats led back to it; the old pointer must not be used then.
  vehicle = vehicleOf(id);
  if (vehicle == nullptr) return;
  // The highlight is a plain pointer and must not outlast the vehicle.
  if (m_pHilightChar == vehicle) m_pHilightChar = nullptr;
  dialogPort().removeSmallMapDot(id);
  vehicle->removeAllPassengers(false);
  vehicle->removeAllPassengersAboard();
  leaveVehicle(*vehicle);
  removeFromFadeIn(vehicle);
  m_mapVehicle.erase(id);
  addDisappearChar(vehicle);
}

// Players and NPCs are sent away through the same handlers as the server's own messages, so their
// cleanup lives in one place. A vehicle on a seat is only searched for riders here; removeVehicle
// takes it away afterwards.
void CGame::disappearSeatedPassengers(CClientCharVehicle& vehicle, int depth) {
  // Riders are kept by type and id, not by pointer, since the handlers called below may destroy
  // characters.
  struct Rider {
    uint32_t type;
    bxMPID id;
  };
  std::vector<Rider> riders;
  forEachSeat(vehicle, [&](ClientSeat& seat) {
    if (seat.getPassenger() != nullptr)
      riders.push_back({seat.passengerType(), seat.passengerId()});
  });
  for (const Rider& rider : riders) {
    if (rider.type == ENTITY_PLAYER) {
      cvgame::msg::Bytes bytes;
      cvgame::msg::encode(cvgame::msg::PlayerDisappear{.player = toWireMpid(rider.id)}, bytes);
      OnA2COtherPlayerDisappear(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
    } else if (rider.type == ENTITY_NPC) {
      cvgame::msg::Bytes bytes;
      cvgame::msg::encode(cvgame::msg::NpcDisappear{.who = toWireMpid(rider.id)}, bytes);
      OnA2CNPCDisappear(nullptr, bytes.data(), static_cast<uint32_t>(bytes.size()));
    } else if (rider.type == ENTITY_VEHICLE && depth < kMaxVehicleDepth) {
      CClientCharVehicle* inner = vehicleOf(rider.id);
      if (inner != nullptr && inner != &vehicle) disappearSeatedPassengers(*inner, depth + 1);
    }
  }
}

int CGame::OnA2CVehicleDisappear(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::VehicleDisappear record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const bxMPID id = toMpid(record.vehicle);
  CClientCharVehicle* vehicle = vehicleOf(id);
  if (vehicle == nullptr) return -1;
  // The riders go first: removeVehicle empties the seats, and after it they could no longer be
  // found through the vehicle.
  disappearSeatedPassengers(*vehicle, 0);
  removeVehicle(id);
  return 0;
}

}  // namespace cvgame::world
