// Ground following on collision scenes built in code: the ground ray, the
// water states, the ground snap, ripples and footsteps, and the ground step
// on steps, walls, slopes, ledges and the void, with the sub-step caps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "collision_scene.h"
#include "movement_fixture.h"
#include "orvix/engine/ntransform.h"

namespace cvchars::test {
namespace {

using client::characters::MOVE_STATE_RUN;
using client::characters::RUN_STATE_DIR;

// A world with water where the test says and a level floor.
class GroundWorld : public MoveWorld {
 public:
  bool water = false;
  bool floorSet = false;
  float floor = -100.0f;
  bool navMesh = false;
  float navHeight = 0;
  int navProbes = 0;
  bool hasWater(float, float) override { return water; }
  bool levelFloor(float& y) override {
    y = floor;
    return floorSet;
  }
  bool hasNavMesh() override { return navMesh; }
  bool navMeshHeight(const Vector3f&, float& y) override {
    ++navProbes;
    y = navHeight;
    return navMesh && navHeight > -1000;
  }
};

class GroundTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    client::characters::setCharacterWorld(&ground_);
  }
  GroundWorld ground_;
};

TEST_F(GroundTest, TheGroundRayPrefersTheNearContactJustAbove) {
  CollisionScene scene;
  scene.box(0, 9.15f, 0, 2, 0.1f, 2);
  SceneProperty& upper = scene.box(0, 10.35f, 0, 2, 0.1f, 2);
  (void)upper;
  float y = 0;
  Vector3f normal;
  uint32_t flags = 0;
  ASSERT_TRUE(CClientCharBase::testSegment(Vector3f(0, 10, 0), &y, &normal, &flags, 5.0f, false));
  EXPECT_NEAR(y, 10.4f, 1e-4f);
  EXPECT_NEAR(normal.y, 1.0f, 1e-4f);
  EXPECT_EQ(flags, 0x40u);
  CollisionScene higher;
  higher.box(0, 9.15f, 0, 2, 0.1f, 2);
  higher.box(0, 10.65f, 0, 2, 0.1f, 2);
  ASSERT_TRUE(CClientCharBase::testSegment(Vector3f(0, 10, 0), &y, nullptr, nullptr, 5.0f, false));
  EXPECT_NEAR(y, 9.2f, 1e-4f);
  ASSERT_TRUE(CClientCharBase::testSegment(Vector3f(0, 10, 0), &y, nullptr, nullptr, 5.0f, true));
  EXPECT_NEAR(y, 10.7f, 1e-4f);
  // Water never counts as ground; a range of 0 is 5.
  CollisionScene wet;
  wet.box(0, 9.5f, 0, 2, 1.0f, 2, 0x8);
  EXPECT_FALSE(CClientCharBase::testSegment(Vector3f(0, 10, 0), &y, nullptr, nullptr, 0, false));
  wet.plane(6.0f, 10.0f);
  ASSERT_TRUE(CClientCharBase::testSegment(Vector3f(0, 10, 0), &y, nullptr, nullptr, 0, false));
  EXPECT_NEAR(y, 6.0f, 1e-4f);
}

TEST_F(GroundTest, WaterDepthGivesTheInWaterState) {
  CollisionScene scene;
  MoveChar c;
  c.setBodySize(2.0f, 0.5f);
  ground_.water = true;
  struct Case {
    float top;
    int32_t current;
    int32_t state;
  };
  const Case cases[] = {
      {0.5f, 0, 1},   {1.0f, 0, 2},
      {2.0f, 0, 3},   {1.795f, 3, 3},  // in deep water it stays until 0.01 below the threshold
      {1.785f, 3, 2}, {1.795f, 0, 2},
  };
  for (const Case& k : cases) {
    CollisionScene pool;
    pool.box(0, k.top - 5.0f, 0, 4, 10.0f, 4, 0x8);
    c._nInWaterState = k.current;
    Vector3f contact;
    EXPECT_EQ(c.waterState(Vector3f(0, 0, 0), contact), k.state) << k.top;
    EXPECT_NEAR(contact.y, k.top, 1e-4f) << k.top;
  }
  CollisionScene dry;
  Vector3f contact(1, 2, 3);
  EXPECT_EQ(c.waterState(Vector3f(5, 0, 6), contact), client::characters::INWATER_DIVE);
  EXPECT_EQ(vecText(contact), "(5 2 6)");
  ground_.water = false;
  EXPECT_EQ(c.waterState(Vector3f(5, 0, 6), contact), client::characters::INWATER_NONE);
}

