// The fire ring: its segment count from StripCount, the density and
// IsEffect with its floor and cap, its band streams, growth and colour after
// DecayTime, the density gate, and M = W × R × S as the collector gets it.
#include <cmath>
#include <string>

#include "orvix/engine/effects/nfirering.h"
#include "particle_fixture.h"
#include "support/capture_appender.h"
#include "support/recording_collector.h"

namespace orvix::test {
namespace {

using orvix::engine::Nfirering;

// Makes a ring through the kernel factory, switched on and with a skin, but not loaded: each test
// first applies its own setters and then calls load or update itself.
orvix::utils::AutoRef<Nfirering> fireRing() {
  orvix::utils::AutoRef<Nfirering> node(q5Kernel_CreateObject("Nfirering"));
  EXPECT_TRUE(node);
  node->setUpdateEnabled(true);
  node->setSkin(kSkin);
  return node;
}

// The rows fit one rule: StripCount times the larger of the density and IsEffect / 256, kept
// between 10 and 4096. So 40 × 0.5 = 20, but IsEffect 256 lifts the factor to 1 and gives 40.
TEST_F(ParticleTest, TheRingsSegmentsFollowStripCountDensityAndIsEffect) {
  struct Case {
    int32_t strips;
    float density;
    int32_t isEffect;
    int32_t segments;
  };
  // Edge rows: 5 strips are raised to the floor of 10; density 0 with IsEffect 128 still gives
  // half of 40; 1000 × (2^30 / 256) is about 4.19 billion, beyond a signed 32-bit integer, and
  // must still end at the cap.
  const Case cases[] = {
      {5, 1.0f, 0, 10},    {40, 0.5f, 0, 20},        {40, 0.5f, 256, 40},
      {40, 0.0f, 128, 20}, {1000000, 1.0f, 0, 4096}, {1000, 0.5f, 1 << 30, 4096},
  };
  for (const Case& c : cases) {
    // The density is a global, so it is set before the ring is made and its setters run;
    // segments() is checked straight after them, before any load.
    orvix::engine::g_fEffectDensity = c.density;
    CaptureAppender log;
    auto node = fireRing();
    node->setIsEffect(c.isEffect);
    node->setStripCount(c.strips);
    EXPECT_EQ(node->segments(), c.segments) << c.strips << " " << c.density << " " << c.isEffect;
    // The appender is new for each row, so a cap message from an earlier row cannot satisfy a
    // later one. The message is expected exactly when the cap is the result.
    EXPECT_EQ(log.contains("4096 kept"), c.segments == Nfirering::kMaxSegments) << c.strips;
    node->load(nullptr, nullptr);
    // Two vertices per column and one column more than segments, since the last repeats the first
    // to close the ring: 10 segments give 22 vertices, and a strip of 22 has 20 triangles.
    EXPECT_EQ(node->_positions.size(), 2u * c.segments + 2u);
    EXPECT_EQ(node->_primitiveCount, 2u * c.segments);
    EXPECT_EQ(node->_primitiveType, orvix::glrender::PRIMITIVE_TRIANGLE_STRIP);
  }
}

TEST_F(ParticleTest, TheBandIsWrittenOnceAndOnlyWhatASetterFlagsAgain) {
  auto node = fireRing();
  node->setRadiusTop(0.0f);
  node->setRadiusBottom(2.0f);
  node->setTextureTile(3.0f);
  node->load(nullptr, nullptr);
  // Column c has its top vertex at 2c and its bottom vertex at 2c + 1. With 10 segments, index 11
  // is the bottom of column 5, half way round, and 20 and 21 are the closing column.
  ASSERT_EQ(node->_positions.size(), 22u);
  EXPECT_EQ(node->_positions[0].y, 2.0f) << "a cone's tip at Height";
  EXPECT_EQ(node->_positions[20].x, 0.0f);
  EXPECT_EQ(node->_positions[1].x, 2.0f);
  EXPECT_EQ(node->_positions[1].y, 0.0f);
  EXPECT_NEAR(node->_positions[21].x, 2.0f, 1e-5f) << "the seam closes";
  EXPECT_NEAR(node->_positions[21].z, 0.0f, 1e-5f);
  EXPECT_NEAR(node->_positions[11].x, -2.0f, 1e-5f) << "half way round";
  EXPECT_EQ(node->_texCoords2[0][0].y, 0.02f);
  EXPECT_EQ(node->_texCoords2[0][1].y, 0.98f);
  // u runs from 0 to TextureTile over the 10 segments: column 10 (index 20) has 3, column 5 (index
  // 10) has 3 × 5 / 10 = 1.5.
  EXPECT_FLOAT_EQ(node->_texCoords2[0][20].x, 3.0f) << "tiled three times";
  EXPECT_FLOAT_EQ(node->_texCoords2[0][10].x, 1.5f);
  EXPECT_EQ(node->_colors[5], 0xFFFFFFFFu);

  // The flags are lowered by hand, so one found raised below can only come from the setter and
  // load that follow.
  node->_positionDirty = node->_colorDirty = node->_texCoordDirty[0] = false;
  node->setStripCount(10);
  node->load(nullptr, nullptr);
  EXPECT_FALSE(node->_positionDirty || node->_colorDirty || node->_texCoordDirty[0])
      << "the same StripCount rebuilds nothing";
  // Height touches the positions alone; colours and texture coordinates must not be sent again for
  // it.
  node->setHeight(5.0f);
  node->load(nullptr, nullptr);
  EXPECT_TRUE(node->_positionDirty);
  EXPECT_FALSE(node->_colorDirty || node->_texCoordDirty[0]);
  EXPECT_EQ(node->_positions[0].y, 5.0f);
}

TEST_F(ParticleTest, TheRingGrowsAndChangesColourOnlyAfterDecayTime) {
  auto node = fireRing();
  orvix::kernel::AttribVec3 grow = V3(1.0f, 0.0f, 0.0f);
  node->setScaling(grow);
  node->setDecayTime(1.5f);
  node->setColorChange(V4(0.0f, -0.25f, 0.0f, 0.0f));
  node->load(nullptr, nullptr);
  // Steps of 0.5 add up to exactly 1.5 in floating point, so this checks the strict comparison: at
  // DecayTime itself nothing changes yet.
  for (int i = 0; i < 3; ++i) node->update(0, 0.5f);
  EXPECT_EQ(node->scale()[0], 1.0f) << "node time 1.5 is not past DecayTime";
  EXPECT_EQ(node->colour()[1], 1.0f);
  // The fourth step is the first past DecayTime and counts in full: scale 1 + 1 × 0.5 = 1.5, green
  // 1 − 0.25 × 0.5 = 0.875.
  node->update(0, 0.5f);
  EXPECT_FLOAT_EQ(node->scale()[0], 1.5f);
  EXPECT_FLOAT_EQ(node->colour()[1], 0.875f);
  RecordingCollector collector;
  node->collectRenderDatas(nullptr, &collector);
  // Green is in bits 8 to 15: 0.875 × 255 = 223.1, cut to 223 = 0xDF. The stream is read only
  // after the collect.
  EXPECT_EQ(node->_colors[0], 0xFFFFDFFFu) << "rewritten: green 0.875";

  // ColorChange 0 leaves the colours as they are.
  auto still = fireRing();
  still->load(nullptr, nullptr);
  // load has raised the flag, so it is lowered here; neither the updates nor the collect may raise
  // it again.
  still->_colorDirty = false;
  for (int i = 0; i < 4; ++i) still->update(0, 0.5f);
  RecordingCollector again;
  still->collectRenderDatas(nullptr, &again);
  EXPECT_FALSE(still->_colorDirty);

  node->reset(1);
  EXPECT_EQ(node->scale()[0], 1.0f);
  EXPECT_EQ(node->colour()[1], 1.0f);
  EXPECT_EQ(node->rollAngle(), 0.0f);
}

TEST_F(ParticleTest, TheRingIsQueuedUnderItsRollAndScaleWhenItPlaysAndPassesTheGate) {
  auto node = fireRing();
  // A quarter turn a second, so the single update of 1 s below turns the ring by 90 degrees and
  // grows x to 1 + 1 × 1 = 2.
  node->setRotSpeed(static_cast<float>(M_PI_2));
  node->setScaling(V3(1.0f, 0.0f, 0.0f));
  node->update(0, 1.0f);
  ASSERT_EQ(node->playState(), Nfirering::kPlaying);
  RecordingCollector collector;
  collector._world.MakeTranslation(5.0f, 0.0f, 0.0f);
  node->collectRenderDatas(nullptr, &collector);
  ASSERT_EQ(collector.batches.size(), 1u);
  const RecordingCollector::Batch& batch = collector.batches[0];
  EXPECT_EQ(batch.renderClass, 1);
  EXPECT_EQ(batch.hint, 4);
  EXPECT_EQ(batch.triangles, 20u);
  // (1, 0, 0) scaled to (2, 0, 0), turned a quarter about y to (0, 0, −2),
  // moved to (5, 0, −2).
  Vector3f point;
  Matrix44f::TransformPoint(point, batch.world, Vector3f(1, 0, 0));
  EXPECT_NEAR(point.x, 5.0f, 1e-5f);
  EXPECT_NEAR(point.z, -2.0f, 1e-5f);
  Matrix44f out[2];
  node->getMatrices(out, collector);
  EXPECT_EQ(out[0], batch.world);

  struct Gate {
    float density;
    int32_t isEffect;
    bool shown;
  };
  // IsEffect 256 keeps the ring visible even at density 0. The last row leaves the gate open, so
  // the empty result after Duration below comes from the play state alone.
  for (const Gate g : {Gate{0.0f, 0, false}, Gate{0.0f, 256, true}, Gate{1.0f, 0, true}}) {
    orvix::engine::g_fEffectDensity = g.density;
    node->setIsEffect(g.isEffect);
    RecordingCollector gated;
    node->collectRenderDatas(nullptr, &gated);
    EXPECT_EQ(gated.batches.size(), g.shown ? 1u : 0u) << g.density << " " << g.isEffect;
  }
  // The node has already played 1 s, so with Duration cut to 0.5 the next update, however short,
  // finishes it.
  node->setDuration(0.5f);
  node->update(0, 0.1f);
  RecordingCollector finished;
  node->collectRenderDatas(nullptr, &finished);
  EXPECT_TRUE(finished.batches.empty()) << "only while playing";
}

}  // namespace
}  // namespace orvix::test
