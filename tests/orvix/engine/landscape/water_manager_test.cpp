// The water manager: planes that share a context or not, the refresh every
// 100 ms, a gone plane's context taken by the next with its texture name,
// reflections rendered only for water on the screen and not hidden, the
// reflection switch, the materials per context and colour with the shared
// one for water without a context, the device calls of one reflection, the
// parity the draw reads once, and releaseAll without a device.
#include <algorithm>
#include <cmath>

#include "orvix/engine/environment/nwater.h"
#include "orvix/engine/environment/water_manager.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/view.h"
#include "orvix/kernel/kernel_server.h"
#include "support/recording_device.h"
#include "support/recording_window.h"
#include "support/stub_texture.h"
#include "water_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Nwater;
using orvix::engine::WaterManager;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using WaterRef = orvix::utils::AutoRef<Nwater>;

uint32_t g_tick = 1000;
uint32_t testTick() { return g_tick; }

// Notes the reflection steps with their arguments; the render target is
// kept as the device would.
class WaterDevice : public RecordingDevice {
 public:
  WaterDevice() { addRef(); }
  std::vector<std::string> steps;
  orvix::utils::AutoRef<orvix::glrender::ITexture> target;
  std::function<void()> onTarget;
  void SetClipPlane(int index, float a, float b, float c, float d) override {
    char text[128];
    std::snprintf(text, sizeof text, "clip %d %g %g %g %g", index, a, b, c, d);
    steps.push_back(text);
  }
  void EnableClipPlane(int index, bool enable) override {
    steps.push_back("enable " + std::to_string(index) + (enable ? " on" : " off"));
  }
  bool SetRenderTarget(orvix::glrender::ITexture* texture) override {
    steps.push_back(texture == nullptr ? "target back"
                                       : std::string("target ") + texture->GetName());
    target = texture;
    if (onTarget) onTarget();
    return true;
  }
  orvix::utils::AutoRef<orvix::glrender::ITexture> GetRenderTarget() override {
    steps.push_back("get target");
    return target;
  }
  void InvertFrontFace() override { steps.push_back("invert"); }
  void Clear(bool colour, bool depth, bool) override {
    steps.push_back(std::string("clear") + (colour ? " colour" : "") + (depth ? " depth" : ""));
  }
};

class NamedTexture : public StubTexture {
 public:
  explicit NamedTexture(const char* name) {
    SetName(name);
    addRef();  // the test owns it
  }
};

class WaterManagerTest : public WaterTest {
 protected:
  void SetUp() override {
    WaterTest::SetUp();
    registerWaterNodes();
    manager().releaseAll();
    q5Kernel_GetKernelServer()->setClock({&testTick, nullptr, nullptr});
    frameInterval(16);
    orvix::engine::g_FrameParity = false;
    device_.createdTexture = &texture_;
    window_.addRef();  // the test owns it
    view_.attach(&device_, &window_);
    camera().setPerspective(1.0471976f, 1.0f, 0.5f, 500.0f);
    camera().setLookAt(Vector3f(0, 20, 40), Vector3f(0, 0, 0), Vector3f(0, 1, 0));
    savedTechnique_ = config().GetTechName(5);
    reflections(true);
    occlusion_ = orvix::engine::g_bEnableOccludeCulling.load();
  }
  void TearDown() override {
    manager().releaseAll();
    config().SetTechName(5, savedTechnique_);
    orvix::engine::g_bEnableOccludeCulling = occlusion_;
    q5Kernel_GetKernelServer()->setClock({});
    nodes_.clear();
    WaterTest::TearDown();
  }

  static WaterManager& manager() { return WaterManager::getInstance(); }
  static orvix::engine::Skin2Config& config() { return orvix::engine::Skin2Config::getInstance(); }
  orvix::engine::Camera& camera() { return view_.getMainCamera(); }
  static void reflections(bool on) { config().SetTechName(5, on ? "refl_refr" : "plain"); }
  // The kernel's last frame interval becomes ms.
  static void frameInterval(uint32_t ms) {
    q5Kernel_GetKernelServer()->UpdateFrame();
    g_tick += ms;
    q5Kernel_GetKernelServer()->UpdateFrame();
  }

