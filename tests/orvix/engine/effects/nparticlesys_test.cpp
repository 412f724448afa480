// The particle emitter's simulation: emission counts per frame from the
// rate, the density and the frame lengths, life, motion, the emission
// window and pause, the setters with side effects, the capacity and its
// cap, collisions with the collision space and the shared ray.
#include <ode/ode.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/group.h"
#include "orvix/engine/view.h"
#include "particle_fixture.h"
#include "support/capture_appender.h"

namespace orvix::test {
namespace {

TEST_F(ParticleTest, EmissionFollowsTheRateTheDensityAndTheFrameLengths) {
  struct Case {
    const char* what;
    float rate;
    float density;
    std::vector<float> frames;
    std::vector<int> emitted;
  };
  // At a rate of 1 a second, 64 frames of 1/64 s are needed for a product of 1, so 63 frames emit
  // nothing. 1/64 is exact in binary, so the sum reaches 1 without rounding.
  std::vector<int> oncePerSecond(63, 0);
  oncePerSecond.push_back(1);
  // The product is rate * time * density, and its whole part is emitted. The clamped frame gives
  // 20 * 0.1 = 2 instead of 10; the density row gives 20 * 0.1 * 0.5 = 1 a frame.
  const Case cases[] = {
      {"products 0.4, 0.8, 1.2: every third frame, the 0.2 dropped",
       20.0f,
       1.0f,
       frames(6, 0.02f),
       {0, 0, 1, 0, 0, 1}},
      {"a long frame is clamped to 0.1 s", 20.0f, 1.0f, {0.5f}, {2}},
      {"the density scales the product", 20.0f, 0.5f, frames(3, 0.1f), {1, 1, 1}},
      {"the remainder grows by whole frames until the product reaches 1", 1.0f, 1.0f,
       frames(64, 1.0f / 64.0f), oncePerSecond},
      {"a negative rate emits nothing", -20.0f, 1.0f, frames(2, 0.1f), {0, 0}},
  };
  for (const Case& c : cases) {
    // Set before the emitter is made, so that the node is created and run under the same density.
    orvix::engine::g_fEffectDensity = c.density;
    auto node = emitter();
    node->setEmitRate(c.rate);
    EXPECT_EQ(run(*node, c.frames), c.emitted) << c.what;
    EXPECT_EQ(node->liveCount(), static_cast<int32_t>(node->particles().size())) << c.what;
  }
}

TEST_F(ParticleTest, AParticleOfAgeExactlyItsLifeSurvivesThatFrame) {
  // With one place, a new particle can appear only after the old one has gone.
  auto node = emitter(1);
  node->setLife(2.0f);
  node->setEmitRate(10.0f);
  // The first frame emits at age 0 and the other four add 0.5 each, giving exactly 2. Halves are
  // exact in binary, so the test really meets the boundary.
  run(*node, frames(5, 0.5f));
  ASSERT_EQ(node->particles().size(), 1u);
  EXPECT_EQ(node->particles().front().age, 2.0f) << "emitted in the first frame";
  // At age 2.5 the old particle is past its life. It is removed before the frame emits, or its
  // place would still be taken and the node would end up empty.
  run(*node, {0.5f});
  ASSERT_EQ(node->particles().size(), 1u) << "the old one died, a new one took its place";
  EXPECT_EQ(node->particles().front().age, 0.0f);
}

TEST_F(ParticleTest, ParticlesMoveAgeAndChangeAsTheAttributesSay) {
  auto node = emitter();
  // A zero direction hands the aim over to MovToPoint.
  node->setEmitDirMin(V3(0.0f, 0.0f, 0.0f));
  node->setMovToPoint(V3(0.0f, 5.0f, 0.0f));
  node->setEmitSpeedMin(3.0f);
  node->setEmitSpeedMax(3.0f);
  node->setEmitColorMin(V4(0.5f, 0.5f, 0.5f, 1.0f));
  node->setEmitColorMax(V4(0.5f, 0.5f, 0.5f, 1.0f));
  node->setColorChange(V4(1.0f, 0.0f, -1.0f, 0.0f));
  node->setSizeChange(1.0f);
  node->setRotateSpeedMin(2.0f);
  node->setRotateSpeedMax(2.0f);
  node->setGravity(V3(0.0f, -10.0f, 0.0f));
  node->setResistance(0.5f);
  node->setEmitRate(10.0f);
  run(*node, {0.1f});
  ASSERT_EQ(node->particles().size(), 1u);
  // A reference into the node's own list, so the checks below see the state after the next frame.
  // The rate goes to 0 first, so that frame adds nothing to the list.
  const Nparticlesys::Particle& p = node->particles().front();
  EXPECT_EQ(p.velocity[1], 3.0f) << "towards MovToPoint at the drawn speed";
  node->setEmitRate(0.0f);
  run(*node, {0.1f});
  // Gravity takes 10 * 0.1 from 3, leaving 2; resistance keeps 1 - 0.5 * 0.1 = 0.95 of that, which
  // is 1.9. The other order would give 1.85.
  EXPECT_FLOAT_EQ(p.velocity[1], (3.0f - 1.0f) * 0.95f) << "gravity, then resistance";
  // The position moves with the velocity just computed, 0.19, not with the old one, 0.3.
  EXPECT_FLOAT_EQ(p.position[1], 1.9f * 0.1f);
  EXPECT_FLOAT_EQ(p.colour[0], 0.6f);
  EXPECT_FLOAT_EQ(p.colour[2], 0.4f);
  EXPECT_FLOAT_EQ(p.size, 0.6f);
  EXPECT_FLOAT_EQ(p.angle, 0.2f);

  // MovToPoint at the emission point: no direction, only gravity moves it.
  auto still = emitter();
  still->setEmitDirMin(V3(0.0f, 0.0f, 0.0f));
  still->setEmitRate(10.0f);
  run(*still, {0.1f});
  ASSERT_EQ(still->particles().size(), 1u);
  // Normalising a zero vector would divide by zero and give NaN, which fails an equality check.
  EXPECT_EQ(still->particles().front().velocity[0], 0.0f);
  EXPECT_EQ(still->particles().front().velocity[1], 0.0f);
}

TEST_F(ParticleTest, AlphaFollowsTheCurveOverAgeAndEqualTimesPutTheLaterPairFirst) {
  auto node = emitter();
  node->setAlphaValues({AttribVec2{{0.0f, 1.0f}}, AttribVec2{{1.0f, 0.0f}}});
  node->setEmitRate(10.0f);
  run(*node, {0.1f});
  node->setEmitRate(0.0f);
  // Age 0.5 is halfway between the keys at 0 and 1, hence alpha 0.5. Ten more frames reach 1.5,
  // past the last key.
  run(*node, frames(5, 0.1f));
  EXPECT_NEAR(node->particles().front().colour[3], 0.5f, 1e-3f);
  run(*node, frames(10, 0.1f));
  EXPECT_EQ(node->particles().front().colour[3], 0.0f) << "clamped after the last key";
  EXPECT_EQ(node->getAlphaValues().size(), 2u);

  // Without keys alpha follows ColorChange alone.
  auto plain = emitter();
  plain->setColorChange(V4(0.0f, 0.0f, 0.0f, -0.5f));
  plain->setEmitRate(10.0f);
  run(*plain, {0.1f});
  plain->setEmitRate(0.0f);
  // Living particles take the full second, unlike emission, which clamps its frame: 1 - 0.5 * 1 =
  // 0.5.
  run(*plain, {1.0f});
  EXPECT_FLOAT_EQ(plain->particles().front().colour[3], 0.5f);
}

TEST_F(ParticleTest, AbsolutePositionsAreEmittedInTheWorldAndStayThere) {
  for (int absolute : {0, 1}) {
    auto node = emitter();
    Matrix44f world;
    world.MakeTranslation(10.0f, 0.0f, 0.0f);
    node->place(world);
    q5Kernel_SetObjectAttrib(node.get(), "IsAbsPosition", orvix::kernel::AttribValue(absolute));
    node->setEmitRate(10.0f);
    run(*node, {0.1f});
    // The node moves after the first particle was emitted. An absolute particle keeps the 10 it
    // took from the old placement; a relative one holds 0 in the node's own space.
    world.MakeTranslation(-4.0f, 0.0f, 0.0f);
    node->place(world);
    run(*node, {0.1f});
    ASSERT_FALSE(node->particles().empty());
    EXPECT_EQ(node->particles().front().position[0], absolute ? 10.0f : 0.0f) << absolute;
    EXPECT_EQ(node->particles().front().velocity[1], 1.0f) << "never transformed";
  }
}

TEST_F(ParticleTest, TheEmissionWindowRunsOnNodeTimeAndPauseStopsOnlyEmission) {
  auto node = emitter();
  node->setEmitRate(20.0f);
  node->setEmitTime(1.0f);
  node->setUpdateSpeed(2.0f);
  // At double speed a 0.125 s frame adds 0.25 s of node time, so four frames fill the window of 1
  // s. Each emits 2, as the frame counts as 0.1 s at a rate of 20.
  EXPECT_EQ(run(*node, frames(6, 0.125f)), (std::vector<int>{2, 2, 2, 2, 0, 0}))
      << "one second of node time is half a second of frames";

  auto paused = emitter();
  paused->setEmitRate(10.0f);
  run(*paused, {0.1f});
  // Here Pause holds back emission, whereas the ring in its own test goes on emitting under the
  // same attribute.
  q5Kernel_SetObjectAttrib(paused.get(), "Pause", orvix::kernel::AttribValue(1));
  EXPECT_EQ(run(*paused, frames(3, 0.1f)), (std::vector<int>{0, 0, 0}));
  EXPECT_FLOAT_EQ(paused->particles().front().age, 0.3f) << "living particles go on";

  // Before the start time nothing is emitted; a particle flies on after
  // the duration, as updating stays on.
  auto late = emitter();
  late->setStartTime(0.5f);
  late->setEmitRate(10.0f);
  // The fifth frame brings the node time to 0.5, and that frame already emits.
  EXPECT_EQ(run(*late, frames(5, 0.1f)), (std::vector<int>{0, 0, 0, 0, 1}));
  late->setDuration(0.2f);
  run(*late, frames(5, 0.1f));
  EXPECT_EQ(late->playState(), Nparticlesys::kFinished);
  EXPECT_TRUE(late->needsUpdate());
  // The front is the particle of that fifth frame: five more frames of 0.1 s at speed 1 lift it by
  // 0.5, though the node finished on the way.
  EXPECT_FLOAT_EQ(late->particles().front().position[1], 0.5f) << "it flew on all five frames";
}

TEST_F(ParticleTest, SettersRestartResizeAndKeepWhatTheyMust) {
  auto node = emitter(40);
  node->setEmitRate(20.0f);
  run(*node, frames(3, 0.1f));
  ASSERT_EQ(node->particles().size(), 6u);
  node->setEmitTime(0.0f);
  EXPECT_TRUE(node->particles().empty()) << "EmitTime restarts the node";
  EXPECT_EQ(node->getNodeTime(), 0.0f);
  EXPECT_EQ(node->playState(), Nparticlesys::kWaiting);

  // The load sizes the vertex streams, six corners to a particle, and clears the pending rebuild.
  node->load(nullptr, nullptr);
  EXPECT_FALSE(node->rebuildPending());
  EXPECT_EQ(node->_positions.size(), 6u * 40u);
  node->setCountMax(100);
  EXPECT_TRUE(node->rebuildPending()) << "a larger CountMax resizes the streams";
  node->load(nullptr, nullptr);
  // The streams already hold 100 particles, more than 40 need, so they stay at 600 corners and
  // only the limit drops.
  node->setCountMax(40);
  EXPECT_FALSE(node->rebuildPending()) << "a smaller one only lowers the capacity";
  EXPECT_EQ(node->capacity(), 40);
  EXPECT_EQ(node->_positions.size(), 6u * 100u);

  // A collide effect text that does not parse keeps the element held.
  node->setCollideEffect("<node class=\"Group\" name=\"spark\"/>");
  EXPECT_STREQ(node->collideEffectElement().Attribute("name"), "spark");
  for (const char* text : {"<node class=", "", "just text"}) {
    node->setCollideEffect(text);
    EXPECT_STREQ(node->collideEffectElement().Attribute("name"), "spark") << text;
    // The text is stored even when it does not parse, so the text read back and the element held
    // may differ.
    EXPECT_EQ(node->getCollideEffect(), text);
  }
  // The temporary emitter lives until the end of this statement, so the pointer into its element
  // stays valid for the comparison.
  EXPECT_STREQ(emitter()->collideEffectElement().Value(), "node") << "empty until set";
}

TEST_F(ParticleTest, TheCapacityFollowsTheDensityWithinOneAndTheCap) {
  struct Case {
    int32_t countMax;
    float density;
    int32_t capacity;
  };
  // Capacity is CountMax times density, kept between 1 and the cap: 50 * 0.5 = 25, 40 * 0.01 = 0.4
  // is raised to 1, and 40000 * 2 = 80000 is cut to 65536.
  const Case cases[] = {
      {40, 1.0f, 40},
      {50, 0.5f, 25},
      {0, 1.0f, 1},
      {-5, 1.0f, 1},
      {40, 0.01f, 1},
      {1000000000, 1.0f, Nparticlesys::kMaxCapacity},
      {40000, 2.0f, Nparticlesys::kMaxCapacity},
  };
  for (const Case& c : cases) {
    orvix::engine::g_fEffectDensity = c.density;
    // Listening starts before the emitter is made, because the message comes while its CountMax is
    // being set.
    CaptureAppender log;
    auto node = emitter(c.countMax);
    EXPECT_EQ(node->capacity(), c.capacity) << c.countMax << " at " << c.density;
    const bool capped = c.capacity == Nparticlesys::kMaxCapacity;
    EXPECT_EQ(log.contains("65536"), capped) << c.countMax;
    if (capped) {
      node->load(nullptr, nullptr);
      // The streams follow the capped figure, 6 * 65536 = 393216 corners, and not the billion
      // asked for.
      EXPECT_EQ(node->_positions.size(), 6u * Nparticlesys::kMaxCapacity);
    }
  }
  // The Info line names the node.
  orvix::engine::g_fEffectDensity = 1.0f;
  orvix::utils::AutoRef<PlacedParticles> named(q5Kernel_CreateObject("PlacedParticles", "rain"));
  CaptureAppender log;
  named->setCountMax(1 << 30);
  EXPECT_TRUE(log.contains("rain"));
  named->SetObjectName(nullptr);
}

// Gives the tests a scene root with a collision space and a solid ground box in it. The collision
// library starts before the space is made, and the root is registered with SEMgr once the ground
// is in place.
class ParticleCollisionTest : public ParticleTest {
 protected:
  void SetUp() override {
    ParticleTest::SetUp();
    ASSERT_TRUE(orvix::engine::startCollisionLibrary());
    root = orvix::utils::AutoRef<orvix::engine::Group>(q5Kernel_CreateObject("Group"));
    root->createODESpace();
    ground = dCreateBox(static_cast<dSpaceID>(root->getCollisionSpace()->space), 100, 1, 100);
    dGeomSetPosition(ground, 0, 0, 0);  // top surface at y = 0.5
    orvix::engine::SEMgr::instance().SetRoot(root.get());
  }
  void TearDown() override {
    // Effects go first, then SEMgr lets go of the root, and only then is the fixture's own
    // reference dropped, so SEMgr is not left with a root that has gone.
    orvix::engine::SEMgr::instance().clear();
    orvix::engine::SEMgr::instance().SetRoot(nullptr);
    root = nullptr;
    ParticleTest::TearDown();
  }
  // An emitter 2 units above the ground, falling at 10 units a second.
  orvix::utils::AutoRef<PlacedParticles> falling(int absolute, int collide) {
    auto node = emitter();
    // Puts the emitter in the tree whose root owns the space with the ground.
    root->append(orvix::engine::Group::NodeRef(node.get()));
    Matrix44f world;
    world.MakeTranslation(3.0f, 2.0f, 0.0f);
    node->place(world);
    node->setEmitDirMin(V3(0.0f, -1.0f, 0.0f));
    node->setEmitDirMax(V3(0.0f, -1.0f, 0.0f));
    node->setEmitSpeedMin(10.0f);
    node->setEmitSpeedMax(10.0f);
    q5Kernel_SetObjectAttrib(node.get(), "IsAbsPosition", orvix::kernel::AttribValue(absolute));
    q5Kernel_SetObjectAttrib(node.get(), "collide", orvix::kernel::AttribValue(collide));
    node->setCollideEffect("<node class=\"Group\"/>");
    return node;
  }

