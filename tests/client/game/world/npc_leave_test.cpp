// NPCs, corpses and mercenaries leaving the view through their messages,
// a dead NPC turning into its corpse, a mercenary's moves, and the script
// buffs of a character coming into view: unknown characters, short
// messages and the lengths the buff record must have.
#include <gtest/gtest.h>

#include <lauxlib.h>

#include <cstring>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_mercenary.h"
#include "client/characters/client_char_npc.h"
#include "client/game/messages/appear_messages.h"
#include "orvix/engine/ntransform.h"
#include "player_appear_fixture.h"
#include "zephrin/buff_data.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharMercenary;
using client::characters::CClientCharNPC;

// Adds to the appearing-player fixture a recorder for dialog calls and helpers that send typed
// messages. The tests look into the game's own maps and fade lists to see where a character went.
class NpcLeaveTest : public AppearingPlayerTest {
 protected:
  void SetUp() override {
    AppearingPlayerTest::SetUp();
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    // Every dialog operation becomes one note, "name:operation value", in the recorder that also
    // holds the user's and the scripts' calls; removing the map dot of key 40 reads
    // "CDlgSamllMap:removeDot 40". The 0 returned is the answer the game gets for any operation.
    points_.dialogs.set([this](std::string_view name, std::string_view operation, int64_t value) {
      recorder_.note(std::string(name) + ":" + std::string(operation) + " " +
                     std::to_string(value));
      return int64_t{0};
    });
  }
  // Encodes the message and returns the handler's answer. The length passed is that of the
  // encoding, so tests of a wrong length change the bytes themselves and call handleMessage
  // directly.
  template <typename Message>
  int handle(const Message& message) {
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(message, bytes);
    return game_->handleMessage(Message::kId, nullptr, bytes.data(),
                                static_cast<uint32_t>(bytes.size()));
  }
  // The key goes into the first word and the index into the second; swapped, the lookups by id
  // would miss.
  static cvgame::msg::Mpid wire(const bxMPID& id) {
    cvgame::msg::Mpid mpid;
    mpid.words[0] = id.key;
    mpid.words[1] = id.index;
    return mpid;
  }
  // The game takes the NPC over, and the pointer is kept by tests to recognise the same object
  // later as a corpse or in the fade-out list.
  CClientCharNPC* addNpc(uint32_t key) {
    auto* npc = new CClientCharNPC();
    npc->MPID = bxMPID{key, 2};
    game_->addNPC(npc);
    return npc;
  }
  // Compares addresses without reading the character, so it tells whether this very object is
  // fading, not one with an equal id.
  bool fadingOut(const CClientCharBase* character) const {
    for (const auto& [one, elapsed] : game_->m_listFadeOut)
      if (one == character) return true;
    return false;
  }
};

TEST_F(NpcLeaveTest, AnNpcLeavesItsMapAndTheUsersTargetFadingOut) {
  auto* user = new NotedUser(recorder_, "me", bxMPID{1, 1});
  game_->addPlayer(user);
  game_->setUser(user);
  CClientCharNPC* npc = addNpc(40);
  user->setTargetInfo(2, 0, npc->MPID);
  // Without a target at this point the later check that it is gone would pass for nothing.
  ASSERT_TRUE(user->hasTarget());
  user->_mpidContactNPC = npc->MPID;
  EXPECT_EQ(handle(cvgame::msg::NpcDisappear{.who = wire(npc->MPID)}), 0);
  EXPECT_EQ(game_->LookupNPC(bxMPID{40, 2}), nullptr);
  EXPECT_TRUE(fadingOut(npc));
  EXPECT_FALSE(user->hasTarget());
  // Each call must come exactly once: the contact ended, the scripts told and the map dot removed.
  // The 40 in two of them is the NPC's key.
  for (const char* call : {"CClientCharUser:endContact 0", "MoveEventTriggers:npcDisappear 40",
                           "CDlgSamllMap:removeDot 40"})
    EXPECT_EQ(recorder_.count(call), 1u) << call;
  // Unknown: nothing; short: refused.
  EXPECT_EQ(handle(cvgame::msg::NpcDisappear{.who = wire(bxMPID{41, 2})}), 0);
  // The id stands in the first two bytes, low byte first: 244 and 0. The other seven are zero,
  // which makes 9 bytes, one less than the id and the two 4-byte words of an Mpid take.
  const uint8_t shortMessage[9] = {244 & 0xFF, 244 >> 8};
  EXPECT_EQ(game_->handleMessage(244, nullptr, shortMessage, sizeof shortMessage), -1);
  EXPECT_EQ(logged("[GMA2C_NPC_DISAPPEAR] bad length 9\r\n"), 1u);
}

