// The dynamic ribbon along scripted paths: sampling at most every 20 ms of
// frame tick, the life of samples, the smoothed samples per step, the
// head at the node, the alpha tail and the texture steps, the strip
// attribute, "Pause" and battle mode, the 64-bit clock across a long run
// and a tick wrap, and the cap on living samples.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvix/engine/effects/ndynatape.h"
#include "orvix/engine/effects/subtree.h"
#include "polygon_fx_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Ndynatape;
using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using orvix::utils::AutoRef;

class NdynatapeTest : public PolygonFxTest {
 protected:
  void TearDown() override {
    readySkins_.clear();
    PolygonFxTest::TearDown();
  }
  // A ribbon of rank 2, which the effect-density test lets through at full
  // density whatever the node's own byte (one node in 256 has byte 0 and is
  // hidden with ranks 0 and 1).
  AutoRef<Ndynatape> ribbon(float life) {
    auto node = playing<Ndynatape>("Ndynatape", "/fx/ribbon.skin");
    if (!node) return node;
    set(node.get(), "Life", AttribValue(life));
    set(node.get(), "IsEffect", AttribValue(int32_t{2}));
    return node;
  }
  // The node at (x, y, z), unturned.
  static void place(Ndynatape& node, float x, float y, float z) {
    Matrix44f world, inverse;
    world.MakeTranslation(x, y, z);
    inverse.MakeTranslation(-x, -y, -z);
    node.setMatrices(world, inverse, false);
  }
  // One frame at the tick: the update, then the collect.
  void frame(Ndynatape& node, uint32_t tick) {
    node.update(tick, 0.0f);
    collector.clearRecords();
    node.collectRenderDatas(nullptr, &collector);
  }
};

// The segment (TapeWidth 1, angle 0) at x: left (x + 0.5, 0, 0), right
// (x − 0.5, 0, 0).
constexpr float kHalf = 0.5f;

// "Life" 0.5 on a node moving 5 units a second in 16 ms frames: a sample
// every second frame (16 ms is not more than 20), the trail about half a
// second (2.5 units) long, queued in bucket 4 with the plain skin. A
// still node adds nothing after its first sample and its ribbon vanishes
// when that expires.
TEST_F(NdynatapeTest, SamplesEveryTwentyMillisecondsAndLiveTheirLife) {
  auto node = ribbon(0.5f);
  uint32_t tick = 5000;
  std::vector<int64_t> sampledAt;  // the newest expiry, when it changes
  for (int i = 0; i < 125; ++i, tick += 16) {
    place(*node, 5.0f * static_cast<float>(i) * 0.016f, 0, 0);
    frame(*node, tick);
    ASSERT_GT(node->sampleCount(), 0u);
    const int64_t newest = node->newestSample().expiryMs;
    if (sampledAt.empty() || sampledAt.back() != newest) sampledAt.push_back(newest);
  }
  ASSERT_GT(sampledAt.size(), 60u);
  for (size_t i = 1; i < sampledAt.size(); ++i)
    EXPECT_EQ(sampledAt[i] - sampledAt[i - 1], 32) << "every second 16 ms frame";
  ASSERT_GT(node->sampleCount(), 1u);
  const Ndynatape::Sample& oldest = node->sample(0);
  EXPECT_LE(node->newestSample().expiryMs - oldest.expiryMs, 500);
  EXPECT_GT(node->newestSample().expiryMs - oldest.expiryMs, 450);
  const float head = 5.0f * 124 * 0.016f;
  EXPECT_NEAR(head + kHalf - oldest.left.x, 2.5f, 0.2f) << "half a second of trail";
  EXPECT_NEAR(static_cast<double>(node->sampleCount()), 500.0 / 32.0, 1.0);
  ASSERT_EQ(collector.batches.size(), 1u);
  EXPECT_EQ(collector.batches[0].renderClass, 1);
  EXPECT_EQ(collector.batches[0].hint, 4) << "the blended list";
  EXPECT_EQ(collector.batches[0].skinName, "/fx/ribbon.skin");
  EXPECT_EQ(collector.batches[0].triangles, 2 * node->sampleCount() - 2);

  auto still = ribbon(0.5f);
  place(*still, 1, 2, 3);
  for (uint32_t t = 100; t <= 590; t += 30) {
    frame(*still, t);
    EXPECT_EQ(still->sampleCount(), 1u) << t;
  }
  frame(*still, 600);
  EXPECT_EQ(still->sampleCount(), 0u) << "expired at 100 + 500 ms";
  EXPECT_EQ(still->pairCount(), 0);
  EXPECT_TRUE(collector.batches.empty());
}

