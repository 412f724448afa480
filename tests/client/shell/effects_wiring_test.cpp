// The effects manager in the client: the effect table's point and the
// view's effects step reach SEMgr, the view's frame step ages the effects
// and the dynamic transform node's collision effect is stored by it; the
// ground polygons ask the view's ground height.
#include "client/shell/effects_wiring.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "client/data/effect_res.h"
#include "client/view/view_services.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/effects/black_background.h"
#include "orvix/engine/effects/nunderpolygon.h"
#include "orvix/engine/effects/se_mgr.h"
#include "orvix/engine/effects/subtree.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/view.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"

namespace client::shell::test {
namespace {

using orvix::engine::Group;
using orvix::engine::Node;
using orvix::engine::SEMgr;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

class EffectsWiringTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::engine::registerEngineObjectTypes();
    orvix::engine::registerEffectClasses();
  }
  void TearDown() override {
    SEMgr::instance().clear();
    SEMgr::instance().SetSoundCallback(nullptr);
    cvdata::SetEffectManager(nullptr);
    orvix::engine::Nunderpolygon::setHeightFunction(nullptr);
  }
};

// The ground polygon's (x, z, reference) reaches the view's hook as
// (x, reference, z); a view without the hook answers 0.
TEST_F(EffectsWiringTest, GroundPolygonsAskTheViewsGroundHeight) {
  client::view::ViewServices services;
  WireEffects(services);
  orvix::utils::AutoRef<Group> root(q5Kernel_CreateObject("Group"));
  std::vector<Vector3f> asked;
  client::view::EffectHooks hooks;
  hooks.groundHeight = [&asked](float x, float y, float z) {
    asked.emplace_back(x, y, z);
    return y - 0.5f;
  };
  services.installEffects(root.get(), hooks);
  const auto& height = orvix::engine::Nunderpolygon::heightFunction();
  ASSERT_TRUE(height);
  EXPECT_FLOAT_EQ(height(2.0f, 3.0f, 5.0f), 4.5f);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], Vector3f(2.0f, 5.0f, 3.0f));
  services.installEffects(root.get(), client::view::EffectHooks{});
  EXPECT_FLOAT_EQ(orvix::engine::Nunderpolygon::heightFunction()(2.0f, 3.0f, 5.0f), 0.0f);
}

TEST_F(EffectsWiringTest, TheTableAndTheViewReachTheManager) {
  client::view::ViewServices services;
  WireEffects(services);
  ASSERT_EQ(cvdata::GetEffectManager(), &ClientEffectManager());
  // A player avatar's battle state reaches its weapons' effects.
  EXPECT_EQ(orvix::engine::CharacterPlayer::battleModeWalk(), &orvix::engine::setBattleMode);
  ASSERT_TRUE(services.installEffects);
  orvix::utils::AutoRef<Group> root(q5Kernel_CreateObject("Group"));
  std::vector<std::string> played;
  client::view::EffectHooks hooks;
  hooks.sound = [&played](const char* file, const Vector3f& at) {
    played.push_back(std::string(file) + " " + std::to_string(static_cast<int>(at.x)));
  };
  services.installEffects(root.get(), hooks);
  EXPECT_EQ(SEMgr::instance().GetRoot(), root.get());

  cvdata::EffectManager& table = *cvdata::GetEffectManager();
  TiXmlDocument document;
  document.Parse("<node class=\"Ntransform\"><sound file=\"boom.wav\"/></node>");
  auto node = table.LoadEffectNode(*document.RootElement());
  ASSERT_TRUE(node);
  Matrix44f at;
  at.MakeTranslation(6.0f, 0.0f, 0.0f);
  const int32_t id = table.insertEffect(node.get(), at, 0.5f, nullptr, nullptr, 0.0f);
  ASSERT_NE(SEMgr::instance().find(id), nullptr);
  EXPECT_EQ(root->children().size(), 1u);
  table.SetEffectLife(id, 0.25f);
  EXPECT_EQ(SEMgr::instance().find(id)->lifetime, 0.25f);
  at.MakeTranslation(8.0f, 0.0f, 0.0f);
  table.SetEffectMatrix(id, at);
  EXPECT_EQ(table.AddAttach(node.get(), nullptr, "hand", 1, 1, nullptr, true, 0), -1);
  // Link nodes that are no characters are the emission's start and target.
  orvix::utils::AutoRef<orvix::engine::Ntransform> from(q5Kernel_CreateObject("Ntransform"));
  orvix::utils::AutoRef<orvix::engine::Ntransform> to(q5Kernel_CreateObject("Ntransform"));
  from->setTranslation(Vector3f(1.0f, 2.0f, 3.0f));
  orvix::utils::AutoRef<Node> bolt(q5Kernel_CreateObject("Ntransform"));
  const int32_t flying = table.AddEmission(bolt.get(), from.get(), "", to.get(), "", 3.0f, 1.0f,
                                           0.0f, 0.0f, Vector3f(0, 0, 0), 0.0f, nullptr, nullptr);
  ASSERT_NE(SEMgr::instance().find(flying), nullptr);
  EXPECT_EQ(SEMgr::instance().find(flying)->kind, SEMgr::SEK_HOMING);
  EXPECT_EQ(SEMgr::instance().find(flying)->carrier->getMatrix()[7], 2.0f);

  // The view's frame step, then the collision effect of a carrier.
  SEMgr::instance().find(id)->sounds.push_back({"boom.wav", 0.0f, false});
  orvix::engine::GetViewFrameHooks().effectsUpdate(0.3f);
  EXPECT_TRUE(SEMgr::instance().find(id)->fading);
  EXPECT_EQ(played, (std::vector<std::string>{"boom.wav 8"}));
  orvix::utils::AutoRef<Node> spark(q5Kernel_CreateObject("Ntransform"));
  const int32_t before = SEMgr::instance().lastId();
  orvix::engine::GetNtransdynaHooks().insertEffect(spark, at, 4.0f);
  ASSERT_EQ(SEMgr::instance().lastId(), before + 1);
  EXPECT_EQ(SEMgr::instance().find(before + 1)->lifetime, 4.0f);
  table.Remove(id, 0.0f);
  EXPECT_EQ(SEMgr::instance().find(id), nullptr);
}

}  // namespace
}  // namespace client::shell::test
