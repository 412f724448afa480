#pragma once
// Both maps' world over the running game: the local player of the game
// object with his walk to a map point, his region's tile folder and his
// faction members' positions, the game's NPC table and NPC dot pictures,
// the level table's regions, the world map, the item mall of the game's
// dialog port and the string table's hints. Without a game, a player or a
// level each answers as the maps' base does. Main thread only.
#include "client/hud/maps/map_world.h"
#include "client/hud/maps/small_map_world.h"

namespace client::shell {

class GameMapWorld : public client::hud::MapWorld, public client::hud::SmallMapWorld {
 public:
  // ---- the world map's ----
  bool localPlayerPosition(float& x, float& z) override;
  client::characters::CClientCharBase* localPlayer() override;
  int32_t moveToMapPoint(float x, float y, orvix::engine::GUI_dotmap& map) override;
  void requestFactionMemberPos() override;
  void stopFactionMemberPos() override;
  void refreshPathOnMaps() override;
  const zephrin::NPC_In_Map* npcInfo(int32_t npcId) override;
  std::string npcDotImage(const zephrin::NPC_In_Map& npc) override;
  zephrin::CClientRegion* levelRegion(int32_t levelId, int32_t regionIndex) override;

  // ---- the mini-map's ----
  bool localPlayer(int32_t& id, float& x, float& z) override;
  bool regionTileFolder(std::string& folder) override;
  // The gathering professions (101 to 107) the player has, in id order.
  std::vector<int32_t> professions() override;
  bool hasProfession(int32_t id) override;
  bool walkToMapPoint(float x, float y, orvix::engine::GUI_dotmap* map, int32_t& result) override;
  std::vector<client::hud::MapNpc> activeNpcs() override;
  std::string npcDotImage(uint32_t databaseId, int32_t npcType, int32_t displayByte) override;
  float dotRenewDiff() override;
  bool worldMapShown() override;
  void hideWorldMap() override;
  void showWorldMap() override;
  bool mallShown() override;
  void hideMall() override;
  void requestMallOpen() override;
  void showHint(const char* key) override;
};

// The mini-map's record of a character of the game: the local player
// (kind 1) and NPCs (kind 3) with their NPC record's type and monster
// display byte; the dot's id is the MPID's key.
client::hud::MapCharacter MapCharacterOf(client::characters::CClientCharBase& character);

}  // namespace client::shell