TEST_F(NpcLeaveTest, OnlyADeadNpcBecomesItsCorpseWhichThenLeavesAsACorpse) {
  const cvgame::msg::Mpid corpseId = wire(bxMPID{90, 6});
  // Sent before any NPC exists, so the unknown NPC is refused with -1, while the living one below
  // gets 0 and stays as it is.
  EXPECT_EQ(handle(cvgame::msg::NpcCreateCorpse{.npc = wire(bxMPID{40, 2}), .corpse = corpseId}),
            -1);
  CClientCharNPC* npc = addNpc(40);
  EXPECT_EQ(handle(cvgame::msg::NpcCreateCorpse{.npc = wire(npc->MPID), .corpse = corpseId}), 0);
  EXPECT_EQ(game_->LookupNPC(bxMPID{40, 2}), npc);  // living: left alone
  // Setting the state by hand stands for the death; the same message now takes effect.
  npc->_eState = 7;
  EXPECT_EQ(handle(cvgame::msg::NpcCreateCorpse{.npc = wire(npc->MPID), .corpse = corpseId}), 0);
  EXPECT_EQ(game_->LookupNPC(bxMPID{40, 2}), nullptr);
  // The object itself moves from the NPCs to the corpses. It loses its old id {40, 2}, takes the
  // corpse's {90, 6} and changes its type to 6, so a pointer to it stays good while a lookup by
  // the old id finds nothing.
  EXPECT_EQ(game_->lookupCorpse(bxMPID{90, 6}), npc);
  EXPECT_EQ(npc->getType(), 6);
  EXPECT_EQ(npc->MPID, (bxMPID{90, 6}));
  EXPECT_FLOAT_EQ(npc->_fCorpseFade, 1.0f);
  // From here on the corpse's id is the one to send, and it ends in the same fade-out list as a
  // leaving NPC.
  EXPECT_EQ(handle(cvgame::msg::CorpseDisappear{.who = corpseId}), 0);
  EXPECT_EQ(game_->lookupCorpse(bxMPID{90, 6}), nullptr);
  EXPECT_TRUE(fadingOut(npc));
}

// A loot entry of 90 bytes: its head, then the compact item.
cvgame::msg::Bytes lootEntry(uint32_t itemNumber, uint8_t position, const zephrin::Item& item) {
  // Starts as zeros, so bytes 9 to 13 and whatever follows a short item stay 0. The number is at
  // 0, the count at 4, the position at 8, the item's length at 14 and the item at 16.
  cvgame::msg::Bytes entry(cvgame::msg::CorpseAppear::kEntrySize, 0);
  std::memcpy(entry.data(), &itemNumber, 4);
  const uint32_t count = 3;
  std::memcpy(entry.data() + 4, &count, 4);
  entry[8] = position;
  zephrin::CompactItem compact{};
  // The encoded length varies with the item, so it is stored in the entry and just that many bytes
  // are copied; 90 - 16 leaves room for 74.
  const auto length = static_cast<uint16_t>(item.encode(compact, false));
  std::memcpy(entry.data() + 14, &length, 2);
  std::memcpy(entry.data() + 16, compact.data(), length);
  return entry;
}

