// The effects manager in the client: the effect table's point and the
// view's effects step reach SEMgr, the view's frame step ages the effects
// and the dynamic transform node's collision effect is stored by it; the
// ground polygons ask the view's ground height; the game hands its effect
// group over while it runs; a display figure's look change takes the
// effects on its old model's bones to the new model.
#include "client/shell/effects_wiring.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstddef>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "client/characters/actor_fixture.h"
#include "client/characters/char_model_config.h"
#include "client/characters/display_figure.h"
#include "client/data/effect_res.h"
#include "client/game/world/game_fakes.h"
#include "client/view/view_services.h"
#include "orvix/engine/character/character.h"
#include "orvix/engine/character/character_classes.h"
#include "orvix/engine/character/character_player.h"
#include "orvix/engine/character/character_startup.h"
#include "orvix/engine/character/figure_files.h"
#include "orvix/engine/character/ncharsimple.h"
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
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"
#include "support/data_config_mount.h"
#include "support/recording_device_class.h"
#include "support/temp_dir.h"
#include "zephrin/formula_manager.h"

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
  void SetUp() override {
    liveAtStart_ = q5Kernel_GetKernelServer()->GetFactory()->GetLiveObjectCount();
  }
  void TearDown() override {
    releaseEffects();
    expectNothingLeftAlive();
  }
  // Neither the wiring nor the manager keeps a root of the test: a root
  // still counted when a later test shuts the kernel down is never
  // released.
  static void releaseEffects() {
    client::view::ViewServices services;
    WireEffects(services);
    services.installEffects(nullptr, client::view::EffectHooks{});
    SEMgr::instance().clear();
    SEMgr::instance().SetSoundCallback(nullptr);
    cvdata::SetEffectManager(nullptr);
    orvix::engine::Nunderpolygon::setHeightFunction(nullptr);
  }
  void expectNothingLeftAlive() const {
    EXPECT_EQ(q5Kernel_GetKernelServer()->GetFactory()->GetLiveObjectCount(), liveAtStart_)
        << "objects left alive";
  }
  static orvix::utils::AutoRef<Node> effect() {
    return orvix::utils::AutoRef<Node>(q5Kernel_CreateObject("Ntransform"));
  }
  size_t liveAtStart_ = 0;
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