  // A loaded grid node of w × w at the height.
  WaterRef water(float height, int32_t w = 8, Vector3f offset = Vector3f()) {
    WaterRef node(q5Kernel_CreateObject("Nwater"));
    node->setAttribWidth(w);
    node->setAttribHeight(w);
    node->load(nullptr, nullptr);
    Matrix44f world;
    world.MakeTranslation(offset.x, height, offset.z);
    Matrix44f inverse = world;
    inverse.invert();
    node->setMatrices(world, inverse, true);
    nodes_.push_back(node);
    return node;
  }
  static void report(Nwater& node, const float plane[4]) { manager().addWaterEntry(plane, &node); }
  static void report(Nwater& node) {
    const orvix::math::Vector4f p = node.worldPlane();
    const float plane[4] = {p.x, p.y, p.z, p.w};
    manager().addWaterEntry(plane, &node);
  }
  // One frame as the view runs it: clear, reports, update, flip, hand-over.
  void frame(const std::vector<Nwater*>& reporting) {
    manager().clearWaterEntries();
    for (Nwater* node : reporting) report(*node);
    manager().update(view_, camera());
    orvix::engine::g_FrameParity = !orvix::engine::g_FrameParity;
    manager().assignSkins(view_);
  }

  NamedTexture texture_{"$ov_water_tex__refl_0"};
  WaterDevice device_;
  RecordingWindow window_{640, 480};
  orvix::engine::View view_;
  std::vector<WaterRef> nodes_;

 private:
  const char* savedTechnique_ = nullptr;
  bool occlusion_ = false;
};

TEST_F(WaterManagerTest, PlanesShareAContextWhenNormalAndHeightAgree) {
  const auto tilted = [](float degrees, float d) {
    const float r = degrees * 3.14159265f / 180.0f;
    return std::vector<float>{std::sin(r), std::cos(r), 0.0f, d};
  };
  struct Case {
    const char* name;
    std::vector<float> first, second;
    bool shared;
  };
  const Case cases[] = {
      {"heights 10.0 and 10.05", {0, 1, 0, -10.0f}, {0, 1, 0, -10.05f}, true},
      {"heights 10.0 and 10.2", {0, 1, 0, -10.0f}, {0, 1, 0, -10.2f}, false},
      {"normals 11 degrees apart", tilted(0, -10), tilted(11, -10), true},
      {"normals 12 degrees apart", tilted(0, -10), tilted(12, -10), false},
      {"opposite normals", {0, 1, 0, -10.0f}, {0, -1, 0, -10.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager().releaseAll();
    WaterManager::context* first = manager().getContext(c.first.data());
    WaterManager::context* second = manager().getContext(c.second.data());
    EXPECT_EQ(first == second, c.shared);
    EXPECT_EQ(manager().contexts().size(), c.shared ? 1u : 2u);
  }
}

TEST_F(WaterManagerTest, RefreshesEveryHundredMilliseconds) {
  WaterRef a = water(10);
  frameInterval(200);
  frame({a.get()});
  EXPECT_TRUE(manager().refreshThisFrame());
  frameInterval(40);
  const bool expected[] = {false, false, true, false, false, true};
  for (bool refresh : expected) {
    frame({a.get()});
    EXPECT_EQ(manager().refreshThisFrame(), refresh);
  }
  frameInterval(101);
  frame({a.get()});
  EXPECT_TRUE(manager().refreshThisFrame());
  frameInterval(100);
  frame({a.get()});
  EXPECT_FALSE(manager().refreshThisFrame());  // 100 is not past 100
}

TEST_F(WaterManagerTest, GonePlanesContextIsTakenByTheNextWithItsTexture) {
  frameInterval(200);  // every frame refreshes
  WaterRef low = water(10);
  WaterRef high = water(30);
  frame({low.get()});
  ASSERT_EQ(manager().contexts().size(), 1u);
  EXPECT_EQ(manager().contexts()[0]->reflectionTextureName, "$ov_water_tex__refl_0");
  EXPECT_EQ(manager().contexts()[0]->reflectionTexture.get(), &texture_);
  frame({low.get()});
  frame({high.get()});
  frame({high.get()});
  ASSERT_EQ(manager().contexts().size(), 1u);
  const WaterManager::context& reused = *manager().contexts()[0];
  EXPECT_EQ(reused.id, 0);
  EXPECT_EQ(reused.reflectionTextureName, "$ov_water_tex__refl_0");
  EXPECT_EQ(reused.reflectionTexture.get(), &texture_);
  EXPECT_FLOAT_EQ(reused.plane[3], -30.0f);
  EXPECT_EQ(device_.callsStartingWith("CreateTexture").size(), 1u);
  // Usage 0x81 and one level (the no-mipmap flag, 2).
  EXPECT_EQ(device_.callsStartingWith("CreateTexture")[0],
            "CreateTexture $ov_water_tex__refl_0 512x512 0 0 131");
  // Two planes at once: two contexts, named by their ids.
  frame({low.get(), high.get()});
  frame({low.get(), high.get()});
  ASSERT_EQ(manager().contexts().size(), 2u);
  EXPECT_EQ(manager().contexts()[1]->reflectionTextureName, "$ov_water_tex__refl_1");
}

// Water in front of the camera is rendered on a refresh; water behind the
// near plane, off the screen or hidden by occlusion gets no render (the
// hidden one not even a context).
TEST_F(WaterManagerTest, OnlyVisibleWaterIsRenderedOnARefresh) {
  frameInterval(200);
  struct Case {
    const char* name;
    Vector3f offset;
    bool occluded;
    bool context;
    bool render;
  };
  const Case cases[] = {
      {"in front", {0, 0, 0}, false, true, true},
      {"behind the eye", {0, 0, 80}, false, true, false},
      {"off the screen", {400, 0, 0}, false, true, false},
      {"occluded", {0, 0, 0}, true, false, false},
  };
  orvix::engine::g_bEnableOccludeCulling = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager().releaseAll();
    WaterRef node = water(0, 8, c.offset);
    node->getOcclusionRecord(camera().occlusionSlot)->visibleSamples = c.occluded ? 0 : 1000;
    const uint32_t before = manager().reflectionRenders();
    manager().clearWaterEntries();
    report(*node);
    manager().update(view_, camera());
    const auto& entries = manager().entries(orvix::engine::g_FrameParity);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].contextId >= 0, c.context);
    EXPECT_EQ(manager().reflectionRenders() - before, c.render ? 1u : 0u);
  }
}