  orvix::utils::AutoRef<orvix::engine::Group> root;
  dGeomID ground = nullptr;
};

TEST_F(ParticleCollisionTest, AHitRemovesTheParticleAndPlacesTheEffectAtTheContact) {
  struct Case {
    int absolute;
    int collide;
    bool hits;
  };
  // A hit needs both flags; each of the other rows lacks one of them and must leave the particle
  // alive.
  for (const Case c : {Case{1, 1, true}, Case{0, 1, false}, Case{1, 0, false}}) {
    // Removes the effect of the row before, so that the count below belongs to this row.
    orvix::engine::SEMgr::instance().clear();
    auto node = falling(c.absolute, c.collide);
    node->setEmitRate(10.0f);
    run(*node, {0.1f});
    node->setEmitRate(0.0f);
    // From y = 2 at 10 units a second the particle goes to 1 and then to 0, crossing the ground's
    // top at 0.5 in the second of these frames.
    run(*node, frames(3, 0.1f));
    const auto& effects = orvix::engine::SEMgr::instance().effects();
    EXPECT_EQ(node->particles().empty(), c.hits) << c.absolute << c.collide;
    ASSERT_EQ(effects.size(), c.hits ? 1u : 0u) << c.absolute << c.collide;
    if (!c.hits) continue;
    // Entries 3, 7 and 11 of the matrix hold the translation. The effect stands at the contact, y
    // = 0.5, not at y = 0 where the step would have ended.
    const float* placed = effects.begin()->second.carrier->getMatrix();
    EXPECT_FLOAT_EQ(placed[3], 3.0f);
    EXPECT_FLOAT_EQ(placed[7], 0.5f) << "on the ground's top";
    EXPECT_FLOAT_EQ(placed[11], 0.0f);
  }
  // The ray belongs to the class and not to a node, so it is still there after the loop's emitters
  // have gone.
  EXPECT_TRUE(Nparticlesys::hasSharedRay());
}

TEST_F(ParticleCollisionTest, TheSharedRayGoesWithTheEffectsTeardown) {
  auto node = falling(1, 1);
  node->setEmitRate(10.0f);
  // The first frame emits; the second moves the particle and tests its path, which needs the ray.
  run(*node, frames(2, 0.1f));
  ASSERT_TRUE(Nparticlesys::hasSharedRay());
  // With the hooks installed, clearing a View also releases the shared ray.
  orvix::engine::InstallEffectsStartHooks();
  {
    orvix::utils::AutoRef<orvix::engine::View> view(q5Kernel_CreateObject("View"));
    ASSERT_TRUE(view);
    view->clear();
  }
  EXPECT_FALSE(Nparticlesys::hasSharedRay()) << "before the collision library can close";
  // The rate is still 10, so there are particles to move and test, and the first test creates the
  // ray anew.
  run(*node, frames(3, 0.1f));
  EXPECT_TRUE(Nparticlesys::hasSharedRay()) << "made again on the next test";
}

}  // namespace
}  // namespace orvix::test
