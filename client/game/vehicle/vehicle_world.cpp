// The empty vehicle world and the world in force.
#include "client/game/vehicle/vehicle_world.h"

#include "client/data/absent_part_notes.h"

namespace cvgame::vehicle {

using client::characters::CClientCharBase;

void noteUnansweredVehicleWorld(const char* operation) {
  static cvdata::AbsentPartNotes notes("VehicleWorld");
  notes.note(operation, operation);
}

CClientCharBase* VehicleWorld::lookupChar(uint32_t, const orvix::kernel::bxMPID&) {
  noteUnansweredVehicleWorld("lookupChar");
  return nullptr;
}
bool VehicleWorld::isHiddenInLevelLists(const CClientCharBase&) {
  noteUnansweredVehicleWorld("isHiddenInLevelLists");
  return false;
}
int32_t VehicleWorld::axisMode() {
  noteUnansweredVehicleWorld("axisMode");
  return 0;
}
float VehicleWorld::gameTime() {
  noteUnansweredVehicleWorld("gameTime");
  return 0.0f;
}
float VehicleWorld::frameStep() {
  noteUnansweredVehicleWorld("frameStep");
  return 0.0f;
}
int32_t VehicleWorld::mouseOperation() {
  noteUnansweredVehicleWorld("mouseOperation");
  return 0;
}
int32_t VehicleWorld::regionSelectMode() {
  noteUnansweredVehicleWorld("regionSelectMode");
  return 0;
}
uint32_t VehicleWorld::regionSelectKey() {
  noteUnansweredVehicleWorld("regionSelectKey");
  return 0;
}
void VehicleWorld::setMouseOperation(int32_t, bool) {
  noteUnansweredVehicleWorld("setMouseOperation");
}
void VehicleWorld::performRegionSelect() { noteUnansweredVehicleWorld("performRegionSelect"); }
void VehicleWorld::setSeatCamera(bool) { noteUnansweredVehicleWorld("setSeatCamera"); }
void VehicleWorld::showVehicleToolbars(bool) { noteUnansweredVehicleWorld("showVehicleToolbars"); }
void VehicleWorld::setVehicleBarHP(int32_t, int32_t, int32_t) {
  noteUnansweredVehicleWorld("setVehicleBarHP");
}
void VehicleWorld::clearVehicleBarHP(int32_t) { noteUnansweredVehicleWorld("clearVehicleBarHP"); }
void VehicleWorld::resetVehicleActionBar() { noteUnansweredVehicleWorld("resetVehicleActionBar"); }
const cvdata::SkillInfoClient* VehicleWorld::skillInfo(int32_t, int32_t) {
  noteUnansweredVehicleWorld("skillInfo");
  return nullptr;
}
bool VehicleWorld::skillUseCheck(CClientCharBase&, int32_t, int32_t, int32_t, int32_t, int32_t) {
  noteUnansweredVehicleWorld("skillUseCheck");
  return false;
}

namespace {
VehicleWorld* g_world = nullptr;
}  // namespace

VehicleWorld& vehicleWorld() {
  static VehicleWorld empty;
  return g_world != nullptr ? *g_world : empty;
}

void setVehicleWorld(VehicleWorld* world) { g_world = world; }

}  // namespace cvgame::vehicle
