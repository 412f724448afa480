// The loot of corpses: the loot right and the bags' entries the server
// sends, a corpse's empty flag, a bag's release, and opening a corpse's
// loot list when the user clicks it.
#include <cstdint>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/loot_messages.h"
#include "client/game/world/game.h"
#include "orvix/kernel/logger.h"
#include "script/script_call.h"
#include "script_calls.h"
#include "wire_mpid.h"

namespace cvgame::world {

using client::characters::CClientCharNPC;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// A loot right with this many entries or more is worth a line.
constexpr size_t kManyLootEntries = 10;

// Calls "LOOT.getLootsList" with the arguments the push adds; nothing when
// the scripts define no such function.
template <class Push>
void callLootsList(const char* label, Push push) {
  orvix::script::ScriptCall(label, [&](lua_State* L) {
    if (!pushTableFunction(L, "LOOT", "getLootsList")) return;
    callPushed(L, push(L));
  });
}

// Every entry of the block into the bag; an entry whose item does not fit
// its 90 bytes is skipped, and a repeated serial number replaces the value
// kept for it.
void storeEntries(std::map<uint8_t, zephrin::LootInfo>& bag, const cvgame::msg::Bytes& entries,
                  const char* caller) {
  for (size_t at = 0; at + cvgame::msg::kLootEntrySize <= entries.size();
       at += cvgame::msg::kLootEntrySize) {
    zephrin::LootInfo loot;
    if (!cvgame::msg::readLootEntry(caller, entries.data() + at, loot)) continue;
    bag[loot._SN] = loot;
  }
}

}  // namespace

int CGame::OnA2CLootRight(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  if (message == nullptr) return -1;
  cvgame::msg::LootRight record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  auto* corpse = dynamic_cast<CClientCharNPC*>(lookupCorpse(toMpid(record.corpse)));
  if (corpse == nullptr) return 0;
  corpse->setLootRight(record.right != 0, record.lootMode != 0);
  const size_t count = record.entries.size() / cvgame::msg::kLootEntrySize;
  if (count >= kManyLootEntries)
    LogInfo("[CGame::OnA2CLootRight] %d loot entries\r\n", static_cast<int>(count));
  storeEntries(m_mapItemBySN[toMpid(record.bag)], record.entries, "CGame::OnA2CLootRight");
  return 0;
}

int CGame::OnA2CLootsInfo(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  if (message == nullptr) return -1;
  cvgame::msg::LootsInfo record;
  if (cvgame::msg::decode(message, length, record) < 0) return -1;
  storeEntries(m_mapItemBySN[toMpid(record.bag)], record.entries, "CGame::OnA2CLootsInfo");
  return 0;
}

int CGame::OnA2CLootsEmpty(orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
  if (message == nullptr) return -1;
  cvgame::msg::LootEmpty record;
  if (length != cvgame::msg::kLootEmptyBytes || cvgame::msg::decode(message, length, record) < 0) {
    LogError("[CGame::OnA2CLootsEmpty]: pack length error!. \r\n");
    return -1;
  }
  if (auto* corpse = dynamic_cast<CClientCharNPC*>(lookupCorpse(toMpid(record.corpse))))
    corpse->setLootsEmpty(record.empty != 0);
  return 0;
}

int CGame::OnA2CResReleaseCloseLoot(orvix::netio::NetInfo*, const uint8_t* message,
                                    uint32_t length) {
  cvgame::msg::ResReleaseCloseLoot record;
  if (message == nullptr || length != cvgame::msg::kResReleaseCloseLootBytes ||
      cvgame::msg::decode(message, length, record) < 0) {
    LogError("[CGame::onA2CPlayerLootSysChat] size error!\r\n");
    return -1;
  }
  const bxMPID bag = toMpid(record.bag);
  orvix::script::ScriptCall("[CGame::OnA2CResReleaseCloseLoot]LOOT.onResReleased",
                            [&](lua_State* L) {
                              if (!pushScriptFunction(L, "LOOT.onResReleased")) return;
                              luabind::object(L, bag).push(L);
                              callPushed(L, 1);
                            });
  m_mapItemBySN.erase(bag);
  return 0;
}

void CGame::lootTarget(CClientCharBase* character) {
  if (character == nullptr) return;
  if (m_pUser != nullptr)
    m_pUser->setTargetInfo(static_cast<uint8_t>(character->getType()),
                           client::characters::kNoTargetIndex, character->MPID);
  if (character->getType() != ENTITY_CORPSE) return;
  callLootsList("[CGame::lootTarget]LOOT.getLootsList", [](lua_State* L) {
    lua_pushboolean(L, 1);
    return 1;
  });
}

void CGame::contactCorpseForLoot(CClientCharBase* character, int32_t entityType, int32_t extra) {
  if (entityType != ENTITY_CORPSE || character == nullptr || m_pUser == nullptr) return;
  auto* corpse = dynamic_cast<CClientCharNPC*>(character);
  if (corpse == nullptr || corpse->getType() != ENTITY_CORPSE) return;
  if (!m_pUser->withinContactRange(*corpse)) {
    m_pUser->moveToEntityAndContact(corpse, ENTITY_CORPSE, extra);
    return;
  }
  callLootsList("[CGame::contactCorpseForLoot]LOOT.getLootsList", [](lua_State*) { return 0; });
}

}  // namespace cvgame::world