TEST_F(NpcLeaveTest, ACorpseAppearsWithItsNpcsNameAndItsBagsLoot) {
  cvgame::msg::CorpseAppear appear;
  appear.corpse = wire(bxMPID{90, 6});
  appear.npcId = 3001;
  appear.position[0] = 2.0f;
  appear.lootBag = wire(bxMPID{500, 9});
  for (uint8_t i = 0; i < 8; ++i) appear.identity[i] = static_cast<uint8_t>(0xA0 + i);
  zephrin::Item sword;
  sword.nID = 7001;
  sword.wCountOrEndure = 40;
  // The first entry's number agrees with its item's, 7001. The second names 7002 but carries a
  // default item, which is what the log line checked further down reports.
  for (const auto& entry : {lootEntry(7001, 2, sword), lootEntry(7002, 5, zephrin::Item{})})
    appear.entries.insert(appear.entries.end(), entry.begin(), entry.end());
  // Without the NPC's information: logged and dropped.
  EXPECT_EQ(handle(appear), 0);
  EXPECT_EQ(game_->lookupCorpse(bxMPID{90, 6}), nullptr);
  EXPECT_EQ(logged("[CGame::OnA2CCorpseAppear]npc can't be found here,maybe my config/npc.xml is "
                   "wrong!\n"),
            1u);
  zephrin::NPC_In_Map info;
  info.sName = "Wolf";
  info.nNPCLevel = 9;
  info.nBodyID = 44;
  // The key must equal the message's npcId, since name, level and body come from this information
  // and not from the message.
  game_->m_mapNPCInfo[3001] = info;
  ASSERT_EQ(handle(appear), 0);
  auto* corpse = dynamic_cast<CClientCharNPC*>(game_->lookupCorpse(bxMPID{90, 6}));
  ASSERT_NE(corpse, nullptr);
  EXPECT_EQ(corpse->Name, "Wolf");
  EXPECT_EQ(corpse->getLevel(), 9);
  EXPECT_EQ(corpse->getType(), 6);
  EXPECT_EQ(corpse->_mpidLootBag, (bxMPID{500, 9}));
  const uint8_t identity[8] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
  EXPECT_EQ(std::memcmp(corpse->_corpseIdentity, identity, sizeof identity), 0);
  // Its body of the information's look, under the NPCs' node.
  ASSERT_NE(corpse->_transform, nullptr);
  EXPECT_EQ(corpse->_transform->getParent(), game_->m_lpNodeNPC.get());
  EXPECT_EQ(game_->m_mapFadeIn.count(corpse), 1u);
  // Indexing the map would create an empty bag if none were there; the size check below then ends
  // the test before at() could throw.
  const auto& bag = game_->m_mapItemBySN[bxMPID{500, 9}];
  ASSERT_EQ(bag.size(), 2u);
  // The bag is keyed by the entry's position byte, 2 and 5, not by the order of arrival.
  EXPECT_EQ(uint32_t{bag.at(2)._ID}, 7001u);
  EXPECT_EQ(uint32_t{bag.at(2)._Count}, 3u);
  EXPECT_EQ(uint32_t{bag.at(2)._Item.nID}, 7001u);
  EXPECT_EQ(uint16_t{bag.at(2)._Item.wCountOrEndure}, 40);
  // The mismatched entry is kept in the bag under its own number, although it is logged.
  EXPECT_EQ(uint32_t{bag.at(5)._ID}, 7002u);
  EXPECT_EQ(logged("[OnA2CCorpseAppear:setMPIDLootBag:nItemID :7002\r\n]"), 1u);
  // The same corpse again is the same object; a count the bytes do not
  // hold is refused.
  ASSERT_EQ(handle(appear), 0);
  EXPECT_EQ(game_->lookupCorpse(bxMPID{90, 6}), corpse);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(appear, bytes);
  // The second entry is now 89 bytes long while the count still says two.
  bytes.resize(bytes.size() - 1);
  EXPECT_EQ(game_->handleMessage(1128, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())),
            -1);
}

TEST_F(NpcLeaveTest, AMercenaryMovesTurnsAndLeaves) {
  cvgame::msg::MercenaryMove move;
  move.mercenary = wire(bxMPID{70, 7});
  move.from[0] = 4.0f;
  move.target[0] = 9.0f;
  move.speed = 2.5f;
  // A move for an unknown mercenary is an error, unlike the disappearance of an unknown one at the
  // end, which answers 0.
  EXPECT_EQ(handle(move), -1);
  auto* mercenary = new CClientCharMercenary();
  mercenary->MPID = bxMPID{70, 7};
  game_->addMercenary(mercenary);
  EXPECT_EQ(handle(move), 0);
  // The move first puts the mercenary at its starting point, so x is 4 and not yet the target's 9.
  EXPECT_FLOAT_EQ(mercenary->_vPosition.x, 4.0f);
  EXPECT_FLOAT_EQ(mercenary->getSpeed(1), 2.5f);
  cvgame::msg::MercenaryDirection turn;
  turn.mercenary = move.mercenary;
  turn.direction[2] = 1.0f;
  EXPECT_EQ(handle(turn), 0);
  EXPECT_EQ(handle(cvgame::msg::MercenaryDisappear{.who = move.mercenary}), 0);
  EXPECT_EQ(game_->lookupMercenary(bxMPID{70, 7}), nullptr);
  EXPECT_TRUE(fadingOut(mercenary));
  EXPECT_EQ(handle(cvgame::msg::MercenaryDisappear{.who = move.mercenary}), 0);
}

