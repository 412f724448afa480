// The particle ring: its capacity read back through CountMax, its initial
// life against its table's default, circles, spirals and rising centres,
// centres fixed in the world at their first draw, the emission clock,
// FollowPath on screen, and the ring frozen and undrawn while not playing.
#include <cmath>
#include <string>
#include <vector>

#include "orvix/engine/effects/nparticlering.h"
#include "particle_fixture.h"
#include "support/recording_collector.h"

namespace orvix::test {
namespace {

using orvix::engine::Nparticlering;
using Ring = Nparticlering;

// A ring of one still-centred particle on a circle of radius 2 about y,
// turning at 1 radian a second, drawn with the ready skin.
orvix::utils::AutoRef<Ring> particleRing() {
  orvix::utils::AutoRef<Ring> node(q5Kernel_CreateObject("Nparticlering"));
  EXPECT_TRUE(node);
  node->setUpdateEnabled(true);
  node->setSkin(kSkin);
  node->setCountMax(1);
  // Equal bounds leave the random draw one outcome: the radius is exactly 2 and the centre does
  // not travel.
  node->floats[Ring::kEmitRadiusMin] = node->floats[Ring::kEmitRadiusMax] = 2.0f;
  node->floats[Ring::kEmitMovSpeedMin] = node->floats[Ring::kEmitMovSpeedMax] = 0.0f;
  // Long enough that the particle outlives the longest run after emission, a half turn of about
  // 3.14 s.
  node->floats[Ring::kLife] = 100.0f;
  // 10 a second times a 0.1 s update makes 1, so a test's first update emits one particle.
  node->setEmitRate(10.0f);
  return node;
}

// The centre of the first square drawn.
Vector3f drawnCentre(Ring& node, RecordingCollector& collector) {
  // Old batches go first, so that a collector used for several draws has the newest one at index
  // 0.
  collector.batches.clear();
  node.collectRenderDatas(nullptr, &collector);
  EXPECT_EQ(collector.batches.size(), 1u);
  // EXPECT_EQ does not leave the function, and ASSERT cannot be used where a value is returned, so
  // this guard keeps the indexing below in bounds.
  if (collector.batches.empty()) return {};
  const auto& v = collector.batches[0].positions;
  // Corners 0 and 2 lie opposite each other, so their midpoint is the centre whatever the square's
  // size or turn.
  return {(v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2, (v[0].z + v[2].z) / 2};
}

void ExpectNear(const Vector3f& a, const Vector3f& b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(ParticleTest, TheRingReadsBackItsCapacityAndStartsWithItsOwnLife) {
  orvix::engine::g_fEffectDensity = 0.5f;
  orvix::utils::AutoRef<Ring> node(q5Kernel_CreateObject("Nparticlering"));
  q5Kernel_SetObjectAttrib(node.get(), "CountMax", orvix::kernel::AttribValue(int32_t(50)));
  orvix::kernel::AttribValue read;
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(node.get(), "CountMax", read));
  // The scaled capacity is read back, not the number written: 50 times a density of 0.5 gives 25.
  EXPECT_EQ(*read.get<int32_t>(), 25);

  // A file without "Life" leaves the start of 2 seconds.
  TiXmlElement element("node");
  element.SetAttribute("EmitRate", "5");
  orvix::utils::AutoRef<Ring> loaded(q5Kernel_CreateObject("Nparticlering"));
  loaded->loadAttribute(&element);
  EXPECT_EQ(loaded->floats[Ring::kLife], 2.0f);
  EXPECT_EQ(loaded->getEmitRate(), 5.0f);
}

TEST_F(ParticleTest, RingParticlesCircleSpiralAndDrift) {
  struct Case {
    const char* what;
    float radiusChange;
    bool rise;
    float seconds;  // after the emission frame
    Vector3f centre;
  };
  // At 1 radian a second a quarter turn takes π/2 seconds. Growth and rise run at 1 unit a second,
  // so the same number is also their distance: the spiral ends at radius 2 + 1.57.
  const float quarter = static_cast<float>(M_PI_2);
  const Case cases[] = {
      {"a quarter turn about y", 0.0f, false, quarter, {0, 0, -2}},
      {"a half turn", 0.0f, false, 2 * quarter, {-2, 0, 0}},
      {"a spiral outwards", 1.0f, false, quarter, {0, 0, -(2 + quarter)}},
      {"a centre rising towards the point", 0.0f, true, quarter, {0, quarter, -2}},
  };
  for (const Case& c : cases) {
    auto node = particleRing();
    node->floats[Ring::kRadiusChange] = c.radiusChange;
    if (c.rise) {
      // With a zero direction the centre heads for kEmitMovToPoint. Distance does not scale the
      // speed: in 1.57 s at speed 1 it rises 1.57, although the point is 2 away.
      node->vec3s[Ring::kEmitMovDirMin] = V3(0, 0, 0);
      node->vec3s[Ring::kEmitMovToPoint] = V3(0, 2, 0);
      node->floats[Ring::kEmitMovSpeedMin] = node->floats[Ring::kEmitMovSpeedMax] = 1.0f;
    }
    node->update(0, 0.1f);
    ASSERT_EQ(node->particles().size(), 1u) << c.what;
    RecordingCollector collector;
    // The frame that emits a particle does not turn it, so it is still at angle 0, on +x.
    ExpectNear(drawnCentre(*node, collector), {2, 0, 0}, std::string(c.what) + " at emission");
    node->update(0, c.seconds);
    ExpectNear(drawnCentre(*node, collector), c.centre, c.what);
  }
}

TEST_F(ParticleTest, AbsoluteCentresAreFixedInTheWorldAtTheirFirstDraw) {
  auto node = particleRing();
  q5Kernel_SetObjectAttrib(node.get(), "IsAbsPosition", orvix::kernel::AttribValue(1));
  node->update(0, 0.1f);
  RecordingCollector collector;
  collector._world.MakeTranslation(5, 0, 0);
  ExpectNear(drawnCentre(*node, collector), {7, 0, 0}, "first draw");
  // The first draw stores the world centre and clears the flag, so the conversion happens once.
  // Applied again, it would put the next square at x = 5 - 3 + 2 = 4.
  EXPECT_EQ(node->particles().front().centre[0], 5.0f);
  EXPECT_FALSE(node->particles().front().absolute);
  collector._world.MakeTranslation(-3, 0, 0);
  ExpectNear(drawnCentre(*node, collector), {7, 0, 0}, "the node moved; the centre did not");
}

TEST_F(ParticleTest, TheRingEmitsByItsClockAndFreezesWhileNotPlaying) {
  auto node = particleRing();
  node->setCountMax(100);
  // The clock reads 0.1, 0.2, 0.3 and 0.4 after the four updates; the first two lie inside the
  // window, and the clock runs on after it closes.
  node->setEmitTime(0.25f);
  q5Kernel_SetObjectAttrib(node.get(), "Pause", orvix::kernel::AttribValue(1));
  std::vector<size_t> counts;
  for (int i = 0; i < 4; ++i) {
    node->update(0, 0.1f);
    counts.push_back(node->particles().size());
  }
  EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 2, 2})) << "pause does not stop a ring";
  EXPECT_FLOAT_EQ(node->emissionClock(), 0.4f);

