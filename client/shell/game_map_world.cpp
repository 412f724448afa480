// Both maps' world over the running game.
#include "client/shell/game_map_world.h"

#include <climits>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/maps/client_region.h"
#include "client/data/maps/level_res.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/game/world/game.h"
#include "client/game/world/game_dialog_port.h"
#include "client/hud/maps/world_map.h"
#include "orvix/engine/gui/gui_dotmap.h"

namespace client::shell {

namespace {

using client::characters::CClientCharUser;
using client::hud::CDlgMap;

// The first and last gathering profession.
constexpr int32_t kFirstGathering = 101;
// Inclusive: professions() asks for the seven ids from 101 to 107.
constexpr int32_t kLastGathering = 107;
// The NPC type of monsters, whose dots show their display byte.
constexpr int32_t kMonsterType = 211;

// Asked anew at each use and not stored, since the running game can be absent. The methods below
// test for null and then give an empty or neutral answer.
cvgame::world::CGame* game() { return cvgame::world::currentGame(); }

// Null without a game, so one test on the user covers both cases for the callers.
CClientCharUser* user() {
  cvgame::world::CGame* current = game();
  return current != nullptr ? current->getUser() : nullptr;
}

// The monster record's display byte of an NPC record.
int32_t displayByteOf(const zephrin::NPC_In_Map& npc) {
  // The monster's id sits in the upper 16 bits of nValue1: 0x00050002 gives 5. The cast to
  // unsigned comes first so that the shift brings in zeros even for a negative value.
  const uint32_t monster = static_cast<uint32_t>(npc.nValue1) >> 16;
  return static_cast<int32_t>(cvdata::CMobDB::instance().getMobInfo(monster).Rare);
}

// Converts x and z in place through the given map. The closure holds a reference, so the map must
// live as long as the closure is used.
client::characters::CClientCharUser::MapToWorld mapToWorld(orvix::engine::GUI_dotmap& map) {
  return [&map](float& x, float& z) { map.screenToWorld(&x, &z); };
}

}  // namespace

// ---- the world map's ----

bool GameMapWorld::localPlayerPosition(float& x, float& z) {
  // Without a player the outputs keep their old values, so callers must look at the result first.
  CClientCharUser* player = user();
  if (player == nullptr) return false;
  x = player->_vPosition.x;
  z = player->_vPosition.z;
  return true;
}

client::characters::CClientCharBase* GameMapWorld::localPlayer() { return user(); }

// Returns 0 without a player, which can't be told apart from a 0 given by the walk itself.
// walkToMapPoint keeps the two apart.
int32_t GameMapWorld::moveToMapPoint(float x, float y, orvix::engine::GUI_dotmap& map) {
  CClientCharUser* player = user();
  return player != nullptr ? player->moveToMapPoint(x, y, mapToWorld(map)) : 0;
}

// This call and the two after it are passed to the player under other names, and do nothing when
// there is none.
void GameMapWorld::requestFactionMemberPos() {
  if (CClientCharUser* player = user()) player->battlefieldReport();
}

void GameMapWorld::stopFactionMemberPos() {
  if (CClientCharUser* player = user()) player->onWorldMapClosed();
}

void GameMapWorld::refreshPathOnMaps() {
  if (CClientCharUser* player = user()) player->refreshPathDots();
}

const zephrin::NPC_In_Map* GameMapWorld::npcInfo(int32_t npcId) {
  cvgame::world::CGame* current = game();
  return current != nullptr ? current->GetNPCInfo(npcId) : nullptr;
}

// Only a monster's record is read for its display byte; other types pass 0. The overload below
// then makes the choice, so an NPC in view is still preferred to the record.
std::string GameMapWorld::npcDotImage(const zephrin::NPC_In_Map& npc) {
  const int32_t rank = npc.nNPCType == kMonsterType ? displayByteOf(npc) : 0;
  return npcDotImage(static_cast<uint32_t>(npc.nNPCID), npc.nNPCType, rank);
}

zephrin::CClientRegion* GameMapWorld::levelRegion(int32_t levelId, int32_t regionIndex) {
  // A missing level's lookup gives the default record, with its Error line.
  cvdata::MapInfo& level = cvdata::CLevelRes::instance().GetLevel(levelId);
  // The id shows whether the level was really found, as the default record would otherwise pass
  // for it. The result is also null when the region is not a CClientRegion.
  if (level.id != levelId) return nullptr;
  return dynamic_cast<zephrin::CClientRegion*>(level.regions.getRegion(regionIndex));
}

// ---- the mini-map's ----

bool GameMapWorld::localPlayer(int32_t& id, float& x, float& z) {
  CClientCharUser* player = user();
  if (player == nullptr) return false;
  id = static_cast<int32_t>(player->MPID.key);
  x = player->_vPosition.x;
  z = player->_vPosition.z;
  return true;
}

// Finds the region the player stands in. False means there is no game, player, level record or
// region; true with an empty folder means the region has no folder name.
bool GameMapWorld::regionTileFolder(std::string& folder) {
  cvgame::world::CGame* current = game();
  CClientCharUser* player = user();
  if (current == nullptr || player == nullptr || current->levelRecord() == nullptr) return false;
  const zephrin::CClientRegion* region =
      cvdata::CLevelRes::instance().FindRegion(current->GetLevelID(), INT_MAX, &player->_vPosition);
  if (region == nullptr) return false;
  const char* name = region->getFolder();
  // A std::string must not be assigned a null pointer, hence the test.
  folder = name != nullptr ? name : "";
  return true;
}

// The ids come out in ascending order, and the list is empty when the player has none of them.
std::vector<int32_t> GameMapWorld::professions() {
  std::vector<int32_t> own;
  for (int32_t id = kFirstGathering; id <= kLastGathering; ++id)
    if (hasProfession(id)) own.push_back(id);
  return own;
}

bool GameMapWorld::hasProfession(int32_t id) {
  return client::characters::userDialogs().hasProfession(id);
}

// The same walk as moveToMapPoint, with the outcome split: false means no walk was asked for and
// result is untouched, true means result is the player's own answer, 0 included.
bool GameMapWorld::walkToMapPoint(float x, float y, orvix::engine::GUI_dotmap* map,
                                  int32_t& result) {
  CClientCharUser* player = user();
  if (player == nullptr || map == nullptr) return false;
  result = player->moveToMapPoint(x, y, mapToWorld(*map));
  return true;
}

std::vector<client::hud::MapNpc> GameMapWorld::activeNpcs() {
  std::vector<client::hud::MapNpc> npcs;
  cvgame::world::CGame* current = game();
  if (current == nullptr) return npcs;
  for (const auto& [id, character] : current->m_mapNPC) {
    // Entries that are null or not NPCs fail the cast and are left out.
    auto* npc = dynamic_cast<client::characters::CClientCharNPC*>(character);
    if (npc == nullptr) continue;
    npcs.push_back(
        {static_cast<int32_t>(id.key), static_cast<int32_t>(npc->getNPCType()), npc->_nTagIndex});
  }
  return npcs;
}

// An NPC in view shows the quest tag its appearance asked for; the
// scripts are asked only for one that is not in view.
std::string GameMapWorld::npcDotImage(uint32_t databaseId, int32_t npcType, int32_t displayByte) {
  cvgame::world::CGame* current = game();
  // Without a game there are neither characters nor scripts to ask, so the base class answers.
  if (current == nullptr) return SmallMapWorld::npcDotImage(databaseId, npcType, displayByte);
  // The map is keyed by another id, so the database id is searched for one by one. When several
  // NPCs in view share it, the first one's tag decides the image.
  for (const auto& [id, character] : current->m_mapNPC) {
    auto* npc = dynamic_cast<client::characters::CClientCharNPC*>(character);
    if (npc != nullptr && npc->getDBID() == databaseId)
      return current->npcIconForTag(npc->_nTagIndex, npcType, displayByte);
  }
  return current->getNPCIconName(databaseId, npcType, displayByte);
}

float GameMapWorld::dotRenewDiff() {
  // existing() gives null while the map window has not been made, and the difference is then 0.
  const CDlgMap* map = CDlgMap::existing();
  return map != nullptr ? map->getDotRenewDiff() : 0.0f;
}

bool GameMapWorld::worldMapShown() { return CDlgMap::isShow(); }

void GameMapWorld::hideWorldMap() {
  if (CDlgMap* map = CDlgMap::existing()) map->Show(false, true);
}

// Unlike hideWorldMap, this goes through Instance() and uses the window without a null test.
void GameMapWorld::showWorldMap() { CDlgMap::Instance()->luaShowMap(true, true); }

bool GameMapWorld::mallShown() {
  cvgame::world::CGame* current = game();
  return current != nullptr && current->dialogPort().mallShown();
}

void GameMapWorld::hideMall() {
  if (cvgame::world::CGame* current = game()) current->dialogPort().hideMall();
}

void GameMapWorld::requestMallOpen() {
  if (cvgame::world::CGame* current = game()) current->dialogPort().requestMallOpen();
}

void GameMapWorld::showHint(const char* key) {
  if (key != nullptr) cvdata::StringRes::instance().ShowHint(key);
}

// Describes a character for the maps. Kind, id, position and name are filled for everyone; the NPC
// fields keep their defaults unless the character is an NPC.
client::hud::MapCharacter MapCharacterOf(client::characters::CClientCharBase& character) {
  client::hud::MapCharacter entry;
  entry.kind = character.GetCharType();
  entry.id = static_cast<int32_t>(character.MPID.key);
  entry.x = character._vPosition.x;
  entry.z = character._vPosition.z;
  entry.name = character.Name;
  auto* npc = dynamic_cast<client::characters::CClientCharNPC*>(&character);
  if (npc == nullptr) return entry;
  entry.npcType = static_cast<int32_t>(npc->getNPCType());
  entry.databaseId = npc->getDBID();
  cvgame::world::CGame* current = game();
  // The record lookup takes a signed id. A database id above 2147483647 would turn negative,
  // 3000000000 into -1294967296, so it is treated as having no record.
  const zephrin::NPC_In_Map* record =
      current != nullptr && entry.databaseId <= static_cast<uint32_t>(INT32_MAX)
          ? current->GetNPCInfo(static_cast<int32_t>(entry.databaseId))
          : nullptr;
  entry.hasNpcRecord = record != nullptr;
  // Read for every NPC type with a record, whereas npcDotImage limits it to monsters. Readers
  // should weigh displayByte together with npcType and hasNpcRecord.
  if (record != nullptr) entry.displayByte = displayByteOf(*record);
  return entry;
}

}  // namespace client::shell
