// The world's message families (appearance, player notices, movement and
// The world's message families (appearance, player notices, movement and
// abilities, skills and combat, pets, resurrection, NPC shops, teachers and
// conversations, equipment and items, crafting and stalls, trades and
// gifts, script buffs, reward and account notices, guild logs and faction
// positions, the state notices) through the dispatch of a headless game
// object that has a user, two players (one with a stored appearance
// record), an NPC, a weapon trader in contact, a skill teacher, a corpse
// and a mercenary in view, one of them fading in and one fading out, and
// the user targeting the NPC.
// The input is a whole message: its first two bytes pick the id (an id
// outside the families picks one of them by its value) and the rest is the
// body.
// Oracle: ASan finds no read past the length; a message the game object
// refuses (-1) leaves the character maps, the fade lists, the appearance
// records, the goods lists, the user's target and contact and the user's
// reward record and account values as they were;
// no hit that a skill effect (225) holds back is still pending after the
// world's characters ran 5 s, and none outlives its owner (the world
// cleared, ASan finds no held hit read after its character went).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "client/characters/client_char_npc.h"
#include "client/characters/client_char_user.h"
#include "game_fuzz_world.h"
#include "zephrin/player_appear.h"

namespace {

using client::characters::CClientCharBase;
using client::characters::CClientCharNPC;
using client::characters::CClientCharPlayer;
using client::characters::CClientCharUser;
using orvix::kernel::bxMPID;

// The ids of the families, as the game object dispatches them.
constexpr std::array<uint16_t, 112> kFamilyIds = {
    282, 287, 1327, 243, 244, 1119, 1128, 1129, 1147, 1148, 1149, 1183, 1262, 765, 380, 381, 376,
    775, 1386, 1033, 1315, 41, 822, 30, 285, 286, 1177, 264, 1120, 1144, 1145, 1146, 1283, 1179,
    224, 772, 225, 1121, 1123, 1124, 1126, 1150, 1151, 1152, 1160, 260, 1157, 207, 206, 215, 210,
    209, 211, 252, 1396, 1314, 256, 258, 255, 628, 1292, 340, 341, 342, 1264, 308, 349, 350, 355,
    1266, 410, 407, 1313, 404, 414, 415, 418, 420, 421, 500, 502, 499, 507, 172, 174, 352,
    // script buffs, reward and account notices
    1323, 1324, 1325, 1341, 1342, 1343, 1345, 1259, 1362, 1413,
    // guild logs, manor records, battlefield positions, temporary faction
    1217, 1218, 1405, 1356, 1358, 1159,
    // state notices
    399, 699, 777, 819, 1176, 1190, 1236, 1309, 1310, 1312};

uint16_t familyId(uint16_t wanted) {
  for (const uint16_t id : kFamilyIds)
    if (id == wanted) return id;
  return kFamilyIds[wanted % kFamilyIds.size()];
}

// The goods lists the seeds name, made by the world before each message.
constexpr uint32_t kGoodsListIds[] = {0, 8};

// What a refused message must leave alone.
struct Snapshot {
  std::map<bxMPID, CClientCharPlayer*> players;
  std::map<bxMPID, CClientCharBase*> npcs;
  std::map<bxMPID, CClientCharBase*> corpses;
  std::map<bxMPID, CClientCharBase*> mercenaries;
  std::map<CClientCharBase*, float> fadeIn;
  std::vector<std::pair<CClientCharBase*, float>> fadeOut;
  std::map<uint32_t, std::pair<const void*, std::vector<uint8_t>>> records;
  CClientCharUser* user = nullptr;
  int32_t targetType = 0;
  bxMPID targetId;
  int32_t targetIndex = 0;
  bxMPID contact;
  uint32_t contactId = 0;
  uint8_t contactType = 0;
  // Each goods list's entries as count, then per entry its record, stock
  // and slot.
  std::map<uint32_t, std::vector<int64_t>> goods;

  Snapshot(const cvgame::world::CGame& game, cvdata::GoodsListManager& lists)
      : players(game.m_mapPlayer),
        npcs(game.m_mapNPC),
        corpses(game.m_mapCorpse),
        mercenaries(game.m_mapMercenary),
        fadeIn(game.m_mapFadeIn),
        fadeOut(game.m_listFadeOut.begin(), game.m_listFadeOut.end()),
        user(game.m_pUser) {
    for (const auto& [databaseId, record] : game.m_mapAppearDetail) {
      std::vector<uint8_t> bytes(record->normal(),
                                 record->normal() + PlayerAppearPackRead::kNormalSize);
      const auto detail = record->detail();
      bytes.insert(bytes.end(), detail.begin(), detail.end());
      records[databaseId] = {record.get(), std::move(bytes)};
    }
    for (uint32_t listId : kGoodsListIds) {
      if (!lists.hasList(listId)) continue;
      cvdata::GoodsList& list = lists.getList(listId);
      std::vector<int64_t>& values = goods[listId];
      values.push_back(list.count());
      for (int32_t i = 0; i < list.count(); ++i) {
        const cvdata::ClientGoods& entry = *list.getGoods(i);
        for (uint8_t byte : entry.goodsData()) values.push_back(byte);
        values.push_back(entry.getStock());
        values.push_back(entry.getSlot());
      }
    }
    if (user != nullptr) {
      contact = user->_mpidContactNPC;
      contactId = user->_nContactNPCDBID;
      contactType = user->_cContactType;
      targetType = user->TargetType;
      targetId = user->TargetID;
      targetIndex = user->TargetIndex;
      rewards = rewardBytes(*user);
    }
  }
  // The user's reward record, new rewards' marks, day base, weekly value
  // and account values, as bytes.
  std::vector<uint8_t> rewards;

