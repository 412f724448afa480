// The loot and gathering messages (1132, 1134, 1133, 1383, 398, 402, 1349,
// 397) through the dispatch of a headless game object with a user, another
// player, a corpse, a resource NPC the user is in contact with and a bag
// of loot already kept. The input is a whole message: its first two bytes
// pick the id (an id outside the family picks one of it by its value) and
// the rest is the body.
// Oracle: ASan finds no read past the length; a message the game object
// takes re-encodes to the bytes it read; one it refuses (-1) leaves the
// loot, the characters, their states, the corpse's flags and the user's
// target and contact as they were.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "client/game/messages/loot_messages.h"
#include "game_fuzz_world.h"

namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharNPC;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using orvix::kernel::bxMPID;

constexpr std::array<uint16_t, 8> kLootIds = {1132, 1134, 1133, 1383, 398, 402, 1349, 397};

uint16_t lootId(uint16_t wanted) {
  for (const uint16_t id : kLootIds)
    if (id == wanted) return id;
  return kLootIds[wanted % kLootIds.size()];
}

// A loot entry's fields and item bytes, so that padding does not count.
std::vector<uint8_t> entryBytes(const zephrin::LootInfo& loot) {
  std::vector<uint8_t> bytes(14 + sizeof loot._Item);
  std::memcpy(bytes.data(), &loot._ID, 4);
  std::memcpy(bytes.data() + 4, &loot._Count, 4);
  bytes[8] = loot._SN;
  bytes[9] = loot.cPriority;
  std::memcpy(bytes.data() + 10, &loot.nPriorityValue, 4);
  std::memcpy(bytes.data() + 14, &loot._Item, sizeof loot._Item);
  return bytes;
}

// What a refused message must leave alone.
struct Snapshot {
  std::map<bxMPID, std::map<uint8_t, std::vector<uint8_t>>> loot;
  std::map<bxMPID, CClientCharPlayer*> players;
  std::map<bxMPID, CClientCharBase*> npcs;
  std::map<bxMPID, CClientCharBase*> corpses;
  std::vector<int32_t> states;
  std::vector<uint8_t> corpseFlags;
  bxMPID target, contact;
  uint8_t targetType = 0;

  explicit Snapshot(const cvgame::world::CGame& game)
      : players(game.m_mapPlayer), npcs(game.m_mapNPC), corpses(game.m_mapCorpse) {
    for (const auto& [bag, entries] : game.m_mapItemBySN)
      for (const auto& [serial, entry] : entries) loot[bag][serial] = entryBytes(entry);
    for (const auto& [id, player] : game.m_mapPlayer) states.push_back(player->_eState);
    for (const auto& [id, corpse] : game.m_mapCorpse) {
      const auto* npc = static_cast<const CClientCharNPC*>(corpse);
      corpseFlags.push_back(npc->bHaveRight);
      corpseFlags.push_back(npc->bLootsEmpty);
    }
    if (const CClientCharUser* user = game.m_pUser) {
      target = user->TargetID;
      targetType = user->TargetType;
      contact = user->getCurrContactNPCMPID();
    }
  }
  bool operator==(const Snapshot&) const = default;
};

// The user 1:1 in contact with the herb 30:2, the player 20:1, the corpse
// 21:6 and the bag 40:9 with one entry; the user gathers.
void populate(cvgame::world::CGame& game) {
  game.setInGame(true);
  auto* user = new CClientCharUser(0);
  user->MPID = bxMPID{1, 1};
  game.setUser(user);
  auto* other = new CClientCharPlayer(0);
  other->MPID = bxMPID{20, 1};
  game.addPlayer(other);
  auto* corpse = new CClientCharNPC();
  corpse->MPID = bxMPID{21, 6};
  corpse->_bCorpse = 1;
  game.addCorpse(corpse);
  auto* herb = new CClientCharNPC();
  herb->MPID = bxMPID{30, 2};
  herb->_nNPCType = 104;
  game.addNPC(herb);
  user->setContactNPC(herb->MPID, 1002);
  user->_eState = 11;
  game.m_mapItemBySN[bxMPID{40, 9}][1]._ID = 7001;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GameFuzzWorld world;
  if (size < 2) return 0;
  cvgame::world::CGame& game = world.reset();
  populate(game);
  const uint16_t id = lootId(static_cast<uint16_t>(data[0] | data[1] << 8));
  // An exact copy with the picked id, so that ASan sees a read past the length.
  auto message = std::make_unique<uint8_t[]>(size);
  std::copy(data, data + size, message.get());
  message[0] = static_cast<uint8_t>(id & 0xFF);
  message[1] = static_cast<uint8_t>(id >> 8);
  const auto length = static_cast<uint32_t>(size);

  const Snapshot before(game);
  const int answer = game.handleMessage(id, nullptr, message.get(), length);
  if (answer == -1) {
    if (!(Snapshot(game) == before)) std::abort();
    return 0;
  }
  cvgame::msg::Bytes again;
  int read = -1;
  bool known = false;
  if (!cvgame::msg::reencode(message.get(), length, again, read, known) || !known || read < 0)
    std::abort();
  if (again.size() != static_cast<size_t>(read) ||
      std::memcmp(again.data(), message.get(), again.size()) != 0)
    std::abort();
  return 0;
}
