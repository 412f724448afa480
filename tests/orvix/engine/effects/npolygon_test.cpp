// The polygon effect: its draw matrix as the animation moves it, the three
// draw forms (projection first, the billboard's centre following the node
// while it faces the camera), the alpha curve against the clock, the
// colour fade and its packing, the material and density tests, the
// restart, and the attribute table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "orvix/engine/effects/npolygon.h"
#include "orvix/engine/material/skin2_config.h"
#include "polygon_fx_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Npolygon;
using orvix::kernel::AttribValue;
using orvix::kernel::AttribVec2;
using orvix::math::Matrix44f;
using orvix::utils::AutoRef;

class NpolygonTest : public PolygonFxTest {
 protected:
  void TearDown() override {
    orvix::engine::g_fEffectDensity = 1.0f;
    readySkins_.clear();
    PolygonFxTest::TearDown();
  }
  AutoRef<Npolygon> quad(const char* skin = "/fx/quad.skin") {
    return playing<Npolygon>("Npolygon", skin);
  }
  // Plays the node on for seconds in steps of 0.25 s.
  static void play(Npolygon& node, float seconds) {
    for (float t = 0.0f; t + 1e-6f < seconds; t += 0.25f) node.update(0, 0.25f);
  }
  const RecordingCollector::Batch* drawn(Npolygon& node) {
    collector.clearRecords();
    node.collectRenderDatas(nullptr, &collector);
    return collector.batches.size() == 1 ? &collector.batches[0] : nullptr;
  }
};

// (Width, Height, ScalingWidth, RotateSpeed, seconds) → the standing draw
// matrix: the size factors and the turn grow with the node's clock and
// reach the draw through the matrix, queued in bucket 1 with the skin.
TEST_F(NpolygonTest, TheStandingMatrixFollowsSizeScalingAndTurn) {
  struct Case {
    float width, height, scalingWidth, rotateSpeed, seconds;
    float sx, sy, angle;
  };
  const Case cases[] = {
      {2, 1, 0.5f, 0, 2, 4, 1, 0},                    // 2 × 1 drawn 4 × 1 after 2 s
      {1, 1, 0, 3.14159f, 1, 1, 1, 3.14159f},         // half a turn per second
      {1, 2, 0, 3.14159f, 0.5f, 1, 2, 3.14159f / 2},  // a quarter in half a second
      {3, 1, -0.25f, 0, 2, 1.5f, 1, 0},               // shrinking
  };
  for (const Case& c : cases) {
    const std::string what = "w " + std::to_string(c.width) + " t " + std::to_string(c.seconds);
    auto node = quad();
    set(node.get(), "Width", AttribValue(c.width));
    set(node.get(), "Height", AttribValue(c.height));
    set(node.get(), "ScalingWidth", AttribValue(c.scalingWidth));
    set(node.get(), "RotateSpeed", AttribValue(c.rotateSpeed));
    play(*node, c.seconds);
    const auto* batch = drawn(*node);
    ASSERT_NE(batch, nullptr) << what;
    expectMatrix(batch->world, trs(0, 0, 0, c.angle, 0, 0, 1, c.sx, c.sy, 1), what);
    EXPECT_EQ(batch->renderClass, 1) << what;
    EXPECT_EQ(batch->hint, 1) << what;
    EXPECT_EQ(batch->skinName, "/fx/quad.skin") << what;
    EXPECT_EQ(batch->triangles, 2u) << what;
    ASSERT_EQ(batch->positions.size(), 4u);
    EXPECT_FLOAT_EQ(batch->positions[2].x, 0.5f) << "the vertices keep their unit corners";
    EXPECT_FLOAT_EQ(batch->texCoords[0].y, 1.0f);
  }
}

