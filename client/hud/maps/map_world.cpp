// The maps' world while none is set: each action notes itself once.
#include "client/hud/maps/map_world.h"

#include <set>
#include <string>

#include "orvix/kernel/logger.h"
#include "script/event_dispatcher.h"

namespace client::hud {
namespace {

// Holds the one pointer through which the maps reach the game, and answers from a built-in base
// object while that pointer is null. The base actions return neutral results and log their name
// once.
MapWorld*& setWorld() {
  static MapWorld* world = nullptr;
  return world;
}

// The set lives as long as the process, so an action called every frame still writes a single
// line.
void notThere(const char* operation) {
  static std::set<std::string> noted;
  if (noted.insert(operation).second)
    orvix::kernel::LogInfo("[CDlgMap] %s: no game to reach\r\n", operation);
}

}  // namespace

int32_t MapWorld::moveToMapPoint(float, float, orvix::engine::GUI_dotmap&) {
  notThere("moveToMapPoint");
  return 0;
}
void MapWorld::requestFactionMemberPos() { notThere("requestFactionMemberPos"); }
void MapWorld::stopFactionMemberPos() { notThere("stopFactionMemberPos"); }
void MapWorld::refreshPathOnMaps() { notThere("refreshPathHints"); }
std::string MapWorld::npcDotImage(const zephrin::NPC_In_Map&) {
  notThere("getNPCIconName");
  return "npc_normal";
}
void MapWorld::postCustomEvent(uint32_t type, int32_t data1, int32_t data2) {
  orvix::kernel::getScriptListenerRegistry().postCustomEvent(type, data1, data2);
}

// Looks the pointer up on each call, so a world set later takes effect at once.
MapWorld& mapWorld() {
  static MapWorld base;
  MapWorld* world = setWorld();
  return world != nullptr ? *world : base;
}

// The pointer is only stored, never deleted here; null brings the base back.
void SetMapWorld(MapWorld* world) { setWorld() = world; }

}  // namespace client::hud