// (step of the left end after a first move along +x) → the samples it
// adds: one per tenth of a unit, at least 1, at most 10, bending from the
// old direction into the new one; the last is the new sample.
TEST_F(NdynatapeTest, FastStepsAddSmoothedSamples) {
  struct Case {
    float dx, dz;
    size_t added;
    float firstX, firstZ;  // the first added left point, relative to the last
  };
  const Case cases[] = {
      {0.35f, 0, 3, 0.35f / 3, 0},
      {2, 0, 10, 0.2f, 0},
      {0.05f, 0, 1, 0.05f, 0},
      {0, 0.00005f, 0, 0, 0},
      // Turning from +x into +z: t = 1/3 lies at (n·t + d·(1 − t)) · t·0.35.
      {0, 0.35f, 3, 0.35f * 2 / 9, 0.35f / 9},
  };
  for (const Case& c : cases) {
    auto node = ribbon(100.0f);
    place(*node, 0, 0, 0);
    frame(*node, 1000);
    place(*node, 1, 0, 0);
    frame(*node, 1030);
    ASSERT_EQ(node->sampleCount(), 2u) << "the first move sets the direction only";
    place(*node, 1 + c.dx, 0, c.dz);
    frame(*node, 1060);
    ASSERT_EQ(node->sampleCount(), 2 + c.added) << c.dx << ", " << c.dz;
    if (c.added == 0) continue;
    EXPECT_NEAR(node->sample(2).left.x - (1 + kHalf), c.firstX, 1e-5f) << c.dx << ", " << c.dz;
    EXPECT_NEAR(node->sample(2).left.z, c.firstZ, 1e-5f) << c.dx << ", " << c.dz;
    const Ndynatape::Sample& last = node->newestSample();
    EXPECT_NEAR(last.left.x, 1 + c.dx + kHalf, 1e-5f) << "the last is the new sample";
    EXPECT_NEAR(last.left.z, c.dz, 1e-5f);
    EXPECT_NEAR(last.right.x, 1 + c.dx - kHalf, 1e-5f);
    for (size_t i = 2; i < node->sampleCount(); ++i)
      EXPECT_EQ(node->sample(i).expiryMs, 1060 + 100000) << "one step expires together";
  }
}

// (samples, AlphaTail) → alpha factors newest to oldest, packed; the
// head drawn at the node while the stored sample keeps its points; u in
// steps of 1 / (StripCount + 1), past 1 with 40 samples and 32 strips.
TEST_F(NdynatapeTest, TheStripFadesAlongTheTailAndRepeatsTheTexture) {
  struct Case {
    int samples;
    int32_t alphaTail;
    std::vector<uint32_t> alphas;
  };
  const Case cases[] = {{4, 1, {255, 191, 127, 63}},
                        {2, 1, {255, 127}},
                        {1, 1, {255}},  // written, though one sample draws no triangle
                        {3, 0, {255, 255, 255}}};
  for (const Case& c : cases) {
    auto node = ribbon(100.0f);
    set(node.get(), "AlphaTail", AttribValue(c.alphaTail));
    set(node.get(), "Color", AttribValue(vec4(1.0f, 0.0f, 0.5f, 1.0f)));
    for (int i = 0; i < c.samples; ++i) {
      place(*node, 0.05f * static_cast<float>(i), 0, 0);
      frame(*node, 1000 + 30 * static_cast<uint32_t>(i));
    }
    ASSERT_EQ(node->pairCount(), c.samples);
    EXPECT_EQ(collector.batches.size(), c.samples > 1 ? 1u : 0u);
    for (size_t k = 0; k < c.alphas.size(); ++k) {
      EXPECT_EQ(node->_colors[2 * k], glColour(255, 0, 127, c.alphas[k])) << c.samples << " " << k;
      EXPECT_EQ(node->_colors[2 * k + 1], node->_colors[2 * k]);
    }
  }

  auto node = ribbon(100.0f);
  for (int i = 0; i < 40; ++i) {
    place(*node, 0.05f * static_cast<float>(i), 0, 0);
    frame(*node, 1000 + 30 * static_cast<uint32_t>(i));
  }
  ASSERT_EQ(node->pairCount(), 40);
  const auto& batch = collector.batches.at(0);
  EXPECT_FLOAT_EQ(batch.texCoords[2 * 39].x, 39.0f / 33.0f) << "u runs past 1";
  EXPECT_FLOAT_EQ(batch.texCoords[2 * 39].y, 0.01f);
  EXPECT_FLOAT_EQ(batch.texCoords[2 * 39 + 1].y, 0.99f);
  EXPECT_GE(node->_positions.size(), 80u) << "grown from 66";

  // 10 ms later no sample is due; the head follows the node, the stored
  // sample does not.
  place(*node, 9, 0, 0);
  frame(*node, 1000 + 30 * 39 + 10);
  EXPECT_FLOAT_EQ(collector.batches.at(0).positions[0].x, 9 + kHalf);
  EXPECT_FLOAT_EQ(node->newestSample().left.x, 0.05f * 39 + kHalf);
}