TEST_F(WaterManagerTest, ReflectionCameraLooksAtTheMirroredWater) {
  frameInterval(200);
  WaterRef node = water(2);
  frame({node.get()});
  ASSERT_EQ(manager().contexts().size(), 1u);
  const WaterManager::context& c = *manager().contexts()[0];
  const orvix::engine::Camera& mirrored = c.reflectionCamera;
  // The eye mirrored in y = 2: from (0, 20, 40) to (0, -16, 40).
  const float* m = mirrored.getViewMatrix();
  EXPECT_NEAR(m[3], 0.0f, 1e-4);
  EXPECT_NEAR(m[7], -16.0f, 1e-4);
  EXPECT_NEAR(m[11], 40.0f, 1e-4);
  EXPECT_EQ(mirrored.viewport[2], 512);
  EXPECT_EQ(mirrored.viewport[3], 512);
  EXPECT_EQ(mirrored.renderFlags, 1u);
  EXPECT_EQ(mirrored.getPassFlags(), 1u);
  EXPECT_EQ(mirrored.occlusionSlot, 4);
  EXPECT_EQ(mirrored.cullObject, c.clipPlane.get());
  EXPECT_FLOAT_EQ(c.clipPlane->plane[1], -1.0f);
  EXPECT_FLOAT_EQ(c.clipPlane->plane[3], 2.0f);
  // The narrowed frustum lies inside the main camera's.
  EXPECT_LT(mirrored.right - mirrored.left, camera().right - camera().left);
  EXPECT_GT(mirrored.right - mirrored.left, 0.0f);
  EXPECT_EQ(mirrored.sourceCamera, &camera());
  // The context's box is the water's world box.
  EXPECT_FLOAT_EQ(c.box.center[1], 2.0f);
  EXPECT_FLOAT_EQ(c.box.extent[0], 4.0f);
}

TEST_F(WaterManagerTest, MaterialsPerContextAndColour) {
  frameInterval(200);
  WaterRef a = water(10);
  WaterRef b = water(10, 8, {20, 0, 0});
  frame({a.get(), b.get()});
  frame({a.get(), b.get()});
  ASSERT_NE(a->getSkin(), nullptr);
  EXPECT_EQ(a->getSkin(), b->getSkin());  // one plane, one colour: one material
  EXPECT_EQ(a->getSkin()->_nType, 5u);
  EXPECT_EQ(a->getSkin()->_nCollideMask, 9u);
  EXPECT_EQ(luaNumber("#waterTextures"), 1);
  EXPECT_EQ(luaNumber("waterTextures[1] == '$ov_water_tex__refl_0' and 1 or 0"), 1);
  const orvix::math::Vector4f colour =
      a->getSkin()->getTech("default")->getPass(0)->currentConstColor();
  EXPECT_FLOAT_EQ(colour.y, 0.6f);
  EXPECT_FLOAT_EQ(colour.w, 0.8f);
  // A new colour: the material goes at once, the new one comes at the next
  // hand-over.
  orvix::kernel::AttribVec4 red{{1, 0, 0, 1}};
  b->setAttribColor(red);
  EXPECT_EQ(b->getSkin(), nullptr);
  frame({a.get(), b.get()});
  frame({a.get(), b.get()});
  ASSERT_NE(b->getSkin(), nullptr);
  EXPECT_NE(b->getSkin(), a->getSkin());
  EXPECT_FLOAT_EQ(b->getSkin()->getTech("default")->getPass(0)->currentConstColor().x, 1.0f);
  EXPECT_EQ(manager().contexts()[0]->skinVariants.size(), 2u);
}

