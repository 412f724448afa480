// The NPCs of the current map as dots on the world map, the scripts' NPC
// lists, the NPC icons by type and quest tag, and the refresh of the quest
// tags.
#include <lua.h>

#include <cmath>
#include <string>
#include <vector>

#include "client/bindings/task_callouts.h"
#include "client/characters/client_char_npc.h"
#include "client/data/maps/map_info.h"
#include "client/data/mob_db.h"
#include "client/data/npc_map_dots.h"
#include "client/game/world/game.h"
#include "client/game/world/npc_information.h"
#include "orvix/engine/gui/gui_dotmap.h"
#include "script/script_call.h"
#include "script_calls.h"

namespace cvgame::world {
namespace {

using client::characters::CClientCharNPC;

// Handled ahead of the quest tags: npcIconForTag gives this type a fixed icon, and getNPCIconName
// does not ask the scripts about it.
constexpr int32_t kStudentType = 34;
constexpr int32_t kMonsterType = 211;
constexpr int32_t kDotSize = 10;
constexpr const char* kDotImage = "npc_normal";
// A monster of this rank or above is named on the world map's list.
constexpr int32_t kNamedMonsterRank = 4;

// Whether the map draws the NPC: of the level or its base map and of a
// kind with a dot. No level (-1) shows nothing.
bool shownOnMap(const zephrin::NPC_In_Map& npc, int32_t level, int32_t baseMap) {
  // The test for -1 comes first because GetMapBaseID also gives -1 when there is no level, and the
  // two would match. On level 12 with base map 3, NPCs of map 12 and of map 3 pass.
  if (npc.nMapID == -1 || (npc.nMapID != level && npc.nMapID != baseMap)) return false;
  return !cvdata::NpcHasNoMapDot(npc);
}

// Null means that the tag has no icon of its own, and npcIconForTag then falls back to the type.
const char* questTagIcon(int32_t tag) {
  switch (tag) {
    case 2: return "npc_quest_repeat";
    case 5: return "npc_quest_accept";
    case 6: return "npc_quest_complete";
    case 8: return "npc_quest_accept_re";
    case 9: return "npc_quest_complete_re";
    default: return nullptr;
  }
}

// Ranks below 4 or above 6 look like ordinary NPCs. The lowest rank with its own icon is also
// kNamedMonsterRank.
const char* monsterIcon(int32_t rank) {
  switch (rank) {
    case 6: return "npc_boss";
    case 5: return "npc_elite";
    case 4: return "npc_captain";
    default: return "npc_normal";
  }
}

// The rank matters for type 211 alone; the other types ignore it.
const char* typeIcon(int32_t type, int32_t rank) {
  switch (type) {
    case 3: return "npc_bank";
    case 6: return "npc_embed";
    case 8: return "npc_carry";
    case 12:
    case 13:
    case 14:
    case 15:
    case 36:
    case 37: return "npc_businessman";
    case 19: return "npc_pet";
    case 20: return "npc_guild";
    case 21: return "npc_skill";
    case 23: return "npc_post";
    case 25: return "npc_fly_point";
    case 26: return "npc_hotel_boss";
    case 27: return "npc_horse";
    case 30: return "npc_guild_building";
    case 33: return "npc_family";
    case 42: return "npc_makesoul";
    case 101: return "npc_ore";
    case 104: return "npc_herb";
    case 107: return "npc_fish";
    case 201: return "npc_MANUFACTURE_WEAPON";
    case 204: return "npc_MANUFACTURE_ARMOR";
    case 210: return "npc_MANUFACTURE_CONSUME";
    case 211: return monsterIcon(rank);
    case 213: return "npc_manufacture_alchemy";
    default: return "npc_normal";
  }
}

void clearNpcDotsHook() {
  orvix::script::ScriptCall("WorldMap.clearNpcDots", [](lua_State* L) {
    if (!pushScriptFunction(L, "WorldMap.clearNpcDots")) return;
    callPushed(L, 0);
  });
}

// The quest rules' list of NPCs takes (id, map, x, y, z).
void addNpcToTaskList(const zephrin::NPC_In_Map& npc) {
  orvix::script::ScriptCall("Task.addNPCToTaskList", [&](lua_State* L) {
    if (!pushScriptFunction(L, "Task.addNPCToTaskList")) return;
    // The script takes its values by position, here x, y, z. luaAddNpcToList pushes x, z, y, so
    // the two must not be mixed up.
    lua_pushnumber(L, npc.nNPCID);
    lua_pushnumber(L, npc.nMapID);
    lua_pushnumber(L, npc.fPosX);
    lua_pushnumber(L, npc.fPosY);
    lua_pushnumber(L, npc.fPosZ);
    callPushed(L, 5);
  });
}

}  // namespace

// Rebuilds the dots and the scripts' NPC list from the same table. Both are emptied first so that
// a second call does not double the entries. dots may be null, and then the scripts still get
// their list.
bool CGame::addNpcToDotMap(orvix::engine::GUI_dotmap* dots) {
  if (dots != nullptr) dots->removeAllDots();
  clearNpcDotsHook();
  // The information is read when the table is empty, and later calls reuse it; addNpcToTaskList
  // therefore runs only in a call that reads. A failed read returns false before any dot or list
  // entry is made.
  if (m_mapNPCInfo.empty()) {
    m_setNpcWithoutPlace.clear();
    const bool read =
        LoadNpcInformation(m_mapNPCInfo, [this](const zephrin::NPC_In_Map& npc, bool placed) {
          // The set is updated both ways, so if an id is reported twice the later report decides
          // whether it has a place.
          if (placed)
            m_setNpcWithoutPlace.erase(npc.nNPCID);
          else
            m_setNpcWithoutPlace.insert(npc.nNPCID);
          addNpcToTaskList(npc);
        });
    if (!read) return false;
  }
  const int32_t level = GetLevelID();
  const int32_t baseMap = GetMapBaseID();
  for (const auto& [id, npc] : m_mapNPCInfo) {
    // An NPC that is not shown gets no dot but still goes to the script list below, with its flag
    // false.
    const bool shown = shownOnMap(npc, level, baseMap) && m_setNpcWithoutPlace.count(id) == 0;
    if (shown && dots != nullptr)
      dots->addDot(id, npc.fPosX, npc.fPosZ, kDotSize, kDotSize, kDotImage,
                   cvdata::NpcMapTooltip(npc).c_str());
    int32_t value = 0;
    bool flag = shown;
    if (shown && npc.nNPCType == kMonsterType) {
      // The upper half of value 1 is the monster's id.
      const uint32_t monster = static_cast<uint32_t>(npc.nValue1) >> 16;
      value = services_.monsterRank
                  ? services_.monsterRank(monster)
                  : static_cast<int32_t>(cvdata::CMobDB::instance().getMobInfo(monster).Rare);
      // For monsters the flag means more than being shown: one of rank 3 has its dot but goes to
      // the list with false, one of rank 4 with true.
      flag = value >= kNamedMonsterRank;
    }
    luaAddNpcToList(id, npc.nMapID, npc.fPosX, npc.fPosZ, npc.fPosY, value, flag);
  }
  return true;
}

const char* CGame::getNPCIconName(uint32_t databaseId, int32_t npcType, int32_t rank) {
  // The scripts are asked only where a quest tag can change the icon and the id fits an int.
  // Otherwise the tag is -1, which has no icon, so the type decides.
  const bool asked = npcType != kStudentType && !IsGatheringOrCraftingType(npcType) &&
                     databaseId <= static_cast<uint32_t>(INT32_MAX);
  const int32_t tag = asked ? cvbind::luaTaskonNPCShowTag(static_cast<int>(databaseId)) : -1;
  return npcIconForTag(tag, npcType, rank);
}

// Picks in a fixed order: the student icon, then the quest icon, then the type's icon. Gathering
// and crafting types skip the quest step, so a tag passed for them has no effect.
const char* CGame::npcIconForTag(int32_t questTag, int32_t npcType, int32_t rank) {
  if (npcType == kStudentType) return "npc_student";
  if (!IsGatheringOrCraftingType(npcType))
    if (const char* tagged = questTagIcon(questTag)) return tagged;
  return typeIcon(npcType, rank);
}

// With a tagged kind of NPC this refreshes that one alone. With null, or with a gathering or
// crafting NPC, it goes through all NPCs and the quest log. OnA2CNPCAppear tests the type before
// calling, so an arriving ore or herb does not start the full pass.
void CGame::CheckNPCQuestState(CClientCharNPC* npc) {
  if (npc != nullptr && !IsGatheringOrCraftingType(static_cast<int32_t>(npc->getNPCType()))) {
    npc->refreshTag(true);
    return;
  }
  // Taken first: the quest scripts run for each NPC and may change the map.
  std::vector<bxMPID> ids;
  for (const auto& [id, character] : m_mapNPC) ids.push_back(id);
  for (const bxMPID& id : ids) {
    auto* each = dynamic_cast<CClientCharNPC*>(LookupNPC(id));
    if (each == nullptr) continue;
    const int32_t type = static_cast<int32_t>(each->getNPCType());
    if (!IsGatheringOrCraftingType(type)) each->refreshTag(true);
    // Looked up again because refreshTag may have run scripts that removed the NPC, and the old
    // pointer would then dangle.
    each = dynamic_cast<CClientCharNPC*>(LookupNPC(id));
    if (each == nullptr) continue;
    // Gathering and crafting NPCs get here too. The rank is passed as 0, so a type 211 NPC without
    // a quest icon shows as npc_normal.
    dialogPort().smallMapDotImage(each->MPID, getNPCIconName(each->getDBID(), type, 0));
    each->doGatherBoxEffect();
  }
  GameDialogPort& port = dialogPort();
  // The log is shown again only if it is open already, so a refresh of the tags does not open it
  // for the user.
  if (port.questLogShown()) port.showQuestLog(true);
  port.refreshQuestLog();
}

// Without a level the answer is -1, which shownOnMap treats as no map.
int32_t CGame::GetMapBaseID() const { return m_pLevel != nullptr ? m_pLevel->base : -1; }

void CGame::luaAddNpcToList(int32_t npcId, int32_t mapId, float x, float z, float y, int32_t value,
                            bool flag) {
  orvix::script::ScriptCall("CGame::luaAddNpcToList", [&](lua_State* L) {
    if (!pushTableFunction(L, "WorldMap", "addNpcToList")) return;
    lua_pushnumber(L, npcId);
    lua_pushnumber(L, mapId);
    lua_pushnumber(L, x);
    lua_pushnumber(L, z);
    lua_pushnumber(L, y);
    // For a shown monster this is its rank, for all others 0.
    lua_pushnumber(L, value);
    lua_pushboolean(L, flag ? 1 : 0);
    callPushed(L, 7);
  });
}

}  // namespace cvgame::world
