// A corpse coming into view, with the loot of its bag.
#include <cstdint>
#include <cstring>

#include "client/characters/client_char_npc.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/messages/loot_messages.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "wire_mpid.h"

namespace cvgame::world {

using client::characters::CClientCharNPC;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// The corpse's death action.
constexpr int32_t kCorpseAction = 9;

}  // namespace

// Returns -1 only when the message doesn't decode. An npc id absent from m_mapNPCInfo returns 0
// before a corpse is looked up or made, since its name, body and level come from that entry.
int CGame::OnA2CCorpseAppear(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  cvgame::msg::CorpseAppear record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  LogInfo("[CGame::OnA2CCorpseAppear] corpse of npc[%d]\r\n", static_cast<int>(record.npcId));
  const auto info = m_mapNPCInfo.find(static_cast<int32_t>(record.npcId));
  if (info == m_mapNPCInfo.end()) {
    LogError(
        "[CGame::OnA2CCorpseAppear]npc can't be found here,maybe my config/npc.xml is wrong!\n");
    return 0;
  }
  const bxMPID id = toMpid(record.corpse);
  auto* corpse = dynamic_cast<CClientCharNPC*>(lookupCorpse(id));
  // The cast gives null both for an unknown id and for an object of another class, and either way
  // a new corpse is made. MPID is set before addCorpse and luaInitialize, so both meet a corpse
  // that already has its identity. A corpse already present is refreshed in place by the steps
  // below.
  if (corpse == nullptr) {
    corpse = new CClientCharNPC();
    corpse->MPID = id;
    addCorpse(corpse);
    corpse->luaInitialize();
  }
  corpse->MPID = id;
  // The size is that of the destination, so record.identity must hold at least as many bytes.
  std::memcpy(corpse->_corpseIdentity, record.identity, sizeof corpse->_corpseIdentity);
  corpse->setDBID(record.npcId);
  corpse->setName(info->second.sName.c_str());
  showCharLook(corpse, m_lpNodeNPC.get(), static_cast<uint32_t>(info->second.nBodyID), nullptr);
  corpse->setLevel(info->second.nNPCLevel);
  const bxMPID bag = toMpid(record.lootBag);
  corpse->setMPIDLootBag(bag);
  LogInfo("[OnA2CCorpseAppear:setMPIDLootBag:mpid Key:%d, mpid Index:%d\r\n]",
          static_cast<int>(bag.key), static_cast<int>(bag.index));
  // The bound is tested on the entry's end, so an incomplete last entry is never read: two full
  // entries and a few bytes more give two passes.
  for (size_t at = 0; at + record.kEntrySize <= record.entries.size(); at += record.kEntrySize) {
    zephrin::LootInfo loot;
    // An unreadable entry is skipped alone; those after it are still stored.
    if (!cvgame::msg::readLootEntry("CGame::OnA2CCorpseAppear", record.entries.data() + at, loot))
      continue;
    LogInfo("[OnA2CCorpseAppear:setMPIDLootBag:nItemID :%d\r\n]", static_cast<int>(loot._ID));
    // Keyed by bag, then by _SN: a repeated entry overwrites the earlier one instead of adding a
    // second.
    m_mapItemBySN[bag][loot._SN] = loot;
  }
  // A corpse seen again may still be fading out, so it leaves that list before it is queued to
  // appear.
  removeFromFadeOut(corpse);
  addAppearChar(corpse);
  orvix::math::Vector3f at(record.position[0], record.position[1], record.position[2]);
  // Without a ground service the corpse stays at the position from the message.
  if (services_.ground) at = services_.ground(at);
  corpse->setPosition(at);
  corpse->initAsCorpse(id, record.lootRight != 0, record.lootsEmpty != 0);
  corpse->setAction(kCorpseAction, 1);
  return 0;
}

}  // namespace cvgame::world
