// The vehicle requests and messages of the game object (bodies to come).
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"

namespace cvgame::world {

namespace {

void noteVehicle(const char* name) {
  static cvdata::AbsentPartNotes notes("CGame");
  notes.note(name, name);
}

}  // namespace

void CGame::requestEnterVehicle(CClientCharBase*) { noteVehicle("requestEnterVehicle"); }
int CGame::OnA2CVehicleAppear(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CVehicleAppear");
  return -1;
}
int CGame::OnA2CVehicleDisappear(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CVehicleDisappear");
  return -1;
}
int CGame::OnA2CEnterVehicleFailed(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CEnterVehicleFailed");
  return -1;
}
int CGame::OnA2CEnterVehicleAboardFailed(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CEnterVehicleAboardFailed");
  return -1;
}
int CGame::OnA2CVehicleAppendPassenger(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CVehicleAppendPassenger");
  return -1;
}
int CGame::OnA2CVehicleRemovePassenger(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CVehicleRemovePassenger");
  return -1;
}
int CGame::OnA2CVehicleRemoveAllPassengers(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CVehicleRemoveAllPassengers");
  return -1;
}
int CGame::OnA2CVehicleChangePassengerSeat(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CVehicleChangePassengerSeat");
  return -1;
}
int CGame::OnA2CVehicleAppendPassengerAboard(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CVehicleAppendPassengerAboard");
  return -1;
}
int CGame::OnA2CVehicleRemovePassengerAboard(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CVehicleRemovePassengerAboard");
  return -1;
}
int CGame::OnA2CVehicleRemoveAllPassengersAboard(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CVehicleRemoveAllPassengersAboard");
  return -1;
}
int CGame::OnA2CVehicleAttribute(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CVehicleAttribute");
  return -1;
}
int CGame::OnA2CSeatSkillPointInfo(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CSeatSkillPointInfo");
  return -1;
}
int CGame::OnA2CSeatSkillPoint(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CSeatSkillPoint");
  return -1;
}
int CGame::OnA2CSeatSkillPoints(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteVehicle("OnA2CSeatSkillPoints");
  return -1;
}

}  // namespace cvgame::world