  // 0.4 s have already run, so the next update is past this duration and ends play.
  node->setDuration(0.3f);
  node->update(0, 0.1f);
  ASSERT_EQ(node->playState(), Ring::kFinished);
  const float age = node->particles().front().age;
  node->update(0, 0.1f);
  EXPECT_EQ(node->particles().front().age, age) << "frozen";
  RecordingCollector collector;
  node->collectRenderDatas(nullptr, &collector);
  EXPECT_TRUE(collector.batches.empty()) << "nothing drawn when not playing";
  EXPECT_FALSE(node->needsUpdate());

  node->reset(1);
  EXPECT_TRUE(node->particles().empty());
  EXPECT_EQ(node->emissionClock(), 0.0f);
}

TEST_F(ParticleTest, RingSquaresFollowTheirPathOnScreenAndKeepItWhenStill) {
  auto node = particleRing();
  node->followPath = true;
  node->floats[Ring::kFollowAngle] = 0.0f;
  node->floats[Ring::kEmitRotSpeedMin] = node->floats[Ring::kEmitRotSpeedMax] = 0.0f;
  // Turning about z keeps the circle in the screen plane, and the start angle of π/2 puts the
  // particle at its top, (0, 2, 0).
  node->vec3s[Ring::kEmitRotAxisMin] = node->vec3s[Ring::kEmitRotAxisMax] = V3(0, 0, 1);
  node->floats[Ring::kEmitAngelMin] = node->floats[Ring::kEmitAngelMax] =
      static_cast<float>(M_PI_2);
  node->update(0, 0.1f);
  RecordingCollector collector;
  // First draw: the vector from the camera-space origin to (0, 2, 0).
  const Vector3f centre = drawnCentre(*node, collector);
  ExpectNear(centre, {0, 2, 0}, "on the circle");
  EXPECT_NEAR(node->particles().front().pathAngle, static_cast<float>(M_PI_2), 1e-5f);
  // Still on screen: the angle is kept and the square stays turned.
  drawnCentre(*node, collector);
  EXPECT_NEAR(node->particles().front().pathAngle, static_cast<float>(M_PI_2), 1e-5f);
  const auto& v = collector.batches[0].positions;
  // The half-size is 0.2: the corner (-0.2, -0.2) turned by 90 degrees lands on (0.2, -0.2).
  EXPECT_NEAR(v[0].x - centre.x, 0.2f, 1e-5f) << "c0 (−s, −s) turned a quarter to (s, −s)";
  EXPECT_NEAR(v[0].y - centre.y, -0.2f, 1e-5f);
}

}  // namespace
}  // namespace orvix::test
