// The vehicle motion, bone rotation and ability messages (bodies to come).
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"

namespace cvgame::world {

namespace {

void noteMotion(const char* name) {
  static cvdata::AbsentPartNotes notes("CGame");
  notes.note(name, name);
}

}  // namespace

int CGame::OnA2CVehicleAction(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteMotion("OnA2CVehicleAction");
  return -1;
}
int CGame::OnA2CTurnBoneRotation(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteMotion("OnA2CTurnBoneRotation");
  return -1;
}
int CGame::onA2CAttachBoneRotation(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteMotion("onA2CAttachBoneRotation");
  return -1;
}
int CGame::onVehicleAbilityUse(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteMotion("onVehicleAbilityUse");
  return -1;
}
int CGame::onVehicleAbilityUseRun(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteMotion("onVehicleAbilityUseRun");
  return -1;
}
int CGame::onVehicleAbilityUseRunToPos(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteMotion("onVehicleAbilityUseRunToPos");
  return -1;
}
int CGame::onVehicleAbilityUseTurnToDir(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteMotion("onVehicleAbilityUseTurnToDir");
  return -1;
}
int CGame::onVehicleAbilityUseJump(orvix::netio::NetInfo*, const uint8_t*, uint32_t) {
  noteMotion("onVehicleAbilityUseJump");
  return -1;
}

}  // namespace cvgame::world