// A water material with a technique for reflections beside the default
// one: the node's colour reaches the first pass of both, whichever the
// display setting draws with.
TEST_F(WaterManagerTest, TheColourReachesTheReflectingTechniqueToo) {
  // The fixture's scripts come back however the test ends.
  struct Restore {
    ~Restore() { LuaManager::getInstance()->DoString(kWaterMaterialScripts); }
  } restore;
  ASSERT_TRUE(LuaManager::getInstance()->DoString(R"lua(
function createSkin2_Water(texture)
  waterTextures[#waterTextures + 1] = texture
  orvix_load.skin2:addNewTech("default"):addPass()
  orvix_load.skin2:addNewTech("refl_refr"):addPass()
end
)lua"));
  frameInterval(200);
  WaterRef a = water(10);
  frame({a.get()});
  frame({a.get()});
  ASSERT_NE(a->getSkin(), nullptr);
  for (const char* technique : {"default", "refl_refr"}) {
    SCOPED_TRACE(technique);
    ASSERT_NE(a->getSkin()->getTech(technique), nullptr);
    const orvix::math::Vector4f colour =
        a->getSkin()->getTech(technique)->getPass(0)->currentConstColor();
    EXPECT_FLOAT_EQ(colour.y, 0.6f);
    EXPECT_FLOAT_EQ(colour.z, 0.9f);
    EXPECT_FLOAT_EQ(colour.w, 0.8f);
  }
}

TEST_F(WaterManagerTest, WaterWithoutAContextTakesTheSharedMaterialOnlyWhenItHasNone) {
  frameInterval(200);
  orvix::engine::g_bEnableOccludeCulling = true;
  WaterRef hidden = water(10);
  WaterRef seen = water(30);
  hidden->getOcclusionRecord(camera().occlusionSlot)->visibleSamples = 0;
  frame({hidden.get(), seen.get()});
  frame({hidden.get(), seen.get()});
  ASSERT_NE(hidden->getSkin(), nullptr);
  EXPECT_EQ(hidden->getSkin(), manager().noReflectionSkin());
  EXPECT_EQ(manager().noReflectionSkin()->_nType, 5u);
  EXPECT_EQ(luaNumber("noReflectionRuns"), 1);
  // A node that had a context material keeps it without a context.
  orvix::engine::Skin2* kept = seen->getSkin();
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(kept, manager().noReflectionSkin());
  seen->getOcclusionRecord(camera().occlusionSlot)->visibleSamples = 0;
  frame({hidden.get(), seen.get()});
  frame({hidden.get(), seen.get()});
  EXPECT_EQ(seen->getSkin(), kept);
  EXPECT_EQ(luaNumber("noReflectionRuns"), 1);
}

TEST_F(WaterManagerTest, ReflectionSwitchStopsRendersButKeepsMaterials) {
  frameInterval(200);
  WaterRef node = water(2);
  frame({node.get()});
  frame({node.get()});
  orvix::engine::Skin2* material = node->getSkin();
  ASSERT_NE(material, nullptr);
  const uint32_t rendered = manager().reflectionRenders();
  reflections(false);
  device_.steps.clear();
  for (int i = 0; i < 3; ++i) {
    frame({node.get()});
    manager().drawReflections(view_);
  }
  EXPECT_FALSE(manager().reflectionEnabled());
  EXPECT_EQ(manager().reflectionRenders(), rendered);
  EXPECT_TRUE(device_.steps.empty());  // no target switched, nothing drawn
  EXPECT_EQ(node->getSkin(), material);
  EXPECT_EQ(manager().entries(!orvix::engine::g_FrameParity)[0].contextId, 0);
  reflections(true);
  frame({node.get()});
  EXPECT_EQ(manager().reflectionRenders(), rendered + 1);
}

TEST_F(WaterManagerTest, OneReflectionsDeviceCalls) {
  frameInterval(200);
  WaterRef node = water(2);
  frame({node.get()});  // the draw of this frame reads the parity flipped to
  device_.steps.clear();
  manager().drawReflections(view_);
  const std::vector<std::string> expected = {
      "get target",  "clip 0 -0 -1 -0 2.1", "enable 0 on", "target $ov_water_tex__refl_0",
      "invert",      "clear colour depth",  "invert",      "target back",
      "enable 0 off"};
  EXPECT_EQ(device_.steps, expected);
}

// The draw draws the list the hand-over made, whatever the collection of
// the next frame does meanwhile: here, inside the first reflection's draw,
// the parity flips and new planes add contexts (the list of contexts grows
// and moves). Only the context flagged at the hand-over is drawn, once.
TEST_F(WaterManagerTest, DrawDrawsTheHandOversListWhileCollectionGoesOn) {
  frameInterval(200);
  WaterRef low = water(2);
  WaterRef high = water(30);
  // Both planes in one slot, then only the high one in the other: context
  // 0 is flagged for the parity the draw reads, context 1 only for the
  // other one.
  frame({low.get(), high.get()});
  frame({high.get()});
  ASSERT_EQ(manager().contexts().size(), 2u);
  const int parity = orvix::engine::g_FrameParity ? 1 : 0;
  ASSERT_TRUE(manager().contexts()[0]->active[parity]);
  ASSERT_FALSE(manager().contexts()[1]->active[parity]);
  ASSERT_TRUE(manager().contexts()[1]->active[1 - parity]);
  device_.steps.clear();
  int calls = 0;
  device_.onTarget = [&calls] {
    if (calls++ != 0) return;
    orvix::engine::g_FrameParity = !orvix::engine::g_FrameParity;
    for (int i = 0; i < 40; ++i) {
      const float plane[4] = {0, 1, 0, -100.0f - 10 * i};
      manager().getContext(plane);
    }
  };
  manager().drawReflections(view_);
  device_.onTarget = nullptr;
  size_t draws = 0;
  for (const std::string& step : device_.steps) draws += step.rfind("target $", 0) == 0;
  EXPECT_EQ(draws, 1u);
  EXPECT_GT(manager().contexts().size(), 40u);
  EXPECT_TRUE(std::count(device_.steps.begin(), device_.steps.end(), "clip 0 -0 -1 -0 30.1") == 1);
}

TEST_F(WaterManagerTest, ReleaseAllDestroysContextsWithoutADevice) {
  frameInterval(200);
  WaterRef node = water(2);
  frame({node.get()});
  frame({node.get()});
  ASSERT_EQ(manager().contexts().size(), 1u);
  const int32_t held = texture_.getRefCount();
  ASSERT_GT(held, 1);
  ASSERT_EQ(q5Kernel_FindObject("$RenderDevice"), nullptr);
  manager().releaseAll();
  EXPECT_TRUE(manager().contexts().empty());
  EXPECT_LT(texture_.getRefCount(), held);  // the context's reference went with it
  EXPECT_EQ(manager().noReflectionSkin(), nullptr);
  EXPECT_TRUE(manager().entries(0).empty());
  EXPECT_TRUE(manager().entries(1).empty());
}

}  // namespace
}  // namespace orvix::test