// The forms by flags, alpha, density and material: projection wins and
// ignores alpha and density but needs the plain skin; a standing quad
// needs its alpha (unless the subtree is wholly visible) and the density
// test, and draws with Skin2 when it has one.
TEST_F(NpolygonTest, ProjectionWinsOverBillboardAndNeedsThePlainSkin) {
  struct Case {
    const char* what;
    int32_t billboard, projection;
    float alpha;
    float density;
    uint32_t cullFlags;
    bool plain, skin2;
    size_t decals, batches;
    bool material;
  };
  const Case cases[] = {
      {"projected over billboard, invisible, dense out", 1, 1, 0.0f, 0.0f, 0, true, false, 1, 0,
       false},
      {"projected with both materials", 0, 1, 1.0f, 1.0f, 0, true, true, 1, 0, false},
      {"projected with only Skin2", 0, 1, 1.0f, 1.0f, 0, false, true, 0, 0, false},
      {"standing, invisible", 0, 0, 0.005f, 1.0f, 0, true, false, 0, 0, false},
      {"standing, invisible, wholly visible subtree", 0, 0, 0.005f, 1.0f, 4, true, false, 0, 1,
       false},
      {"standing, density out", 0, 0, 1.0f, 0.0f, 0, true, false, 0, 0, false},
      {"standing with Skin2", 0, 0, 1.0f, 1.0f, 0, false, true, 0, 1, true},
  };
  for (const Case& c : cases) {
    auto node = quad(c.plain ? "/fx/projected.skin" : "");
    if (c.skin2) set(node.get(), "Skin2", AttribValue(std::string(kReadySkin2)));
    set(node.get(), "IsBillboard", AttribValue(c.billboard));
    set(node.get(), "IsProjection", AttribValue(c.projection));
    set(node.get(), "IsEffect", AttribValue(int32_t{200}));
    set(node.get(), "Width", AttribValue(2.0f));
    set(node.get(), "Height", AttribValue(3.0f));
    node->setNodeAlpha(c.alpha);
    orvix::engine::g_fEffectDensity = c.density;
    collector._cullFlags = c.cullFlags;
    collector._world = trs(1, 2, 3, 0, 0, 0, 1, 1, 1, 1);
    collector.clearRecords();
    node->collectRenderDatas(nullptr, &collector);
    EXPECT_EQ(collector.decals.size(), c.decals) << c.what;
    EXPECT_EQ(collector.batches.size(), c.batches) << c.what;
    if (c.decals == 1) {
      EXPECT_NE(collector.decals[0].skin, nullptr) << c.what;
      EXPECT_EQ(collector.decals[0].node, node.get());
      expectMatrix(collector.decals[0].projector, trs(1, 2, 3, 0, 0, 1, 0, 2, 1, 3), c.what);
      Matrix44f out[2];
      node->getMatrices(out, collector);
      expectMatrix(out[0], trs(1, 2, 3, 0, 0, 0, 1, 2, 3, 1), "getMatrices: the standing form");
    }
    if (c.batches == 1) EXPECT_EQ(collector.batches[0].material, c.material) << c.what;
    collector._cullFlags = 0;
  }
}

// "AlphaValues" lists against the node's clock: linear and repeating, one
// key constant, a later key of equal time first; the start delay counts.
TEST_F(NpolygonTest, TheAlphaCurveReadsTheClockInWholeMilliseconds) {
  struct Case {
    std::vector<AttribVec2> keys;
    float start;
    float clock;
    float alpha;
  };
  auto key = [](float seconds, float alpha) {
    AttribVec2 k;
    k.v[0] = seconds;
    k.v[1] = alpha;
    return k;
  };
  const std::vector<AttribVec2> fall = {key(0, 1), key(1, 0)};
  const Case cases[] = {
      {fall, 0, 0.25f, 0.75f},         {fall, 0, 1.0f, 1.0f},
      {fall, 0, 1.5f, 0.5f},           {fall, 0, 2.75f, 0.25f},
      {fall, 0.5f, 0.75f, 0.25f},      {{key(0.5f, 1)}, 0, 0.25f, 1.0f},
      {{key(0.5f, 1)}, 0, 7.0f, 1.0f}, {{key(0, 0), key(1, 1), key(1, 0.5f)}, 0, 0.5f, 0.25f},
  };
  for (const Case& c : cases) {
    auto node = quad();
    set(node.get(), "AlphaValues", AttribValue(c.keys));
    if (c.start > 0.0f) set(node.get(), "StartTime", AttribValue(c.start));
    node->update(0, c.clock);
    ASSERT_EQ(node->playState(), Npolygon::kPlaying);
    EXPECT_NEAR(node->currentColor()[3], c.alpha, 1e-3f) << c.keys.size() << " keys at " << c.clock;
    const auto* batch = drawn(*node);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->colours[0] >> 24, static_cast<uint32_t>(c.alpha * 255.0f + 1e-3f));
  }
  AttribValue value;
  auto node = quad();
  set(node.get(), "AlphaValues", AttribValue(fall));
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(node.get(), "AlphaValues", value));
  ASSERT_EQ(value.get<std::vector<AttribVec2>>()->size(), 2u) << "the list as written";
}

