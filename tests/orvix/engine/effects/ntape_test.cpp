// The ribbon: its segment count with its floor and cap, its colours from
// the gradient, waving on and off, the arc as a wave, the strip turned to
// the camera with its pair swap, flow and roll, a destination straight up,
// and what the collector receives.
#include <cmath>
#include <string>
#include <vector>

#include "orvix/engine/effects/ntape.h"
#include "particle_fixture.h"
#include "support/capture_appender.h"
#include "support/recording_collector.h"

namespace orvix::test {
namespace {

using orvix::engine::Ntape;

// Needs the class table and the ready skin that ParticleTest sets up. The caller gets a ribbon at
// its defaults, which the tests below rely on: 10 strips, so 11 points.
orvix::utils::AutoRef<Ntape> ribbon() {
  orvix::utils::AutoRef<Ntape> node(q5Kernel_CreateObject("Ntape"));
  EXPECT_TRUE(node);
  node->setUpdateEnabled(true);
  node->setSkin(kSkin);
  node->update(0, 0.0f);  // playing from time 0
  return node;
}

TEST_F(ParticleTest, TheRibbonsSegmentsFollowStripCountAndDensityWithinFiveAndTheCap) {
  struct Case {
    int32_t strips;
    float density;
    int32_t segments;
  };
  // Segments are StripCount times the effect density, then held: 3 × 1 and 10 × 0.3 both give 3
  // and rise to 5, 10 × 2 gives 20 untouched, and 100000 falls to the cap.
  for (const Case c : {Case{3, 1.0f, 5}, Case{10, 0.3f, 5}, Case{10, 2.0f, 20},
                       Case{100000, 1.0f, Ntape::kMaxSegments}}) {
    // The density is a global, so it is set before the ribbon exists; the fixture puts the old
    // value back after the test.
    orvix::engine::g_fEffectDensity = c.density;
    CaptureAppender log;
    auto node = ribbon();
    node->setStripCount(c.strips);
    EXPECT_EQ(node->segments(), c.segments) << c.strips << " at " << c.density;
    EXPECT_EQ(log.contains("4096 kept"), c.segments == Ntape::kMaxSegments);
    node->load(nullptr, nullptr);
    // N segments have N + 1 cross pairs, so 20 segments make 42 vertices and a strip of 40
    // triangles.
    EXPECT_EQ(node->_positions.size(), 2u * c.segments + 2u);
    EXPECT_EQ(node->_primitiveCount, 2u * c.segments);
    EXPECT_EQ(node->_primitiveType, orvix::glrender::PRIMITIVE_TRIANGLE_STRIP);
  }
  orvix::engine::g_fEffectDensity = 1.0f;
  auto node = ribbon();
  node->load(nullptr, nullptr);
  // Clearing the flags by hand makes a rebuild visible: a later load that built the colours again
  // would raise the colour flag.
  node->_positionDirty = node->_colorDirty = false;
  node->setStripCount(10);
  node->load(nullptr, nullptr);
  EXPECT_FALSE(node->_colorDirty) << "the same StripCount rebuilds nothing";
}

TEST_F(ParticleTest, RibbonColoursComeFromTheGradientAtWholeMillisecondSteps) {
  struct Case {
    std::vector<AttribVec4> colours;
    std::vector<float> lengths;
    int32_t strips;
    int pair;
    // Alpha is the top byte and red the lowest, so opaque red is 0xFF0000FF; the fixture sets
    // useDirect3D9 to 0 to fix this order.
    uint32_t packed;
  };
  const AttribVec4 black = V4(0, 0, 0, 1), white = V4(1, 1, 1, 1), red = V4(1, 0, 0, 1);
  const Case cases[] = {
      // N 30: pair i samples 33·i ms, so the last pair 990 (0.99 × 255 = 252).
      {{black, white}, {0.0f, 1.0f}, 30, 30, 0xFFFCFCFCu},
      {{black, white}, {0.0f, 1.0f}, 30, 1, 0xFF080808u},
      // Three colours, two positions: two keys, clamped after the second.
      {{black, red, white}, {0.0f, 0.5f}, 10, 10, 0xFF0000FFu},
      // No gradient: the uniform colour.
      {{}, {}, 10, 4, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    auto node = ribbon();
    node->setStripCount(c.strips);
    node->setDynaColor(c.colours);
    node->setDynaColorLength(c.lengths);
    node->load(nullptr, nullptr);
    // Both vertices of a pair share one colour, so the gradient runs along the ribbon only. With
    // 30 strips the step is 1000 / 30 = 33 ms, and pair 1 gets 0.033 × 255 = 8.
    EXPECT_EQ(node->_colors[2 * c.pair], c.packed) << c.strips << " pair " << c.pair;
    EXPECT_EQ(node->_colors[2 * c.pair + 1], c.packed);
  }
}

TEST_F(ParticleTest, TheRibbonWavesOnlyPastItsRangeOrWithKeys) {
  struct Case {
    float range;
    bool keys;
    bool waving;
  };
  // The range must exceed 0.001, as the second and third cases show. Keys are enough by
  // themselves, even at range 0 and with offsets that are all zero.
  for (const Case c : {Case{0.0f, false, false}, Case{0.001f, false, false},
                       Case{0.0011f, false, true}, Case{0.0f, true, true}}) {
    auto node = ribbon();
    node->setDestPoint(V3(10, 0, 0));
    node->waveRange = c.range;
    if (c.keys) node->setWave({V4(0, 0, 0, 0), V4(0, 0, 0, 1)});
    RecordingCollector collector;
    node->collectRenderDatas(nullptr, &collector);
    EXPECT_EQ(node->waving(), c.waving) << c.range << " " << c.keys;
    if (c.waving) continue;
    for (size_t i = 0; i < node->points().size(); ++i) {
      EXPECT_FLOAT_EQ(node->points()[i].x, 10.0f * static_cast<float>(i) / 10.0f);
      EXPECT_EQ(node->points()[i].y, 0.0f);
      EXPECT_EQ(node->points()[i].z, 0.0f);
    }
  }
}

TEST_F(ParticleTest, TheArcIsAWaveAboveTheStraightRibbon) {
  auto node = ribbon();
  node->setDestPoint(V3(20, 5, 0));
  // Set after the destination, whose slope is taken off the arc. Halfway, x is 10 and the offset
  // is 4 − 2.5 = 1.5.
  node->setParabola(0.0f, 0.4f, 0.0f);
  const std::vector<AttribVec4> wave = node->getWave();
  ASSERT_EQ(wave.size(), 11u);
  // tan θ = 5 / 20: h − x tan θ = 0.4x − 0.25x at x = t × 20.
  for (size_t i = 0; i < wave.size(); ++i) {
    const float t = static_cast<float>(i) / 10.0f;
    EXPECT_FLOAT_EQ(wave[i].v[3], t);
    EXPECT_NEAR(wave[i].v[1], 0.15f * 20.0f * t, 1e-4f) << i;
  }
  // Straight up or down: the elevation is ±π/2 and the horizontal length 0.
  for (float y : {5.0f, -5.0f}) {
    node->setDestPoint(V3(0, y, 0));
    node->setParabola(1.0f, 1.0f, 0.5f);
    // Only finiteness is asked for, since the slope has no finite value at a horizontal length of
    // 0.
    for (const AttribVec4& p : node->getWave()) EXPECT_TRUE(std::isfinite(p.v[1])) << y;
  }
}

TEST_F(ParticleTest, ADestinationStraightUpBendsTheRibbonAboutTheXAxis) {
  auto node = ribbon();
  node->setDestPoint(V3(0, 10, 0));
  // Both keys hold the same y offset of 1, so the whole ribbon shifts by one constant step along
  // its second frame axis.
  node->setWave({V4(0, 1, 0, 0), V4(0, 1, 0, 1)});
  RecordingCollector collector;
  node->collectRenderDatas(nullptr, &collector);
  ASSERT_TRUE(node->waving());
  for (const Vector3f& p : node->points()) {
    EXPECT_NEAR(p.x, 0.0f, 1e-5f);
    EXPECT_NEAR(p.z, -1.0f, 1e-5f) << "the second frame axis is u × x = −z";
  }
}

TEST_F(ParticleTest, TheStripFacesTheCameraAndSwapsAPairWhereItsScreenDirectionTurns) {
  auto node = ribbon();
  node->setStripCount(5);
  node->setDestPoint(V3(10, 10, 0));
  node->setTapeWidth(0.5f);
  // Offsets along the ribbon's own axis: the third point runs ahead, so the
  // next segment points back on screen.
  std::vector<AttribVec4> wave;
  // With 5 strips each key falls exactly on a point, so only point 2 moves. Points lie about 2.83
  // apart, which puts it at 5.66 + 8 = 13.66, beyond point 3 at 8.49.
  for (int i = 0; i <= 5; ++i) wave.push_back(V4(0, 0, i == 2 ? 8.0f : 0.0f, i / 5.0f));
  node->setWave(wave);
  node->setFlowSpeed(1.0f);
  // The flow offset advances in update, so this comes before the collect: speed 1 for 0.5 s gives
  // 0.5.
  node->update(0, 0.5f);
  RecordingCollector collector;
  collector._world.MakeTranslation(0, 0, -20);
  node->collectRenderDatas(nullptr, &collector);
  ASSERT_EQ(collector.batches.size(), 1u);
  const RecordingCollector::Batch& batch = collector.batches[0];
  EXPECT_EQ(batch.renderClass, 1);
  EXPECT_EQ(batch.hint, 4);
  EXPECT_EQ(batch.world, collector._world);
  EXPECT_EQ(batch.triangles, 10u);
  const auto& p = node->points();
  ASSERT_EQ(p.size(), 6u);
  float prev[2] = {0.0f, 1.0f};
  std::vector<int> swapped;
  for (int i = 0; i <= 5; ++i) {
    // The last point has no successor and reuses the direction of the final segment.
    const Vector3f& a = p[i < 5 ? i : 4];
    const Vector3f& b = p[i < 5 ? i + 1 : 5];
    float n[2] = {a.x - b.x, a.y - b.y};
    const float length = std::hypot(n[0], n[1]);
    n[0] /= length, n[1] /= length;
    // The segment's direction turned a quarter and scaled by the TapeWidth of 0.5. Working in x
    // and y is enough because every point has the same depth.
    const Vector3f side(n[1] * 0.5f, -n[0] * 0.5f, 0.0f);
    // Each direction is compared with the one just before it, not with the first. Segment 2 to 3
    // turns back and segment 3 to 4 turns forward again, so both pairs 2 and 3 swap.
    const bool keep = i == 0 || n[0] * prev[0] + n[1] * prev[1] > 0.0f;
    if (!keep) swapped.push_back(i);
    const Vector3f& first = batch.positions[2 * i];
    const float sign = keep ? 1.0f : -1.0f;
    EXPECT_NEAR(first.x, p[i].x + sign * side.x, 1e-4f) << i;
    EXPECT_NEAR(first.y, p[i].y + sign * side.y, 1e-4f) << i;
    EXPECT_EQ(batch.texCoords[2 * i].y, 0.01f) << "v stays on the first vertex of the pair";
    EXPECT_FLOAT_EQ(batch.texCoords[2 * i].x, i / 5.0f * 2.0f + 0.5f) << "flowed by 0.5";
    prev[0] = n[0], prev[1] = n[1];
  }
  EXPECT_EQ(swapped, (std::vector<int>{2, 3}));
  // The points used above are in the ribbon's own space; worldPoints has the collector's matrix
  // applied, taking z from 0 to −20.
  EXPECT_NEAR(node->worldPoints()[1].z, -20.0f, 1e-5f);

  node->reset(1);
  EXPECT_EQ(node->flowOffset(), 0.0f);
}

}  // namespace
}  // namespace orvix::test
