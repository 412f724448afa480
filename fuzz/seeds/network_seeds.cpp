// Seeds of the transport's targets: packet streams written with the game
// server stand-in's packet writer (whole, with flag bits, cut short and
// broken), runs of writes and reads on the received-message queue, the
// steps of a completion-port connection's life, message runs for the
// client's receive path, and the main view's message bodies.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "client/game/messages/appear_messages.h"
#include "client/game/messages/inventory_messages.h"
#include "client/game/messages/item_use_messages.h"
#include "client/game/messages/login_messages.h"
#include "client/game/messages/movement_messages.h"
#include "client/game/messages/npc_messages.h"
#include "client/game/messages/pet_messages.h"
#include "client/game/messages/player_notice_messages.h"
#include "client/game/messages/resurrection_messages.h"
#include "client/game/messages/skill_messages.h"
#include "game_server_peer.h"
#include "seed_output.h"

namespace orvix::seeds {

namespace {

using Bytes = std::vector<uint8_t>;
using orvix::testpeer::makeMessage;
using orvix::testpeer::makePacket;

// A game message whole, as a seed of both targets that read the game's
// messages: the login road's client and the game object.
template <typename Message>
void writeGameSeed(const char* name, const Message& message) {
  Bytes bytes;
  cvgame::msg::encode(message, bytes);
  WriteSeed("fuzz_login_messages", name, bytes);
  WriteSeed("fuzz_game_messages", name, bytes);
}

// A packet whose header holds the payload's length and the given flags.
Bytes packet(const Bytes& payload, uint32_t flags = 0) {
  return makePacket(static_cast<uint32_t>(payload.size()) | flags, payload);
}

Bytes counting(size_t length) {
  Bytes bytes(length);
  for (size_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(i * 13);
  return bytes;
}

// The chunking byte, then the packets.
Bytes stream(uint8_t chunking, std::initializer_list<Bytes> packets) {
  Bytes out{chunking};
  for (const Bytes& p : packets) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The framing target: the first byte picks the chunking, the rest is what
// the server sent.
void framingSeeds() {
  WriteSeed(
      "fuzz_framing", "packets",
      stream(7, {packet(counting(2)), packet(counting(40)), packet(counting(16380), 0x80000000),
                 packet(counting(3)), packet(counting(16384))}));
  // Messages with the event bit (cleared on the way in) and the fragment bit
  // (kept), read in another chunking.
  WriteSeed(
      "fuzz_framing", "flags",
      stream(200, {packet(makeMessage(7, {1, 2, 3}), 0x40000000),
                   packet(makeMessage(8, counting(300)), 0x80000000),
                   packet(makeMessage(8, counting(20)), 0xC0000000), packet(makeMessage(9, {}))}));
  // A whole packet, then one whose bytes stop early.
  Bytes cut = stream(1, {packet(makeMessage(1, {4, 5})), packet(makeMessage(2, counting(500)))});
  cut.resize(cut.size() - 100);
  WriteSeed("fuzz_framing", "cut_tail", cut);
  // Headers the framing refuses: length 0, and one past the largest packet.
  WriteSeed(
      "fuzz_framing", "zero_length",
      stream(3, {packet(makeMessage(3, {6})), makePacket(0, {}), packet(makeMessage(4, {}))}));
  WriteSeed("fuzz_framing", "too_long",
            stream(9, {packet(makeMessage(5, counting(10))), makePacket(16385, counting(16385))}));
}

// The queue target: the kind (bit 0: message records), the capacity
// (1 + byte % 97), then steps of three bytes. An odd step byte writes a
// record of the length that follows, filled with the step byte (bit 1: the
// event flag, bit 7: the fragment bit); an even one reads with a buffer of
// that length.
class QueueSteps {
 public:
  QueueSteps(bool messages, uint8_t capacity)
      : bytes_{messages ? uint8_t{1} : uint8_t{0}, capacity} {}
  QueueSteps& write(uint8_t step, uint16_t length) { return add(step | 1, length); }
  QueueSteps& read(uint16_t room) { return add(0, room); }
  const Bytes& bytes() const { return bytes_; }

 private:
  QueueSteps& add(uint8_t step, uint16_t length) {
    bytes_.insert(bytes_.end(),
                  {step, static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8)});
    return *this;
  }
  Bytes bytes_;
};

void messageQueueSeeds() {
  WriteSeed("fuzz_message_queue", "records", Bytes{1, 40, 1, 0, 3, 0x40, 0, 0,    20, 0, 1,    200,
                                                   1, 2,  5, 0, 0, 0,    0, 0xFF, 0,  7, 0x10, 0});
  // Length records in a 16-byte ring: a read on the empty queue, a record
  // that wraps round its end, one that grows the ring while wrapped, and a
  // read with a buffer too small (the record is dropped).
  WriteSeed("fuzz_message_queue", "lengths_wrap",
            QueueSteps(false, 15)
                .read(100)
                .write(0x11, 6)
                .read(6)
                .write(0x21, 4)
                .write(0x31, 5)
                .write(0x41, 30)
                .read(3)
                .read(5)
                .read(30)
                .read(30)
                .bytes());
  // Message records of every flag, an empty payload read into no room, and
  // the largest length read into a buffer one byte short.
  WriteSeed("fuzz_message_queue", "message_flags",
            QueueSteps(true, 96)
                .write(0x03, 10)
                .write(0x81, 70)
                .write(0xC3, 0)
                .write(0x41, 19999)
                .read(10)
                .read(70)
                .read(0)
                .read(19998)
                .read(1)
                .bytes());
  WriteSeed("fuzz_message_queue", "one_byte_queue",
            QueueSteps(false, 0)
                .write(0x05, 0)
                .write(0x07, 1)
                .write(0x09, 2)
                .read(0)
                .read(1)
                .read(2)
                .bytes());
}

// Steps of two bytes (what, which connection) and their arguments: two
// connections, a packet cut in two, sends small and large, completions,
// a slow send, an early give-back, a close and a broadcast.
void connectionSeeds() {
  WriteSeed(
      "fuzz_compio_connection", "life",
      Bytes{0, 0, 0, 0, 2,    0,    10, 0, 9, 3, 0, 4, 0, 200, 0, 1, 4, 1,  0x40, 0x9C, 7, 5,
            0, 1, 8, 0, 0x00, 0x04, 5,  1, 1, 7, 0, 6, 1, 9,   0, 1, 1, 50, 0,    3,    1, 0});
  WriteSeed("fuzz_compio_connection", "errors",
            Bytes{0, 0, 4, 0, 10, 0, 1, 5, 0, 0, 3, 0, 1, 1, 0, 0xFF, 0xFF, 0xFF});
}

// The client's receive path: per message a kind byte (0 keyed frame, 1
// header-only frame, 2 raw, 3 raw cut to kind >> 6 bytes), a two-byte
// length and the message. Handled ids of each handler shape, an id no row
// has, an empty and a one-byte message, raw frames of 0 to 3 bytes.
void clientReceiveSeeds() {
  auto message = [](uint8_t kind, const Bytes& body) {
    Bytes out{kind, static_cast<uint8_t>(body.size()), static_cast<uint8_t>(body.size() >> 8)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
  };
  Bytes run;
  for (const Bytes& part :
       {message(0, {7, 0, 1, 2, 3}), message(4, {6, 0, 9}), message(1, {0x52, 0, 1, 0, 0, 0}),
        message(0, {0x59, 0x1B, 4, 0}), message(8, {0xFF, 0xFF, 1}), message(0, {}),
        message(1, {7}), message(2, {0x01, 0x20}), message(3, {1, 2, 3, 4}),
        message(0x43, {0x01, 0x20, 0, 0}), message(0xC3, {0x01, 0x20, 7, 0})})
    run.insert(run.end(), part.begin(), part.end());
  WriteSeed("fuzz_client_receive", "shapes", run);
  WriteSeed("fuzz_client_receive", "long", message(0, counting(4000)));
}

// The main view's message bodies: a stage byte, a body byte (0 network
// event, 1 gateway error) and the message. Every event kind, the codes the
// view acts on, a code past the name table, and messages cut short.
void viewMessageSeeds() {
  for (uint8_t stage = 0; stage < 4; ++stage)
    for (uint8_t kind = 0; kind < 3; ++kind)
      WriteSeed("fuzz_view_messages", "event" + std::to_string(stage) + std::to_string(kind),
                Bytes{stage, 0, 0, 0, kind});
  const std::pair<const char*, uint32_t> codes[] = {{"manager", 37}, {"team", 38}, {"area", 39},
                                                    {"log", 268},    {"max", 302}, {"past", 303}};
  for (const auto& [name, code] : codes)
    WriteSeed("fuzz_view_messages", std::string("error-") + name,
              Bytes{static_cast<uint8_t>(code % 4), 1, 0x16, 0x04, static_cast<uint8_t>(code),
                    static_cast<uint8_t>(code >> 8), 0, 0});
  WriteSeed("fuzz_view_messages", "error-short", Bytes{0, 1, 0x16, 0x04, 37, 0, 0});
}

// The world entry and the teleport: a pick byte (0 entry, 1 teleport) and
// the message after its id; a whole entry, one cut at its shortest, a
// teleport of each waiting kind.
void worldMessageSeeds() {
  auto seed = [](uint8_t pick, const Bytes& message) {
    Bytes out{pick};
    out.insert(out.end(), message.begin() + 2, message.end());
    return out;
  };
  cvgame::msg::PlayerLogin login;
  login.user = {{5, 6}};
  login.setRecordU16(228, 1);
  login.setRecordF32(234, 10.0f);
  login.classExtension = {1, 2, 3};
  Bytes entry;
  cvgame::msg::encode(login, entry);
  WriteSeed("fuzz_world_messages", "entry", seed(0, entry));
  WriteSeed("fuzz_world_messages", "entry-cut", seed(0, Bytes(entry.begin(), entry.begin() + 755)));
  for (const uint8_t kind : {3, 5, 12}) {
    cvgame::msg::Teleport teleport;
    teleport.mapId = 1;
    teleport.homeId = 70000;
    teleport.kind = kind;
    Bytes bytes;
    cvgame::msg::encode(teleport, bytes);
    WriteSeed("fuzz_world_messages", "teleport" + std::to_string(kind), seed(1, bytes));
  }
}

// The selection screen's bodies: a pick byte (0 role list, 1 player
// error, 2 gateway seed, 3 deletion result, 4 back to the login) and the
// message after its id.
void selectBodySeeds() {
  auto seed = [](uint8_t pick, const Bytes& message) {
    Bytes out{pick};
    out.insert(out.end(), message.begin() + 2, message.end());
    return out;
  };
  auto encoded = [](const auto& message) {
    Bytes bytes;
    cvgame::msg::encode(message, bytes);
    return bytes;
  };
  for (const std::vector<uint8_t>& slots :
       {std::vector<uint8_t>{}, {1}, {0, 2, 4}, {0, 1, 2, 3, 4}, {3, 3}}) {
    cvgame::msg::RoleList list;
    list.fatigueState = static_cast<uint8_t>(slots.size() % 4);
    list.onlineSeconds = 10800;
    for (const uint8_t slot : slots) {
      cvgame::msg::RoleEntry entry;
      entry.record.slot = slot;
      entry.record.roleId = 50u + slot;
      entry.record.equipLength = 3;
      entry.equip = {1, 2, 3};
      list.roles.push_back(entry);
    }
    WriteSeed("fuzz_select_bodies",
              "roles" + std::to_string(slots.size()) + "-" +
                  std::to_string(slots.empty() ? 0 : slots.back()),
              seed(0, encoded(list)));
  }
  for (const uint32_t code : {13u, 150u, 400u})
    WriteSeed("fuzz_select_bodies", "error" + std::to_string(code),
              seed(1, encoded(cvgame::msg::PlayerError{.unread = {}, .code = code})));
  WriteSeed("fuzz_select_bodies", "gateway",
            seed(2, encoded(cvgame::msg::GatewayConnect{.seed = 9, .tick = 7})));
  for (const uint8_t slot : {2, 3, 7})
    WriteSeed("fuzz_select_bodies", "deleted" + std::to_string(slot),
              seed(3, encoded(cvgame::msg::DeleteRoleResult{.slot = slot})));
  WriteSeed("fuzz_select_bodies", "back", Bytes{4});
}

// The appearance messages whole: a normal record, the disappearances, a
// detail pack with a name and a team section, a corpse, a mercenary's
// move and turn, two script buffs, and the two requests.
void appearMessageSeeds() {
  cvgame::msg::PlayerOtherAppear appear;
  appear.databaseId = 500;
  appear.player.words[0] = 20;
  appear.detailStamp = 3;
  appear.position[0] = 10.0f;
  writeGameSeed("appear", appear);
  writeGameSeed("disappear", cvgame::msg::PlayerDisappear{.player = appear.player});
  cvgame::msg::PlayerAppearDetail detail;
  detail.databaseId = 500;
  detail.rest.assign(74, 0);
  detail.rest[72] = 0x01;  // flags at 78: the name
  detail.rest[73] = 0x02;  // and the team
  detail.rest.insert(detail.rest.end(), {3, 'A', 'n', 'n'});
  for (int i = 0; i < 12; ++i) detail.rest.push_back(static_cast<uint8_t>(i));
  detail.rest.insert(detail.rest.end(), {2, 1, 'O', 'w', 'x'});
  writeGameSeed("detail", detail);
  cvgame::msg::NpcAppear npc;
  npc.npcId = 1001;
  npc.position[0] = 14.0f;
  npc.moveTarget[0] = 15.0f;
  npc.speed = 2.0f;
  npc.facing[2] = 1.0f;
  npc.seat = 255;
  writeGameSeed("npc-appear", npc);
  writeGameSeed("npc-leaves", cvgame::msg::NpcDisappear{.who = appear.player});
  writeGameSeed("corpse-made",
                cvgame::msg::NpcCreateCorpse{.npc = appear.player, .corpse = appear.player});
  cvgame::msg::CorpseAppear corpse;
  corpse.npcId = 3001;
  corpse.entries.assign(2 * cvgame::msg::CorpseAppear::kEntrySize, 0);
  corpse.entries[8] = 2;   // the first entry's place in the bag
  corpse.entries[14] = 9;  // and its compact item's length
  writeGameSeed("corpse-appear", corpse);
  cvgame::msg::MercenaryAppear mercenary;
  mercenary.speed = 1.5f;
  mercenary.record[4] = 17;  // the monster id at 70
  mercenary.aiState = 2;
  writeGameSeed("mercenary-appear", mercenary);
  cvgame::msg::MercenaryMove move;
  move.speed = 2.0f;
  writeGameSeed("mercenary-move", move);
  writeGameSeed("mercenary-turn", cvgame::msg::MercenaryDirection{});
  cvgame::msg::LuaBuffAppear buffs;
  buffs.entityType = 1;
  buffs.entries.assign(2 * cvgame::msg::LuaBuffAppear::kEntrySize, 3);
  writeGameSeed("script-buffs", buffs);
  writeGameSeed("request-detail", cvgame::msg::RequestAppearDetail{.databaseId = 500});
  writeGameSeed("request-equipment", cvgame::msg::RequestEquipData{.databaseId = 500});
}

// The player notices whole: a card with a free text, integer and string
// properties, a switch word, a team member's points, a rename result and
// two error notices.
void playerNoticeSeeds() {
  cvgame::msg::PlayerInfo info;
  cvgame::msg::setFieldText(info.name, sizeof info.name, "Ann");
  info.classCode = 312567800u;
  info.sex = 1;
  info.level = 40;
  info.mapId = 12;
  info.freeText = {'h', 'i', 0};
  writeGameSeed("player-info", info);
  writeGameSeed("property-integer", cvgame::msg::PlayerPropertyInteger{
                                        .player = {{7, 1}}, .entries = {{3, 40}, {20, 7}}});
  writeGameSeed("property-string", cvgame::msg::PlayerPropertyString{
                                       .player = {{7, 1}}, .record = {1, 55, 3, 'a', 'b', 'c'}});
  writeGameSeed("switch", cvgame::msg::PlayerSwitch{.player = {{7, 1}}, .words = {0x800, 1}});
  writeGameSeed("attr-changed",
                cvgame::msg::PlayerAttrChanged{.kind = 1, .value = 3, .maximum = 9});
  writeGameSeed("rename", cvgame::msg::RenameResult{.result = 0x20});
  writeGameSeed("error-item-full",
                cvgame::msg::PlayerErrorNotice{.code = 95, .value1 = 77, .value2 = 3});
  writeGameSeed("error-impl", cvgame::msg::PlayerErrorNotice{.code = 271, .value1 = 2});
}

// The movement messages whole: a move, a point fix, a forced walk, the
// move release, the five abilities and a turn to a target.
void movementMessageSeeds() {
  cvgame::msg::Mpid player;
  player.words[0] = 20;
  player.words[1] = 1;
  writeGameSeed("other-move",
                cvgame::msg::PlayerOtherMove{.position = {1, 0, 2}, .player = player});
  writeGameSeed("point-fix", cvgame::msg::PlayerPointFix{.direction = {0, 0, 1}, .player = player});
  writeGameSeed("force-move", cvgame::msg::PlayerForceMove{.point = {7, 0, 9}, .distance = 2.5f});
  writeGameSeed("can-move", cvgame::msg::PlayerCanMove{});
  writeGameSeed("ability",
                cvgame::msg::AbilityUse{.ability = 71, .target = {0, 0, 1}, .player = player});
  writeGameSeed("ability-run",
                cvgame::msg::AbilityUseRun{.ability = 71, .speed = 3.0f, .player = player});
  writeGameSeed("ability-run-to", cvgame::msg::AbilityUseRunToPos{
                                      .ability = 71, .destination = {8, 0, 8}, .player = player});
  writeGameSeed("ability-turn",
                cvgame::msg::AbilityUseTurnToDir{.ability = 71, .turn = 0.25f, .player = player});
  writeGameSeed(
      "ability-jump",
      cvgame::msg::AbilityUseJump{.ability = 80, .jump = {0, 4, 1}, .first = 5, .player = player});
  writeGameSeed("turn-to-target",
                cvgame::msg::PlayerTurnToTarget{.player = player, .direction = {1, 0, 0}});
}

// The skill and combat messages whole: a cast and its end, effects with
// two records, a use with two targets, the exact-length ones, two integer
// properties, the battle information and the two client messages.
void skillMessageSeeds() {
  cvgame::msg::Mpid someone;
  someone.words[0] = 20;
  someone.words[1] = 1;
  cvgame::msg::SkillCast cast;
  cast.caster = someone;
  cast.castKind = 1;
  cast.castMs = 1500;
  writeGameSeed("skill-cast", cast);
  writeGameSeed("skill-cast-end",
                cvgame::msg::SkillCastEnd{.caster = someone, .skillId = 901, .level = 3});
  cvgame::msg::SkillEffect effect;
  effect.targetType = 1;
  effect.target = someone;
  effect.records.resize(2);
  effect.records[0].kind = 150;
  effect.records[1].scriptFlag = 1;
  writeGameSeed("skill-effect", effect);
  cvgame::msg::UseSkill use;
  use.userType = 1;
  use.user = someone;
  use.point[0] = 5.0f;
  use.targets = {{1, someone}, {2, someone}};
  writeGameSeed("use-skill", use);
  writeGameSeed("spell-delay", cvgame::msg::SpellDelay{.kind = 1, .who = someone, .delay = 900});
  writeGameSeed("spell-broken", cvgame::msg::SpellBroken{.entityType = 1, .who = someone});
  writeGameSeed("target",
                cvgame::msg::TargetSet{.target = someone, .chooserKind = 1, .chooser = someone});
  writeGameSeed("entity-state",
                cvgame::msg::EntityState{.entityType = 1, .who = someone, .state = 5});
  writeGameSeed("battle-start", cvgame::msg::BattleStart{.entityType = 1, .who = someone});
  writeGameSeed("battle-end", cvgame::msg::BattleEnd{.entityType = 1, .who = someone});
  cvgame::msg::EntityProInteger properties;
  properties.entityType = 4;
  properties.records = {{21, 33}, {72, 5}};
  writeGameSeed("integer-properties", properties);
  writeGameSeed("battle-info", cvgame::msg::BattleInfo{.rest = {1, 2, 3, 4}});
  writeGameSeed("skill-on-target",
                cvgame::msg::SkillOnTarget{.skillIndex = 5, .level = 3, .targetKind = 2});
  writeGameSeed("cast-complete", cvgame::msg::CastComplete{});
}

// The timed use of an item, its end and the use-complete notice.
void itemUseSeeds() {
  const cvgame::msg::Mpid someone{{20, 1}};
  writeGameSeed("item-use", cvgame::msg::ItemUse{.user = someone, .useMs = 2500});
  writeGameSeed("item-use-end", cvgame::msg::ItemUseEnd{.user = someone});
  writeGameSeed("item-use-complete", cvgame::msg::ItemUseComplete{});
}

// The inventory's and the equipment records' messages and requests: the
// lists (one whose data length stops before its last record), a new item,
// moves, a container's count with its key, the quality step, a signature,
// a teleport card, times, freezes, locks and fetches; another player's
// equipment shown and emptied, a record got, repaired and abandoned, a use
// with its text and an absolute take-off.
void inventoryMessageSeeds() {
  namespace msg = cvgame::msg;
  const msg::Mpid user{{42, 1}};
  std::vector<zephrin::Item> items(3);
  for (uint8_t slot = 0; slot < items.size(); ++slot) {
    items[slot].nID = 1001u + slot;
    items[slot].cSlot = slot;
    items[slot].wCountOrEndure = static_cast<uint16_t>(5 + slot);
  }
  items[2].nTime = 1086400;
  msg::ItemInventory inventory;
  static_cast<msg::InventoryList&>(inventory) = msg::InventoryList::of(items);
  writeGameSeed("inventory", inventory);
  inventory.dataLength = static_cast<uint16_t>(inventory.dataLength - 3);
  writeGameSeed("inventory-short-length", inventory);
  msg::ItemEquipList equipment;
  static_cast<msg::InventoryList&>(equipment) = msg::InventoryList::of({items[0], items[1]});
  writeGameSeed("equip-list", equipment);
  zephrin::CompactItem compact{};
  const int32_t size = items[0].encode(compact, false);
  writeGameSeed("item-get",
                msg::ItemGet{.mode = 0, .record = Bytes(compact.begin(), compact.begin() + size)});
  writeGameSeed("item-move", msg::ItemMove{{.from = 0, .to = 4, .count = 2}});
  writeGameSeed(
      "item-count-key",
      msg::ItemCount{.reason = 70, .slot = 1, .count = 3, .hasKey = true, .storedKey = 1003});
  writeGameSeed("item-endure", msg::ItemEndure{.location = 1, .endurance = 19, .player = user});
  writeGameSeed("item-quality", msg::ItemQuality{.player = user, .itemId = 1002, .step = 9});
  writeGameSeed("item-gem-failed", msg::ItemGemFailed{{.player = user, .result = 2}});
  writeGameSeed("item-sign", msg::ItemSignInfo{.slot = 1, .signature = "Ann"});
  writeGameSeed("teleport-point",
                msg::RecordTeleportPoint{.itemId = 1001, .mapId = 1, .position = {10, 0, 10}});
  writeGameSeed("freeze-reply", msg::RemoveFreezeReply{.location = 1, .slot = 2, .time = 60});
  writeGameSeed("item-time", msg::ItemTime{.slot = 2, .time = 1086400});
  writeGameSeed("item-lock", msg::ItemLock{.slot = 1, .locked = 1});
  writeGameSeed("fetch-to-item", msg::FetchToItem{.slot = 0, .amount = 40});
  writeGameSeed("item-gold", msg::ItemGold{.money = 12345});
  writeGameSeed("request-move", msg::ItemMoveRequest{{.from = 0, .to = 4, .count = 0}});
  writeGameSeed("request-flags", msg::PlayerFlags{.low = 1, .high = 0x10000});
  writeGameSeed(
      "equip-show",
      msg::EquipShow{
          .player = user, .position = 7, .record = Bytes(compact.begin(), compact.begin() + size)});
  writeGameSeed("equip-show-emptied", msg::EquipShow{.player = user, .position = 8, .record = {}});
  writeGameSeed("equip-get",
                msg::EquipGet{.record = Bytes(compact.begin(), compact.begin() + size)});
  writeGameSeed("equip-fix",
                msg::EquipFix{.index = 7, .endurance = 0, .maximum = 100, .player = user});
  writeGameSeed("equip-abandon", msg::EquipAbandon{.index = 27, .itemId = 1001});
  msg::ItemUseTextRequest signing{{.slot = 1, .targetKind = 3, .target = {}, .targetSlot = 2}};
  msg::setFieldText(signing.text, sizeof signing.text, "Ann");
  writeGameSeed("request-use-text", signing);
  writeGameSeed("request-take-off-absolute",
                msg::ItemUnequipRequest{.from = 20, .to = 3, .absolute = true});
}

// The NPC shop, teaching and conversation messages, for the shop NPC 24:2
// in contact and the teacher 25:2 of the game target's world; the goods
// lists' target reads 1396 and 252 in runs of its own.
void npcMessageSeeds() {
  const cvgame::msg::Mpid shop{{24, 2}};
  const cvgame::msg::Mpid teacher{{25, 2}};
  const cvgame::msg::NpcGoodsListNormal opening{
      .npc = shop, .openMode = 0, .shopFlag = 1, .discount = 0.1f, .goodsCount = 3, .listId = 8};
  writeGameSeed("npc-shop-open", opening);
  cvgame::msg::NpcGoodsList part{.listId = 8, .first = 1};
  part.goods.resize(2);
  part.goods[0][0] = 11;
  part.stock = {{0, 5}, {2, 65535}};
  writeGameSeed("npc-goods-list", part);
  writeGameSeed("npc-discount", cvgame::msg::NpcDiscount{.npc = teacher, .discount = 0.5f});
  cvgame::msg::NpcTeachSkills skills;
  skills.npc = teacher;
  skills.entries.resize(2);
  writeGameSeed("npc-teach-skills", skills);
  cvgame::msg::NpcTeachRecipes recipes;
  recipes.npc = teacher;
  recipes.entries.resize(2);
  writeGameSeed("npc-teach-recipes", recipes);
  writeGameSeed("npc-dialog-close", cvgame::msg::NpcDialogClose{.npc = shop});
  for (uint8_t kind = 0; kind <= 6; ++kind) {
    cvgame::msg::NpcAction act{.npc = shop, .kind = kind, .speed = 1.0f};
    act.target[0] = 3.0f;
    writeGameSeed(("npc-action-" + std::to_string(kind)).c_str(), act);
  }
  writeGameSeed("npc-coma", cvgame::msg::NpcComa{.npc = shop, .coma = 1});
  writeGameSeed("npc-conversation", cvgame::msg::NpcConversation{.npc = shop, .renew = 1});
  writeGameSeed("npc-goods-page", cvgame::msg::NpcGoodsPage{.listId = 8, .first = 10, .flag = 1});
  // Runs for the goods lists: an opening, parts, a smaller opening.
  Bytes openingBytes;
  Bytes partBytes;
  cvgame::msg::encode(opening, openingBytes);
  cvgame::msg::encode(part, partBytes);
  Bytes run;
  for (const Bytes* one : {&openingBytes, &partBytes, &openingBytes}) {
    run.push_back(static_cast<uint8_t>(one->size()));
    run.insert(run.end(), one->begin(), one->end());
  }
  WriteSeed("fuzz_goods_lists", "open-and-fill", run);
}

// The pet messages and the resurrection offer with its answer: a pet
// shown in the second slot, hidden, moved, ridden and renamed.
void petAndResurrectionSeeds() {
  cvgame::msg::PetShow shown;
  shown.position = 20;
  shown.owner.words[0] = 20;
  shown.monsterId = 3;
  cvgame::msg::setFieldText(shown.name, sizeof shown.name, "Rex");
  shown.offset[0] = 1.0f;
  writeGameSeed("pet-show", shown);
  writeGameSeed("pet-hide", cvgame::msg::PetShowCancel{.owner = shown.owner, .second = 1});
  cvgame::msg::PetMove move;
  move.owner = shown.owner;
  move.offset[2] = -1.0f;
  move.mode = 1;
  writeGameSeed("pet-move", move);
  writeGameSeed("pet-ride", cvgame::msg::PetRide{.owner = shown.owner});
  writeGameSeed("pet-ride-off", cvgame::msg::PetRideCancel{.owner = shown.owner});
  cvgame::msg::PetNameChange rename;
  rename.owner = shown.owner;
  rename.position = 20;
  rename.name = "Fido";
  writeGameSeed("pet-rename", rename);
  writeGameSeed("resurrect-offer", cvgame::msg::ResurrectByOther{.offering = shown.owner});
  writeGameSeed("resurrect-answer", cvgame::msg::ResurrectAnswer{.answer = 1});
}

}  // namespace

void NetworkSeeds() {
  playerNoticeSeeds();
  appearMessageSeeds();
  petAndResurrectionSeeds();
  skillMessageSeeds();
  itemUseSeeds();
  inventoryMessageSeeds();
  npcMessageSeeds();
  movementMessageSeeds();
  selectBodySeeds();
  worldMessageSeeds();
  framingSeeds();
  messageQueueSeeds();
  connectionSeeds();
  clientReceiveSeeds();
  viewMessageSeeds();
}

}  // namespace orvix::seeds
