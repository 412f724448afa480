// The stand-in's world script for the game view's input: a herb node and
// a monster in view; the monster's death with its corpse, two loot
// entries and the user's loot right when the test asks for it; the
// user's gathering of the herb once the client contacts it, and its stop
// once the client's gathering request arrives.
#include <cstring>
#include <filesystem>
#include <system_error>

#include "client/game/messages/appear_messages.h"
#include "client/game/messages/loot_messages.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/messages/skill_messages.h"
#include "encoded_message.h"
#include "login_road.h"

namespace orvix::testpeer {

namespace msg = cvgame::msg;

namespace {

constexpr msg::Mpid kUser{{42, 1}};
constexpr uint8_t kNpcType = 2;
constexpr uint8_t kDead = 7;

// A loot entry of an item number at its place in the bag.
Bytes lootEntry(uint32_t itemNumber, uint8_t serial) {
  zephrin::LootInfo loot{};
  loot._Item.clear();
  loot._ID = itemNumber;
  loot._Count = 1;
  loot._SN = serial;
  loot._Item.nID = itemNumber;
  loot._Item.wCountOrEndure = 1;
  return msg::lootEntryBytes(loot);
}

Bytes twoLootEntries() {
  Bytes entries = lootEntry(kLootItems[0], 0);
  const Bytes second = lootEntry(kLootItems[1], 1);
  entries.insert(entries.end(), second.begin(), second.end());
  return entries;
}

}  // namespace

void GameViewInputPlaces(const float (&spawn)[3], float (&herb)[3], float (&monster)[3]) {
  std::memcpy(herb, spawn, sizeof herb);
  std::memcpy(monster, spawn, sizeof monster);
  herb[0] += 3.0f;
  monster[2] += 3.0f;
}

std::vector<Bytes> LoginRoadPeer::gameViewInputAppear() const {
  float herb[3], monster[3];
  GameViewInputPlaces(config_.position, herb, monster);
  return {npcAppearAs(kHerbNpc, kHerbNpcId, herb, 2),
          npcAppearAs(kMonsterNpc, kMonsterNpcId, monster, 2)};
}

Bytes LoginRoadPeer::contactAppear() const {
  float herb[3], monster[3];
  GameViewInputPlaces(config_.position, herb, monster);
  return npcAppearAs(kBankerNpc, kBankerNpcId, herb, 2);
}

std::vector<Bytes> LoginRoadPeer::monsterDeath() const {
  float herb[3], monster[3];
  GameViewInputPlaces(config_.position, herb, monster);
  msg::CorpseAppear corpse;
  corpse.corpse = kMonsterCorpse;
  corpse.npcId = kMonsterNpcId;
  std::memcpy(corpse.position, monster, sizeof corpse.position);
  corpse.lootRight = 1;
  corpse.lootsEmpty = 0;
  corpse.lootBag = kMonsterLootBag;
  corpse.entries = twoLootEntries();
  msg::LootRight right;
  right.corpse = kMonsterCorpse;
  right.right = 1;
  right.bag = kMonsterLootBag;
  right.entries = twoLootEntries();
  return {encoded(msg::EntityState{.entityType = kNpcType, .who = kMonsterNpc, .state = kDead}),
          encoded(msg::NpcCreateCorpse{.npc = kMonsterNpc, .corpse = kMonsterCorpse}),
          encoded(corpse), encoded(right)};
}

void LoginRoadPeer::sendDeathOnTrigger() {
  if (deathSent_ || !scriptsSent_ || config_.deathTrigger.empty() ||
      !runs(WorldScript::GameViewInput))
    return;
  std::error_code error;
  if (!std::filesystem::exists(config_.deathTrigger, error)) return;
  deathSent_ = true;
  for (const Bytes& message : monsterDeath()) sendAnswer(message);
}

std::vector<Bytes> LoginRoadPeer::gameViewInputAnswers(uint16_t id, const Bytes& message) const {
  const auto* data = message.data();
  const auto size = static_cast<uint32_t>(message.size());
  if (id == msg::kNpcConversation) {
    msg::NpcConversation contact;
    if (msg::decode(data, size, contact) < 0 || contact.npc != kHerbNpc) return {};
    return {encoded(msg::PlayerBeginGather{
        .gatherer = kUser, .resource = kHerbNpc, .kind = kGatherKind, .gatherMs = kGatherMs})};
  }
  if (id == msg::kRequestStartGather) {
    msg::RequestStartGather request;
    if (msg::decode(data, size, request) < 0) return {};
    return {encoded(msg::PlayerStopGather{.gatherer = kUser})};
  }
  return {};
}

}  // namespace orvix::testpeer
