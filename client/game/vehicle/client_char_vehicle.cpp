// The vehicle character (bodies to come).
#include "client/game/vehicle/client_char_vehicle.h"

#include "client/game/vehicle/vehicle_db.h"

namespace cvgame::vehicle {

using client::characters::CClientCharBase;

CClientCharVehicle::CClientCharVehicle() : CClientCharBase(client::characters::kCreateWorld) {}
CClientCharVehicle::~CClientCharVehicle() = default;

void CClientCharVehicle::initialize(ClientVehicleInfo* info) { info_ = info; }
ClientSeat* CClientCharVehicle::getSeat(uint8_t index) {
  return index < seats_.size() ? seats_[index].get() : nullptr;
}
ClientSeat* CClientCharVehicle::findPassengerSeat(const CClientCharBase*) { return nullptr; }
bool CClientCharVehicle::appendPassenger(CClientCharBase*, uint8_t) { return false; }
bool CClientCharVehicle::removePassenger(CClientCharBase*, bool) { return false; }
bool CClientCharVehicle::changePassengerSeat(CClientCharBase*, uint8_t) { return false; }
void CClientCharVehicle::removeAllPassengers(bool) {}
bool CClientCharVehicle::appendPassengerAboard(CClientCharBase*) { return false; }
bool CClientCharVehicle::removePassengerAboard(CClientCharBase*) { return false; }
void CClientCharVehicle::removeAllPassengersAboard() {}
bool CClientCharVehicle::isAboardFull(bool) { return true; }
bool CClientCharVehicle::hasFreeSeat() { return false; }
client::characters::CClientCharPlayer* CClientCharVehicle::getFirstPlayerPassenger() {
  return nullptr;
}
void CClientCharVehicle::refreshToolbarHP() {}
bool CClientCharVehicle::isUserRiding() { return false; }
bool CClientCharVehicle::canMoveAboard() const { return false; }
bool CClientCharVehicle::canSelect() const { return false; }
float CClientCharVehicle::getContactDisSq() const { return 0.0f; }
bool CClientCharVehicle::isShowName() const { return false; }
void CClientCharVehicle::sendPassengerLocations() {}
void CClientCharVehicle::registerScript() {}

}  // namespace cvgame::vehicle
