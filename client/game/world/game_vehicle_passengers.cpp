// The passengers of a vehicle as the server announces them: sitting down,
// standing up, changing seats, stepping aboard and off, all at once; a
// refused entry and a refused step aboard. A passenger message that would
// seat or board a vehicle in itself or in a vehicle it carries is refused.
#include <optional>

#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/game/messages/vehicle_messages.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

using cvgame::vehicle::CClientCharVehicle;
using orvix::kernel::LogError;

namespace {

// The string-table keys of the entry error codes 1 to 10.
constexpr const char* kEnterErrorKeys[] = {
    "VEHICLE_ERROR_NO_VEHICLE",  "VEHICLE_ERROR_STATE_ERROR",       "VEHICLE_ERROR_SEAT_FULL",
    "VEHICLE_ERROR_ENTER_AGAIN", "VEHICLE_ERROR_CANNOT_MOVEABOARD", "VEHICLE_ERROR_ABOARD_FULL",
    "VEHICLE_ERROR_HOSTILE",     "VEHICLE_ERROR_COMPETE_SIDE",      "VEHICLE_ERROR_OUTOFRANGE",
    "VEHICLE_ERROR_WRONGTIME"};

}  // namespace

// The shared first steps: the vehicle, then the passenger; null (with the
// handler's line) when either is missing.
struct CGame::PassengerPair {
  // A null vehicle marks the whole pair as failed. A null passenger beside a valid vehicle occurs
  // only when none was asked for.
  CClientCharVehicle* vehicle = nullptr;
  CClientCharBase* passenger = nullptr;
};

// Callers need to test only the vehicle: a missing passenger also empties the pair. Passing null
// for the passenger, as the two "all passengers" handlers do, asks for the vehicle alone.
CGame::PassengerPair CGame::findPassengerPair(const char* handler, const cvgame::msg::Mpid& vehicle,
                                              const cvgame::msg::EntityRef* passenger) {
  PassengerPair pair;
  pair.vehicle = vehicleOf(toMpid(vehicle));
  if (pair.vehicle == nullptr) {
    LogError("[CGame::%s]: no vehicle found! \r\n", handler);
    return {};
  }
  if (passenger == nullptr) return pair;
  pair.passenger = passengerOf(handler, passenger->type, toMpid(passenger->id));
  if (pair.passenger == nullptr) return {};
  return pair;
}

// Ends the wait that requestEnterVehicleAboard and requestLeaveVehicleAboard begin. Other
// characters' moves leave the flag as it is, and the null test keeps a missing passenger from
// matching a missing user.
void CGame::passengerSettled(CClientCharBase* passenger) {
  if (passenger != nullptr && passenger == m_pUser) m_pUser->_bWaitVehicleAboard = 0;
}

// The handlers for a single passenger share this order: decode, find the pair, change the vehicle,
// call its script, end the player's wait. They answer -1 for a message that does not decode or
// names something unknown, and 0 otherwise, even when the vehicle declines the change.
int CGame::OnA2CVehicleAppendPassenger(orvix::netio::NetInfo*, const uint8_t* message,
                                       uint32_t length) {
  cvgame::msg::VehicleAppendPassenger record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const PassengerPair pair =
      findPassengerPair("OnA2CVehicleAppendPassenger", record.vehicle, &record.passenger);
  if (pair.vehicle == nullptr) return -1;
  // If vehicle B sits on A, a message that seats A on B is refused here, before appendPassenger
  // could close the circle.
  if (ridesOn(pair.vehicle, pair.passenger)) {
    LogError("[CGame::OnA2CVehicleAppendPassenger]: passenger can not carry its vehicle! \r\n");
    return -1;
  }
  // When the vehicle declines, the script is not told and the player's wait goes on, since nothing
  // has changed.
  if (!pair.vehicle->appendPassenger(pair.passenger, record.seat)) return 0;
  callVehicleScript("CGame::OnA2CVehicleAppendPassenger", "onAppendPassenger", *pair.vehicle,
                    pair.passenger, record.seat);
  passengerSettled(pair.passenger);
  return 0;
}

// No ridesOn test is needed here, as taking a passenger off cannot close a cycle.
int CGame::OnA2CVehicleRemovePassenger(orvix::netio::NetInfo*, const uint8_t* message,
                                       uint32_t length) {
  cvgame::msg::VehicleRemovePassenger record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const PassengerPair pair =
      findPassengerPair("OnA2CVehicleRemovePassenger", record.vehicle, &record.passenger);
  if (pair.vehicle == nullptr) return -1;
  if (!pair.vehicle->removePassenger(pair.passenger, record.place != 0)) return 0;
  // The script gets no seat number, only the passenger, and it is called after the removal, so it
  // sees the vehicle without that passenger.
  callVehicleScript("CGame::OnA2CVehicleRemovePassenger", "onRemovePassenger", *pair.vehicle,
                    pair.passenger, std::nullopt);
  passengerSettled(pair.passenger);
  return 0;
}

int CGame::OnA2CVehicleChangePassengerSeat(orvix::netio::NetInfo*, const uint8_t* message,
                                           uint32_t length) {
  cvgame::msg::VehicleChangePassengerSeat record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const PassengerPair pair =
      findPassengerPair("OnA2CVehicleChangePassengerSeat", record.vehicle, &record.passenger);
  if (pair.vehicle == nullptr) return -1;
  // The passenger stays on the same vehicle, so no cycle test is made; the script receives the new
  // seat, not the old one.
  if (!pair.vehicle->changePassengerSeat(pair.passenger, record.seat)) return 0;
  callVehicleScript("CGame::OnA2CVehicleChangePassengerSeat", "onChangePassengerSeat",
                    *pair.vehicle, pair.passenger, record.seat);
  passengerSettled(pair.passenger);
  return 0;
}

