// The local player's vehicle requests: enter a seat (walking to the vehicle
// first when it is out of reach), leave it, change seats or vehicles,
// spend a seat skill point, and step aboard or off a deck. Each refusal
// is an Error line and sends nothing.
#include <algorithm>
#include <cmath>

#include "client/characters/client_char_user.h"
#include "client/game/messages/vehicle_messages.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/vehicle/vehicle_world.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

using cvgame::vehicle::CClientCharVehicle;
using cvgame::vehicle::ClientSeat;
using orvix::kernel::LogError;

namespace {

constexpr int32_t kStateOfNoEntry = 15;
// The player must be closer than the contact distance by this much before a request is sent.
constexpr float kReachMargin = 0.5f;

// The encode overload is chosen by the message's type. The buffer is local, so it lasts only until
// sendRequest returns.
template <typename Message>
void sendVehicleRequest(CGame& game, const Message& message) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(message, bytes);
  game.sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace

void CGame::requestEnterVehicle(CClientCharBase* vehicle) {
  if (vehicle != nullptr) requestEnterVehicle(vehicle->MPID);
}

// One call does one of two things: out of reach it only starts the walk and sends nothing, within
// reach it stops the player and sends the request. Nobody is seated here; that happens when the
// server's message arrives.
void CGame::requestEnterVehicle(const bxMPID& id) {
  // The seat is tested, not the vehicle, so a player who has a vehicle but no seat gets past this
  // point.
  if (m_pUser != nullptr && m_pUser->getVehicleSeat() != nullptr) {
    LogError("[CGame::requestEnterVehicle]: user already in a vehicle! \r\n");
    return;
  }
  CClientCharVehicle* vehicle = vehicleOf(id);
  if (vehicle == nullptr) {
    LogError("[CGame::requestEnterVehicle]: no vehicle found! \r\n");
    return;
  }
  // A dead, closed or hostile vehicle ends the request without a log line.
  if (vehicle->isDead() || vehicle->_eState == kStateOfNoEntry) return;
  if (isHostile(vehicle) || m_pUser == nullptr) return;
  const cvgame::vehicle::ClientVehicleInfo* record = vehicle->getVehicleInfo();
  // A negative square is raised to 0 first: its root would be NaN, the comparison below would be
  // false, and the request would go out from any distance.
  const float contact = record != nullptr ? std::sqrt(std::max(record->_fContactDisSq, 0.0f)) : 0;
  const orvix::math::Vector3f from = m_pUser->_vPosition;
  const orvix::math::Vector3f to = vehicle->_vPosition;
  // Height is left out: only x and z count towards the reach.
  const float dx = to.x - from.x;
  const float dz = to.z - from.z;
  // With a squared contact distance of 9 the contact is 3 and the limit 2.5: a player at 2.4 sends
  // the request, one at 2.5 walks. Without a record the limit is -0.5, so the player always walks.
  if (std::sqrt(dx * dx + dz * dz) >= contact - kReachMargin) {
    m_pUser->moveToEntityAndContact(vehicle, ENTITY_VEHICLE, 1);
    return;
  }
  m_pUser->StopMove();
  sendVehicleRequest(*this, cvgame::msg::EnterVehicleRequest{toWireMpid(id)});
}

void CGame::requestLeaveVehicle() {
  // The code below uses m_pUser unchecked, so it relies on userSeat giving null when there is no
  // user.
  ClientSeat* seat = userSeat();
  if (seat == nullptr) {
    LogError("[CGame::requestLeaveVehicle]: NULL == seat! \r\n");
    return;
  }
  // A seat without a record may be left.
  if (seat->getSeatInfo() != nullptr && !seat->getSeatInfo()->_bLeaveVehicle) {
    LogError("[CGame::requestLeaveVehicle]: can not leave vehicle! \r\n");
    return;
  }
  m_pUser->StopMove();
  sendVehicleRequest(*this, cvgame::msg::LeaveVehicleRequest{});
}

void CGame::requestChangeSeat(uint8_t index) {
  CClientCharBase* vehicle = m_pUser != nullptr ? m_pUser->getVehicle() : nullptr;
  if (vehicle == nullptr) {
    LogError("[CGame::requestChangeSeat]: NULL == vehicle! \r\n");
    return;
  }
  // Asking for the seat already taken is not an error and ends quietly.
  if (index == m_pUser->_cSeatPos) return;
  ClientSeat* mine = userSeat();
  if (mine == nullptr) {
    LogError("[CGame::requestChangeSeat]: NULL == userseat! \r\n");
    return;
  }
  // Stricter than leaving: a seat without a record may be left but not changed.
  if (mine->getSeatInfo() == nullptr || !mine->getSeatInfo()->_bChangeSeat) {
    LogError("[CGame::requestChangeSeat]: can not change seat!");
    return;
  }
  // The vehicle is held as a general character here, so its seat must be cast; null covers both a
  // missing seat and one of another kind.
  auto* target = dynamic_cast<ClientSeat*>(vehicle->getSeat(index));
  if (target == nullptr) {
    LogError("[CGame::requestChangeSeat]: NULL == seat! \r\n");
    return;
  }
  if (!target->isEmpty()) {
    LogError("[CGame::requestChangeSeat]: target seat not empty! \r\n");
    return;
  }
  m_pUser->StopMove();
  sendVehicleRequest(*this, cvgame::msg::ChangeSeatRequest{index});
}

// The right to change is read from the player's present seat, while the free seat is looked up on
// the vehicle named by the id.
void CGame::requestChangeVehicle(const bxMPID& id, uint8_t index) {
  if (m_pUser == nullptr || m_pUser->getVehicle() == nullptr) {
    LogError("[CGame::requestChangeVehicle]: user not in vehicle!");
    return;
  }
  ClientSeat* mine = userSeat();
  if (mine == nullptr) {
    LogError("[CGame::requestChangeVehicle]: user not in vehicle seat!");
    return;
  }
  if (mine->getSeatInfo() == nullptr || !mine->getSeatInfo()->_bChangeSeat) {
    LogError("[CGame::requestChangeVehicle]: can not change seat!");
    return;
  }
  CClientCharVehicle* vehicle = vehicleOf(id);
  if (vehicle == nullptr) {
    LogError("[CGame::requestChangeVehicle]: NULL == vehicle! \r\n");
    return;
  }
  ClientSeat* target = vehicle->getSeat(index);
  if (target == nullptr) {
    LogError("[CGame::requestChangeVehicle]: NULL == seat! \r\n");
    return;
  }
  if (!target->isEmpty()) {
    LogError("[CGame::requestChangeVehicle]: seat not empty! \r\n");
    return;
  }
  m_pUser->StopMove();
  sendVehicleRequest(*this, cvgame::msg::ChangeVehicleRequest{toWireMpid(id), index});
}

void CGame::requestAddSeatSkillPoint(uint8_t index) {
  ClientSeat* seat = userSeat();
  if (seat == nullptr) {
    LogError("[CGame::requestAddSeatSkillPoint]: NULL == seat! \r\n");
    return;
  }
  // Read as a signed number, so a count below zero is refused like an empty one.
  if (static_cast<int32_t>(seat->getSkillPoints()) <= 0) {
    LogError("[CGame::requestAddSeatSkillPoint]: no skill points! \r\n");
    return;
  }
  const cvgame::vehicle::ClientSeatInfo* record = seat->getSeatInfo();
  if (record == nullptr) {
    LogError("[CGame::requestAddSeatSkillPoint]: NULL == seatinfo! \r\n");
    return;
  }
  // Beyond the eight skills the skill id is 0, which no book knows.
  const bool known = index < zephrin::kSeatSkillCount;
  const int32_t skill = known ? static_cast<int32_t>(record->_nSkillID[index]) : 0;
  const int32_t next = static_cast<int32_t>(seat->getSkillLevel(index)) + 1;
  // A seat at skill level 2 asks for the record of level 3; at the top level there is none and the
  // request stops here.
  if (skill == 0 || cvgame::vehicle::vehicleWorld().skillInfo(skill, next) == nullptr) {
    LogError("[CGame::requestAddSeatSkillPoint]: no next level skill! \r\n");
    return;
  }
  // Neither the points nor the level change here, only the index is sent.
  sendVehicleRequest(*this, cvgame::msg::AddSeatSkillPointRequest{index});
}

void CGame::requestEnterVehicleAboard(const bxMPID& id) {
  // Any vehicle counts here, seated or not, unlike in requestEnterVehicle.
  if (m_pUser != nullptr && m_pUser->getVehicle() != nullptr) {
    LogError("[CGame::requestEnterVehicleAboard]: user already in a vehicle! \r\n");
    return;
  }
  if (vehicleOf(id) == nullptr) {
    LogError("[CGame::requestEnterVehicleAboard]: no vehicle found! \r\n");
    return;
  }
  if (m_pUser == nullptr || m_pUser->isDead()) return;
  sendVehicleRequest(*this, cvgame::msg::EnterVehicleAboardRequest{toWireMpid(id)});
  // The flag stays set until the server settles the player through passengerSettled, clears the
  // vehicle, or refuses with OnA2CEnterVehicleAboardFailed.
  m_pUser->_bWaitVehicleAboard = 1;
}

void CGame::requestLeaveVehicleAboard() {
  if (m_pUser == nullptr || m_pUser->getVehicle() == nullptr) {
    LogError("[CGame::requestLeaveVehicleAboard]: user not in a vehicle! \r\n");
    return;
  }
  // The message names no vehicle, so nothing but the player's having one is checked first.
  sendVehicleRequest(*this, cvgame::msg::LeaveVehicleAboardRequest{});
  m_pUser->_bWaitVehicleAboard = 1;
}

}  // namespace cvgame::world