TEST_F(GroundTest, ARegulateDelayOfTwoSnapsOnTheSecondFrame) {
  CollisionScene scene;
  scene.plane(0, 50);
  MoveChar c;
  c._vPosition = Vector3f(1, 0.5f, 1);
  c._nRegulateDelay = 2;
  c.update(0.016f, 0, 0);
  EXPECT_EQ(c._nRegulateDelay, 1);
  EXPECT_NEAR(c._vPosition.y, 0.5f, 1e-5f);
  c.update(0.016f, 0, 0);
  EXPECT_NEAR(c._vPosition.y, 0.0f, 1e-4f);
  EXPECT_EQ(c._bGroundFound, 1);
}

TEST_F(GroundTest, RipplesAndFootstepsFollowTheWaterAndTheGround) {
  MoveChar c;
  c._nInWaterState = client::characters::INWATER_TREAD;
  c._vWaterContact = Vector3f(0, 1, 0);
  c.waterRipples(Vector3f(0, 0, 0), Vector3f(2.7f, 0, 0));
  EXPECT_EQ(c._nWaterStepCount, 2u);
  EXPECT_TRUE(effects_.log.empty());
  c.waterRipples(Vector3f(2.7f, 0, 0), Vector3f(3.8f, 0, 0));
  EXPECT_EQ(effects_.log, std::vector<std::string>{"water_tread at (0 1.02 0) x1"});
  EXPECT_EQ(c._nWaterStepCount, 0u);
  // Footstep kinds by the ground's flags.
  struct StepLog : RecordingEffects {
    std::vector<int> kinds;
    void footstep(client::characters::CClientCharBase&, int32_t kind, const Vector3f&,
                  bool) override {
      kinds.push_back(kind);
    }
  } steps;
  client::characters::setCharEffects(&steps);
  c._nInWaterState = 0;
  for (uint32_t flags : {0x40u, 0x10u, 0x20u, 0xA0u, 0xC0u}) {
    c._nGroundFlags = flags;
    c.CClientCharBase::footstep(2);
  }
  EXPECT_EQ(steps.kinds, (std::vector<int>{3, 2, 6}));
  client::characters::setCharEffects(&effects_);
}

// A user-steered character runs along +x at 4 units a second on a plane at
// 0 with one obstacle; frames of 0.1 s.
struct RunResult {
  Vector3f position;
  bool landed;
  bool landedEveryFrame;
  uint32_t groundFlags;
};

// The ground the runner starts on: boxes, or triangle meshes, whose contacts
// the collision library answers differently when the body cuts them deep.
enum class Ground { Box, Mesh };
const char* groundName(Ground g) { return g == Ground::Box ? "box ground" : "mesh ground"; }

// A solid block of the kind by its centre and sizes.
void block(CollisionScene& scene, Ground g, float cx, float cy, float cz, float sx, float sy,
           float sz) {
  if (g == Ground::Box)
    scene.box(cx, cy, cz, sx, sy, sz);
  else
    scene.meshBox(cx, cy, cz, sx, sy, sz);
}

// Level ground with its top at 0, half-size 50.
void floorAtZero(CollisionScene& scene, Ground g) {
  if (g == Ground::Box)
    scene.box(0, -0.5f, 0, 100, 1, 100);
  else
    scene.plane(0, 50);
}

// Mesh ground through the origin rising along +x, its faces' normal y the
// value given.
float slopeTangent(float normalY) { return std::sqrt(1.0f - normalY * normalY) / normalY; }
void meshSlope(CollisionScene& scene, float normalY) {
  const float rise = 50.0f * slopeTangent(normalY);
  scene.quad({-50, -rise, -50}, {-50, -rise, 50}, {50, rise, 50}, {50, rise, -50});
}

// The same slope as the top face of a box, 2 thick.
void boxSlope(CollisionScene& scene, float normalY) {
  const float angle = std::acos(normalY);
  scene.box(std::sin(angle), -normalY, 0, 100, 2, 100, 0x40, angle);
}