// The character tests' small figure in two simple-character files, the
// torso alone and with the head, loaded at once on a recording device as
// the view's; look 3 names no file.
class FigureEffectsTest : public EffectsWiringTest {
 protected:
  void SetUp() override {
    EffectsWiringTest::SetUp();
    orvix::engine::InstallCharacterStartHooks();
    // The loaders go into the kernel's present factory: the start hooks
    // register them once, into the factory of the kernel's first start.
    orvix::engine::RegisterCharacterLoaderClasses();
    orvix::engine::registerEngineObjectTypes();  // now with the characters' classes
    cvchars::test::UseEngineSimpleCharacter();   // in place of the scene tests' stand-in
    static const bool registered = [] {
      orvix::test::RegisterRecordingDeviceClass("EffectsWiringDevice");
      return true;
    }();
    (void)registered;
    ASSERT_TRUE(mount_.mounted());
    orvix::test::WriteFigureFiles(disk_);
    std::ofstream(disk_.path() / "one.charsimple") << orvix::test::SimpleFigureFile({"torso.cmf"});
    std::ofstream(disk_.path() / "two.charsimple")
        << orvix::test::SimpleFigureFile({"torso.cmf", "head.cmf"});
    client::characters::ResetCharModelConfigForTest();
    ASSERT_TRUE(client::characters::LoadCharModelConfigText(
        "<root><look id=\"1\" file=\"/data/config/one.charsimple\"/>"
        "<look id=\"2\" file=\"/data/config/two.charsimple\"/><look id=\"3\"/></root>"));
    wasAsync_ = orvix::kernel::ResLoader::instance().setAsyncLoad(false);
    device_ = orvix::utils::AutoRef<orvix::test::RecordingDevice>(
        q5Kernel_CreateObject("EffectsWiringDevice", "$RenderDevice"));
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override {
    releaseEffects();
    client::characters::ResetCharModelConfigForTest();
    orvix::engine::Ncharsimple::ClearCoreCache();
    // The figure files stay in the resource cache until it is cleared.
    orvix::kernel::q5Resource::clearCache();
    device_ = nullptr;
    orvix::kernel::ResLoader::instance().setAsyncLoad(wasAsync_);
    expectNothingLeftAlive();
  }
  orvix::test::TempDir disk_;
  orvix::test::DataConfigMount mount_{disk_.root()};
  orvix::utils::AutoRef<orvix::test::RecordingDevice> device_;
  bool wasAsync_ = false;
};

// An effect bound to the model's hand, a flight aimed at its head and an
// effect placed at its hand: a look change takes the first two to the new
// model, which outlives the old one, and binds the first to the new hand
// once loaded; the placed one stays where it was. The same look again
// tells nothing; a look that builds no model drops what was bound to the
// old one.
TEST_F(FigureEffectsTest, ALookChangeTakesTheBoneEffectsToTheNewModel) {
  client::view::ViewServices services;
  WireEffects(services);
  orvix::utils::AutoRef<Group> root(q5Kernel_CreateObject("Group"));
  services.installEffects(root.get(), client::view::EffectHooks{});
  SEMgr& manager = SEMgr::instance();
  client::characters::DisplayFigure figure(client::characters::ClientCharKind::Player);
  ASSERT_TRUE(figure.setLook(1, 1));
  ASSERT_NE(figure.character()->getModel(), nullptr) << "built on the device";
  // The frame pass meets the model and counts it loaded.
  auto meet = [](orvix::engine::Character* model) { ASSERT_TRUE(model->updateBounds()); };
  meet(figure.character());
  const orvix::kernel::WeakObjectRef first(orvix::kernel::AutorefObject(figure.character()));
  const int32_t bound = manager.AddEffectToBone(effect().get(), figure.character(), "hand", 1, 0,
                                                nullptr, true, false);
  orvix::utils::AutoRef<orvix::engine::Ntransform> from(q5Kernel_CreateObject("Ntransform"));
  from->setTranslation(Vector3f(50.0f, 0.0f, 0.0f));
  const int32_t flying =
      manager.AddEmission(effect().get(), nullptr, "", figure.character(), "head", 1.0f, 1.0f, 0.0f,
                          0.0f, nullptr, 0.0f, from.get(), nullptr);
  const int32_t placed = manager.AddEffectToBone(effect().get(), figure.character(), "hand", 1, 0,
                                                 nullptr, false, false);
  ASSERT_GT(bound, 0);
  ASSERT_GT(flying, 0);
  ASSERT_GT(placed, 0);
  manager.update(0.1f);
  ASSERT_EQ(manager.find(bound)->sourceBone, 4);

  ASSERT_TRUE(figure.setLook(2, 1));
  orvix::engine::Character* second = figure.character();
  ASSERT_NE(second->getModel(), nullptr);
  EXPECT_EQ(first.lock(), nullptr) << "the old model went with the rebuild";
  const size_t binds = second->boneBinds().pendingCount();
  manager.update(0.1f);
  ASSERT_NE(manager.find(bound), nullptr);
  ASSERT_NE(manager.find(flying), nullptr);
  EXPECT_EQ(manager.find(bound)->source.lock().get(), second);
  EXPECT_EQ(manager.find(flying)->target.lock().get(), second);
  EXPECT_EQ(manager.find(bound)->sourceBone, -1) << "waits for the new model's load";
  EXPECT_EQ(manager.find(flying)->targetBone, -1);
  meet(second);
  manager.update(0.1f);
  EXPECT_EQ(manager.find(bound)->sourceBone, 4);
  EXPECT_EQ(second->boneBinds().pendingCount(), binds + 1) << "bound to the new hand";
  EXPECT_EQ(manager.find(flying)->targetBone, 5);
  ASSERT_NE(manager.find(placed), nullptr);
  EXPECT_TRUE(manager.find(placed)->source.empty());

  EXPECT_TRUE(figure.setLook(2, 1));
  EXPECT_EQ(figure.character(), second);
  EXPECT_EQ(manager.find(bound)->sourceBone, 4) << "nothing told";
  EXPECT_FALSE(figure.setLook(3, 1));
  manager.update(0.1f);
  EXPECT_EQ(manager.find(bound), nullptr);
  EXPECT_NE(manager.find(placed), nullptr);
}

// The game's effect group is the manager's root while the game runs: an
// effect placed in game hangs in it. Leaving the game drops every effect
// and gives the root back to the view.
TEST_F(EffectsWiringTest, TheGameHandsItsEffectGroupToTheManager) {
  client::view::ViewServices services;
  WireEffects(services);
  orvix::utils::AutoRef<Group> viewRoot(q5Kernel_CreateObject("Group"));
  services.installEffects(viewRoot.get(), client::view::EffectHooks{});
  client::view::SetGameStage(client::view::GAMESTAGE_SELECT);
  cvgame::world::test::Recorder recorder;
  cvgame::world::test::RecordingViewPort port(recorder);
  zephrin::FormulaManager formulas;
  cvgame::world::GameServices gameServices;
  gameServices.view = &port;
  gameServices.points = &cvgame::world::gamePoints();
  gameServices.formulas = &formulas;
  auto game = std::make_unique<cvgame::world::CGame>(std::move(gameServices));
  SEMgr& manager = SEMgr::instance();
  const Matrix44f at;

  game->setInGame(true);
  ASSERT_NE(game->m_lpNodeEffect, nullptr);
  EXPECT_EQ(manager.GetRoot(), game->m_lpNodeEffect.get());
  const int32_t id = manager.insertEffect(effect().get(), &at, 0.0f, nullptr, nullptr, 0.0f);
  auto* group = dynamic_cast<Group*>(game->m_lpNodeEffect.get());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->children().size(), 1u);
  ASSERT_EQ(port.effects()->children().size(), 1u);
  EXPECT_EQ(port.effects()->children()[0].get(), group);

  game->setInGame(false);
  EXPECT_EQ(manager.find(id), nullptr);
  EXPECT_TRUE(manager.effects().empty());
  EXPECT_TRUE(group->children().empty());
  EXPECT_EQ(manager.GetRoot(), viewRoot.get());
  game.reset();
  client::view::SetGameStage(client::view::GAMESTAGE_LOGIN);
}

}  // namespace
}  // namespace client::shell::test
