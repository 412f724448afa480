// The vehicle and seat tables (bodies to come).
#include "client/game/vehicle/vehicle_db.h"

namespace cvgame::vehicle {

ClientSeatInfo* ClientVehicleInfo::getClientSeatInfo(uint8_t seat) const {
  return seat < _seats.size() ? _seats[seat] : nullptr;
}

VehicleDB& VehicleDB::instance() {
  static VehicleDB db;
  return db;
}

ClientVehicleInfo* VehicleDB::getVehicleInfo(int32_t id) {
  auto it = vehicles_.find(id);
  return it != vehicles_.end() ? it->second.get() : nullptr;
}

bool VehicleDB::loadVehicle() { return false; }
bool VehicleDB::loadVehicleSeat() { return false; }

void VehicleDB::reset() {
  loaded_ = false;
  vehicles_.clear();
  seats_.clear();
}

void registerVehicleRecordScripts() {}

}  // namespace cvgame::vehicle