// A step across +z from z = 2 to 6 on that slope, its top the height above
// the slope everywhere.
void slopeStep(CollisionScene& scene, Ground g, float normalY, float height) {
  const float t = slopeTangent(normalY);
  if (g == Ground::Box) {
    // Turned with the slope; 2 thick, its top `height` above the slope.
    const float angle = std::atan(t), sin = std::sin(angle), cos = std::cos(angle);
    const float out = height * cos - 1.0f;  // the centre's offset along the slope's normal
    scene.box(-sin * out, cos * out, 4, 100, 2, 4, 0x40, angle);
    return;
  }
  std::array<CollisionScene::Corner, 8> corners;
  for (int i = 0; i < 8; ++i) {
    const float x = i & 1 ? 50.0f : -50.0f;
    corners[i] = {x, x * t + (i & 2 ? height : -1.0f), i & 4 ? 6.0f : 2.0f};
  }
  scene.meshBlock(corners);
}

constexpr Ground kGrounds[] = {Ground::Box, Ground::Mesh};

class GroundRunTest : public GroundTest {
 protected:
  RunResult runAlong(CollisionScene& scene, Vector3f start, Vector3f dir, int frames,
                     bool user = true) {
    (void)scene;
    MoveChar c;
    c._vPosition = start;
    c._bUserControlMoving = user;
    c.SetSpeed(1.0f);
    c._afSpeed[1] = 4.0f;
    c._pActorMove->setRunInfo(RUN_STATE_DIR, dir);
    bool every = true;
    for (int i = 0; i < frames; ++i) {
      c.update(0.1f, 0, 0);
      every = every && c._bLanded != 0;
    }
    EXPECT_TRUE(std::isfinite(c._vPosition.x) && std::isfinite(c._vPosition.y));
    return {c._vPosition, c._bLanded != 0, every, c._nGroundFlags};
  }
};

TEST_F(GroundRunTest, StepsOfPointFourAreClimbedAndOfPointSevenBlock) {
  for (Ground floor : kGrounds) {
    for (Ground step : kGrounds) {
      SCOPED_TRACE(std::string(groundName(floor)) + ", step of " + groundName(step));
      {
        CollisionScene scene;
        floorAtZero(scene, floor);
        block(scene, step, 4, 0.2f, 0, 4, 0.4f, 10);
        const RunResult r = runAlong(scene, Vector3f(0, 0, 0), Vector3f(1, 0, 0), 12);
        EXPECT_GT(r.position.x, 3.0f);
        EXPECT_NEAR(r.position.y, 0.4f, 0.02f);
        EXPECT_TRUE(r.landed);
        EXPECT_TRUE(r.landedEveryFrame);
      }
      {
        CollisionScene scene;
        floorAtZero(scene, floor);
        block(scene, step, 4, 0.35f, 0, 4, 0.7f, 10);
        const RunResult r = runAlong(scene, Vector3f(0, 0, 0), Vector3f(1, 0, 0), 12);
        EXPECT_LT(r.position.x, 2.0f + 0.01f) << "the body stops at the wall";
        EXPECT_NEAR(r.position.y, 0.0f, 0.02f);
        EXPECT_TRUE(r.landedEveryFrame);
      }
    }
  }
}

