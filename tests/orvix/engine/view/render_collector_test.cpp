// The render collector: culling of nodes and boxes, the light table and
// the lights of a batch, the environment handed to the device, projected
// decals and the world transform an entry is drawn with.
#include <gtest/gtest.h>

#include <cmath>

#include "orvix/engine/cull_object.h"
#include "orvix/engine/tree_limits.h"
#include "render_queue_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Box;
using orvix::engine::CullClipPlane;
using orvix::engine::LightRecord;
using orvix::engine::Node;

// Each test works on the base fixture's collector, camera and device, and sets only the fields its
// rule depends on. The tests read the collector's members directly, because results such as the
// cull margin and the light slots are kept there.
class RenderCollectorTest : public RenderQueueTest {
 protected:
  // A drawable node whose box is centred at (x, y, z) with half extent 1.
  AutoRef<TestDrawable> nodeAt(float x, float y, float z, float cullDistance = -1.0f) {
    auto node = create<TestDrawable>("TestDrawable");
    node->testBox.center[0] = x, node->testBox.center[1] = y, node->testBox.center[2] = z;
    node->testBox.extent[0] = node->testBox.extent[1] = node->testBox.extent[2] = 1.0f;
    // A negative distance, the default here, turns distance culling off for the node, so tests of
    // the other rules are not disturbed by it. Zero asks for the configured distance instead.
    node->setCullDistance(cullDistance);
    return node;
  }
};

TEST_F(RenderCollectorTest, Defaults) {
  // A collector built on the spot, since the fixture's own one already has a camera attached.
  RenderCollector fresh;
  EXPECT_EQ(fresh.owner(), &fresh);
  EXPECT_EQ(fresh.getCamera(), nullptr);
  EXPECT_EQ(fresh.getTransform(), &fresh._projection);
  EXPECT_FLOAT_EQ(fresh._fogStart, 200.0f);
  EXPECT_FLOAT_EQ(fresh._fogEnd, 400.0f);
  EXPECT_EQ(fresh._lightA.type, orvix::glrender::LIGHT_POINT);
  EXPECT_FLOAT_EQ(fresh._lightA.range, 9999.0f);
  EXPECT_FLOAT_EQ(fresh._lightB.specular[0], 1.0f);
  EXPECT_FLOAT_EQ(fresh._lightA.attenuation[0], 1.0f);
  EXPECT_FLOAT_EQ(fresh._lightA.attenuation[1], 0.0f);
  EXPECT_EQ(fresh._clipRect[0], 1);
  EXPECT_TRUE(fresh.isBackgroundTranslucent());
  EXPECT_EQ(fresh.ambient(), 0xFFFFFFFFu);
  EXPECT_FLOAT_EQ(fresh.environmentValue(0), 0.5f);
  EXPECT_FLOAT_EQ(fresh.environmentValue(1), 1.0f);
}

// The override wins over the main camera for as long as its pointer is set; the main camera stays
// attached underneath.
TEST_F(RenderCollectorTest, ActiveCameraIsTheOverrideWhenSet) {
  PassCamera other;
  EXPECT_EQ(collector->getCamera(), &camera);
  collector->_overrideCamera = &other;
  EXPECT_EQ(collector->getCamera(), &other);
}