int CGame::OnA2CVehicleAppendPassengerAboard(orvix::netio::NetInfo*, const uint8_t* message,
                                             uint32_t length) {
  cvgame::msg::VehicleAppendPassengerAboard record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const PassengerPair pair =
      findPassengerPair("OnA2CVehicleAppendPassengerAboard", record.vehicle, &record.passenger);
  if (pair.vehicle == nullptr) return -1;
  // Standing aboard makes a carrier just as a seat does, so the same cycle test applies.
  if (ridesOn(pair.vehicle, pair.passenger)) {
    LogError(
        "[CGame::OnA2CVehicleAppendPassengerAboard]: passenger can not carry its vehicle! \r\n");
    return -1;
  }
  if (!pair.vehicle->appendPassengerAboard(pair.passenger)) return 0;
  // A place aboard has no number, hence the empty seat argument.
  callVehicleScript("CGame::OnA2CVehicleAppendPassengerAboard", "onAppendPassengerAboard",
                    *pair.vehicle, pair.passenger, std::nullopt);
  passengerSettled(pair.passenger);
  return 0;
}

int CGame::OnA2CVehicleRemovePassengerAboard(orvix::netio::NetInfo*, const uint8_t* message,
                                             uint32_t length) {
  cvgame::msg::VehicleRemovePassengerAboard record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const PassengerPair pair =
      findPassengerPair("OnA2CVehicleRemovePassengerAboard", record.vehicle, &record.passenger);
  if (pair.vehicle == nullptr) return -1;
  // This removes from the deck only; passengers on seats go through OnA2CVehicleRemovePassenger.
  if (!pair.vehicle->removePassengerAboard(pair.passenger)) return 0;
  callVehicleScript("CGame::OnA2CVehicleRemovePassengerAboard", "onRemovePassengerAboard",
                    *pair.vehicle, pair.passenger, std::nullopt);
  passengerSettled(pair.passenger);
  return 0;
}

int CGame::OnA2CVehicleRemoveAllPassengers(orvix::netio::NetInfo*, const uint8_t* message,
                                           uint32_t length) {
  cvgame::msg::VehicleRemoveAllPassengers record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  // No passenger is named in this message, so only the vehicle is looked up and the pair's
  // passenger stays null.
  const PassengerPair pair =
      findPassengerPair("OnA2CVehicleRemoveAllPassengers", record.vehicle, nullptr);
  if (pair.vehicle == nullptr) return -1;
  pair.vehicle->removeAllPassengers(record.place != 0);
  // The script function is the one used for a single passenger, called once for the whole vehicle
  // with the local player as its passenger, whoever was seated. That argument is null while the
  // game has no user.
  callVehicleScript("CGame::OnA2CVehicleRemoveAllPassengers", "onRemovePassenger", *pair.vehicle,
                    m_pUser, std::nullopt);
  if (m_pUser != nullptr && pair.vehicle->isUserVehicle()) m_pUser->_bWaitVehicleAboard = 0;
  return 0;
}

int CGame::OnA2CVehicleRemoveAllPassengersAboard(orvix::netio::NetInfo*, const uint8_t* message,
                                                 uint32_t length) {
  cvgame::msg::VehicleRemoveAllPassengersAboard record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  const PassengerPair pair =
      findPassengerPair("OnA2CVehicleRemoveAllPassengersAboard", record.vehicle, nullptr);
  if (pair.vehicle == nullptr) return -1;
  // Only those aboard are cleared; the seats keep their passengers.
  pair.vehicle->removeAllPassengersAboard();
  callVehicleScript("CGame::OnA2CVehicleRemoveAllPassengersAboard", "onRemovePassengerAboard",
                    *pair.vehicle, m_pUser, std::nullopt);
  if (m_pUser != nullptr && pair.vehicle->isUserVehicle()) m_pUser->_bWaitVehicleAboard = 0;
  return 0;
}

int CGame::OnA2CEnterVehicleFailed(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  cvgame::msg::EnterVehicleFailed record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  CClientCharBase* passenger =
      passengerOf("OnA2CEnterVehicleFailed", record.passenger.type, toMpid(record.passenger.id));
  if (passenger == nullptr) return -1;
  // Failures of other characters are accepted without a hint. The range test guards the index
  // below: code 1 reads entry 0, VEHICLE_ERROR_NO_VEHICLE, and code 10 reads entry 9,
  // VEHICLE_ERROR_WRONGTIME, while 0 and 11 show nothing.
  if (passenger != m_pUser || record.code < 1 || record.code > std::size(kEnterErrorKeys)) return 0;
  const char* key = kEnterErrorKeys[record.code - 1];
  // A showHint supplied with the game's services takes the place of the string table's own; both
  // receive the key, not the text.
  if (services_.showHint)
    services_.showHint(key);
  else
    cvdata::StringRes::instance().ShowHint(key);
  return 0;
}

// Ends the wait begun by a request to step aboard, so that a refusal does not leave the player
// waiting. The record is decoded only to prove the message well formed; none of its fields is
// read.
int CGame::OnA2CEnterVehicleAboardFailed(orvix::netio::NetInfo*, const uint8_t* message,
                                         uint32_t length) {
  cvgame::msg::EnterVehicleAboardFailed record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  if (m_pUser != nullptr) m_pUser->_bWaitVehicleAboard = 0;
  return 0;
}

}  // namespace cvgame::world