TEST_F(GroundRunTest, APlayerSteeredRunnerStaysLandedOnMeshGround) {
  struct Case {
    const char* name;
    float normalY;  // 1: level
    Vector3f dir;
    // A grid of half-unit cells placed by a transform geometry, shifted
    // along z (which keeps the slope's heights) and turned about Y: the
    // body meets the cells' edges.
    bool placed = false;
    float turn = 0;
  };
  const Case cases[] = {
      {"level, along x", 1.0f, Vector3f(1, 0, 0)},
      {"level, diagonal", 1.0f, Vector3f(1, 0, 1)},
      {"slope 0.85, across", 0.85f, Vector3f(0, 0, 1)},
      {"slope 0.85, uphill", 0.85f, Vector3f(1, 0, 0)},
      {"slope 0.75, uphill", 0.75f, Vector3f(1, 0, 0)},
      {"slope 0.75, downhill", 0.75f, Vector3f(-1, 0, 0)},
      {"placed level, turned", 1.0f, Vector3f(1, 0, 1), true, 0.5f},
      {"placed slope 0.85, uphill", 0.85f, Vector3f(1, 0, 0), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    CollisionScene scene;
    if (k.placed)
      scene.placedGrid(8, 0.5f, slopeTangent(k.normalY), {0, 0, 3}, k.turn, 0x20);
    else if (k.normalY == 1.0f)
      scene.plane(0, 50);
    else
      meshSlope(scene, k.normalY);
    const RunResult r = runAlong(scene, Vector3f(0, 0, 0), k.dir, 10);
    EXPECT_TRUE(r.landedEveryFrame);
    Vector3f travelled = r.position;
    travelled.y = 0;
    EXPECT_NEAR(travelled.length(), 4.0f, 0.05f) << vecText(r.position);
    // On the ground the whole way: its height at the end point.
    EXPECT_NEAR(r.position.y, r.position.x * slopeTangent(k.normalY), 0.02f) << vecText(r.position);
    if (k.placed) EXPECT_EQ(r.groundFlags, 0x20u) << "the surface the steps name";
  }
}

TEST_F(GroundRunTest, ARunnerSlipsDownASlopeOfPointSevenFiveAndHoldsOnPointEightFive) {
  // A body whose walk limit (radius / sqrt(radius^2 + step^2) = 0.78) lies
  // between the two slopes, running across the slope (the top of a box,
  // rising along +x) for one second.
  struct Case {
    float normalY;
    bool slips;
  };
  for (const Case& k : {Case{0.75f, true}, Case{0.85f, false}}) {
    SCOPED_TRACE(k.normalY);
    CollisionScene scene;
    boxSlope(scene, k.normalY);
    MoveChar c;
    ASSERT_TRUE(c.setBodySize(1.5f, 0.5f));
    c._body._fStepHeight = 0.4f;
    c._bUserControlMoving = 1;
    c.SetSpeed(1.0f);
    c._afSpeed[1] = 4.0f;
    c._pActorMove->setRunInfo(RUN_STATE_DIR, Vector3f(0, 0, 1));
    bool landedEveryFrame = true;
    for (int i = 0; i < 10; ++i) {
      c.update(0.1f, 0, 0);
      landedEveryFrame = landedEveryFrame && c._bLanded != 0;
    }
    const Vector3f& p = c._vPosition;
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_GT(p.z, 3.0f) << vecText(p);
    // On the slope's surface either way.
    EXPECT_NEAR(p.y, p.x * slopeTangent(k.normalY), 0.05f) << vecText(p);
    if (k.slips) {
      // Downhill by the slide's 3 units a second, less the first frame.
      EXPECT_LT(p.x, -1.0f) << vecText(p);
      EXPECT_FALSE(landedEveryFrame);
    } else {
      EXPECT_NEAR(p.x, 0.0f, 0.02f) << vecText(p);
      EXPECT_TRUE(landedEveryFrame);
    }
  }
}

TEST_F(GroundRunTest, StepsOnASlopedMeshAreClimbedOrBlockedAsOnLevelGround) {
  // The slope rises across the run; the steps' tops follow it.
  const float normalY = 0.85f, t = slopeTangent(normalY);
  for (Ground step : kGrounds) {
    SCOPED_TRACE(std::string("step of ") + groundName(step));
    {
      CollisionScene scene;
      meshSlope(scene, normalY);
      slopeStep(scene, step, normalY, 0.4f);
      const RunResult r = runAlong(scene, Vector3f(0, 0, 0), Vector3f(0, 0, 1), 12);
      EXPECT_GT(r.position.z, 3.0f) << vecText(r.position);
      EXPECT_NEAR(r.position.y - r.position.x * t, 0.4f, 0.02f) << vecText(r.position);
      EXPECT_TRUE(r.landedEveryFrame);
    }
    {
      CollisionScene scene;
      meshSlope(scene, normalY);
      slopeStep(scene, step, normalY, 0.7f);
      const RunResult r = runAlong(scene, Vector3f(0, 0, 0), Vector3f(0, 0, 1), 12);
      EXPECT_LT(r.position.z, 2.0f + 0.01f) << "the body stops at the step " << vecText(r.position);
      EXPECT_NEAR(r.position.y - r.position.x * t, 0.0f, 0.02f) << vecText(r.position);
      EXPECT_TRUE(r.landedEveryFrame);
    }
  }
}

TEST_F(GroundRunTest, AWallSlidesTheRunnerAlongIt) {
  for (Ground floor : kGrounds) {
    SCOPED_TRACE(groundName(floor));
    CollisionScene scene;
    floorAtZero(scene, floor);
    scene.box(3, 2, 0, 1, 4, 20);  // a wall across x = 2.5
    const RunResult r = runAlong(scene, Vector3f(0, 0, 0), Vector3f(1, 0, 1), 15);
    EXPECT_LT(r.position.x, 2.0f + 0.05f) << "never into the wall";
    EXPECT_GT(r.position.z, 3.0f) << "slid along it";
    EXPECT_TRUE(r.landed);
  }
}

TEST_F(GroundRunTest, AWedgeHoldsTheRunnerLanded) {
  for (Ground floor : kGrounds) {
    SCOPED_TRACE(groundName(floor));
    CollisionScene scene;
    floorAtZero(scene, floor);
    // Two walls closing in a V ahead of the runner.
    scene.box(4, 2, 1.2f, 6, 4, 0.5f, 0x40);
    scene.box(4, 2, -1.2f, 6, 4, 0.5f, 0x40);
    scene.box(7.2f, 2, 0, 0.5f, 4, 3, 0x40);
    const RunResult r = runAlong(scene, Vector3f(0, 0, 0), Vector3f(1, 0, 0), 30);
    EXPECT_LT(r.position.x, 7.0f - 0.4f) << "never into the closed end";
    EXPECT_LT(std::fabs(r.position.z), 1.0f);
    EXPECT_TRUE(r.landed);
  }
}

TEST_F(GroundRunTest, LedgesAndTheVoid) {
  for (Ground ledge : kGrounds) {
    SCOPED_TRACE(groundName(ledge));
    {
      // Ground 50 below the ledge: the runner walks off and falls.
      CollisionScene scene;
      block(scene, ledge, 0, -0.5f, 0, 4, 1, 4);
      scene.plane(-50, 100);
      const RunResult r = runAlong(scene, Vector3f(0, 0, 0), Vector3f(1, 0, 0), 10, false);
      EXPECT_GT(r.position.x, 2.0f);
      EXPECT_FALSE(r.landed) << "off the ledge";
    }
    {
      // Nothing below: the step off is refused and the runner stays landed.
      CollisionScene scene;
      block(scene, ledge, 0, -0.5f, 0, 4, 1, 4);
      const RunResult r = runAlong(scene, Vector3f(0, 0, 0), Vector3f(1, 0, 0), 10, false);
      EXPECT_LT(r.position.x, 2.6f);
      EXPECT_TRUE(r.landed);
    }
  }
}

// A character whose feet stand on the ground itself (the snap puts them
// at the height a ray found) has ground below it, on every kind of ground
// and on a slope; just under the surface it has too, as rounding leaves it.
TEST_F(GroundTest, FeetOnTheSurfaceHaveGroundBelow) {
  for (Ground floor : kGrounds) {
    SCOPED_TRACE(groundName(floor));
    CollisionScene scene;
    floorAtZero(scene, floor);
    for (const float y : {0.0f, -1e-6f, 1e-3f})
      EXPECT_TRUE(CClientCharBase::hasGroundBelow(Vector3f(1.25f, y, -0.75f), 100.0f)) << y;
    if (floor == Ground::Mesh)
      EXPECT_FALSE(CClientCharBase::hasGroundBelow(Vector3f(1.25f, -0.5f, -0.75f), 100.0f))
          << "half a unit under a ground of no depth: nothing below";
  }
  CollisionScene slope;
  meshSlope(slope, 0.9f);
  const float y = 3.0f * slopeTangent(0.9f);
  float ground = 0;
  ASSERT_TRUE(CClientCharBase::testSegment(Vector3f(3, y, 0), &ground, nullptr, nullptr, 5, true));
  EXPECT_TRUE(CClientCharBase::hasGroundBelow(Vector3f(3, ground, 0), 100.0f));
}

TEST_F(GroundRunTest, TheLevelFloorAndTheNavigationMeshCatchAFall) {
  CollisionScene scene;
  scene.plane(-50, 100);
  ground_.floorSet = true;
  ground_.floor = -3.0f;
  MoveChar c;
  c._vPosition = Vector3f(0, 0, 0);
  c._bLanded = 0;
  c._pActorMove->setJumpInfo(0.0f, Vector3f(0, -40, 0));
  c._pActorMove->setCheckFall(false);
  for (int i = 0; i < 5; ++i) c.update(0.1f, 0, 0);
  EXPECT_NEAR(c._vPosition.y, -2.9f, 1e-4f) << "the level floor + 0.1";
  // The navigation mesh lands a fall and counts at most 64 probes.
  ground_.floorSet = false;
  ground_.navMesh = true;
  ground_.navHeight = -1e9f;
  float y = 0;
  EXPECT_FALSE(CClientCharBase::navMeshHeight(Vector3f(0, 0, 0), Vector3f(0, -3, 0), y));
  EXPECT_EQ(ground_.navProbes, 2);
  ground_.navProbes = 0;
  EXPECT_FALSE(CClientCharBase::navMeshHeight(Vector3f(0, 0, 0), Vector3f(0, -1e7f, 0), y));
  EXPECT_EQ(ground_.navProbes, client::characters::kMaxNavMeshProbes);
  ground_.navHeight = 0.5f;
  EXPECT_TRUE(CClientCharBase::navMeshHeight(Vector3f(0, 0, 0), Vector3f(0, -3, 0), y));
  EXPECT_FLOAT_EQ(y, -0.5f);
}

TEST_F(GroundRunTest, AHugeServerSpeedMakesABoundedNumberOfCollisions) {
  CollisionScene scene;
  scene.plane(0, 50);
  for (bool user : {true, false}) {
    MoveChar c;
    c._bUserControlMoving = user;
    c.SetSpeed(1.0f);
    c._afSpeed[1] = 1e6f;  // a million units a second
    c._pActorMove->setRunInfo(RUN_STATE_DIR, Vector3f(1, 0, 0));
    const uint64_t before = client::characters::charCollisionCount();
    c.update(0.1f, 0, 0);
    const uint64_t made = client::characters::charCollisionCount() - before;
    EXPECT_LE(made, 4u * (client::characters::kMaxSweepSteps + 2)) << user;
    EXPECT_TRUE(std::isfinite(c._vPosition.x)) << user;
  }
}

}  // namespace
}  // namespace cvchars::test

