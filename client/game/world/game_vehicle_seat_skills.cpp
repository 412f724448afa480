// The vehicle's attribute record and the seat skill points of the local
// player's seat, each followed by the vehicle dialog's refresh hook.
#include <cstring>

#include "client/characters/client_char_user.h"
#include "client/game/messages/vehicle_messages.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

using cvgame::vehicle::ClientSeat;
using orvix::kernel::LogError;

namespace {

// Skill indexes 0 to 7 are accepted. The handlers test with a strict less-than, so index 8 is the
// first one they skip.
constexpr uint32_t kSeatSkills = 8;

}  // namespace

// The message must decode and its vehicle must be found before anything is written, so either
// failure returns -1 with the vehicle and the dialog unchanged.
int CGame::OnA2CVehicleAttribute(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::VehicleAttributeMessage record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  cvgame::vehicle::CClientCharVehicle* vehicle = vehicleOf(toMpid(record.vehicle));
  if (vehicle == nullptr) {
    LogError("[CGame::OnA2CVehicleAttribute]: NULL == vehicle! \r\n");
    return -1;
  }
  zephrin::VehicleAttribute attribute;
  attribute._nCurHP = record.curHp;
  attribute._nCurMP = record.curMp;
  attribute._nCurEP = record.curEp;
  attribute._nMaxHP = record.maxHp;
  attribute._nMaxMP = record.maxMp;
  attribute._nMaxEP = record.maxEp;
  // The list pairs with the message by position: values[0] becomes the base attack and values[7]
  // the extra crit damage ratio. Reordering these pointers would put numbers into the wrong
  // attributes without any error.
  float* const values[] = {&attribute._fBaseAttack,       &attribute._fExtAttack,
                           &attribute._fAttackRange,      &attribute._fBaseCritLv,
                           &attribute._fExtCritLv,        &attribute._fExtCritChance,
                           &attribute._fBaseCritDmgRatio, &attribute._fExtCritDmgRatio};
  for (size_t i = 0; i < std::size(values); ++i) *values[i] = record.values[i];
  vehicle->setAttribute(attribute);
  // The maxima go in before the current values, so a current value is never set while the previous
  // record's maximum still stands.
  vehicle->setMaxHP(attribute._nMaxHP);
  vehicle->setMaxMP(attribute._nMaxMP);
  vehicle->setMaxEP(attribute._nMaxEP);
  vehicle->setHP(attribute._nCurHP);
  vehicle->setMP(attribute._nCurMP);
  vehicle->setEP(attribute._nCurEP);
  refreshVehicleDialog();
  return 0;
}

int CGame::OnA2CSeatSkillPointInfo(orvix::netio::NetInfo*, const uint8_t* message,
                                   uint32_t length) {
  cvgame::msg::SeatSkillPointInfo record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  ClientSeat* seat = userSeat();
  if (seat == nullptr) {
    LogError("[CGame::OnA2CSeatSkillPointInfo]: NULL == seat! \r\n");
    return -1;
  }
  seat->setSkillPoints(static_cast<uint32_t>(record.points));
  // A list with pairs replaces the whole set of adds, while an empty list leaves the old adds and
  // the action bar alone. With pairs for skills 2 and 9, all adds are cleared, skill 2 gets its
  // add and 9 is dropped.
  if (!record.pairs.empty()) {
    seat->clearSkillLevelAdds();
    for (const auto& pair : record.pairs)
      if (pair.skill < kSeatSkills) seat->setSkillLevelAdd(pair.skill, pair.added);
    dialogPort().resetVehicleActionBar();
  }
  refreshVehicleDialog();
  return 0;
}

int CGame::OnA2CSeatSkillPoint(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::SeatSkillPoint record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  ClientSeat* seat = userSeat();
  if (seat == nullptr) {
    LogError("[CGame::OnA2CSeatSkillPoint]: NULL == seat! \r\n");
    return -1;
  }
  // An index of 8 or more changes no add, but the points below are still stored.
  if (record.skill < kSeatSkills) seat->setSkillLevelAdd(record.skill, record.added);
  seat->setSkillPoints(static_cast<uint32_t>(record.points));
  // The bar entry takes its level from the seat, so this has to follow the storing of the add
  // above.
  if (dialogPort().hasVehicleActionEntry(record.skill))
    dialogPort().setVehicleActionLevel(record.skill, seat->getSkillLevel(record.skill));
  refreshVehicleDialog();
  return 0;
}

int CGame::OnA2CSeatSkillPoints(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::SeatSkillPoints record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  ClientSeat* seat = userSeat();
  if (seat == nullptr) {
    LogError("[CGame::OnA2CSeatSkillPoints]: NULL == seat! \r\n");
    return -1;
  }
  // Only the points change here; the adds and the action bar stay as they are.
  seat->setSkillPoints(static_cast<uint32_t>(record.points));
  refreshVehicleDialog();
  return 0;
}

}  // namespace cvgame::world
