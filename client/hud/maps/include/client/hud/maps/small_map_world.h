#pragma once
// What the mini-map reaches outside the main screen: the local player's
// id and position, the region's tile folder, the professions, the NPCs the
// game knows, the NPC dot pictures, the walk to a clicked point, the world
// map, the item mall and the hints. One object is set at start-up (the
// shell's, which calls the game object, the world map and the dialog
// port); the base answers as a world without a game: no player, no
// region, no professions, no NPCs, and each action writes one Info line
// naming itself per run. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

namespace orvix::engine {
class GUI_dotmap;
}

namespace client::hud {

// What a dot needs of a character entering the view.
struct MapCharacter {
  // 1 a player, 3 an NPC (the characters' type); anything else gets no dot.
  int32_t kind = 0;
  int32_t id = 0;  // the dot's id
  float x = 0.0f, z = 0.0f;
  std::string name;
  // NPCs only: the NPC type, the database id, whether its NPC record
  // exists and the display byte of that record's monster record.
  int32_t npcType = 0;
  uint32_t databaseId = 0;
  bool hasNpcRecord = false;
  int32_t displayByte = 0;
};

// An NPC the game knows whose character is active.
struct MapNpc {
  int32_t id = 0;
  int32_t npcType = 0;
  // 2 repeat, 5 accept, 6 complete, 8 accept again, 9 complete again.
  int32_t questState = 0;
};

class SmallMapWorld {
 public:
  virtual ~SmallMapWorld() = default;

  // ---- the local player ----
  // The player's id and ground position; false without a player.
  virtual bool localPlayer(int32_t& /*id*/, float& /*x*/, float& /*z*/) { return false; }
  // The tile folder of the player's current region, the nearest one up
  // the region chain ("" when none has one); false without a game, a
  // level, a player or a client region for his region index.
  virtual bool regionTileFolder(std::string& /*folder*/) { return false; }
  // The player's professions in list order.
  virtual std::vector<int32_t> professions() { return {}; }
  virtual bool hasProfession(int32_t /*id*/) { return false; }
  // The walk to a screen point of the dot map: true with the walk's result
  // (2 started, 0 not), false without a local player.
  virtual bool walkToMapPoint(float /*x*/, float /*y*/, orvix::engine::GUI_dotmap* /*map*/,
                              int32_t& /*result*/) {
    return false;
  }

  // ---- the NPCs ----
  virtual std::vector<MapNpc> activeNpcs() { return {}; }
  // The dot picture of an NPC: by its quest state, else by its type.
  virtual std::string npcDotImage(uint32_t /*databaseId*/, int32_t /*npcType*/,
                                  int32_t /*displayByte*/) {
    return "npc_normal";
  }

  // ---- the world map ----
  // The least movement on an axis before the player's dot is moved.
  virtual float dotRenewDiff() { return 0.0f; }
  virtual bool worldMapShown() { return false; }
  virtual void hideWorldMap();
  // The world map shown by the scripts' way (CDlgMap::luaShowMap).
  virtual void showWorldMap();

  // ---- the item mall ----
  virtual bool mallShown() { return false; }
  virtual void hideMall();
  // The mall's open request (656).
  virtual void requestMallOpen();

  // ---- texts ----
  // The string table's hint of the key.
  virtual void showHint(const char* key);
};

// The world the mini-map uses: the one set, or the base.
SmallMapWorld& smallMapWorld();
void SetSmallMapWorld(SmallMapWorld* world);

}  // namespace client::hud