namespace orvix::test {
namespace {

// The installed steps: the view's collection of the main camera clears the
// entries, asks the camera whether it is under water and runs the update;
// the hand-over assigns materials.
TEST_F(WaterManagerTest, StepsJoinTheViewAndTheCamera) {
  const orvix::engine::ViewFrameHooks saved = orvix::engine::GetViewFrameHooks();
  orvix::engine::InstallWaterSteps();
  frameInterval(200);
  WaterRef node = water(10);
  node->setAttribDepth(10.0f);
  manager().addWaterNode(node.get());
  report(*node);
  camera().setLookAt(Vector3f(0, 5, 0), Vector3f(0, 5, -10), Vector3f(0, 1, 0));
  view_.collectScene(&camera(), nullptr);
  EXPECT_TRUE(camera().isUnderWater());
  EXPECT_TRUE(manager().entries(orvix::engine::g_FrameParity).empty());  // cleared first
  EXPECT_TRUE(manager().refreshThisFrame());                             // the update ran
  camera().setLookAt(Vector3f(0, 12, 0), Vector3f(0, 12, -10), Vector3f(0, 1, 0));
  view_.collectScene(&camera(), nullptr);
  EXPECT_FALSE(camera().isUnderWater());
  manager().removeWaterNode(node.get());
  EXPECT_TRUE(manager().waterNodes().empty());
  orvix::engine::SetViewFrameHooks(saved);
  orvix::engine::SetUnderWaterTest(nullptr);
  orvix::engine::SetTeardownStep(orvix::engine::TeardownStep::kWater, nullptr);
}

}  // namespace
}  // namespace orvix::test
