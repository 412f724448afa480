// What the NPCs ask of the game object: their information from the NPC
// table, whether a gathering node can be gathered, the loot bags' index
// and a changed faction.
#include <cstdint>

#include "client/characters/client_char_npc.h"
#include "client/data/absent_part_notes.h"
#include "client/game/world/game.h"

namespace cvgame::world {
namespace {

// A gathering node of the NPC table: NPC type 4, description kind 33.
constexpr uint32_t kGatherNodeType = 4;
constexpr int32_t kGatherNodeKind = 33;

}  // namespace

const client::characters::NpcWorldInfo* CGame::npcInfo(uint32_t dbid) {
  if (dbid > static_cast<uint32_t>(INT32_MAX)) return nullptr;
  const zephrin::NPC_In_Map* record = GetNPCInfo(static_cast<int32_t>(dbid));
  if (record == nullptr) return nullptr;
  client::characters::NpcWorldInfo& info = m_npcWorldInfo[dbid];
  info = client::characters::MakeNpcWorldInfo(record->nValue1, record->nValue2, record->nDescType,
                                              record->fBodyWidth);
  return &info;
}

bool CGame::canGatherNode(client::characters::CClientCharNPC& node) {
  if (node.getType() != ENTITY_NPC || node.getNPCType() != kGatherNodeType) return false;
  const client::characters::NpcWorldInfo* info = npcInfo(node.getDBID());
  if (info == nullptr || info->kind != static_cast<uint32_t>(kGatherNodeKind)) return false;
  // The tool is looked for in the inventory, which is not built yet: no
  // node can be gathered.
  static cvdata::AbsentPartNotes notes("CGame");
  notes.note("canGatherNode", "finding a gathering tool in the inventory");
  return false;
}

void CGame::removeLootBag(const bxMPID& bag) { m_mapItemBySN.erase(bag); }

void CGame::refreshNpcQuestMarks(const client::characters::CClientCharNPC* npc) {
  if (npc == nullptr) {
    CheckNPCQuestState(nullptr);
    return;
  }
  // The map's own NPC of that MPID; nothing for one the map does not hold.
  if (auto* held = dynamic_cast<client::characters::CClientCharNPC*>(LookupNPC(npc->MPID)))
    CheckNPCQuestState(held);
}

void CGame::onNpcFactionChanged(client::characters::CClientCharNPC& npc) {
  CheckNPCQuestState(&npc);
  if (services_.points != nullptr)
    services_.points->dialogs.call("CGame", "updateNPCDotVisible", npc.MPID.key);
}

}  // namespace cvgame::world