// "ColorChange" alpha −0.5 fades the quad out in 2 s; the stored alpha goes
// on falling while the packed one stays 0. Colours pack in the OpenGL order.
TEST_F(NpolygonTest, TheColourFadesAndPacksInTheOpenGlOrder) {
  auto node = quad();
  set(node.get(), "Color", AttribValue(vec4(1.0f, 0.5f, 0.0f, 1.0f)));
  set(node.get(), "ColorChange", AttribValue(vec4(0, 0, 0, -0.5f)));
  const struct {
    float seconds;
    uint32_t alpha;
  } steps[] = {{0, 255}, {1, 127}, {1, 0}, {1, 0}};
  for (const auto& step : steps) {
    play(*node, step.seconds);
    const auto* batch = drawn(*node);
    ASSERT_NE(batch, nullptr) << "the node's own alpha decides, not the fade";
    for (uint32_t colour : batch->colours) EXPECT_EQ(colour, glColour(255, 127, 0, step.alpha));
  }
  EXPECT_FLOAT_EQ(node->currentColor()[3], -0.5f);
}

// A restart puts the quad back at the origin with its start colour and
// size; while waiting or finished nothing moves and nothing is drawn.
TEST_F(NpolygonTest, RestartAndWaitingOrFinishedNodes) {
  auto node = quad();
  set(node.get(), "MoveSpeed", AttribValue(vec3(1, 0, 0)));
  set(node.get(), "RotateSpeed", AttribValue(1.0f));
  set(node.get(), "ScalingHeight", AttribValue(1.0f));
  set(node.get(), "ColorChange", AttribValue(vec4(-0.25f, 0, 0, 0)));
  play(*node, 2.0f);
  ASSERT_NE(drawn(*node), nullptr);
  EXPECT_NEAR(drawn(*node)->world.get(0, 3), 2.0f, 1e-5f);
  set(node.get(), "Reset", AttribValue(int32_t{1}));
  EXPECT_FLOAT_EQ(node->angle(), 0.0f);
  EXPECT_FLOAT_EQ(node->currentColor()[0], 1.0f);
  node->update(0, 0.0f);
  const auto* batch = drawn(*node);
  ASSERT_NE(batch, nullptr);
  expectMatrix(batch->world, Matrix44f(), "back at the origin with size 1");

  set(node.get(), "StartTime", AttribValue(5.0f));
  node->update(0, 1.0f);
  EXPECT_EQ(node->playState(), Npolygon::kWaiting);
  EXPECT_FLOAT_EQ(node->angle(), 0.0f) << "nothing moves while waiting";
  EXPECT_EQ(drawn(*node), nullptr);
  set(node.get(), "StartTime", AttribValue(0.0f));
  set(node.get(), "Duration", AttribValue(1.0f));
  node->update(0, 2.0f);
  EXPECT_EQ(node->playState(), Npolygon::kFinished);
  EXPECT_EQ(drawn(*node), nullptr);
}

// The billboard faces the camera: its axes are the camera's (turned about
// the view axis, sized by Width and Height), its centre the node's offset
// through the current transform, whose own turn and scale it ignores.
TEST_F(NpolygonTest, TheBillboardCentreFollowsTheNodeWhileFacingTheCamera) {
  const Matrix44f camera = trs(0, 5, 10, 0.7f, 1, 1, 0, 1, 1, 1);
  collector.camera.setViewMatrix(camera.data());
  auto node = quad();
  set(node.get(), "IsBillboard", AttribValue(int32_t{1}));
  set(node.get(), "Width", AttribValue(2.0f));
  set(node.get(), "MoveSpeed", AttribValue(vec3(0, 1, 0)));
  node->update(0, 1.0f);  // offset (0, 1, 0)
  for (const float x : {3.0f, -4.0f}) {
    collector._world = trs(x, 0, 0, 1.5708f, 0, 1, 0, 3, 3, 3);
    const auto* batch = drawn(*node);
    ASSERT_NE(batch, nullptr);
    // The centre: the transform applied to the offset, (x, 3, 0).
    EXPECT_NEAR(batch->world.get(0, 3), x, 1e-4f);
    EXPECT_NEAR(batch->world.get(1, 3), 3.0f, 1e-4f);
    EXPECT_NEAR(batch->world.get(2, 3), 0.0f, 1e-4f);
    for (int r = 0; r < 3; ++r) {
      EXPECT_NEAR(batch->world.get(r, 0), 2.0f * camera.get(r, 0), 1e-4f) << "width along camera x";
      EXPECT_NEAR(batch->world.get(r, 1), camera.get(r, 1), 1e-4f) << "height along camera y";
      EXPECT_NEAR(batch->world.get(r, 2), camera.get(r, 2), 1e-4f) << "facing the camera";
    }
  }
}

}  // namespace
}  // namespace orvix::test