TEST_F(NpcLeaveTest, AMercenaryAppearsForItsMasterAndLeavesIt) {
  cvgame::msg::MercenaryAppear appear;
  appear.master = wire(player_->MPID);
  appear.mercenary = wire(bxMPID{70, 7});
  appear.position[0] = 6.0f;
  appear.speed = 1.5f;
  appear.maxHP = 300;
  const uint32_t level = 12, hp = 250;
  // The record holds the message's bytes from offset 66 on, so the level at 105 lands at index 39
  // and the health at 109 at index 43.
  std::memcpy(appear.record + (105 - 66), &level, 4);
  std::memcpy(appear.record + (109 - 66), &hp, 4);
  appear.aiState = 2;
  ASSERT_EQ(handle(appear), 0);
  auto* mercenary = dynamic_cast<CClientCharMercenary*>(game_->lookupMercenary(bxMPID{70, 7}));
  ASSERT_NE(mercenary, nullptr);
  // Master and mercenary must point at each other; both links are checked, as either could be set
  // without the other.
  EXPECT_EQ(player_->getMercenary(), mercenary);
  EXPECT_EQ(mercenary->getMaster(), player_);
  EXPECT_FLOAT_EQ(mercenary->_vPosition.x, 6.0f);
  EXPECT_EQ(mercenary->getMaxHP(), 300);
  EXPECT_EQ(mercenary->getLevel(), 12);
  EXPECT_EQ(mercenary->getHP(), 250);
  EXPECT_EQ(mercenary->getAIState(), 2);
  EXPECT_EQ(game_->m_mapFadeIn.count(mercenary), 1u);
  // Its body of the monster's look, under the NPCs' node.
  ASSERT_NE(mercenary->_transform, nullptr);
  EXPECT_EQ(mercenary->_transform->getParent(), game_->m_lpNodeNPC.get());
  // Again: the same object is refreshed.
  appear.maxHP = 310;
  // Only maxHP was changed, and the lookup must still give the first pointer: a second object
  // would leave the master holding the old one.
  ASSERT_EQ(handle(appear), 0);
  EXPECT_EQ(game_->lookupMercenary(bxMPID{70, 7}), mercenary);
  EXPECT_EQ(mercenary->getMaxHP(), 310);
  // Leaving, the master lets it go; a message a byte short is refused.
  EXPECT_EQ(handle(cvgame::msg::MercenaryDisappear{.who = appear.mercenary}), 0);
  // The master's link must be cleared along with the map entry, or it would still point at a
  // mercenary that has left.
  EXPECT_EQ(player_->getMercenary(), nullptr);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(appear, bytes);
  bytes.pop_back();
  EXPECT_EQ(game_->handleMessage(1147, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())),
            -1);
}

TEST_F(NpcLeaveTest, ScriptBuffsOfAnAppearingCharacterReachTheScripts) {
  lua_State* L = lua_;
  // Registers the record's class with Lua first; the callback below could not read cCount from an
  // unregistered type.
  luabind::module(L)[zephrin::buffAppearCacheScope()];
  // The callback keeps one line per call: whether the character is the player known to the scripts
  // as ANN, and the count. Two buffs for that player give "true,2".
  ASSERT_EQ(luaL_dostring(L, R"(
      buffs = {}
      lua_buffer.onA2CLuaBuffAppear = function(u, record)
        buffs[#buffs + 1] = tostring(u == ANN) .. "," .. record.cCount
      end)"),
            0)
      << lua_tostring(L, -1);
  cvgame::msg::LuaBuffAppear appear;
  appear.entityType = 1;
  appear.who = wire(player_->MPID);
  // Two entries of 16 bytes, all zero but for the buff id, whose low byte is at offset 2 of an
  // entry; 77 fits in that byte.
  appear.entries.assign(2 * 16, 0);
  appear.entries[2] = 77;  // the first entry's buff id
  EXPECT_EQ(handle(appear), 0);
  EXPECT_EQ(game_->m_luaBuffAppear.count(), 2);
  EXPECT_EQ(game_->m_luaBuffAppear.data[0]._nBuffID, 77);
  EXPECT_EQ(luabind::object_cast<std::string>(luabind::globals(L)["buffs"][1]), "true,2");
  // An unknown character, a count of 100, and a length that is not 12 + 16 N.
  appear.who = wire(bxMPID{99, 1});
  EXPECT_EQ(handle(appear), -1);
  cvgame::msg::Bytes bytes;
  appear.who = wire(player_->MPID);
  // The length is right for 100 entries, 12 + 1600 bytes, so it is the count that gets this
  // message refused.
  appear.entries.assign(100 * 16, 0);
  cvgame::msg::encode(appear, bytes);
  EXPECT_EQ(game_->handleMessage(1262, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())),
            -1);
  appear.entries.assign(16, 0);
  bytes.clear();
  cvgame::msg::encode(appear, bytes);
  // One entry makes 28 bytes; the extra byte makes 29, which fits no whole number of entries.
  bytes.push_back(0);
  EXPECT_EQ(game_->handleMessage(1262, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())),
            -1);
  // Lua counts from 1 and the accepted message filled entry 1, so an empty entry 2 shows that none
  // of the three refused messages reached the callback.
  EXPECT_EQ(luabind::type(luabind::globals(L)["buffs"][2]), LUA_TNIL);
}

}  // namespace
}  // namespace cvgame::world::test
