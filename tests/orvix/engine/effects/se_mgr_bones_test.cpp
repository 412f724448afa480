// The effects manager on characters: the arc formulas, ray tests and path
// searches on an ODE space (a ground box, a wall flagged 4, a one-sided
// quad hit from behind), effects placed at and bound to bones, emissions,
// hit effects, channels and arc channels, and anchors that change or die.
#include <ode/ode.h>

#include <cmath>
#include <string>
#include <vector>

#include "orvix/engine/collide_property.h"
#include "orvix/engine/collision_library.h"
#include "se_mgr_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::CollideProperty;

// A collision surface with its flags.
class TestSurface : public CollideProperty {
 public:
  explicit TestSurface(uint32_t flags) : flags_(flags) {}
  uint32_t getCollideMask(const Vector3f&) const override { return flags_; }
  Node* getOwnerNode() const override { return nullptr; }

 private:
  uint32_t flags_;
};

Vector3f vec(const orvix::kernel::AttribVec3& v) { return {v.v[0], v.v[1], v.v[2]}; }
Vector3f at(const float* m) { return {m[3], m[7], m[11]}; }

void expectNear(const Vector3f& actual, const Vector3f& expected, float tolerance,
                const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class SEMgrBoneTest : public SEMgrTest {
 protected:
  void SetUp() override {
    SEMgrTest::SetUp();
    orvix::engine::startCollisionLibrary();
    // The caster stands at (10, 0, 0); its hand bone is 1 up and faces +x
    // (the bone's z axis turned onto x).
    caster_ = make<TestFigure>("TestFigure");
    caster_->place(translation(10.0f, 0.0f, 0.0f));
    Matrix44f hand;
    hand.MakeRotation(1.5707963f, 0.0f, 1.0f, 0.0f);
    hand.data()[7] = 1.0f;
    caster_->addBone("hand", hand);
    target_ = make<TestFigure>("TestFigure");
    target_->place(translation(30.0f, 0.0f, 0.0f));
    target_->addBone("chest", translation(0.0f, 2.0f, 0.0f));
  }
  void TearDown() override {
    manager().clear();
    if (quad_ != nullptr) dGeomTriMeshDataDestroy(quad_);
    SEMgrTest::TearDown();
  }
  // The root's collision space: ground (top at y = 0) from x -100 to 100,
  // a wall flagged 4 across x = 15, a solid wall across x = 25, and a
  // one-sided quad at x = 12 whose front faces -x.
  void* buildScene() {
    root_->createODESpace();
    auto* space = static_cast<dSpaceID>(root_->getCollisionSpace()->space);
    dGeomID ground = dCreateBox(space, 200.0, 2.0, 200.0);
    dGeomSetPosition(ground, 0.0, -1.0, 0.0);
    dGeomSetData(ground, &solid_);
    dGeomID ghost = dCreateBox(space, 0.2, 50.0, 50.0);
    dGeomSetPosition(ghost, 15.0, 0.0, 0.0);
    dGeomSetData(ghost, &invisible_);
    dGeomID wall = dCreateBox(space, 0.2, 50.0, 50.0);
    dGeomSetPosition(wall, 25.1, 0.0, 0.0);
    dGeomSetData(wall, &solid_);
    static const float corners[12] = {12, 0, -5, 12, 0, 5, 12, 10, 5, 12, 10, -5};
    static const dTriIndex faces[6] = {0, 1, 2, 0, 2, 3};
    quad_ = dGeomTriMeshDataCreate();
    dGeomTriMeshDataBuildSingle(quad_, corners, 3 * sizeof(float), 4, faces, 6,
                                3 * sizeof(dTriIndex));
    dGeomID quad = dCreateTriMesh(space, quad_, nullptr, nullptr, nullptr);
    dGeomSetData(quad, &solid_);
    return space;
  }

  AutoRef<TestFigure> caster_;
  AutoRef<TestFigure> target_;
  TestSurface solid_{0};
  TestSurface invisible_{orvix::engine::COLLIDE_INVISIBLE};
  dTriMeshDataID quad_ = nullptr;
};

TEST_F(SEMgrBoneTest, ArcFormulas) {
  struct Case {
    float speed, angle, gravity;
    bool ok;
    float a, b;
  };
  for (const Case& c : {Case{10.0f, 0.0f, -2.0f, true, -0.01f, 0.0f},
                        Case{10.0f, 0.7853982f, -2.0f, true, -0.02f, 1.0f},
                        Case{0.00005f, 0.0f, -2.0f, false, 9.0f, 9.0f},
                        Case{10.0f, 1.5705f, -2.0f, false, 9.0f, 9.0f}}) {
    float out[3] = {9.0f, 9.0f, 9.0f};
    EXPECT_EQ(SEMgr::calcArcCoefficients(out, c.speed, c.angle, c.gravity), c.ok) << c.angle;
    EXPECT_NEAR(out[0], c.a, 1e-5f) << c.angle;
    EXPECT_NEAR(out[1], c.b, 1e-5f) << c.angle;
  }
  struct Through {
    float distance, height, speed;
    bool set;
  };
  for (const Through& c :
       {Through{10.0f, 3.0f, 5.0f, true}, Through{7.0f, -2.0f, 1.0f, true},
        Through{0.00005f, 3.0f, 5.0f, false}, Through{10.0f, 3.0f, 0.0f, false}}) {
    float out[3] = {9.0f, 9.0f, 9.0f};
    SEMgr::calcArcThroughPoint(out, c.distance, c.height, c.speed, -4.0f);
    if (!c.set) {
      EXPECT_EQ(out[0], 9.0f);
      continue;
    }
    EXPECT_NEAR(out[0], -4.0f / (2.0f * c.speed * c.speed), 1e-6f);
    EXPECT_NEAR(out[0] * c.distance * c.distance + out[1] * c.distance, c.height, 1e-4f);
    EXPECT_EQ(out[2], 0.0f);
  }
}

// Rays stop at the nearest front-facing visible surface; flag 4 and
// contacts from behind do not stop them.
TEST_F(SEMgrBoneTest, RayTestsSkipFlaggedAndBackFacingSurfaces) {
  void* space = buildScene();
  struct Case {
    Vector3f start, ray;
    bool hits;
    Vector3f point;
  };
  const std::vector<Case> cases = {
      {{0, 5, 0}, {0, -10, 0}, true, {0, 0, 0}},  {{0, 5, 0}, {0, -4, 0}, false, {}},
      {{13, 1, 0}, {20, 0, 0}, true, {25, 1, 0}},  // through the flagged wall
      {{20, 1, 0}, {-10, 0, 0}, false, {}},        // the quad from behind
      {{5, 1, 0}, {10, 0, 0}, true, {12, 1, 0}},   // the quad's front
  };
  for (const Case& c : cases) {
    Vector3f hit(-1, -1, -1);
    const bool hits = SEMgr::rayCastScene(c.start, c.ray, space, hit);
    EXPECT_EQ(hits, c.hits) << c.start.x << "," << c.ray.x;
    if (c.hits) expectNear(hit, c.point, 1e-3f, "ray from x " + std::to_string(c.start.x));
  }
}

// (direction, speed, gravity) -> the end of the path: the first hit, the
// arc point 100 units out, or the straight end.
TEST_F(SEMgrBoneTest, PathSearches) {
  void* space = buildScene();
  struct Case {
    Vector3f start, direction;
    float speed, gravity;
    Vector3f end;
    float tolerance;
  };
  const std::vector<Case> cases = {
      {{-50, 1, 0}, {-1, 0, 0}, 5.0f, 0.0f, {-55, 1, 0}, 1e-4f},  // straight, no hit
      {{30, 1, 0}, {1, 0, 0}, 5.0f, 0.0f, {35, 1, 0}, 1e-4f},
      {{30, 20, 0}, {0, 1, 0}, 5.0f, 1.0f, {30, 25, 0}, 1e-4f},  // vertical: straight
      {{-100, 50, 0}, {-1, 1, 0}, 10.0f, 0.0101f, {}, 0.0f},     // arc, 100 out
      {{0, 3, 0}, {-1, 0, 0}, 5.0f, 1.0f, {}, 0.0f},             // arc down to the ground
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    float coefficients[3] = {9, 9, 9};
    Vector3f hit;
    ASSERT_TRUE(SEMgr::collideAlongPath(c.start, coefficients, space, c.direction, c.speed,
                                        c.gravity, hit));
    if (i == 3) {
      const float x = 100.0f;
      const float y = coefficients[0] * x * x + coefficients[1] * x;
      expectNear(hit, Vector3f(c.start.x - x, c.start.y + y, 0.0f), 1e-2f, "arc out");
      EXPECT_NEAR(coefficients[1], 1.0f, 1e-5f);
    } else if (i == 4) {
      EXPECT_NEAR(hit.y, 0.0f, 1e-3f);
      EXPECT_LT(hit.x, 0.0f);
      EXPECT_NEAR(coefficients[0], -1.0f / 50.0f, 1e-5f);
    } else {
      expectNear(hit, c.end, c.tolerance, "case " + std::to_string(i));
      EXPECT_EQ(coefficients[0], 0.0f);
    }
    EXPECT_TRUE(std::isfinite(hit.x) && std::isfinite(hit.y) && std::isfinite(hit.z));
  }
}

TEST_F(SEMgrBoneTest, CollidePositionRefusals) {
  Vector3f hit;
  float coefficients[3] = {0, 0, 0};
  EXPECT_FALSE(manager().CalcCollidePosition(hit, caster_.get(), "hand", {1, 0, 0}, 0.005f, 0.0f,
                                             false, coefficients));
  EXPECT_FALSE(manager().CalcCollidePosition(hit, caster_.get(), "hand", {1, 0, 0}, 5.0f, 0.0f,
                                             false, coefficients));
  buildScene();
  EXPECT_FALSE(manager().CalcCollidePosition(hit, caster_.get(), "foot", {1, 0, 0}, 5.0f, 0.0f,
                                             false, coefficients));
  ASSERT_TRUE(manager().CalcCollidePosition(hit, caster_.get(), "hand", {0, 0, 0}, 20.0f, 0.0f,
                                            true, coefficients));
  expectNear(hit, Vector3f(12.0f, 1.0f, 0.0f), 1e-3f, "along the bone's axis");
  std::vector<std::string> errors;
  for (const std::string& line : log_.messages())
    if (line.rfind("[SEMgr::", 0) == 0) errors.push_back(line);
  EXPECT_EQ(errors,
            (std::vector<std::string>{"[SEMgr::CalcCollidePosition]: invalid speed! \r\n",
                                      "[SEMgr::CalcCollidePosition]: no root space! \r\n"}));
}

TEST_F(SEMgrBoneTest, EffectsOnBones) {
  auto effect = make<RecordingEffect>("RecordingEffect");
  EXPECT_EQ(manager().AddEffectToBone(nullptr, caster_.get(), "hand", 1, 0, nullptr, true, false),
            -1);
  EXPECT_EQ(
      manager().AddEffectToBone(effect.get(), caster_.get(), nullptr, 1, 0, nullptr, true, false),
      -1);
  const int32_t bound =
      manager().AddEffectToBone(effect.get(), caster_.get(), "hand", 1, 0, nullptr, true, false);
  ASSERT_GT(bound, 0);
  EXPECT_EQ(manager().find(bound)->kind, SEMgr::SEK_BONE);
  EXPECT_EQ(caster_->requests, (std::vector<std::string>{"bind hand"}));
  manager().update(0.1f);  // the bone resolves and the bind is asked again
  EXPECT_EQ(manager().find(bound)->sourceBone, 0);
  EXPECT_EQ(caster_->requests.size(), 2u);

  // Placed at the bone: the bone's world transform after the carrier's own
  // scale; with noRotation the bone's turn is dropped and its scale kept.
  auto other = make<RecordingEffect>("RecordingEffect");
  const int32_t placedAt =
      manager().AddEffectToBone(other.get(), caster_.get(), "hand", 2, 0, nullptr, false, false);
  const float* m = manager().find(placedAt)->carrier->getMatrix();
  expectNear(at(m), Vector3f(10, 1, 0), 1e-5f, "placed");
  EXPECT_NEAR(m[2], 2.0f, 1e-5f);  // z turned onto x, scaled
  auto upright = make<RecordingEffect>("RecordingEffect");
  const int32_t aligned =
      manager().AddEffectToBone(upright.get(), caster_.get(), "hand", 2, 0, nullptr, false, true);
  const float* n = manager().find(aligned)->carrier->getMatrix();
  EXPECT_NEAR(n[0], 2.0f, 1e-5f);
  EXPECT_NEAR(n[2], 0.0f, 1e-5f);
  EXPECT_NEAR(n[10], 2.0f, 1e-5f);
  expectNear(at(n), Vector3f(10, 1, 0), 1e-5f, "aligned");

  // The source dies: the bound effect goes at once.
  caster_->requests.clear();
  const size_t before = manager().effects().size();
  caster_ = nullptr;
  manager().update(0.1f);
  EXPECT_EQ(manager().find(bound), nullptr);
  EXPECT_EQ(manager().effects().size(), before - 1);
}

TEST_F(SEMgrBoneTest, ReplaceCharacterMovesBoundEffects) {
  auto effect = make<RecordingEffect>("RecordingEffect");
  const int32_t id =
      manager().AddEffectToBone(effect.get(), caster_.get(), "hand", 1, 0, nullptr, true, false);
  manager().update(0.1f);
  auto rebuilt = make<TestFigure>("TestFigure");
  rebuilt->addBone("other", translation(0, 0, 0));
  rebuilt->addBone("hand", translation(0, 3, 0));
  rebuilt->modelLoaded = false;
  caster_->requests.clear();
  manager().replaceCharacter(caster_.get(), rebuilt.get());
  EXPECT_EQ(caster_->requests, (std::vector<std::string>{"unbind hand"}));
  EXPECT_EQ(manager().find(id)->sourceBone, -1);
  manager().update(0.1f);  // not loaded yet: nothing asked
  EXPECT_TRUE(rebuilt->requests.empty());
  rebuilt->modelLoaded = true;
  manager().update(0.1f);
  EXPECT_EQ(manager().find(id)->sourceBone, 1);
  EXPECT_EQ(rebuilt->requests, (std::vector<std::string>{"bind hand"}));
  manager().replaceCharacter(nullptr, rebuilt.get());  // nothing
  caster_ = nullptr;
  manager().update(0.1f);
  EXPECT_NE(manager().find(id), nullptr);  // bound to the new one now
}

// (direction or target, speed, gravity, lifetime) -> where the emission is
// sent and whether it flies an arc.
TEST_F(SEMgrBoneTest, EmissionsToDirectionsAndPositions) {
  struct Case {
    bool toPosition;
    Vector3f aim;
    float speed, gravity, lifetime;
    bool arc;
    Vector3f end;
  };
  const Vector3f hand(10, 1, 0);
  const std::vector<Case> cases = {
      {false, {0, 0, 1}, 10.0f, 0.0f, 2.0f, false, {10, 1, 20}},
      {false, {0, 0, 1}, 10.0f, 0.01f, 2.0f, true, {}},           // 0.01 is an arc here
      {false, {0, 1, 0}, 10.0f, 1.0f, 2.0f, false, {10, 21, 0}},  // vertical: straight
      {true, {10, 1, 4}, 1.0f, 0.0f, 2.0f, false, {10, 1, 2}},    // not the target itself
      {true, {10, 1, 4}, 1.0f, 0.01f, 2.0f, true, {}},            // not bent, then an arc
      {true, {10, 9, 0}, 2.0f, 1.0f, 3.0f, false, {10, 7, 0}},    // straight above
      {true, {20, 1, 0}, 5.0f, 1.0f, 2.0f, true, {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    auto effect = make<RecordingEffect>("RecordingEffect");
    const int32_t id = c.toPosition
                           ? manager().AddEmissionToPos(effect.get(), caster_.get(), "hand", c.aim,
                                                        c.speed, 1, c.lifetime, c.gravity)
                           : manager().AddEmissionToDir(effect.get(), caster_.get(), "hand", c.aim,
                                                        c.speed, 1, c.lifetime, c.gravity, false);
    ASSERT_GT(id, 0) << i;
    const SEMgr::EffectRecord* record = manager().find(id);
    EXPECT_EQ(record->kind, SEMgr::SEK_BONE);
    Ntransdyna* carrier = record->carrier.get();
    expectNear(at(carrier->getMatrix()), hand, 1e-5f, "start " + std::to_string(i));
    EXPECT_EQ(carrier->attribMoveTarget(), 1);
    EXPECT_EQ(carrier->attribTargetMovingDir(), c.arc ? 0 : 1) << i;
    if (!c.arc) expectNear(vec(carrier->moveTargetPos), c.end, 1e-4f, "end " + std::to_string(i));
    EXPECT_TRUE(std::isfinite(carrier->moveTargetAngle));
    if (i == 6) {
      // Launched along the arc through the target: tan θ = b, speed along it.
      const float a = -1.0f / 50.0f;
      const float b = -a * 10.0f;
      EXPECT_NEAR(std::tan(carrier->moveTargetAngle), b, 1e-4f);
      EXPECT_NEAR(carrier->moveTargetSpeed, 5.0f * std::sqrt(1.0f + b * b), 1e-4f);
    }
  }
  EXPECT_EQ(
      manager().AddEmissionToDir(nullptr, caster_.get(), "foot", {1, 0, 0}, 1, 1, 1, 0, false), -1);
}

// A homing emission follows its target bone until it arrives, then its
// hit effect takes a new id in the same update and the emission fades.
TEST_F(SEMgrBoneTest, HomingEmissionsAndTheirHitEffects) {
  struct Case {
    bool attach;
    float hitLifetime;
    float expectedLifetime;
  };
  for (const Case& c : {Case{true, 0.0f, 5.0f}, Case{false, 2.0f, 2.0f}}) {
    auto effect = make<RecordingEffect>("RecordingEffect");
    const int32_t id =
        manager().AddEmission(effect.get(), caster_.get(), "hand", target_.get(), "chest", 100.0f,
                              1, 0, 0, nullptr, 0, nullptr, nullptr);
    ASSERT_GT(id, 0);
    Ntransdyna* carrier = manager().find(id)->carrier.get();
    expectNear(vec(carrier->moveTargetPos), Vector3f(30, 2, 0), 1e-5f, "aim");
    auto hit = make<RecordingEffect>("RecordingEffect");
    EXPECT_TRUE(manager().SetHitEffect(id, hit.get(), 1, c.hitLifetime, c.attach));
    EXPECT_TRUE(manager().SetCollideEffect(id, "/fx/spark.cluster", 3));
    EXPECT_EQ(carrier->effectOnCollided, "/fx/spark.cluster");
    target_->place(translation(40, 0, 0));  // walks away
    manager().update(0.01f);
    expectNear(vec(carrier->moveTargetPos), Vector3f(40, 2, 0), 1e-5f, "followed");
    const int32_t before = manager().lastId();
    for (int frame = 0; frame < 20 && !manager().find(id)->arrived; ++frame) {
      carrier->update(0, 0.1f);
      manager().update(0.1f);
    }
    ASSERT_TRUE(manager().find(id)->arrived);
    EXPECT_TRUE(fading(id));
    ASSERT_EQ(manager().lastId(), before + 1);
    const SEMgr::EffectRecord* made = manager().find(before + 1);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, SEMgr::SEK_BONE);
    EXPECT_EQ(made->lifetime, c.expectedLifetime);
    if (c.attach) {
      EXPECT_EQ(target_->requests.back(), "bind chest");
      EXPECT_EQ(made->sourceBoneName, "chest");
    } else {
      EXPECT_EQ(made->carrier->getParent(), root_.get());
      expectNear(at(made->carrier->getMatrix()), Vector3f(40, 2, 0), 1e-5f, "hit placed");
    }
    target_->place(translation(30, 0, 0));
  }
  const int32_t placedId = placed(0.0f);
  EXPECT_FALSE(manager().SetHitEffect(placedId, nullptr, 1, 1, true));
  EXPECT_FALSE(manager().SetHitEffect(987654, nullptr, 1, 1, true));
  EXPECT_FALSE(manager().SetCollideEffect(987654, "x", 1));
}

// (kind, target that dies) -> a channel goes at once and unbinds, a homing
// emission fades.
TEST_F(SEMgrBoneTest, TargetsThatDie) {
  auto ribbon = make<orvix::engine::Ntape>("Ntape");
  const int32_t channel =
      manager().AddChannel(ribbon.get(), caster_.get(), "hand", target_.get(), "chest", 1, 0);
  ASSERT_GT(channel, 0);
  EXPECT_EQ(ribbon->getWorldDestPoint(), 1);
  expectNear(vec(ribbon->getDestPoint()), Vector3f(30, 2, 0), 1e-5f, "channel end");
  target_->place(translation(35, 0, 0));
  manager().update(0.1f);
  expectNear(vec(ribbon->getDestPoint()), Vector3f(35, 2, 0), 1e-5f, "channel follows");
  auto effect = make<RecordingEffect>("RecordingEffect");
  const int32_t homing =
      manager().AddEmission(effect.get(), caster_.get(), "hand", target_.get(), "chest", 1.0f, 1, 0,
                            0, nullptr, 0, nullptr, nullptr);
  caster_->requests.clear();
  target_ = nullptr;
  manager().update(0.1f);
  EXPECT_EQ(manager().find(channel), nullptr);
  EXPECT_EQ(caster_->requests, (std::vector<std::string>{"unbind hand"}));
  EXPECT_TRUE(fading(homing));

  auto plain = make<RecordingEffect>("RecordingEffect");
  EXPECT_EQ(manager().AddChannel(plain.get(), caster_.get(), "hand", caster_.get(), "hand", 1, 0),
            -1);
  EXPECT_EQ(log_.messages().back(), "[SEMgr::AddChannel] pNode is not a Ntape\r\n");
}

TEST_F(SEMgrBoneTest, ArcChannels) {
  auto ribbon = make<orvix::engine::Ntape>("Ntape");
  auto plain = make<RecordingEffect>("RecordingEffect");
  EXPECT_EQ(
      manager().AddChannelToPos(plain.get(), caster_.get(), "hand", {1, 0, 0}, 5, 1, 0, 0, false),
      -1);
  EXPECT_EQ(manager().AddChannelToPos(ribbon.get(), caster_.get(), "hand", {1, 0, 0}, 0.001f, 1, 0,
                                      0, false),
            -1);
  EXPECT_EQ(
      manager().AddChannelToPos(ribbon.get(), caster_.get(), "hand", {1, 0, 0}, 5, 1, 0, 0, false),
      -1);  // no space yet
  EXPECT_EQ(
      manager().AddChannelToPos2(plain.get(), caster_.get(), "hand", {0, 0, 0}, 5, 1, 0, 0, false),
      -1);
  std::vector<std::string> errors;
  for (const std::string& line : log_.messages())
    if (line.rfind("[SEMgr::", 0) == 0) errors.push_back(line);
  EXPECT_EQ(errors,
            (std::vector<std::string>{"[SEMgr::AddChannelToPos] pNode is not a Ntape\r\n",
                                      "[SEMgr::AddChannelToPos]: invalid speed! \r\n",
                                      "[SEMgr::CalcCollidePosition]: no root space! \r\n",
                                      "[SEMgr::AddChannelToPos] pNode is not a Ntape\r\n"}));

  buildScene();
  // Along the bone's axis: the quad in front at x = 12; re-aimed as the
  // bone turns towards -x (then the ground far behind is not reached
  // straight, so the path ends 20 out).
  const int32_t id =
      manager().AddChannelToPos(ribbon.get(), caster_.get(), "hand", {0, 0, 0}, 20, 1, 0, 0, true);
  ASSERT_GT(id, 0);
  EXPECT_EQ(manager().find(id)->kind, SEMgr::SEK_CHANNEL_ARC);
  expectNear(vec(ribbon->getDestPoint()), Vector3f(12, 1, 0), 1e-3f, "first aim");
  EXPECT_EQ(recordedArcs()[ribbon.get()].arcs, 1);
  Matrix44f turned;
  turned.MakeRotation(-1.5707963f, 0.0f, 1.0f, 0.0f);
  turned.data()[7] = 1.0f;
  caster_->bones[0] = turned;
  manager().update(0.1f);
  expectNear(vec(ribbon->getDestPoint()), Vector3f(-10, 1, 0), 1e-3f, "re-aimed");
  EXPECT_EQ(recordedArcs()[ribbon.get()].arcs, 2);

  // To a position: the arc passes through it; gravity 0 is the straight
  // line; the start follows the bone, the end stays.
  auto second = make<orvix::engine::Ntape>("Ntape");
  const int32_t toPos = manager().AddChannelToPos2(second.get(), caster_.get(), "hand", {20, 5, 0},
                                                   5, 1, 0, 0, false);
  ASSERT_GT(toPos, 0);
  expectNear(vec(second->getDestPoint()), Vector3f(20, 5, 0), 1e-5f, "position");
  EXPECT_NEAR(recordedArcs()[second.get()].arc[0], 0.0f, 1e-6f);
  EXPECT_NEAR(recordedArcs()[second.get()].arc[1], 0.4f, 1e-6f);
  caster_->place(translation(11, 0, 0));
  manager().update(0.1f);
  expectNear(at(manager().find(toPos)->carrier->getMatrix()), Vector3f(11, 1, 0), 1e-5f,
             "start follows");
  expectNear(vec(second->getDestPoint()), Vector3f(20, 5, 0), 1e-5f, "end stays");
  // Straight above: no arc, the straight line.
  auto third = make<orvix::engine::Ntape>("Ntape");
  ASSERT_GT(manager().AddChannelToPos2(third.get(), caster_.get(), "hand", {11, 9, 0}, 5, 1, 0,
                                       1.0f, false),
            0);
  EXPECT_EQ(recordedArcs()[third.get()].arc[0], 0.0f);
  EXPECT_EQ(recordedArcs()[third.get()].arc[1], 0.0f);
}

}  // namespace
}  // namespace orvix::test
