// Characters fading into view and out of it, seen on the nodes that draw
// them: the alpha of a body's colour over a set clock, a role's two pets
// taking its opacity, a corpse's longer fade-out, a body that has faded
// in drawn as an untouched node, and the scripts' render alpha reaching
// another role's body.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_factory.h"
#include "client/characters/client_char_pet.h"
#include "client/game/messages/appear_messages.h"
#include "client/game/messages/pet_messages.h"
#include "orvix/engine/ntransform.h"
#include "player_appear_fixture.h"

namespace cvgame::world::test::fades {
namespace {

using NodeRef = orvix::utils::AutoRef<orvix::engine::Node>;
namespace wire = cvgame::msg;

constexpr uint32_t kRoleKey = 20, kRoleDatabaseId = 500, kNpcId = 1001;

wire::Mpid wireOf(const bxMPID& id) {
  wire::Mpid mpid;
  mpid.words[0] = id.key;
  mpid.words[1] = id.index;
  return mpid;
}

float alphaOf(const NodeRef& node) { return node->getNodeColor().w; }
bool blends(const NodeRef& node) { return node->findRenderCallback("nodecolor") != nullptr; }

class CharacterFadeTest : public AppearingPlayerTest {
 protected:
  void SetUp() override {
    AppearingPlayerTest::SetUp();
    client::view::SetGameStage(client::view::GAMESTAGE_GAME);
    zephrin::NPC_In_Map info;
    info.nNPCID = kNpcId;
    info.nBodyID = 5;
    game_->m_mapNPCInfo[kNpcId] = info;
  }
  template <typename Message>
  int receive(const Message& message) {
    wire::Bytes bytes;
    wire::encode(message, bytes);
    return game_->handleMessage(Message::kId, nullptr, bytes.data(),
                                static_cast<uint32_t>(bytes.size()));
  }
  // Another role comes into view, its detail pack gives it its body, it
  // shows both its pets, and its model has loaded; no frame has run yet.
  CClientCharPlayer* roleInView() {
    wire::PlayerOtherAppear appear;
    appear.player = wireOf(bxMPID{kRoleKey, 1});
    appear.databaseId = kRoleDatabaseId;
    EXPECT_EQ(receive(appear), 0);
    Bytes pack = detailPack({});
    pack[0] = wire::kPlayerAppearDetail & 0xFF;
    pack[1] = wire::kPlayerAppearDetail >> 8;
    std::memcpy(pack.data() + 2, &kRoleDatabaseId, sizeof kRoleDatabaseId);
    EXPECT_EQ(game_->handleMessage(wire::kPlayerAppearDetail, nullptr, pack.data(),
                                   static_cast<uint32_t>(pack.size())),
              0);
    CClientCharPlayer* role = game_->LookupPlayer(bxMPID{kRoleKey, 1});
    if (role == nullptr) return nullptr;
    for (const uint8_t position : {5, 20}) {
      wire::PetShow pet;
      pet.owner = appear.player;
      pet.position = position;
      pet.monsterId = 3;
      EXPECT_EQ(receive(pet), 0);
    }
    role->_bModelCreated = 1;
    return role;
  }
  // The NPC of the table in view with its body.
  CClientCharBase* npcInView() {
    wire::NpcAppear appear;
    appear.npc = wireOf(bxMPID{77, 2});
    appear.npcId = kNpcId;
    appear.facing[0] = 1.0f;
    appear.state = 2;
    EXPECT_EQ(receive(appear), 0);
    return game_->LookupNPC(bxMPID{77, 2});
  }
  // The nodes that draw the role: its body's and its two pets'.
  static std::vector<NodeRef> nodesOf(CClientCharPlayer* role) {
    std::vector<NodeRef> nodes;
    if (role->_transform != nullptr) nodes.emplace_back(role->_transform.get());
    for (CClientCharBase* pet :
         {role->GetPetShow(), static_cast<CClientCharBase*>(role->getSecondPet())})
      if (pet != nullptr) nodes.emplace_back(pet->_transform.get());
    return nodes;
  }
  void fadeIn(CClientCharPlayer* role) {
    game_->update(1000, 0.2f);
    game_->update(1000, 0.2f);
    ASSERT_EQ(game_->m_mapFadeIn.count(role), 0u);
  }
};

// Over a third of a second the body and both pets go from clear to
// opaque; once in, their colour is untouched and nothing blends them.
TEST_F(CharacterFadeTest, ARoleAndItsPetsFadeInOverAThirdOfASecond) {
  CClientCharPlayer* role = roleInView();
  ASSERT_NE(role, nullptr);
  const std::vector<NodeRef> nodes = nodesOf(role);
  ASSERT_EQ(nodes.size(), 3u) << "the body and two pets";
  for (const NodeRef& node : nodes) ASSERT_NE(node, nullptr);
  ASSERT_EQ(nodes[0]->getParent(), game_->m_lpNodePlayer.get());
  struct Step {
    float dt, alpha;
    bool fading;
  };
  const Step steps[] = {
      {0.0f, 0.0f, true}, {0.15f, 0.5f, true}, {0.1f, 0.25f / 0.3f, true}, {0.1f, 1.0f, false}};
  float clock = 0.0f;
  for (const Step& step : steps) {
    clock += step.dt;
    SCOPED_TRACE("at " + std::to_string(clock) + " s");
    game_->update(1000, step.dt);
    for (size_t i = 0; i < nodes.size(); ++i) {
      SCOPED_TRACE(i == 0 ? "the body" : "pet " + std::to_string(i));
      EXPECT_NEAR(alphaOf(nodes[i]), step.alpha, 1e-5f);
      EXPECT_NEAR(nodes[i]->getEffectiveColor().w, step.alpha, 1e-5f);
      EXPECT_EQ(blends(nodes[i]), step.alpha < 1.0f);
    }
    EXPECT_EQ(game_->m_mapFadeIn.count(role) == 1, step.fading);
  }
  EXPECT_EQ(nodes[0]->getNodeColor(), (orvix::math::Vector4f{1, 1, 1, 1}));
}

// A leaving character's body is half clear halfway through its fade-out
// and gone at its end: a role in the fade time (0.4 s, or the scripts'
// longer one), a corpse in half as long again.
TEST_F(CharacterFadeTest, LeavingCharactersFadeOutInTheirTimes) {
  struct Case {
    const char* name;
    double fadeTime;
    bool corpse;
    float half;
  };
  const Case cases[] = {{"a role", 0.4, false, 0.2f},
                        {"a role, the scripts' 0.8 s", 0.8, false, 0.4f},
                        {"a corpse", 0.4, true, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(game_->setCharDisappearTime(c.fadeTime));
    CClientCharBase* leaving = nullptr;
    if (c.corpse) {
      leaving = npcInView();
      ASSERT_NE(leaving, nullptr);
      leaving->_eState = 7;
      ASSERT_EQ(receive(wire::NpcCreateCorpse{.npc = wireOf(leaving->MPID),
                                              .corpse = wireOf(bxMPID{90, 6})}),
                0);
      ASSERT_EQ(leaving->getType(), 6);
    } else {
      CClientCharPlayer* role = roleInView();
      ASSERT_NE(role, nullptr);
      ASSERT_NO_FATAL_FAILURE(fadeIn(role));
      leaving = role;
    }
    ASSERT_NE(leaving->_transform, nullptr);
    const NodeRef node(leaving->_transform.get());
    if (c.corpse)
      ASSERT_EQ(receive(wire::CorpseDisappear{.who = wireOf(bxMPID{90, 6})}), 0);
    else
      ASSERT_EQ(receive(wire::PlayerDisappear{.player = wireOf(bxMPID{kRoleKey, 1})}), 0);
    game_->update(1000, c.half);
    EXPECT_NEAR(alphaOf(node), 0.5f, 1e-5f);
    EXPECT_TRUE(blends(node));
    game_->update(1000, c.half);
    EXPECT_TRUE(game_->m_listFadeOut.empty()) << "deleted at the end of its fade";
    EXPECT_EQ(node->getParent(), nullptr);
  }
}

// The scripts' render alpha on another role is the opacity its body
// takes; the next fade sets it again.
TEST_F(CharacterFadeTest, TheScriptsRenderAlphaReachesAnotherRolesFigure) {
  CClientCharPlayer* role = roleInView();
  ASSERT_NE(role, nullptr);
  ASSERT_NO_FATAL_FAILURE(fadeIn(role));
  ASSERT_NE(role->_transform, nullptr);
  const NodeRef node(role->_transform.get());
  luabind::globals(lua_)["ROLE"] = role->_objUnit;
  ASSERT_EQ(evaluate("ROLE:SetModelRenderAlpha(0.25) return 'set'"), "set");
  game_->update(1000, 0.02f);
  EXPECT_NEAR(alphaOf(node), 0.25f, 1e-5f);
  EXPECT_TRUE(blends(node));
  ASSERT_EQ(evaluate("ROLE:SetModelRenderAlpha(1) return 'set'"), "set");
  game_->update(1000, 0.02f);
  EXPECT_FALSE(blends(node));
  luabind::globals(lua_)["ROLE"] = luabind::object();
}

}  // namespace
}  // namespace cvgame::world::test::fades
