// The ground-projected polygon: "Density" against the grid's vertex,
// index and strip counts (held within 0 to 254), the vertices flat or on
// the height function (turned with the node), the colour by the kernel's
// frame interval, the material it needs, and its restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvix/engine/effects/nunderpolygon.h"
#include "polygon_fx_fixture.h"
#include "support/recording_device.h"

namespace orvix::test {
namespace {

using orvix::engine::Nunderpolygon;
using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;
using orvix::utils::AutoRef;

struct HeightCall {
  float x, z, reference;
};

class NunderpolygonTest : public PolygonFxTest {
 protected:
  void TearDown() override {
    Nunderpolygon::setHeightFunction(nullptr);
    readySkins_.clear();
    PolygonFxTest::TearDown();
  }
  AutoRef<Nunderpolygon> ground(int32_t density, const char* skin = "/fx/ground.skin") {
    auto node = playing<Nunderpolygon>("Nunderpolygon", skin);
    if (node) set(node.get(), "Density", AttribValue(density));
    return node;
  }
  const RecordingCollector::Batch* drawn(Nunderpolygon& node) {
    collector.clearRecords();
    node.collectRenderDatas(nullptr, &collector);
    return collector.batches.size() == 1 ? &collector.batches[0] : nullptr;
  }
};

// Density → n = Density + 2 per side: n² vertices, 2·n·(n − 1) indices,
// n − 1 strips of 2·(n − 1) triangles; values outside 0 … 254 are held
// there with one Info line naming the node (−1 would give n = 1 and a
// division by 0, above 254 more vertices than 16-bit indices reach).
TEST_F(NunderpolygonTest, DensityShapesTheGridAndItsStrips) {
  struct Case {
    int32_t density;
    int32_t held;
    bool logged;
  };
  const Case cases[] = {{0, 0, false}, {3, 3, false},     {-1, 0, true},
                        {-9, 0, true}, {254, 254, false}, {300, 254, true}};
  for (const Case& c : cases) {
    log_.clear();
    auto node = make<Nunderpolygon>("Nunderpolygon", ("grid" + std::to_string(c.density)).c_str());
    set(node.get(), "Density", AttribValue(c.density));
    EXPECT_EQ(node->getDensity(), c.held) << c.density;
    EXPECT_EQ(log_.contains("grid" + std::to_string(c.density)), c.logged) << c.density;
    node->load(nullptr, nullptr);
    const size_t n = static_cast<size_t>(c.held) + 2;
    EXPECT_EQ(node->_positions.size(), n * n) << c.density;
    EXPECT_EQ(node->_colors.size(), n * n);
    EXPECT_EQ(node->_texCoords2[0].size(), n * n);
    ASSERT_EQ(node->_indices.size(), 2 * n * (n - 1)) << c.density;
    const uint16_t last = *std::max_element(node->_indices.begin(), node->_indices.end());
    EXPECT_EQ(last, n * n - 1) << "every vertex reached within 16 bits";

    RecordingDevice device;
    node->RenderDatas::update(&device);
    node->render(&device);
    const auto strips = device.callsStartingWith("RenderStreamsIndexed ");
    ASSERT_EQ(strips.size(), n - 1) << c.density;
    for (size_t r = 0; r < strips.size(); r += std::max<size_t>(1, strips.size() - 1)) {
      const std::string args =
          " 3 " + std::to_string(2 * (n - 1)) + " " + std::to_string(2 * n * r) + " at ";
      EXPECT_NE(strips[r].find(args), std::string::npos) << strips[r] << " wants" << args;
    }
  }
  // Density 3: strip 1 pairs (5, 10), (6, 11), …; vertex (1, 2) at (0.5, 0.25).
  auto node = make<Nunderpolygon>("Nunderpolygon");
  set(node.get(), "Density", AttribValue(int32_t{3}));
  node->load(nullptr, nullptr);
  EXPECT_EQ(node->_indices[10], 5);
  EXPECT_EQ(node->_indices[11], 10);
  EXPECT_FLOAT_EQ(node->_texCoords2[0][7].x, 0.5f);
  EXPECT_FLOAT_EQ(node->_texCoords2[0][7].y, 0.25f);
  const uint32_t builds = node->gridBuilds();
  set(node.get(), "Density", AttribValue(int32_t{3}));
  node->load(nullptr, nullptr);
  EXPECT_EQ(node->gridBuilds(), builds) << "the same Density rebuilds nothing";
  set(node.get(), "Density", AttribValue(int32_t{-1}));
  node->load(nullptr, nullptr);
  EXPECT_EQ(node->gridBuilds(), builds + 1);
  EXPECT_EQ(node->gridSide(), 2);
}

// (placement, height function) → the world-space grid: flat at the first
// corner's height + 0.01 without a function even when tilted, else each
// vertex 0.01 above what the function answers for its (x, z) with the
// first corner's height as reference; turned 90° the extents swap.
TEST_F(NunderpolygonTest, VerticesLieFlatOrOnTheGround) {
  static std::vector<HeightCall> calls;
  struct Case {
    const char* what;
    Matrix44f world;
    bool stepped;
    float minX, maxX, minZ, maxZ;
  };
  const Case cases[] = {
      {"flat, tilted", trs(10, 2, 5, 0.3f, 1, 0, 0, 1, 1, 1), false, 8, 12, 0, 0},
      {"on the ground", trs(10, 2, 5, 0, 0, 1, 0, 1, 1, 1), true, 8, 12, 4, 6},
      {"turned 90°", trs(0, 0, 0, 1.5707964f, 0, 1, 0, 1, 1, 1), true, -1, 1, -2, 2},
  };
  for (const Case& c : cases) {
    calls.clear();
    Nunderpolygon::setHeightFunction(nullptr);
    if (c.stepped)
      Nunderpolygon::setHeightFunction([](float x, float z, float reference) {
        calls.push_back({x, z, reference});
        return x > 0.5f ? 3.0f : 1.0f;
      });
    auto node = ground(2);
    set(node.get(), "Width", AttribValue(4.0f));
    set(node.get(), "Height", AttribValue(2.0f));
    collector._world = c.world;
    const auto* batch = drawn(*node);
    ASSERT_NE(batch, nullptr) << c.what;
    expectMatrix(batch->world, Matrix44f(), std::string(c.what) + ": the identity matrix");
    EXPECT_EQ(batch->renderClass, 1);
    EXPECT_EQ(batch->hint, 1);
    ASSERT_EQ(batch->positions.size(), 16u);
    orvix::math::Vector3f first;
    Matrix44f::TransformPoint(first, c.world, orvix::math::Vector3f(-2, 0, -1));
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    for (const auto& p : batch->positions) {
      const float want = c.stepped ? (p.x > 0.5f ? 3.0f : 1.0f) + 0.01f : first.y + 0.01f;
      EXPECT_NEAR(p.y, want, 1e-5f) << c.what << " at " << p.x << ", " << p.z;
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    EXPECT_NEAR(minX, c.minX, 1e-4f) << c.what;
    EXPECT_NEAR(maxX, c.maxX, 1e-4f) << c.what;
    if (c.stepped) {
      EXPECT_NEAR(minZ, c.minZ, 1e-4f) << c.what;
      EXPECT_NEAR(maxZ, c.maxZ, 1e-4f) << c.what;
      ASSERT_EQ(calls.size(), 16u) << "one call per vertex";
      for (const HeightCall& call : calls) EXPECT_FLOAT_EQ(call.reference, first.y);
      EXPECT_FLOAT_EQ(calls[5].x, batch->positions[5].x);
      EXPECT_FLOAT_EQ(calls[5].z, batch->positions[5].z);
    }
  }
}

// "ColorChange" alpha −1: the alpha falls by the kernel's frame interval
// each time the node is collected while playing (twice in two passes of
// one frame), not by its clock; a restart brings the start colour back.
TEST_F(NunderpolygonTest, TheColourMovesByTheFrameIntervalWhileCollected) {
  auto node = ground(0);
  set(node.get(), "Color", AttribValue(vec4(0.0f, 1.0f, 0.5f, 1.0f)));
  set(node.get(), "ColorChange", AttribValue(vec4(0, 0, 0, -1)));
  stepFrameClock(250);
  const struct {
    float alpha;
    uint32_t packed;
  } passes[] = {{0.75f, 191}, {0.5f, 127}};
  for (const auto& pass : passes) {
    const auto* batch = drawn(*node);
    ASSERT_NE(batch, nullptr);
    EXPECT_NEAR(node->currentColor()[3], pass.alpha, 1e-5f);
    for (uint32_t colour : batch->colours) EXPECT_EQ(colour, glColour(0, 255, 127, pass.packed));
  }
  node->update(0, 5.0f);  // the node's clock plays no part
  EXPECT_NEAR(node->currentColor()[3], 0.5f, 1e-5f);
  set(node.get(), "Reset", AttribValue(int32_t{1}));
  EXPECT_FLOAT_EQ(node->currentColor()[3], 1.0f);
  node->update(0, 0.0f);
  stepFrameClock(0);
  const auto* batch = drawn(*node);
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(batch->colours[0], glColour(0, 255, 127, 255));
}

// Only the loaded plain skin draws: none with only "Skin2", none while
// the skin is loading, none while waiting.
TEST_F(NunderpolygonTest, OnlyALoadedPlainSkinDraws) {
  auto onlySkin2 = ground(1, "");
  set(onlySkin2.get(), "Skin2", AttribValue(std::string(kReadySkin2)));
  EXPECT_EQ(drawn(*onlySkin2), nullptr);
  ASSERT_TRUE(onlySkin2->skin2()) << "the material was made, and is not used";

  auto loading = ground(1, "/fx/loading.skin");
  readySkins_.back()->setState(orvix::kernel::RES_STATE_OPENED);
  EXPECT_EQ(drawn(*loading), nullptr);
  readySkins_.back()->setState(orvix::kernel::RES_STATE_ON_DEVICE);
  EXPECT_NE(drawn(*loading), nullptr);
  set(loading.get(), "StartTime", AttribValue(1.0f));
  EXPECT_EQ(drawn(*loading), nullptr);
}

}  // namespace
}  // namespace orvix::test