  static std::vector<uint8_t> rewardBytes(const CClientCharUser& user) {
    std::vector<uint8_t> out;
    const auto add = [&out](const auto& value) {
      const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
      out.insert(out.end(), bytes, bytes + sizeof value);
    };
    const zephrin::EncourageRecord& record = user._encourageRecord;
    add(record._nWeeklyLoginDays);
    add(record._nWeeklyOnlineTime);
    add(record._nCurrentOnlineTime);
    add(record._nLastSampleTime);
    add(record.flags._flags);
    add(user._acNewEncourage);
    add(user._wDayBase);
    add(user._nWeeklyValue);
    add(user._accountPoints);
    return out;
  }
  bool operator==(const Snapshot&) const = default;
};

template <class Kind>
Kind* character(uint32_t key, uint32_t type) {
  auto* one = new Kind(0);
  one->MPID = bxMPID{key, type};
  return one;
}

// The characters in view, as the encoders' samples name them: the players
// are 20:1 (database id 500) and 21:1, the NPC 20:0, the corpse 21:0, the
// mercenary 22:0; the user is 1:1.
void populate(cvgame::world::CGame& game, cvdata::GoodsListManager& lists) {
  for (uint32_t listId : kGoodsListIds) lists.getList(listId).resize(3);
  game.setInGame(true);
  auto* user = character<CClientCharUser>(1, 1);
  game.setUser(user);
  auto* seen = character<CClientCharPlayer>(20, 1);
  seen->setDBID(500);
  game.addPlayer(seen);
  game.addPlayer(character<CClientCharPlayer>(21, 1));
  auto* npc = character<CClientCharBase>(20, 0);
  game.addNPC(npc);
  game.addCorpse(character<CClientCharBase>(21, 0));
  game.addMercenary(character<CClientCharBase>(22, 0));
  auto record = std::make_unique<PlayerAppearPackRead>();
  std::vector<uint8_t> normal(PlayerAppearPackRead::kNormalSize, 0);
  normal[0] = 20;
  record->setBuffNormal(normal.data(), static_cast<uint32_t>(normal.size()));
  game.m_mapAppearDetail[500] = std::move(record);
  game.addAppearChar(seen);
  game.addDisappearChar(character<CClientCharPlayer>(23, 1));
  user->TargetType = 2;
  user->TargetID = npc->MPID;
  user->TargetIndex = 0;
  // A weapon trader in contact and a skill teacher: 24:2 and 25:2.
  auto* trader = new CClientCharNPC();
  trader->MPID = bxMPID{24, 2};
  trader->_nNPCType = 13;
  trader->DBID = 700;
  game.addNPC(trader);
  auto* teacher = new CClientCharNPC();
  teacher->MPID = bxMPID{25, 2};
  teacher->_nNPCType = 21;
  teacher->DBID = 701;
  game.addNPC(teacher);
  user->setContactNPC(trader->MPID, trader->DBID);
  user->_cContactType = 0;
}

// Every character of the world, in view or fading.
std::vector<CClientCharBase*> everyCharacter(const cvgame::world::CGame& game) {
  std::vector<CClientCharBase*> all;
  for (const auto& [id, player] : game.m_mapPlayer) all.push_back(player);
  for (const auto* map : {&game.m_mapNPC, &game.m_mapCorpse, &game.m_mapMercenary})
    for (const auto& [id, one] : *map) all.push_back(one);
  for (const auto& [one, elapsed] : game.m_listFadeOut) all.push_back(one);
  return all;
}

// The characters run 5 s in steps of a tenth; a held hit is due by then.
void runHeldHitsOut(cvgame::world::CGame& game) {
  const std::vector<CClientCharBase*> all = everyCharacter(game);
  for (int step = 0; step < 50; ++step)
    for (CClientCharBase* one : all) one->update(0.1f, 0, 0);
  for (CClientCharBase* one : all)
    if (!one->_listHitInfo.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static GameFuzzWorld world;
  if (size < 2) return 0;
  cvgame::world::CGame& game = world.reset();
  populate(game, world.goodsLists());
  const uint16_t id = familyId(static_cast<uint16_t>(data[0] | data[1] << 8));
  // An exact copy with the picked id, so that ASan sees a read past the length.
  auto message = std::make_unique<uint8_t[]>(size);
  std::copy(data, data + size, message.get());
  message[0] = static_cast<uint8_t>(id & 0xFF);
  message[1] = static_cast<uint8_t>(id >> 8);

  const Snapshot before(game, world.goodsLists());
  const int answer = game.handleMessage(id, nullptr, message.get(), static_cast<uint32_t>(size));
  if (answer == -1 && !(Snapshot(game, world.goodsLists()) == before)) std::abort();
  runHeldHitsOut(game);
  game.clearWorld(false);
  return 0;
}
