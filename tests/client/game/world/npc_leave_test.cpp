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
#include "player_appear_fixture.h"
#include "zephrin/buff_data.h"

namespace cvgame::world::test {
namespace {

using client::characters::CClientCharMercenary;
using client::characters::CClientCharNPC;

class NpcLeaveTest : public AppearingPlayerTest {
 protected:
  void SetUp() override {
    AppearingPlayerTest::SetUp();
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    points_.dialogs.set([this](std::string_view name, std::string_view operation, int64_t value) {
      recorder_.note(std::string(name) + ":" + std::string(operation) + " " +
                     std::to_string(value));
      return int64_t{0};
    });
  }
  template <typename Message>
  int handle(const Message& message) {
    cvgame::msg::Bytes bytes;
    cvgame::msg::encode(message, bytes);
    return game_->handleMessage(Message::kId, nullptr, bytes.data(),
                                static_cast<uint32_t>(bytes.size()));
  }
  static cvgame::msg::Mpid wire(const bxMPID& id) {
    cvgame::msg::Mpid mpid;
    mpid.words[0] = id.key;
    mpid.words[1] = id.index;
    return mpid;
  }
  CClientCharNPC* addNpc(uint32_t key) {
    auto* npc = new CClientCharNPC();
    npc->MPID = bxMPID{key, 2};
    game_->addNPC(npc);
    return npc;
  }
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
  ASSERT_TRUE(user->hasTarget());
  user->_mpidContactNPC = npc->MPID;
  EXPECT_EQ(handle(cvgame::msg::NpcDisappear{.who = wire(npc->MPID)}), 0);
  EXPECT_EQ(game_->LookupNPC(bxMPID{40, 2}), nullptr);
  EXPECT_TRUE(fadingOut(npc));
  EXPECT_FALSE(user->hasTarget());
  for (const char* call : {"CClientCharUser:endContact 0", "MoveEventTriggers:npcDisappear 40",
                           "CDlgSmallMap:removeDot 40"})
    EXPECT_EQ(recorder_.count(call), 1u) << call;
  // Unknown: nothing; short: refused.
  EXPECT_EQ(handle(cvgame::msg::NpcDisappear{.who = wire(bxMPID{41, 2})}), 0);
  const uint8_t shortMessage[9] = {244 & 0xFF, 244 >> 8};
  EXPECT_EQ(game_->handleMessage(244, nullptr, shortMessage, sizeof shortMessage), -1);
  EXPECT_EQ(logged("[GMA2C_NPC_DISAPPEAR] bad length 9\r\n"), 1u);
}

TEST_F(NpcLeaveTest, OnlyADeadNpcBecomesItsCorpseWhichThenLeavesAsACorpse) {
  const cvgame::msg::Mpid corpseId = wire(bxMPID{90, 6});
  EXPECT_EQ(handle(cvgame::msg::NpcCreateCorpse{.npc = wire(bxMPID{40, 2}), .corpse = corpseId}),
            -1);
  CClientCharNPC* npc = addNpc(40);
  EXPECT_EQ(handle(cvgame::msg::NpcCreateCorpse{.npc = wire(npc->MPID), .corpse = corpseId}), 0);
  EXPECT_EQ(game_->LookupNPC(bxMPID{40, 2}), npc);  // living: left alone
  npc->_eState = 7;
  EXPECT_EQ(handle(cvgame::msg::NpcCreateCorpse{.npc = wire(npc->MPID), .corpse = corpseId}), 0);
  EXPECT_EQ(game_->LookupNPC(bxMPID{40, 2}), nullptr);
  EXPECT_EQ(game_->lookupCorpse(bxMPID{90, 6}), npc);
  EXPECT_EQ(npc->getType(), 6);
  EXPECT_EQ(npc->MPID, (bxMPID{90, 6}));
  EXPECT_EQ(handle(cvgame::msg::CorpseDisappear{.who = corpseId}), 0);
  EXPECT_EQ(game_->lookupCorpse(bxMPID{90, 6}), nullptr);
  EXPECT_TRUE(fadingOut(npc));
}

TEST_F(NpcLeaveTest, AMercenaryMovesTurnsAndLeaves) {
  cvgame::msg::MercenaryMove move;
  move.mercenary = wire(bxMPID{70, 7});
  move.from[0] = 4.0f;
  move.target[0] = 9.0f;
  move.speed = 2.5f;
  EXPECT_EQ(handle(move), -1);
  auto* mercenary = new CClientCharMercenary();
  mercenary->MPID = bxMPID{70, 7};
  game_->addMercenary(mercenary);
  EXPECT_EQ(handle(move), 0);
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
  std::memcpy(appear.record + (105 - 66), &level, 4);
  std::memcpy(appear.record + (109 - 66), &hp, 4);
  appear.aiState = 2;
  ASSERT_EQ(handle(appear), 0);
  auto* mercenary = dynamic_cast<CClientCharMercenary*>(game_->lookupMercenary(bxMPID{70, 7}));
  ASSERT_NE(mercenary, nullptr);
  EXPECT_EQ(player_->getMercenary(), mercenary);
  EXPECT_EQ(mercenary->getMaster(), player_);
  EXPECT_FLOAT_EQ(mercenary->_vPosition.x, 6.0f);
  EXPECT_EQ(mercenary->getMaxHP(), 300);
  EXPECT_EQ(mercenary->getLevel(), 12);
  EXPECT_EQ(mercenary->getHP(), 250);
  EXPECT_EQ(mercenary->getAIState(), 2);
  EXPECT_EQ(game_->m_mapFadeIn.count(mercenary), 1u);
  EXPECT_TRUE(noted("CClientCharMercenary:setLook 0"));
  // Again: the same object is refreshed.
  appear.maxHP = 310;
  ASSERT_EQ(handle(appear), 0);
  EXPECT_EQ(game_->lookupMercenary(bxMPID{70, 7}), mercenary);
  EXPECT_EQ(mercenary->getMaxHP(), 310);
  // Leaving, the master lets it go; a message a byte short is refused.
  EXPECT_EQ(handle(cvgame::msg::MercenaryDisappear{.who = appear.mercenary}), 0);
  EXPECT_EQ(player_->getMercenary(), nullptr);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(appear, bytes);
  bytes.pop_back();
  EXPECT_EQ(game_->handleMessage(1147, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())),
            -1);
}

TEST_F(NpcLeaveTest, ScriptBuffsOfAnAppearingCharacterReachTheScripts) {
  lua_State* L = lua_;
  luabind::module(L)[zephrin::buffAppearCacheScope()];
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
  appear.entries.assign(100 * 16, 0);
  cvgame::msg::encode(appear, bytes);
  EXPECT_EQ(game_->handleMessage(1262, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())),
            -1);
  appear.entries.assign(16, 0);
  bytes.clear();
  cvgame::msg::encode(appear, bytes);
  bytes.push_back(0);
  EXPECT_EQ(game_->handleMessage(1262, nullptr, bytes.data(), static_cast<uint32_t>(bytes.size())),
            -1);
  EXPECT_EQ(luabind::type(luabind::globals(L)["buffs"][2]), LUA_TNIL);
}

}  // namespace
}  // namespace cvgame::world::test
