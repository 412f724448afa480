// The scene's shared render resources in the main view's frame, on the
// recording device: the engine's script registration joins them; a frame
// builds the material variants once and installs their choices, draws the
// environment map before the main camera and gives the render target back,
// builds the highlight's glow materials once, and the view's clear releases
// all four.
#include "camera_view_fixture.h"
#include "orvix/engine/dynamic_shadow_maps.h"
#include "orvix/engine/environment_map.h"
#include "orvix/engine/material/fogged_optimize.h"
#include "orvix/engine/material/material_script.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_callback.h"
#include "orvix/engine/render_queue.h"
#include "orvix/engine/view_scripts.h"
#include "script/lua_manager.h"
#include "shared_render_steps_removal.h"
#include "support/fresh_run.h"
#include "support/stub_texture.h"

namespace orvix::test {
namespace {

using orvix::engine::EnvironmentMap;
using orvix::engine::FoggedOptimize;
using orvix::engine::GetMaterialVariants;
using orvix::engine::GetViewFrameHooks;

// Notes the frame's steps with the render target changes among them.
class StepsDevice : public FrameDevice {
 public:
  bool SetRenderTarget(orvix::glrender::ITexture* target) override {
    note(target != nullptr ? std::string("target ") + target->GetObjectName() : "target screen");
    current = target;
    return true;
  }
  orvix::utils::AutoRef<orvix::glrender::ITexture> GetRenderTarget() override { return current; }
  orvix::utils::AutoRef<orvix::glrender::ITexture> current;
};

class SharedStepsTest : public CameraViewTest {
 protected:
  void SetUp() override {
    CameraViewTest::SetUp();
    target.addRef();  // the test owns it
    target.SetObjectName("$EnvTexture");
    device.createdTexture = &target;
  }
  void TearDown() override {
    removeSharedRenderSteps();
    CameraViewTest::TearDown();
  }
  StubTexture target;
  StepsDevice device;
  FrameWindow window{64, 32};
  HeldView view;
};

// The registration's first call of the process does the work.
TEST_F(SharedStepsTest, TheScriptRegistrationJoinsTheSharedResourcesToTheFrame) {
  if (!inFreshRunOfThisTest()) return;
  ASSERT_TRUE(orvix::engine::registerEngineScripts());
  const orvix::engine::ViewFrameHooks& hooks = GetViewFrameHooks();
  EXPECT_NE(hooks.shadowCollect, nullptr);
  EXPECT_NE(hooks.shadowPrepare, nullptr);
  EXPECT_NE(hooks.shadowDraw, nullptr);
  EXPECT_NE(hooks.environmentCollect, nullptr);
  EXPECT_NE(hooks.environmentDraw, nullptr);
  EXPECT_NE(hooks.foggedOptimizeCheck, nullptr);
  EXPECT_NE(hooks.createGlowMaterials, nullptr);
  EXPECT_NE(GetMaterialVariants().chooseProjectShadow, nullptr);
  // The render configuration's shadow settings now reach the maps.
  orvix::engine::Skin2Config::getInstance().setShadowRange(2, 150.0f);
  EXPECT_FLOAT_EQ(orvix::engine::DynamicShadowMaps::instance().getRange(2), 150.0f);
  orvix::engine::Skin2Config::getInstance().setShadowRange(2, 200.0f);
}

TEST_F(SharedStepsTest, AFrameBuildsTheVariantsOnceAndDrawsTheEnvironmentMapFirst) {
  // The variants' script builds them with the Skin2 classes.
  orvix::engine::registerSkin2Interface(LuaManager::getInstance()->getMainState());
  ASSERT_TRUE(
      LuaManager::getInstance()->DoString("variant_runs = 0\n"
                                          "function createSkin2_FoggedOpacity()\n"
                                          "  variant_runs = variant_runs + 1\n"
                                          "  orvix_load.skin2:addNewTech('default'):addPass()\n"
                                          "end\n"));
  orvix::engine::InstallSharedRenderSteps();
  view.attach(&device, &window);
  view.renderScene(nullptr, nullptr, true);
  view.renderScene(nullptr, nullptr, true);

  FoggedOptimize& variants = FoggedOptimize::instance();
  EXPECT_TRUE(variants.inited());
  ASSERT_EQ(variants.fogged().size(), 5u);
  lua_State* L = LuaManager::getInstance()->getCurrentState();
  lua_getglobal(L, "variant_runs");
  EXPECT_EQ(lua_tointeger(L, -1), 1);
  lua_pop(L, 1);
  // The render queue chooses among the built variants.
  orvix::engine::TextureRef texture;
  EXPECT_EQ(GetMaterialVariants().chooseFogged(nullptr, texture), variants.fogged()[0].get());

  // The map is made once and drawn in each frame before the main camera,
  // with the screen's target given back.
  EXPECT_EQ(device.callsStartingWith("CreateTexture $EnvTexture 256x256").size(), 1u);
  EXPECT_EQ(EnvironmentMap::instance().target(), &target);
  std::vector<std::string> frame;
  for (const ThreadStep& step : device.steps())
    if (step.what.rfind("target", 0) == 0 || step.what.rfind("Clear", 0) == 0)
      frame.push_back(step.what);
  const std::vector<std::string> expected = {"target $EnvTexture", "target screen", "Clear -d-",
                                             "target $EnvTexture", "target screen", "Clear -d-"};
  EXPECT_EQ(frame, expected);

  view.clear();
  EXPECT_FALSE(variants.inited());
  EXPECT_TRUE(variants.fogged().empty());
  EXPECT_EQ(EnvironmentMap::instance().target(), nullptr);
  device.current = nullptr;
}

// The highlight's two glow materials are made by their scripts in the
// first frame's preparation, once, and dropped by the view's clear.
TEST_F(SharedStepsTest, TheFirstFrameMakesTheGlowMaterialsOnceAndClearDropsThem) {
  orvix::engine::registerSkin2Interface(LuaManager::getInstance()->getMainState());
  ASSERT_TRUE(LuaManager::getInstance()->DoString(
      "glow_runs = {}\n"
      "local function glow(kind)\n"
      "  glow_runs[#glow_runs + 1] = kind\n"
      "  orvix_load.skin2:addNewTech('default'):addPass()\n"
      "end\n"
      "function createSkin2_GlowBalloonOpacity() glow('Opacity') end\n"
      "function createSkin2_GlowBalloonCharacterGPU() glow('CharacterGPU') end\n"));
  orvix::engine::InstallSharedRenderSteps();
  view.attach(&device, &window);
  view.renderScene(nullptr, nullptr, true);
  view.renderScene(nullptr, nullptr, true);

  lua_State* L = LuaManager::getInstance()->getCurrentState();
  ASSERT_TRUE(LuaManager::getInstance()->DoString("glow_made = table.concat(glow_runs, ' ')"));
  lua_getglobal(L, "glow_made");
  EXPECT_STREQ(lua_tostring(L, -1), "Opacity CharacterGPU");
  lua_pop(L, 1);
  orvix::engine::DefaultHilightCallback& hilight =
      orvix::engine::DefaultHilightCallback::instance();
  EXPECT_NE(hilight.glowMaterials[0].get(), nullptr);
  EXPECT_NE(hilight.glowMaterials[1].get(), nullptr);

  view.clear();
  EXPECT_EQ(hilight.glowMaterials[0].get(), nullptr);
  EXPECT_EQ(hilight.glowMaterials[1].get(), nullptr);
  device.current = nullptr;
}

}  // namespace
}  // namespace orvix::test