// "StripCount": 0 and negative values are ignored (−1 would make the
// texture step 1/0), the same value rebuilds nothing, a new one sets the
// streams to 2·count + 2 and keeps the samples.
TEST_F(NdynatapeTest, StripCountSetsTheStepAndTheStreams) {
  auto node = ribbon(100.0f);
  frame(*node, 1000);
  ASSERT_EQ(node->_positions.size(), 66u);
  for (const int32_t ignored : {0, -1, -40, 32}) {
    set(node.get(), "StripCount", AttribValue(ignored));
    EXPECT_EQ(node->getStripCount(), 32) << ignored;
    EXPECT_FLOAT_EQ(node->texStep(), 1.0f / 33.0f) << ignored;
  }
  node->_positions.resize(90);
  node->load(nullptr, nullptr);
  EXPECT_EQ(node->_positions.size(), 90u) << "nothing rebuilt";
  set(node.get(), "StripCount", AttribValue(int32_t{10}));
  EXPECT_FLOAT_EQ(node->texStep(), 1.0f / 11.0f);
  node->load(nullptr, nullptr);
  EXPECT_EQ(node->_positions.size(), 22u);
  EXPECT_EQ(node->sampleCount(), 1u) << "the samples stay";
}

// "Pause" stops sampling while the living samples are still drawn;
// battle mode pauses listed ribbons out of battle only; nothing is drawn
// and no time is taken while waiting.
TEST_F(NdynatapeTest, PauseBattleModeAndWaiting) {
  auto node = ribbon(1.0f);
  place(*node, 0, 0, 0);
  frame(*node, 1000);
  set(node.get(), "Pause", AttribValue(int32_t{1}));
  for (uint32_t t = 1030; t < 1900; t += 30) {
    place(*node, static_cast<float>(t - 1000) * 0.01f, 0, 0);
    frame(*node, t);
    EXPECT_EQ(node->sampleCount(), 1u) << t;
    EXPECT_EQ(collector.batches.size(), 0u) << "one sample gives no triangle";
  }
  frame(*node, 2000);
  EXPECT_EQ(node->sampleCount(), 0u);

  for (const int32_t listed : {0, 1}) {
    set(node.get(), "ShowInBattle", AttribValue(listed));
    for (const bool inBattle : {false, true}) {
      orvix::engine::setBattleMode(node.get(), inBattle);
      EXPECT_EQ(node->isPaused(), listed != 0 && !inBattle) << listed << " " << inBattle;
    }
  }

  auto waiting = ribbon(1.0f);
  set(waiting.get(), "StartTime", AttribValue(10.0f));
  frame(*waiting, 4000);
  EXPECT_EQ(waiting->sampleCount(), 0u);
  EXPECT_EQ(waiting->nowMs(), 0) << "no time taken while waiting";
}

// The clock is the frame tick in 64-bit milliseconds widened across wraps:
// from any start, also 49 days in and across the wrap, a node moving 0.05
// a frame in 30 ms frames for 3 s samples every frame and keeps the last
// second of them ("Life" 1).
TEST_F(NdynatapeTest, TheClockKeepsItsResolutionAndWrapsCleanly) {
  for (const uint32_t start : {1000u, 86400000u, 4200000000u, 0xFFFFFE00u}) {
    auto node = ribbon(1.0f);
    uint32_t tick = start;
    size_t peak = 0;
    for (int i = 0; i < 100; ++i, tick += 30) {
      place(*node, 0.05f * static_cast<float>(i), 0, 0);
      frame(*node, tick);
      peak = std::max(peak, node->sampleCount());
    }
    EXPECT_GE(node->sampleCount(), 33u) << start;
    EXPECT_LE(peak, 34u) << start << ": samples expire after a second";
    EXPECT_NEAR(node->newestSample().left.x, 0.05f * 99 + kHalf, 1e-4f) << start;
  }
}

// A fast node with "Life" 1000 for ten simulated minutes: ten samples per
// step would pile up without end; the ribbon holds at most 65,536, the
// oldest going first, says so once, and its streams stay within them.
TEST_F(NdynatapeTest, LivingSamplesAreCappedOverALongRun) {
  auto node = ribbon(1000.0f);
  log_.clear();
  orvix::engine::RenderCollector plain;  // copies nothing per frame
  uint32_t tick = 1000;
  for (int i = 0; i < 6700; ++i, tick += 90) {
    place(*node, 2.0f * static_cast<float>(i), 0, 0);
    node->update(tick, 0.09f);
    node->collectRenderDatas(nullptr, &plain);
  }
  EXPECT_EQ(node->sampleCount(), Ndynatape::kMaxSamples);
  EXPECT_LE(node->_positions.size(), 2 * Ndynatape::kMaxSamples);
  EXPECT_EQ(node->pairCount(), static_cast<int32_t>(Ndynatape::kMaxSamples));
  EXPECT_NEAR(node->newestSample().left.x, 2.0f * 6699 + kHalf, 1e-2f) << "the newest kept";
  int lines = 0;
  for (const std::string& line : log_.lines())
    if (line.find("[Ndynatape::addSample]") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace orvix::test
