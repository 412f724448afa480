// The dynamic shadow maps on the recording device: the maps and cascade
// cameras they make, the light view, the caster window's refresh and reuse
// frames, the caster culler and routing of cascade 2, the cascades' matrices and mapping from the
// caster box, the draw copies that the automatic constants read through the draw context, the
// switch-off, the draw into the maps, the settings of the render
// configuration and the refused ones.
#include <cmath>
#include <iterator>

#include "camera_view_fixture.h"
#include "orvix/engine/dynamic_shadow_maps.h"
#include "orvix/engine/engine_classes.h"
#include "orvix/engine/group.h"
#include "orvix/engine/material/draw_context.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/material/texture_def2.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "support/capture_appender.h"
#include "support/stub_texture.h"

namespace orvix::test {
namespace {

using orvix::engine::Camera;
using orvix::engine::DynamicShadowMaps;
using orvix::engine::ShadowCasterBox;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;

uint32_t g_shadowInterval = 16;
uint32_t shadowInterval() { return g_shadowInterval; }

// Adds one light first in the collector of every pass that visits it.
class ShadowTestLight : public orvix::engine::Node {
 public:
  int32_t type = orvix::glrender::LIGHT_DIRECTIONAL;
  Vector3f direction{0.0f, -1.0f, 0.0f};
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    orvix::engine::LightRecord* light = collector->addLight(true, 0.0f);
    light->type = type;
    light->direction[0] = direction.x;
    light->direction[1] = direction.y;
    light->direction[2] = direction.z;
  }
  // Everywhere, so that no frustum leaves it out.
  bool updateBounds() override {
    for (float& extent : box().extent) extent = 1000.0f;
    return true;
  }
};

// A caster: a 2 × 2 × 2 box at its world position, queued with its world
// matrix; counts the passes that collected it.
class ShadowTestCaster : public orvix::engine::Node {
 public:
  ShadowTestCaster() { data.setBoundingBox({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}); }
  void place(const Vector3f& at) {
    orvix::engine::Matrix44 world, inverse;
    world.MakeTranslation(at.x, at.y, at.z);
    inverse.MakeTranslation(-at.x, -at.y, -at.z);
    setWorldMatrixOnly(world, inverse);
    setBoundsDirty(true);
  }
  bool updateBounds() override {
    const float* m = getWorldMatrix().data();
    for (int axis = 0; axis < 3; ++axis) {
      box().center[axis] = m[axis * 4 + 3];
      box().extent[axis] = 1.0f;
    }
    return true;
  }
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector* collector) override {
    ++collected;
    collector->queueSkin2Batch(&data, getWorldMatrix(), *collector->getTransform(), nullptr, this,
                               1, 2, 0.0f, 1, 0, orvix::engine::TextureRef());
  }
  orvix::engine::RenderDatas data;
  int collected = 0;
};

// Entries of every bucket's state list of a collector.
size_t entriesOf(orvix::engine::RenderCollector* collector) {
  size_t count = 0;
  for (int bucket = 0; bucket < orvix::engine::RenderQueue::kBucketCount; ++bucket)
    count += collector->bucket(bucket)._byState.size();
  return count;
}

bool matricesNear(const Matrix44f& a, const Matrix44f& b, float tolerance = 1e-4f) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a.data()[i] - b.data()[i]) > tolerance * std::max(1.0f, std::fabs(b.data()[i])))
      return false;
  return true;
}

// Notes the render target of each SetRenderTarget.
class TargetDevice : public FrameDevice {
 public:
  std::vector<orvix::glrender::ITexture*> targets;
  orvix::utils::AutoRef<orvix::glrender::ITexture> current;
  bool SetRenderTarget(orvix::glrender::ITexture* target) override {
    targets.push_back(target);
    current = target;
    return true;
  }
  orvix::utils::AutoRef<orvix::glrender::ITexture> GetRenderTarget() override { return current; }
};

