#pragma once
// What the main screen's maps reach of the game: the local player (only
// while in the game) with its walk to a map point and its faction
// members' positions, the NPC table with the image of an NPC's dot, the
// regions of a level, and the small map. One object is set at start-up
// (the shell's, which asks the game, the player character and the level
// table); the base answers as a world without a game: no player, no NPC,
// no region, and each action writes one Info line naming itself per run.
// Main thread only.
#include <cstdint>
#include <string>

namespace client::characters {
class CClientCharBase;
}
namespace orvix::engine {
class GUI_dotmap;
}
namespace zephrin {
struct NPC_In_Map;
class CClientRegion;
}  // namespace zephrin

namespace client::hud {

class MapWorld {
 public:
  virtual ~MapWorld() = default;

  // ---- the local player, while in the game ----
  // The local player's ground position (world x and z); false without a
  // local player.
  virtual bool localPlayerPosition(float& /*x*/, float& /*z*/) { return false; }
  // The local player's character; null without one.
  virtual client::characters::CClientCharBase* localPlayer() { return nullptr; }
  // The player walks to the screen point (x, y) of the dot map: 2 when a
  // walk started, else 0.
  virtual int32_t moveToMapPoint(float x, float y, orvix::engine::GUI_dotmap& map);
  // The faction members' positions asked for while the world map is open.
  virtual void requestFactionMemberPos();
  virtual void stopFactionMemberPos();
  // The player's route drawn again on the open maps.
  virtual void refreshPathOnMaps();

  // ---- the NPC table ----
  // The record of the NPC id; null when there is none.
  virtual const zephrin::NPC_In_Map* npcInfo(int32_t /*npcId*/) { return nullptr; }
  // The image of the NPC's dot by its quest state and type (for a
  // monster, its display rank).
  virtual std::string npcDotImage(const zephrin::NPC_In_Map& npc);

  // ---- the levels ----
  // The client region of that index in the level's region tree; null when
  // the level or the region is missing.
  virtual zephrin::CClientRegion* levelRegion(int32_t /*levelId*/, int32_t /*regionIndex*/) {
    return nullptr;
  }

  // ---- the scripts ----
  // A custom script event queued for the frame's dispatch.
  virtual void postCustomEvent(uint32_t type, int32_t data1, int32_t data2);
};

// The world the maps use: the one set, or the base.
MapWorld& mapWorld();
// Null sets the base back; the caller keeps the object alive while set.
void SetMapWorld(MapWorld* world);

}  // namespace client::hud