namespace cvchars::test {
namespace {

TEST_F(GroundTest, JumpProbeSnapAndTheCharacterUnderFeet) {
  CollisionScene scene;
  scene.box(0, -0.5f, 0, 40, 1, 40);
  scene.box(1.0f, 1, 0, 1, 2, 4);         // a wall 0.5 to the right
  scene.box(-1.0f, 1, 0, 1, 2, 4, 0x10);  // an air wall to the left: ignored
  MoveChar c;
  c._vPosition = Vector3f(0, 1, 0);
  Vector3f point, normal;
  ASSERT_TRUE(c.CClientCharBase::CheckJumpEx(point, normal));
  EXPECT_NEAR(normal.x, -1.0f, 1e-4f) << vecText(normal);
  EXPECT_NEAR(point.x, 0.5f, 0.3f);
  c._vPosition = Vector3f(10, 5, 10);
  EXPECT_FALSE(c.CClientCharBase::CheckJumpEx(point, normal));
  // Deep water over the ground: the snap floats the character.
  ground_.water = true;
  c.setBodySize(2.0f, 0.5f);
  scene.box(10, 1.5f, 10, 4, 3, 4, 0x8);  // water up to 3
  Vector3f out;
  c.RegulatePos(out, Vector3f(10, 2, 10), 5.0f);
  EXPECT_NEAR(out.y, 3.0f - 1.8f, 1e-4f);
  EXPECT_EQ(c._bLanded, 0);
  ground_.water = false;
  c.RegulatePos(out, Vector3f(-10, 2, -10), 5.0f);
  EXPECT_NEAR(out.y, 0.0f, 1e-4f);
  EXPECT_EQ(c._bGroundFound, 1);
  // A character whose node owns the ground under the feet.
  MoveChar vehicle;
  auto node = orvix::utils::AutoRef<orvix::engine::Ntransform>(
      q5Kernel_CreateObject("Ntransform", nullptr));
  node->setUserData(&vehicle);
  SceneProperty& deck = scene.box(-10, 0.25f, 10, 4, 0.5f, 4);
  deck.owner = node.get();
  c._vPosition = Vector3f(-10, 0.5f, 10);
  EXPECT_EQ(c.findCharacterUnderFeet(), &vehicle);
  c._vPosition = Vector3f(15, 0, 15);
  EXPECT_EQ(c.findCharacterUnderFeet(), nullptr);
  node->setUserData(nullptr);
}

}  // namespace
}  // namespace cvchars::test