// Frustum culling by the own frustum, the cull cameras and the active
// camera, with the flags' precedence.
TEST_F(RenderCollectorTest, FrustumCullingByFlagsAndCameras) {
  PassCamera lookingBack;  // sees +z only
  lookingBack.setLookAt({0, 0, 0}, {0, 0, 1}, {0, 1, 0});
  // 1.5707964 is a quarter turn, so the view widens by one unit to each side per unit of depth.
  // The node at z = 10 covers x from -1 to 1 and z from 9 to 11: well inside this view, but wholly
  // outside the one towards +x.
  lookingBack.setPerspective(1.5707964f, 1.0f, 0.5f, 1000.0f);
  PassCamera lookingRight;  // sees +x only
  lookingRight.setLookAt({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  lookingRight.setPerspective(1.5707964f, 1.0f, 0.5f, 1000.0f);
  struct Case {
    const char* label;
    uint32_t cullFlags;
    PassCamera* overrideCamera;
    PassCamera* cullCamera;
    PassCamera* cullCamera2;
    bool ownFrustumFromBack;
    float z;
    int code;
  };
  // Bit 1 selects the cull cameras, bit 8 the collector's own frustum and bit 4 no test at all.
  // Combined flags show the order: 9 passes although the cull camera would reject the node, so the
  // own frustum wins; 12 passes although the own frustum, here the main camera's, would reject it,
  // so bit 4 wins over both. With two cull cameras the first one would accept the node, so code 1
  // has to come from the second.
  const Case cases[] = {
      {"in front of the main camera", 0, nullptr, nullptr, nullptr, false, -10, 0},
      {"behind the main camera", 0, nullptr, nullptr, nullptr, false, 10, 1},
      {"override camera looks back", 0, &lookingBack, nullptr, nullptr, false, 10, 0},
      {"override camera, node ahead", 0, &lookingBack, nullptr, nullptr, false, -10, 1},
      {"cull camera", 1, nullptr, &lookingBack, nullptr, false, 10, 0},
      {"second cull camera first", 1, nullptr, &lookingBack, &lookingRight, false, 10, 1},
      {"own frustum", 8, nullptr, nullptr, nullptr, true, 10, 0},
      {"own frustum over cull camera", 9, nullptr, &lookingRight, nullptr, true, 10, 0},
      {"no frustum test", 4, nullptr, nullptr, nullptr, false, 10, 0},
      {"no frustum test over own", 12, nullptr, nullptr, nullptr, false, 10, 0},
  };
  for (const Case& c : cases) {
    // Every input is written in every round, because the collector is shared and a value left from
    // the previous row would change the outcome.
    collector->_cullFlags = c.cullFlags;
    collector->_overrideCamera = c.overrideCamera;
    collector->_cullCamera = c.cullCamera;
    collector->_cullCamera2 = c.cullCamera2;
    collector->_frustum = c.ownFrustumFromBack ? lookingBack.getFrustum() : camera.getFrustum();
    auto node = nodeAt(0, 0, c.z);
    EXPECT_EQ(collector->cullNode(*node), c.code) << c.label;
    // The stored frustum result has to agree with the code, also in the rows that skip the test:
    // there it must not read as outside.
    EXPECT_EQ(collector->_frustumResult == orvix::engine::FRUSTUM_OUTSIDE, c.code == 1) << c.label;
    // 10000 is the margin when no distance was measured, as for these nodes with a distance of -1.
    EXPECT_FLOAT_EQ(collector->_cullMargin, 10000.0f) << c.label;
  }
}

TEST_F(RenderCollectorTest, DistanceCullingAgainstTheFrameCamera) {
  // Puts the frame camera at the origin, so a node placed at z = -30 is exactly 30 away.
  orvix::glrender::g_CurrentViewMatrix.MakeTranslation(0, 0, 0);
  Matrix44f placed;
  placed.MakeTranslation(0, 0, -30);
  struct Case {
    const char* label;
    float cullDistance;
    int cameraRelative;
    int code;
    float margin;
  };
  // The margin is the cull distance minus the distance to the camera: 50 - 30 = 20 is kept, 20 -
  // 30 = -10 gives code 2. A camera-relative collector skips the measurement, so the same node
  // stays and the margin is 10000.
  const Case cases[] = {
      {"within", 50.0f, 0, 0, 20.0f},
      {"beyond", 20.0f, 0, 2, -10.0f},
      {"no distance", -1.0f, 0, 0, 10000.0f},
      {"beyond but camera-relative", 20.0f, 1, 0, 10000.0f},
  };
  for (const Case& c : cases) {
    auto node = nodeAt(0, 0, 0, c.cullDistance);
    node->setMatrices(placed, placed, false);
    collector->_cameraRelative = c.cameraRelative;
    collector->_cullFlags = RenderCollector::kCullNoFrustum;
    EXPECT_EQ(collector->cullNode(*node), c.code) << c.label;
    EXPECT_FLOAT_EQ(collector->_cullMargin, c.margin) << c.label;
  }
  // A widget camera measures from the collector's own view.
  collector->_cameraRelative = 0;
  camera.renderFlags = PassCamera::kWidgetCamera;
  // This matrix places the camera in the world, so the node at -30 is 5 away and the margin is 20
  // - 5 = 15. Measured from the frame camera it would be 30 away and culled, which tells the two
  // views apart.
  collector->_view.MakeTranslation(0, 0, -25);
  auto node = nodeAt(0, 0, 0, 20.0f);
  node->setMatrices(placed, placed, false);
  EXPECT_EQ(collector->cullNode(*node), 0);
  EXPECT_FLOAT_EQ(collector->_cullMargin, 15.0f);
}

TEST_F(RenderCollectorTest, UnsizedNodeLoadsBeforeItsDistanceIsAsked) {
  orvix::glrender::g_CurrentViewMatrix.identity();
  collector->_cullFlags = RenderCollector::kCullNoFrustum;
  auto node = nodeAt(0, 0, 0, 0.0f);  // 0: the configured distance times its size
  // The size is only known once the resource is loaded, so cullNode has to load it before it can
  // work out the distance. The count below checks that this happens exactly once.
  node->setResourceName("unit.tst");
  EXPECT_EQ(collector->cullNode(*node), 0);
  EXPECT_EQ(node->count("load unit.tst"), 1);
  // The node sits at the camera, so the margin is the whole derived distance. Its value depends on
  // the configuration, hence only bounds: above zero, and below the 10000 that would mean no
  // distance was applied.
  EXPECT_GT(collector->_cullMargin, 0.0f);
  EXPECT_LT(collector->_cullMargin, 10000.0f);

  // The shadow pass (layer mask 4) always takes the configured distance.
  collector->_layerMask = 4;
  // An own distance of 1 would cull a node 30 away, so code 0 shows that the pass ignores it.
  node->setCullDistance(1.0f);
  Matrix44f placed;
  placed.MakeTranslation(0, 0, -30);
  node->setMatrices(placed, placed, false);
  EXPECT_EQ(collector->cullNode(*node), 0);
  collector->_layerMask = 0;
  // Without the mask the node's own distance counts again, and 1 - 30 is negative.
  EXPECT_EQ(collector->cullNode(*node), 2);
}

// A node whose box is known without a refresh of its dirty box (its owner
// computed it, or it was refreshed in a tick that skipped the scale) has the
// scale of that box when a pass reads it: a shadow pass, which always
// culls by the configured distance times the scale, keeps it in range.
TEST_F(RenderCollectorTest, AKnownBoxGivesTheScaleThePassReads) {
  orvix::glrender::g_CurrentViewMatrix.identity();
  collector->_cullFlags = RenderCollector::kCullNoFrustum;
  collector->_layerMask = 4;
  const float configured = orvix::engine::getConfiguredCullDistance();
  Matrix44f placed;
  placed.MakeTranslation(0, 0, -30);
  // The margin is the configured distance times the scale, minus the 30 to the camera. The scale
  // equals the half extent, so an extent of 2 doubles the distance; an empty box counts as scale
  // 10.
  const struct {
    const char* label;
    float extent;  // 0: an empty box
    float margin;
  } cases[] = {{"a box of half extent 1", 1.0f, configured - 30.0f},
               {"a box of half extent 2", 2.0f, 2.0f * configured - 30.0f},
               {"an empty box", 0.0f, 10.0f * configured - 30.0f}};
  for (const auto& c : cases) {
    auto node = nodeAt(0, 0, 0, 1.0f);
    for (float& extent : node->testBox.extent) extent = c.extent;
    node->setMatrices(placed, placed, false);
    node->updateBounds();  // the box as its owner sets it, clean
    // With the flag cleared there is no dirty box for the cull to refresh, so the scale has to
    // come from the box already stored. Clearing it must follow the update above.
    node->setBoundsDirty(false);
    ASSERT_EQ(collector->cullNode(*node), 0) << c.label;
    EXPECT_FLOAT_EQ(collector->_cullMargin, c.margin) << c.label;
    EXPECT_FLOAT_EQ(node->getMaxScale(), c.extent > 0.0f ? c.extent : 10.0f) << c.label;
  }
  collector->_layerMask = 0;
}

TEST_F(RenderCollectorTest, MainCameraCullObjectHidesAfterTheFrustum) {
  CullClipPlane above;  // hides what lies wholly above y = 0
  camera.cullObject = &above;
  auto high = nodeAt(0, 5, -10);
  auto low = nodeAt(0, -5, -10);
  auto behind = nodeAt(0, 5, 10);
  // The box spans y from 4 to 6, wholly above the plane, which gives code 4.
  EXPECT_EQ(collector->cullNode(*high), 4);
  EXPECT_EQ(collector->cullNode(*low), 0);
  // This node is above the plane too, but the frustum is tested first and its code 1 is the one
  // returned. With the frustum test switched off below, the same node gets 4.
  EXPECT_EQ(collector->cullNode(*behind), 1);
  collector->_cullFlags = RenderCollector::kCullNoFrustum;
  EXPECT_EQ(collector->cullNode(*behind), 4);
  // The box goes through the collector's current world matrix.
  collector->_world.MakeTranslation(0, -20, 0);
  EXPECT_EQ(collector->cullNode(*high), 0);
  // An override camera's cull object is not asked.
  PassCamera other;
  CullClipPlane below;
  // Flipping the normal makes this plane hide what lies below y = 0. The low node, at y -6..-4,
  // would get code 4 if the override camera's object were asked. The frustum test is still off, so
  // this camera needs no aim.
  below.plane[1] = -1.0f;
  other.cullObject = &below;
  collector->_overrideCamera = &other;
  collector->_world.identity();
  EXPECT_EQ(collector->cullNode(*low), 0);
}

// Lights: which records light a batch and in which slots.
TEST_F(RenderCollectorTest, LightsToActiveSlots) {
  struct Light {
    int type;
    float x;
    float range;
    // Lower keys are served first when lights compete for the four slots.
    float key;
  };
  struct Case {
    const char* label;
    std::vector<Light> lights;
    std::vector<int> slots;  // per light, -1 inactive
  };
  // In the first row the keys are 5, 1, 4, 2, 3. Sorted, keys 1 to 4 take slots 0 to 3, so the
  // lights at x = 1, 3, 4 and 2 get them in that order and key 5 gets none. In the range row the
  // reach is 10 + 1.732 = 11.732, which lets in 11.7 but not 11.8. A directional light, type 3,
  // has no distance check.
  const Case cases[] = {
      {"five in range: lowest four keys",
       {{1, 0, 10, 5}, {1, 1, 10, 1}, {1, 2, 10, 4}, {1, 3, 10, 2}, {1, 4, 10, 3}},
       {-1, 0, 3, 1, 2}},
      {"directional far away", {{3, 1000, 1, 0}, {1, 1000, 1, 1}}, {0, -1}},
      {"range plus radius reaches", {{1, 11.7f, 10, 0}, {1, 11.8f, 10, 1}}, {0, -1}},
      {"spot in range", {{2, 5, 10, 2}, {1, 0, 10, 1}}, {1, 0}},
  };
  auto data = boxAt(0, 0, 0, 1.0f);  // radius sqrt(3)
  for (const Case& c : cases) {
    collector->reset();
    for (const Light& light : c.lights) {
      // Appending keeps the table in the order of the row, so _lights[i] below is the record of
      // light i whatever its key.
      LightRecord* record = collector->addLight(false, light.key);
      record->type = light.type;
      record->position[0] = light.x;
      record->position[1] = record->position[2] = 0.0f;
      record->range = light.range;
    }
    collector->applyEnvironment(device);
    RenderQueueEntry entry;
    entry.renderDatas = data.get();
    // Forgets the calls made by applyEnvironment, so that the count below covers only the choice
    // of lights for this entry.
    device->calls.clear();
    collector->setLightsForEntry(device, entry, false, true);
    for (size_t i = 0; i < c.lights.size(); ++i) {
      const LightRecord& record = collector->_lights[i];
      EXPECT_EQ(record.active, c.slots[i] >= 0) << c.label << " light " << i;
      if (c.slots[i] >= 0) {
        EXPECT_EQ(record.slot, c.slots[i]) << c.label << " light " << i;
        EXPECT_EQ(collector->getLightBySlot(c.slots[i]), &record) << c.label;
        // Both lookups must lead to the same record: one returns it whole, the other as its
        // LightDesc base, hence the cast before the pointers are compared.
        EXPECT_EQ(static_cast<const orvix::glrender::LightDesc*>(&record),
                  collector->light(c.slots[i]))
            << c.label;
      }
    }
    int enabled = 0;
    // rfind with position 0 can match only at the start of the string, so this counts the calls
    // that begin with EnableLight. Lights without a slot must cause none.
    for (const std::string& call : device->calls) enabled += call.rfind("EnableLight", 0) == 0;
    int active = 0;
    for (int slot : c.slots) active += slot >= 0;
    EXPECT_EQ(enabled, active) << c.label;
    // Light A is reserved for backlit source nodes, and this entry names no node.
    EXPECT_FALSE(collector->_lightA.active) << c.label;
  }
}

TEST_F(RenderCollectorTest, AddLightAtFrontShiftsTheOthers) {
  collector->addLight(false, 1.0f)->range = 1.0f;
  collector->addLight(false, 2.0f)->range = 2.0f;
  LightRecord* front = collector->addLight(true, 3.0f);
  EXPECT_EQ(front, &collector->_lights[0]);
  // A new record has no device light yet; applyEnvironment later gives it a positive id.
  EXPECT_EQ(front->id, -1);
  EXPECT_FLOAT_EQ(front->key, 3.0f);
  EXPECT_EQ(collector->_lightCount, 3u);
  EXPECT_FLOAT_EQ(collector->_lights[1].range, 1.0f);
  EXPECT_FLOAT_EQ(collector->_lights[2].range, 2.0f);
  // A new record's defaults.
  EXPECT_EQ(front->type, 0);
  EXPECT_FLOAT_EQ(front->range, 10.0f);
  EXPECT_FLOAT_EQ(front->direction[0], -1.0f);
  // Reset keeps the records as spares.
  collector->reset();
  // The count, not the size of the vector, says how many records are live. Code that walks the
  // table has to stop at _lightCount, or it would pick up spares of an earlier frame.
  EXPECT_EQ(collector->_lightCount, 0u);
  EXPECT_EQ(collector->_lights.size(), 3u);
}

TEST_F(RenderCollectorTest, BacklitNodeGetsLightAAfterTheOthers) {
  // Directional lights reach the entry at any distance, so these two surely take slots 0 and 1 and
  // light A follows in slot 2.
  for (int i = 0; i < 2; ++i) collector->addLight(false, float(i))->type = 3;
  collector->applyEnvironment(device);
  auto node = create<Node>("Node");
  node->setBacklighting(1);
  auto data = boxAt(1, 2, 3, 0.0f);
  RenderQueueEntry entry;
  entry.renderDatas = data.get();
  entry.sourceNode = node;
  collector->setLightsForEntry(device, entry, false, false);
  EXPECT_TRUE(collector->_lightA.active);
  EXPECT_EQ(collector->_lightA.slot, 2);
  EXPECT_EQ(collector->getLightBySlot(2), &collector->_lightA);
  // Light A is placed 8888 units from the centre of the batch's box, (1, 2, 3), along its
  // direction, so its position has to be worked out anew for each entry.
  EXPECT_FLOAT_EQ(collector->_lightA.position[0], 1 + collector->_lightADirection[0] * 8888.0f);
  EXPECT_FLOAT_EQ(collector->_lightA.position[2], 3 + collector->_lightADirection[2] * 8888.0f);
  // With four candidates there is no slot left.
  for (int i = 0; i < 2; ++i) collector->addLight(false, float(i))->type = 3;
  collector->setLightsForEntry(device, entry, false, false);
  EXPECT_FALSE(collector->_lightA.active);
  // The four table lights fill slots 0 to 3. Light A is added last, so it is the one dropped, and
  // asking for a slot past the end yields null.
  EXPECT_EQ(collector->getLightBySlot(4), nullptr);
  entry.sourceNode = nullptr;
}

TEST_F(RenderCollectorTest, EnvironmentGoesToTheDevice) {
  collector->_fogColor[0] = 0.25f;
  collector->_ambient[0] = 0.0f;
  LightRecord* sun = collector->addLight(false, 0.0f);
  sun->type = 3;
  sun->direction[0] = 0.0f, sun->direction[1] = -1.0f, sun->direction[2] = 0.0f;
  Matrix44f view;
  // A turned view makes the rows of the inverse differ from the plain axes, so using a wrong row
  // for the light directions shows up in the results.
  view.MakeRotation(0.5f, 0, 1, 0);
  collector->_view = view;
  // The inverse is a field of its own and has to be set along with the view; the light directions
  // below are taken from its rows.
  collector->_inverseView = view;
  collector->_inverseView.invertAffine();
  device->calls.clear();
  collector->applyEnvironment(device);
  for (const char* call :
       {"SetFogColor", "SetFogStart", "SetFogEnd", "SetFogMode", "EnableFog", "SetAmbientLight"})
    EXPECT_EQ(device->callsStartingWith(call).size(), 1u) << call;
  EXPECT_EQ(device->GetAmbientLight() & 0xFFu, 0u);  // red is the low byte
  // The table's light and lights A and B are on the device.
  EXPECT_GT(sun->id, 0);
  EXPECT_GT(collector->_lightA.id, 0);
  EXPECT_GT(collector->_lightB.id, 0);
  EXPECT_FLOAT_EQ(collector->_lightA.diffuse[0], 0.5f);
  EXPECT_FLOAT_EQ(collector->_lightB.diffuse[2], 0.5f);

  // Light A: the view's back axis turned by -1 (the sun points down) about
  // the first row; light B: the sun turned by 1.707 about the third row.
  const float* inv = collector->_inverseView.data();
  Matrix44f turnA;
  // The axis is the first row of the inverse view, and the vector being turned is its negated
  // third row. A pure rotation has no translation, so transformPoint is fit for directions as
  // well.
  turnA.MakeRotation(-1.0f, inv[0], inv[1], inv[2]);
  orvix::math::Vector3f a(-inv[8], -inv[9], -inv[10]);
  Matrix44f::transformPoint(a, turnA, a);
  EXPECT_NEAR(collector->_lightADirection[0], a.x, 1e-5f);
  EXPECT_NEAR(collector->_lightADirection[1], a.y, 1e-5f);
  EXPECT_NEAR(collector->_lightADirection[2], a.z, 1e-5f);
  Matrix44f turnB;
  turnB.MakeRotation(1.707f, inv[8], inv[9], inv[10]);
  orvix::math::Vector3f b(0, -1, 0);
  Matrix44f::transformPoint(b, turnB, b);
  EXPECT_NEAR(collector->_lightBDirection[0], b.x, 1e-5f);
  EXPECT_NEAR(collector->_lightBDirection[1], b.y, 1e-5f);
  EXPECT_NEAR(collector->_lightBDirection[2], b.z, 1e-5f);

  // A low sun turns light B about the second row instead.
  sun->direction[1] = -0.5f, sun->direction[0] = 0.866f;
  collector->applyEnvironment(device);
  Matrix44f turnLow;
  turnLow.MakeRotation(-1.707f, inv[4], inv[5], inv[6]);
  orvix::math::Vector3f low(0.866f, -0.5f, 0);
  Matrix44f::transformPoint(low, turnLow, low);
  EXPECT_NEAR(collector->_lightBDirection[0], low.x, 1e-5f);
  EXPECT_NEAR(collector->_lightBDirection[1], low.y, 1e-5f);

  float color[4], start, end, density;
  // An assertion rather than an expectation: the outputs are uninitialised, so the test must stop
  // here if fog() fails to fill them.
  ASSERT_TRUE(collector->fog(color, &start, &end, &density));
  EXPECT_FLOAT_EQ(color[0], 0.25f);
  EXPECT_FLOAT_EQ(end, 400.0f);
}

// Decals: the ground rectangle, the texture projection and the touch rule.
TEST_F(RenderCollectorTest, DecalGroundRectangleAndTextureProjection) {
  Matrix44f projector;
  // The projector's unit square, -1 to 1 in x and z, is scaled by 2 and 3 and moved to x = 10.
  // That gives x from 10 - 2 = 8 to 10 + 2 = 12 and z from -3 to 3.
  projector.MakeScale(2, 1, 3);
  projector.set(0, 3, 10.0f);  // centred at x = 10
  auto skin = create<TestSkin>("TestSkin");
  skin->shader = "decal";
  orvix::glrender::IShader* shader = makeShader("decal", true, false);
  collector->_view.identity();
  ASSERT_TRUE(collector->addProjectedDecal(device, projector, skin.get(), nullptr));
  ASSERT_EQ(collector->_decals.size(), 1u);
  const orvix::engine::ProjectedDecal& decal = collector->_decals.front();
  EXPECT_FLOAT_EQ(decal.minX, 8.0f);
  EXPECT_FLOAT_EQ(decal.maxX, 12.0f);
  EXPECT_FLOAT_EQ(decal.minZ, -3.0f);
  EXPECT_FLOAT_EQ(decal.maxZ, 3.0f);
  EXPECT_EQ(decal.shader, shader);
  // The rectangle's far corner (12, 0, 3) maps to (s, t) = (1.5, 1.5).
  orvix::math::Vector3f st(12, 0, 3);
  Matrix44f::TransformPoint(st, decal.textureProjection, st);
  EXPECT_FLOAT_EQ(st.x, 1.5f);
  EXPECT_FLOAT_EQ(st.y, 1.5f);
  collector->reset();
  EXPECT_TRUE(collector->_decals.empty());
}

// Mend: a projector without an inverse queues no decal.
TEST_F(RenderCollectorTest, SingularProjectorQueuesNoDecal) {
  Matrix44f flat;
  // A zero scale in y makes the determinant zero, so the matrix cannot be inverted.
  flat.MakeScale(1, 0, 1);
  EXPECT_FALSE(collector->addProjectedDecal(device, flat, nullptr, nullptr));
  EXPECT_TRUE(collector->_decals.empty());
  EXPECT_EQ(loggedCount("[RenderCollector::addProjectedDecal]"), 1);
}

TEST_F(RenderCollectorTest, DecalTouchRule) {
  orvix::engine::ProjectedDecal decal;
  decal.minX = 0, decal.maxX = 4, decal.minZ = 0, decal.maxZ = 4;
  struct Case {
    const char* label;
    float x;
    float z;
    float half;
    float turn;  // about y, radians
    bool touched;
  };
  // Touching limits count: centre -1 plus half 1 gives 0, the decal's own edge. At -1.2 the box
  // ends at -0.2, although its sphere of radius 1.732 would reach 0.53. Turned by 45 degrees the
  // half range grows to 1.414, so -1.3 reaches 0.114 on both axes and touches, while -1.6 ends at
  // -0.186 and does not. The turned square itself stays clear of the corner at -1.3; the test on
  // ranges is deliberately coarser.
  const Case cases[] = {
      {"inside", 2, 2, 0.5f, 0, true},
      {"far left", -5, 2, 0.5f, 0, false},
      {"edge meets edge", -1, 2, 1.0f, 0, true},
      {"sphere reaches, box does not", -1.2f, 2, 1.0f, 0, false},
      // The corners' ranges decide, not the turned box itself.
      {"turned box's ranges reach the corner", -1.3f, -1.3f, 1.0f, 0.7853982f, true},
      {"turned box short of the corner", -1.6f, -1.6f, 1.0f, 0.7853982f, false},
      {"turned box over the edge", -1.3f, 2, 1.0f, 0.7853982f, true},
      {"beyond in z", 2, 6, 1.0f, 0, false},
  };
  for (const Case& c : cases) {
    auto data = boxAt(0, 0, 0, c.half);
    Matrix44f world;
    world.MakeRotation(c.turn, 0, 1, 0);
    // The translation is written after the rotation, so the box turns about its own centre and c.x
    // and c.z remain its centre.
    world.set(0, 3, c.x);
    world.set(2, 3, c.z);
    EXPECT_EQ(RenderCollector::decalTouches(decal, *data, world), c.touched) << c.label;
  }
}

// A face-camera callback that simply copies the camera matrix, so the caller can tell from the
// result that it ran and which matrix it was given.
void mirrorFaceCamera(int type, Matrix44f& world, const Matrix44f& cameraToWorld) {
  EXPECT_EQ(type, 0);
  world = cameraToWorld;
}

TEST_F(RenderCollectorTest, WorldForBillboardMirrorAndCameraRelative) {
  RenderQueueEntry entry;
  entry.world.MakeTranslation(1, 2, 3);
  entry.queuedWorld.MakeTranslation(4, 5, 6);
  collector->_view.MakeTranslation(10, 20, 30);
  // The flag chooses between the entry's two matrices: true takes world, false takes queuedWorld.
  EXPECT_EQ(collector->worldFor(entry, true), entry.world);
  EXPECT_EQ(collector->worldFor(entry, false), entry.queuedWorld);

  entry.flags = RenderQueueEntry::kFlagCameraRelative;
  Matrix44f moved;
  // The camera's position is added to the entry's: 1 + 10, 2 + 20, 3 + 30.
  moved.MakeTranslation(11, 22, 33);
  EXPECT_EQ(collector->worldFor(entry, true), moved);

  collector->_layerMask = 1;
  collector->_mirror.MakeScale(1, -1, 1);
  Matrix44f mirrored;
  mirrored.MakeScale(1, -1, 1);
  // The mirror is applied before the camera's offset: y becomes -2 + 20 = 18. In the opposite
  // order it would be -22.
  mirrored.set(0, 3, 11), mirrored.set(1, 3, 18), mirrored.set(2, 3, 33);
  EXPECT_EQ(collector->worldFor(entry, true), mirrored);

  entry.flags = RenderQueueEntry::kFlagBillboard;
  // The mirror layer is still set, yet the matrix comes back unchanged: a billboard entry is not
  // mirrored here.
  EXPECT_EQ(collector->worldFor(entry, true), entry.world);  // nobody faces it yet
  orvix::engine::SetFaceCameraFunction(&mirrorFaceCamera);
  EXPECT_EQ(collector->worldFor(entry, true), collector->_view);
  // The function is registered globally, not per collector, so it has to be removed or later tests
  // would still call it.
  orvix::engine::SetFaceCameraFunction(nullptr);
}

TEST_F(RenderCollectorTest, ResetClearsThePerFrameState) {
  // Each field gets a value other than its cleared one, so a field that reset() forgets fails its
  // check below.
  collector->_cameraRelative = 2;
  collector->_billboard = collector->_billboard2 = collector->_billboard3 = 1;
  collector->_priorityBias = 3.0f;
  collector->_jitterOn = true;
  collector->_jitterX = 4.0f;
  collector->_hudRect[0] = 9;
  collector->_world.MakeTranslation(1, 1, 1);
  collector->addLight(false, 0.0f);
  collector->reset();
  EXPECT_EQ(collector->_cameraRelative, 0);
  EXPECT_EQ(collector->_billboard + collector->_billboard2 + collector->_billboard3, 0);
  EXPECT_FLOAT_EQ(collector->_priorityBias, 0.0f);
  EXPECT_FALSE(collector->_jitterOn);
  EXPECT_FLOAT_EQ(collector->_jitterX, 0.0f);
  EXPECT_EQ(collector->_hudRect[0], 0);
  EXPECT_EQ(collector->_world, identity);
  EXPECT_EQ(collector->_lightCount, 0u);
}

}  // namespace
}  // namespace orvix::test
