// What the vehicle requests and messages share: the vehicle of an MPID,
// the records, the user's seat, the script calls of "Vehicle", the
// seat tool bars and the check that no vehicle comes to ride itself.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_user.h"
#include "client/game/vehicle/client_char_vehicle.h"
#include "client/game/vehicle/vehicle_db.h"
#include "client/game/world/game.h"
#include "client/scripts/cached_functions.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvgame::world {

using cvgame::vehicle::CClientCharVehicle;
using cvgame::vehicle::ClientSeat;
using orvix::kernel::LogError;

CClientCharVehicle* CGame::vehicleOf(const bxMPID& id) const {
  return dynamic_cast<CClientCharVehicle*>(lookupVehicle(id));
}

cvgame::vehicle::ClientVehicleInfo* CGame::vehicleRecord(int32_t id) const {
  if (vehicleRecords_) return vehicleRecords_(id);
  return cvgame::vehicle::VehicleDB::instance().getVehicleInfo(id);
}

ClientSeat* CGame::userSeat() const {
  if (m_pUser == nullptr) return nullptr;
  return dynamic_cast<ClientSeat*>(m_pUser->getVehicleSeat());
}

bool CGame::isFadingIn(const CClientCharBase* character) const {
  return m_mapFadeIn.count(const_cast<CClientCharBase*>(character)) != 0;
}

CClientCharVehicle* CGame::findVehicleByDBID(uint32_t databaseId) const {
  // A vehicle's database id is its record's, the key of the vehicle table.
  for (const auto& [id, character] : m_mapVehicle) {
    auto* vehicle = dynamic_cast<CClientCharVehicle*>(character);
    if (vehicle == nullptr) continue;
    const cvgame::vehicle::ClientVehicleInfo* info = vehicle->getVehicleInfo();
    const uint32_t own = info != nullptr ? static_cast<uint32_t>(info->_nDBID) : vehicle->getDBID();
    if (own == databaseId) return vehicle;
  }
  return nullptr;
}

void CGame::leaveVehicle(CClientCharBase& character) {
  if (character._mpidVehicle == bxMPID{}) return;
  if (CClientCharVehicle* vehicle = vehicleOf(character._mpidVehicle)) {
    ClientSeat* seat = vehicle->getSeat(character._cSeatPos);
    if (seat != nullptr && seat->getPassenger() == &character) seat->setPassenger(nullptr);
    vehicle->removePassengerAboard(&character);
  }
  character._mpidVehicle = {};
  character._cSeatPos = client::characters::kNoSeat;
}

void CGame::updateSeatToolbars() {
  dialogPort().showVehicleToolbar(m_pUser != nullptr && m_pUser->getVehicleSeat() != nullptr);
}

bool CGame::ridesOn(CClientCharBase* carrier, const CClientCharBase* vehicle) const {
  CClientCharBase* link = carrier;
  for (int depth = 0; link != nullptr; ++depth) {
    if (link == vehicle) return true;
    // A chain deeper than any vehicle may carry counts as a cycle.
    if (depth >= cvgame::vehicle::kMaxVehicleDepth) return true;
    link = link->getVehicle();
  }
  return false;
}

CClientCharBase* CGame::passengerOf(const char* handler, uint32_t type, const bxMPID& id) {
  CClientCharBase* passenger = type <= 0xFF ? LookupChar(static_cast<uint8_t>(type), id) : nullptr;
  if (passenger == nullptr) LogError("[CGame::%s]: no passenger found! \r\n", handler);
  return passenger;
}

void CGame::callVehicleScript(const char* label, const char* function, CClientCharVehicle& vehicle,
                              CClientCharBase* passenger, std::optional<uint8_t> seat) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    LuaManager* manager = LuaManager::getInstance();
    luabind::object table = luabind::globals(L)["Vehicle"];
    if (!manager->checkObjType(table, LUA_TTABLE, true, "Vehicle")) return;
    luabind::object call = table[function];
    const std::string dotted = std::string("Vehicle.") + function;
    if (!manager->checkObjType(call, LUA_TFUNCTION, true, dotted.c_str())) return;
    luabind::object rider = passenger != nullptr && passenger->_objUnit.is_valid()
                                ? passenger->_objUnit
                                : luabind::object();
    luabind::object carrier(L, &vehicle);
    if (seat)
      call(carrier, rider, static_cast<int>(*seat));
    else
      call(carrier, rider);
  });
}

void CGame::refreshVehicleDialog() {
  // Called without looking at the reference first: an undefined hook is a
  // failed call, logged under the hook's name.
  orvix::script::ScriptCall("g_funcRefreshVehicleDlg", [](lua_State* L) {
    client::scripts::cachedFunction("Vehicle.VehicleDlg.refresh").push(L);
    callPushed(L, 0);
  });
}

}  // namespace cvgame::world
