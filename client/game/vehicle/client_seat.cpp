// A vehicle's seat (bodies to come).
#include "client/game/vehicle/client_seat.h"

#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/vehicle/vehicle_world.h"

namespace cvgame::vehicle {

using client::characters::CClientCharBase;

ClientSeat::ClientSeat(ClientSeatInfo* info, CClientCharVehicle* vehicle, uint8_t index)
    : _cPos(index), info_(info), vehicle_(vehicle) {}
ClientSeat::~ClientSeat() = default;

void ClientSeat::setPassenger(CClientCharBase* passenger) {
  if (passenger == nullptr) {
    passengerType_ = 0;
    passengerId_ = {};
    return;
  }
  passengerType_ = static_cast<uint32_t>(passenger->getType());
  passengerId_ = passenger->MPID;
}
CClientCharBase* ClientSeat::getPassenger() const {
  if (passengerType_ == 0 || passengerId_ == orvix::kernel::bxMPID{}) return nullptr;
  return vehicleWorld().lookupChar(passengerType_, passengerId_);
}
uint32_t ClientSeat::getSkillLevel(uint32_t) const { return 0; }
uint8_t ClientSeat::getSkillLevelAdd(uint32_t slot) const {
  return slot < 8 ? skillLevelAdd_[slot] : 0;
}
void ClientSeat::setSkillLevelAdd(uint32_t slot, uint8_t level) {
  if (slot < 8) skillLevelAdd_[slot] = level;
}
void ClientSeat::clearSkillLevelAdds() {
  for (uint8_t& level : skillLevelAdd_) level = 0;
}
bool ClientSeat::canDriveMove() const { return false; }
bool ClientSeat::canDriveTurn() const { return false; }
bool ClientSeat::canChangeSeat() const { return false; }
bool ClientSeat::hasTurnBone() const { return false; }
orvix::math::Vector3f ClientSeat::getBonePosition() const { return {}; }
orvix::math::Vector3f ClientSeat::getLocalBonePosition() const { return {}; }
void ClientSeat::onVehiclePosChange(const orvix::math::Vector3f&) {}
void ClientSeat::onVehicleDirChange(const orvix::math::Vector3f&) {}
void ClientSeat::initPassenger() {}
void ClientSeat::update(float) {}
bool ClientSeat::preSynchronizePassengerLocation() { return false; }
bool ClientSeat::preJumpDown(orvix::math::Vector3f&, float&, float&) { return false; }
void ClientSeat::turnTurnBone(float, float) {}
void ClientSeat::startTurnBoneTo(float, float) {}
void ClientSeat::setTurnBoneRotation(float, float) {}
void ClientSeat::rotateAttachBone(float) {}
void ClientSeat::setAttachBonePitch(float) {}
void ClientSeat::setAttachBoneRotation(float, int32_t) {}
void ClientSeat::syncTurnBoneRotation(bool) {}
void ClientSeat::syncAttachBoneRotation(bool) {}
bool ClientSeat::isDriver() const { return false; }
bool ClientSeat::canUseAbility(int32_t) const { return false; }
void ClientSeat::registerScript() {}

}  // namespace cvgame::vehicle