class ShadowMapsTest : public CameraViewTest {
 protected:
  void SetUp() override {
    CameraViewTest::SetUp();
    mapTexture.addRef();  // the test owns it
    device.createdTexture = &mapTexture;
    view.attach(&device, &window);
    g_shadowInterval = 16;
    orvix::engine::SetFrameIntervalSource(&shadowInterval);
    orvix::engine::InstallDynamicShadowMaps();
    static const bool registered = [] {
      auto* table = &orvix::engine::Node::Node_ScriptInterface::instance();
      q5Kernel_RegisterObjectType("ShadowTestLight",
                                  &orvix::engine::createEngineObject<ShadowTestLight>,
                                  &orvix::engine::destroyEngineObject<ShadowTestLight>, table);
      q5Kernel_RegisterObjectType("ShadowTestCaster",
                                  &orvix::engine::createEngineObject<ShadowTestCaster>,
                                  &orvix::engine::destroyEngineObject<ShadowTestCaster>, table);
      return true;
    }();
    (void)registered;
    scene = q5Kernel_CreateObject("Group");
    scene->setAttribCastShadow(1);
    scene->setCullDistance(-1.0f);
    light = q5Kernel_CreateObject("ShadowTestLight");
    caster = q5Kernel_CreateObject("ShadowTestCaster");
    light->setCullDistance(-1.0f);
    caster->setCullDistance(-1.0f);
    caster->setAttribCastShadow(1);
    scene->append(light.get());
    scene->append(caster.get());
    view.setRootNode(scene.get());
    Camera& main = view.getMainCamera();
    main.setViewport(0, 0, 64, 32);
    main.setPerspective(1.0472f, 2.0f, 0.2f, 500.0f);
    main.setLookAt({0.0f, 0.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    orvix::glrender::g_CurrentEyePosition = Vector3f(0.0f, 0.0f, 0.0f);
    maps.setEnabled(true);
  }
  void TearDown() override {
    view.setRootNode(nullptr);
    maps.clear();
    maps.casterBounds() = orvix::engine::ShadowCasterBounds();
    maps.setMapSize(DynamicShadowMaps::kNormalMapSize);
    maps.setHighQuality(false);
    const float defaults[3] = {16.0f, 64.0f, 200.0f};
    for (int i = 0; i < 3; ++i) maps.setRange(i, defaults[i]);
    orvix::engine::GetShadowDrawCopies() = orvix::engine::ShadowDrawCopies();
    orvix::engine::SetShadowSettingsHooks({});
    orvix::engine::SetViewFrameHooks({});
    orvix::engine::SetFrameIntervalSource(nullptr);
    CameraViewTest::TearDown();
  }
  // One frame, in a frame tick of its own (node boxes are refreshed once
  // per tick).
  void frame(uint32_t interval) {
    ++orvix::glrender::g_FrameTick;
    g_shadowInterval = interval;
    view.renderScene(nullptr, nullptr, true);
  }
  // The cascade's projection from its bounds and depth range, times the
  // light matrix.
  Matrix44f expectedMatrix(const float (&bounds)[4], float nearPlane, float farPlane) {
    Matrix44f projection, product;
    projection.makeOrthoOffCenter(bounds[0], bounds[1], bounds[2], bounds[3], nearPlane, farPlane);
    Matrix44f::Multiply(product, projection, maps.lightMatrix());
    return product;
  }

  DynamicShadowMaps& maps = DynamicShadowMaps::instance();
  StubTexture mapTexture;
  TargetDevice device;
  FrameWindow window{64, 32};
  HeldView view;
  orvix::utils::AutoRef<orvix::engine::Group> scene;
  orvix::utils::AutoRef<ShadowTestLight> light;
  orvix::utils::AutoRef<ShadowTestCaster> caster;
};

TEST_F(ShadowMapsTest, MapsAreMadeOnceInTheFormatOfTheQualityAndTheCamerasRenderShadows) {
  struct Case {
    bool highQuality;
    int size;
    const char* call;
  };
  const Case cases[] = {
      {false, 1024, "CreateTexture $DynamicShadowMapTexture1 1024x1024 0 27 129"},
      {true, 2048, "CreateTexture $DynamicShadowMapTexture1 2048x2048 0 28 129"},
  };
  for (const Case& c : cases) {
    maps.clear();
    maps.setEnabled(true);
    device.calls.clear();
    maps.setHighQuality(c.highQuality);
    maps.setMapSize(c.size);
    frame(16);
    frame(16);
    EXPECT_EQ(device.callsStartingWith("CreateTexture $DynamicShadowMapTexture").size(), 3u);
    EXPECT_TRUE(device.called(c.call)) << c.size;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(maps.map(i), &mapTexture);
      Camera& camera = maps.camera(i);
      EXPECT_EQ(camera.viewport[2], c.size);
      EXPECT_EQ(camera.viewport[3], c.size);
      EXPECT_EQ(camera.getPassFlags(), 4u);
      EXPECT_EQ(camera.getRenderFlags(), 4u);
      EXPECT_EQ(camera.sourceCamera, &view.getMainCamera());
    }
  }
}

TEST_F(ShadowMapsTest, WithoutShadowsOrADirectionalLightFirstTheCascadesStay) {
  struct Case {
    const char* what;
    bool enabled;
    int32_t lightType;
    bool maps;
  };
  const Case cases[] = {
      {"shadows off", false, orvix::glrender::LIGHT_DIRECTIONAL, false},
      {"a point light", true, orvix::glrender::LIGHT_POINT, true},
      {"a spot light", true, orvix::glrender::LIGHT_SPOT, true},
  };
  for (const Case& c : cases) {
    maps.clear();
    maps.setEnabled(c.enabled);
    light->type = c.lightType;
    frame(100);
    EXPECT_EQ(maps.map(0) != nullptr, c.maps) << c.what;
    // The cascades were not placed (clear leaves them without a source).
    EXPECT_EQ(maps.camera(2).sourceCamera, nullptr) << c.what;
    EXPECT_EQ(caster->collected, 1) << c.what;  // the main pass only
    caster->collected = 0;
  }
}

TEST_F(ShadowMapsTest, TheLightLooksAtTheEyeFrom300UnitsBackWithTheUpOfItsSlope) {
  struct Case {
    Vector3f direction;
    Vector3f up;
  };
  const Case cases[] = {
      {{0.0f, -1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
      {{0.0f, -0.96f, 0.28f}, {-1.0f, 0.0f, 0.0f}},
      {{0.6f, -0.8f, 0.0f}, {0.0f, 1.0f, 0.0f}},
      {{0.0f, -0.95f, 0.3122499f}, {0.0f, 1.0f, 0.0f}},
  };
  const Vector3f eye(10.0f, 2.0f, -4.0f);
  for (const Case& c : cases) {
    light->direction = c.direction;
    view.renderScene(nullptr, &eye, true);
    const Vector3f& d = c.direction;
    const Vector3f from(eye.x - 300.0f * d.x, eye.y - 300.0f * d.y, eye.z - 300.0f * d.z);
    Matrix44f expected;
    expected.MakeLookAt(from.x, from.y, from.z, eye.x, eye.y, eye.z, c.up.x, c.up.y, c.up.z);
    EXPECT_TRUE(matricesNear(maps.lightPlacement(), expected)) << d.x << " " << d.y;
    Matrix44f product;
    Matrix44f::Multiply(product, maps.lightMatrix(), maps.lightPlacement());
    EXPECT_TRUE(matricesNear(product, Matrix44f::Identity)) << d.x << " " << d.y;
    // The cascades are placed at the light.
    const float* placement = maps.camera(1).getViewMatrix();
    EXPECT_NEAR(placement[3], from.x, 1e-3f);
    EXPECT_NEAR(placement[7], from.y, 1e-3f);
  }
}

// The casters are collected again once 65 ms of frame time have passed; in
// between the cascades keep their lists. Cascade 2 collects them and hands
// the caster, which lies inside cascade 0's region, to cascade 0 alone.
TEST_F(ShadowMapsTest, CastersAreCollectedEvery65MillisecondsAndKeptInBetween) {
  struct Step {
    uint32_t interval;
    bool refresh;
  };
  const Step steps[] = {{16, false}, {16, false}, {16, false}, {17, true},  {64, false},
                        {1, true},   {100, true}, {0, false},  {30, false}, {35, true}};
  int collections = 0;
  for (size_t i = 0; i < std::size(steps); ++i) {
    caster->collected = 0;
    frame(steps[i].interval);
    EXPECT_EQ(maps.wasRefreshFrame(), steps[i].refresh) << "frame " << i;
    // The main pass, and cascade 2 in a refresh frame.
    EXPECT_EQ(caster->collected, steps[i].refresh ? 2 : 1) << "frame " << i;
    if (steps[i].refresh) ++collections;
    EXPECT_EQ(maps.camera(0).getFreezeCollection(), !steps[i].refresh);
    // What is drawn: the caster once it was collected, in cascade 0 only.
    EXPECT_EQ(entriesOf(maps.camera(0).getDrawCollector()), collections > 0 ? 1u : 0u)
        << "frame " << i;
    EXPECT_EQ(entriesOf(maps.camera(1).getDrawCollector()), 0u);
    EXPECT_EQ(entriesOf(maps.camera(2).getDrawCollector()), 0u);
  }
}

// A refresh frame hands each caster to the cascades whose regions its
// light-space rectangle reaches, and cascade 2 keeps it unless cascade 1's
// region holds it wholly; the lists are drawn with each cascade's own
// matrices and kept through the reuse frames. Under the light straight
// down a caster at world z lies at light x 5 - z (regions ±4 and ±12; the
// shadow pass leaves out casters beyond the configured cull distance).
TEST_F(ShadowMapsTest, EachCascadeDrawsTheCastersItsRegionReaches) {
  struct Case {
    float z;
    size_t inCascade[3];
  };
  const Case cases[] = {
      {3.0f, {1, 0, 0}},    // light x 1 to 3: cascade 0's region holds it
      {1.0f, {1, 1, 0}},    // 3 to 5: across cascade 0's border
      {-3.0f, {0, 1, 0}},   // 7 to 9: cascade 1's region holds it
      {-7.0f, {0, 1, 1}},   // 11 to 13: across cascade 1's border
      {-15.0f, {0, 0, 1}},  // 19 to 21: beyond both
  };
  maps.setRange(0, 4.0f);
  maps.setRange(1, 12.0f);
  for (const Case& c : cases) {
    caster->place({0.0f, -1.0f, c.z});
    frame(70);
    ASSERT_TRUE(maps.wasRefreshFrame());
    for (int step = 0; step < 2; ++step) {  // the refresh frame, then a reuse frame
      for (int i = 0; i < 3; ++i) {
        orvix::engine::RenderCollector* drawn = maps.camera(i).getDrawCollector();
        EXPECT_EQ(entriesOf(drawn), c.inCascade[i]) << "z " << c.z << ", cascade " << i;
        Matrix44f drawnMatrix;
        Matrix44f::Multiply(drawnMatrix, drawn->_projection, drawn->_inverseView);
        EXPECT_TRUE(matricesNear(drawnMatrix, maps.collectMatrix(i)))
            << "z " << c.z << ", cascade " << i;
      }
      frame(16);
    }
  }
}

// The caster box of the last window sets each cascade's rectangle and
// depth range; cascades 1 and 2 narrow to the casters and map cascade-0
// coordinates into their own.
TEST_F(ShadowMapsTest, TheCasterBoxSetsTheCascadeMatricesAndTheMapping) {
  struct Case {
    const char* what;
    ShadowCasterBox box;
    float bounds[3][4];
    float nearPlane, farPlane;
  };
  const Case cases[] = {
      {"no casters yet",
       {},
       {{-16, 16, -16, 16}, {-64, 64, -64, 64}, {-200, 200, -200, 200}},
       -10.0f,
       10.0f},
      {"a flat box",
       {{5, 0, -300}, {20, 20, 5}},
       {{-16, 16, -16, 16}, {-64, 64, -64, 64}, {-200, 200, -200, 200}},
       285.0f,
       315.0f},
      {"a tall box",
       {{50, -10, -300}, {100, 30, 40}},
       {{-16, 16, -16, 16}, {-50, 64, -40, 20}, {-50, 150, -40, 20}},
       260.0f,
       340.0f},
      {"a box deeper than the depth limit",
       {{0, 0, -300}, {8, 8, 300}},
       {{-16, 16, -16, 16}, {-16, 16, -16, 16}, {-16, 16, -16, 16}},
       0.5f,
       400.5f},
  };
  for (const Case& c : cases) {
    maps.casterBounds().lastWindow = c.box;
    maps.casterBounds().timer = 0;
    frame(16);  // a reuse frame: the box stays
    ASSERT_FALSE(maps.wasRefreshFrame());
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(
          matricesNear(maps.collectMatrix(i), expectedMatrix(c.bounds[i], c.nearPlane, c.farPlane)))
          << c.what << ", cascade " << i;
    const float* mapping = maps.collectCascadeMapping();
    for (int i = 1; i < 3; ++i) {
      const float* b = c.bounds[i];
      const float width = b[1] - b[0], height = b[3] - b[2];
      const float expected[4] = {32.0f / width, 32.0f / height, (-16.0f - b[0]) / width,
                                 (b[3] - 16.0f) / height};
      for (int k = 0; k < 4; ++k)
        EXPECT_NEAR(mapping[(i - 1) * 4 + k], expected[k], 1e-5f) << c.what << " " << i << k;
    }
    for (int i = 0; i < 2; ++i)
      for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(maps.cascadeRegion(i)[k], c.bounds[i][k]);
  }
}

// A refresh frame's casters make the next window's box: the caster 2 × 2 × 2
// at (3, -2, 0), in the viewer's sight, under a light straight down lies 302
// units ahead.
TEST_F(ShadowMapsTest, ARefreshFrameWidensTheCasterBoxFromWhatCascade2Collected) {
  caster->place({3.0f, -2.0f, 0.0f});
  frame(70);
  ASSERT_TRUE(maps.wasRefreshFrame());
  const ShadowCasterBox& box = maps.casterBounds().lastWindow;
  // Light space (up is -x, the eye at z 5): x is 5 - world z, y is world
  // -x, z is world y - 300.
  EXPECT_NEAR(box.centre.x, 5.0f, 1e-3f);
  EXPECT_NEAR(box.centre.y, -3.0f, 1e-3f);
  EXPECT_NEAR(box.centre.z, -302.0f, 1e-3f);
  for (float extent : {box.halfExtent.x, box.halfExtent.y, box.halfExtent.z})
    EXPECT_NEAR(extent, 1.0f, 1e-3f);
  EXPECT_EQ(maps.casterBounds().timer, 0u);
  frame(16);
  const float flat[4] = {-200, 200, -200, 200};
  EXPECT_TRUE(matricesNear(maps.collectMatrix(2), expectedMatrix(flat, 291.0f, 313.0f)));

  // A second caster widens it (light x from 4 to 11); in the next window
  // the first caster replaces it.
  orvix::utils::AutoRef<ShadowTestCaster> second(q5Kernel_CreateObject("ShadowTestCaster"));
  second->setCullDistance(-1.0f);
  second->setAttribCastShadow(1);
  scene->append(second.get());
  second->place({3.0f, -2.0f, -5.0f});  // after append, which places it at the group
  frame(70);
  ASSERT_TRUE(maps.wasRefreshFrame());
  EXPECT_NEAR(maps.casterBounds().lastWindow.centre.x, 7.5f, 1e-3f);
  EXPECT_NEAR(maps.casterBounds().lastWindow.halfExtent.x, 3.5f, 1e-3f);
  scene->remove(second.get());
  frame(70);
  EXPECT_NEAR(maps.casterBounds().lastWindow.centre.x, 5.0f, 1e-3f);
  EXPECT_NEAR(maps.casterBounds().lastWindow.halfExtent.x, 1.0f, 1e-3f);
}

// Cascade 2 culls with the caster culler the maps made (casters reach 100
// units), routes through it from both its collectors, and the culler gets
// the light matrix and the regions of cascades 0 and 1 every frame.
TEST_F(ShadowMapsTest, Cascade2CullsAndRoutesThroughTheCasterCuller) {
  frame(70);
  orvix::engine::CullShadowCaster& cull = maps.casterCull();
  EXPECT_EQ(maps.camera(2).cullObject, &cull);
  EXPECT_EQ(maps.camera(0).cullObject, nullptr);
  EXPECT_FLOAT_EQ(cull.extension, 100.0f);
  EXPECT_EQ(cull.unionBox, &maps.casterBounds().accumulated);
  EXPECT_EQ(cull.firstCamera, &maps.camera(0));
  EXPECT_EQ(cull.secondCamera, &maps.camera(1));
  EXPECT_EQ(maps.camera(2).getRenderCollector()->_filter, &orvix::engine::routeShadowCaster);
  EXPECT_EQ(maps.camera(2).getDrawCollector()->_filter, &orvix::engine::routeShadowCaster);
  frame(16);
  EXPECT_EQ(cull.lightMatrix(), maps.lightMatrix());
  for (int k = 0; k < 4; ++k) {
    EXPECT_FLOAT_EQ(cull.firstRegion()[k], maps.cascadeRegion(0)[k]);
    EXPECT_FLOAT_EQ(cull.secondRegion()[k], maps.cascadeRegion(1)[k]);
  }
  // A caster beside what the viewer sees (the main camera looks down -z
  // from z 5) throws no shadow there: cascade 2 collects nothing of it.
  caster->place({0.0f, -5.0f, 150.0f});
  caster->collected = 0;
  frame(70);
  EXPECT_EQ(caster->collected, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(entriesOf(maps.camera(i).getDrawCollector()), 0u);
}

// prepare hands the frame's matrices and mapping to the draw copies that
// the automatic constants read through the draw context, and swaps the
// cascades' collectors.
TEST_F(ShadowMapsTest, PrepareGivesTheDrawContextTheFrameMatricesAndMapping) {
  maps.casterBounds().lastWindow = {{50, -10, -300}, {100, 30, 40}};
  view.collectScene(&view.getMainCamera(), nullptr);
  orvix::engine::DrawContext context;
  EXPECT_EQ(*context.shadowMatrix(0), Matrix44f::Identity);  // not yet prepared
  view.prepareFrame(&view.getMainCamera(), true);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(*context.shadowMatrix(i), maps.collectMatrix(i));
  EXPECT_EQ(context.shadowMatrix(3), nullptr);
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(context.shadowCascadeMapping()[k], maps.collectCascadeMapping()[k]);
}

TEST_F(ShadowMapsTest, SwitchingOffEmptiesTheListsOnceAndOnAgainRebuildsThem) {
  frame(70);
  frame(16);
  ASSERT_EQ(entriesOf(maps.camera(0).getDrawCollector()), 1u);
  maps.setEnabled(false);
  caster->collected = 0;
  frame(70);
  EXPECT_EQ(caster->collected, 1);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(entriesOf(maps.camera(i).getDrawCollector()), 0u);
    EXPECT_EQ(entriesOf(maps.camera(i).getRenderCollector()), 0u);
  }
  frame(16);
  EXPECT_EQ(caster->collected, 2);  // the main pass only, frame after frame
  maps.setEnabled(true);
  frame(16);  // the timer stood still while off: a reuse frame keeps the empty lists
  EXPECT_FALSE(maps.wasRefreshFrame());
  EXPECT_EQ(entriesOf(maps.camera(0).getDrawCollector()), 0u);
  frame(50);
  EXPECT_TRUE(maps.wasRefreshFrame());
  EXPECT_EQ(entriesOf(maps.camera(0).getDrawCollector()), 1u);
}

// Each cascade draws into its map, before the main camera; the render
// target is given back. Without maps the cascades are not drawn.
TEST_F(ShadowMapsTest, EachCascadeDrawsIntoItsMapAndTheTargetIsGivenBack) {
  StubTexture screenTarget;
  screenTarget.addRef();
  device.current = &screenTarget;
  frame(70);
  ASSERT_EQ(view.drawnCameras.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(view.drawnCameras[static_cast<size_t>(i)], &maps.camera(i));
  EXPECT_EQ(view.drawnCameras[3], &view.getMainCamera());
  const std::vector<orvix::glrender::ITexture*> expected = {&mapTexture, &mapTexture, &mapTexture,
                                                            &screenTarget};
  EXPECT_EQ(device.targets, expected);

  maps.clear();
  EXPECT_EQ(device.callsStartingWith("FreeTexture").size(), 3u);
  device.createdTexture = nullptr;
  maps.setEnabled(true);
  view.drawnCameras.clear();
  device.targets.clear();
  CaptureAppender log;
  frame(16);
  EXPECT_TRUE(
      log.contains("[DynamicShadowMaps::init] $DynamicShadowMapTexture0 of 1024x1024 "
                   "not created."));
  EXPECT_EQ(view.drawnCameras.size(), 1u);
  EXPECT_EQ(device.targets, std::vector<orvix::glrender::ITexture*>{&screenTarget});
  device.current = nullptr;
}

// The render configuration's shadow properties reach the maps, and values
// that would size nothing or everything are refused.
TEST_F(ShadowMapsTest, TheRenderConfigurationSetsTheMapsAndBadValuesAreRefused) {
  orvix::engine::Skin2Config& config = orvix::engine::Skin2Config::getInstance();
  config.setShadowRange(1, 50.0f);
  EXPECT_FLOAT_EQ(maps.getRange(1), 50.0f);
  EXPECT_FLOAT_EQ(config.getShadowRange(1), 50.0f);
  config.setShadowHighQuality(true);
  EXPECT_TRUE(maps.isHighQuality());
  EXPECT_EQ(maps.getMapSize(), 2048);
  EXPECT_TRUE(config.getShadowHighQuality());
  config.setShadowHighQuality(false);
  EXPECT_EQ(maps.getMapSize(), 1024);
  config.SetTechName(3, "default");
  EXPECT_FALSE(maps.isEnabled());
  config.SetTechName(3, "wall_dyna_shadow");
  EXPECT_TRUE(maps.isEnabled());
  config.SetTechName(3, "default");
  EXPECT_FALSE(maps.isEnabled());

  CaptureAppender log;
  const float badRanges[] = {0.0f, -4.0f, std::nanf(""), INFINITY};
  for (float bad : badRanges) maps.setRange(0, bad);
  EXPECT_FLOAT_EQ(maps.getRange(0), 16.0f);
  EXPECT_TRUE(log.contains("[DynamicShadowMaps::setRange] range 0 of"));
  for (int bad : {0, -1, 8193, 1 << 30}) maps.setMapSize(bad);
  EXPECT_EQ(maps.getMapSize(), 1024);
  EXPECT_TRUE(log.contains("[DynamicShadowMaps::setMapSize] size 8193 refused."));
  maps.setRange(5, 3.0f);
  EXPECT_FLOAT_EQ(maps.getRange(5), 0.0f);
  config.setShadowRange(1, 64.0f);
}

}  // namespace
}  // namespace orvix::test
