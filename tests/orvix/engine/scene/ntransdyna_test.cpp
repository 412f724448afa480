// The dynamic transform node: each motion as a table of attributes and
// frames against the matrix its formulas give, the time window, the
// flights, facing the motion, pause, reset with the subtree restart, and
// the attributes through scene files with the rest matrix saved.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orvix/engine/ntransdyna.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/attrib_accessor.h"
#include "scene_fixture.h"
#include "support/matrix_builders.h"
#include "support/recording_device.h"
#include "support/scene_xml_writer.h"

namespace orvix::test {
namespace {

using orvix::engine::Ntransdyna;
using orvix::engine::Ntransform;
using orvix::kernel::AttribValue;
using orvix::kernel::AttribVec3;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using DynaRef = orvix::utils::AutoRef<Ntransdyna>;

constexpr float kDynaPi = 3.14159265f;

AttribValue dynaVec3(float x, float y, float z) {
  AttribVec3 v;
  v.v[0] = x, v.v[1] = y, v.v[2] = z;
  return AttribValue(v);
}

void setDynaAttribute(Node& node, const char* name, const AttribValue& value) {
  EXPECT_TRUE(q5Kernel_SetObjectAttrib(&node, name, value)) << name;
}

Vector3f dynaPosition(const Matrix44f& m) { return {m.get(0, 3), m.get(1, 3), m.get(2, 3)}; }

void expectDynaMatrix(const Matrix44f& actual, const Matrix44f& expected, float tolerance) {
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_NEAR(actual.get(row, column), expected.get(row, column), tolerance)
          << "element " << row << ", " << column;
}

void expectDynaPoint(const Vector3f& actual, const Vector3f& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

Matrix44f dynaLocal(const Ntransdyna& node) { return matrixFrom(node.getMatrix()); }

// A drawable that counts its collections.
class DynaChildProbe : public TestDrawable {
 public:
  int collects = 0;
  void collectRenderDatas(orvix::glrender::IRenderDevice*,
                          orvix::engine::RenderCollector*) override {
    ++collects;
  }
};

class NtransdynaTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    orvix::engine::SetNtransdynaHooks({});
    static const bool registered = [] {
      q5Kernel_RegisterObjectType(
          "DynaChildProbe",
          [] { return static_cast<orvix::kernel::q5Object*>(new DynaChildProbe); },
          [](orvix::kernel::q5Object* object) { delete dynamic_cast<DynaChildProbe*>(object); },
          &Node::Node_ScriptInterface::instance());
      return true;
    }();
    (void)registered;
  }
  void TearDown() override {
    orvix::engine::SetNtransdynaHooks({});
    SceneTest::TearDown();
  }
  static DynaRef makeDyna() { return make<Ntransdyna>("Ntransdyna"); }
  // Frames of equal length through the node's update (node time first).
  void run(Ntransdyna& node, int frames, float dt) {
    for (int i = 0; i < frames; ++i) node.update(++tick_, dt);
  }

 private:
  uint32_t tick_ = 0;
};

// The offset after n Euler frames: each frame the velocity grows by the
// acceleration first, then the offset by the velocity.
Vector3f dynaEulerOffset(Vector3f velocity, const Vector3f& acceleration, int frames, float dt) {
  Vector3f offset;
  for (int i = 0; i < frames; ++i) {
    velocity.Add(acceleration * dt);
    offset.Add(velocity * dt);
  }
  return offset;
}

// The local motion: scale, then spin, then the offset.
Matrix44f dynaLocalMotion(const Vector3f& scale, float angle, const Vector3f& axis,
                          const Vector3f& offset) {
  Matrix44f motion = productOf(rotationMatrix(angle, axis.x, axis.y, axis.z),
                               scaleMatrix(scale.x, scale.y, scale.z));
  for (int row = 0; row < 3; ++row) motion.set(row, 3, (&offset.x)[row]);
  return motion;
}

struct DynaMotionCase {
  const char* label;
  Matrix44f rest;
  std::function<void(Ntransdyna&)> setUp;
  int frames;
  float dt;
  Matrix44f expected;
};

std::vector<DynaMotionCase> dynaMotionCases() {
  const Matrix44f none;
  const Vector3f still;
  const Matrix44f rest = productOf(translationMatrix(5, 0, 0), rotationMatrix(0.5f, 0, 1, 0));
  return {
      {"growth", none, [](Ntransdyna& n) { setDynaAttribute(n, "Scaling", dynaVec3(1, 2, 0.5f)); },
       30, 1.0f / 30, scaleMatrix(2, 3, 1.5f)},
      {"spin about a local axis, normalised", none,
       [](Ntransdyna& n) {
         setDynaAttribute(n, "RotateAxis", dynaVec3(0, 0, 3));
         setDynaAttribute(n, "RotSpeed", AttribValue(kDynaPi / 2));
       },
       30, 1.0f / 30, rotationMatrix(kDynaPi / 2, 0, 0, 1)},
      {"velocity and acceleration", none,
       [](Ntransdyna& n) {
         setDynaAttribute(n, "Translation", dynaVec3(1, 0, 0));
         setDynaAttribute(n, "Acceleration", dynaVec3(0, -1, 0));
       },
       60, 1.0f / 60,
       dynaLocalMotion({1, 1, 1}, 0, still, dynaEulerOffset({1, 0, 0}, {0, -1, 0}, 60, 1.0f / 60))},
      {"growth, spin and move inside the rest matrix", rest,
       [](Ntransdyna& n) {
         setDynaAttribute(n, "Scaling", dynaVec3(1, 1, 1));
         setDynaAttribute(n, "RotateAxis", dynaVec3(1, 0, 0));
         setDynaAttribute(n, "RotSpeed", AttribValue(1.0f));
         setDynaAttribute(n, "Translation", dynaVec3(0, 0, 2));
       },
       20, 0.05f, productOf(rest, dynaLocalMotion({2, 2, 2}, 1.0f, {1, 0, 0}, {0, 0, 2}))},
      {"absolute spin about the parent's origin", translationMatrix(3, 0, 0),
       [](Ntransdyna& n) {
         setDynaAttribute(n, "RotateAbsAxis", dynaVec3(0, 2, 0));
         setDynaAttribute(n, "RotAbsSpeed", AttribValue(kDynaPi / 2));
       },
       10, 0.1f, productOf(rotationMatrix(kDynaPi / 2, 0, 1, 0), translationMatrix(3, 0, 0))},
      {"absolute spin after the local motion", translationMatrix(1, 0, 0),
       [](Ntransdyna& n) {
         setDynaAttribute(n, "Translation", dynaVec3(1, 0, 0));
         setDynaAttribute(n, "RotateAbsAxis", dynaVec3(0, 0, 1));
         setDynaAttribute(n, "RotAbsSpeed", AttribValue(1.0f));
       },
       25, 0.04f,
       productOf(rotationMatrix(1.0f, 0, 0, 1),
                 productOf(translationMatrix(1, 0, 0), translationMatrix(1, 0, 0)))},
  };
}

TEST_F(NtransdynaTest, FreeMotionsGiveTheMatrixOfTheirFormulas) {
  for (const DynaMotionCase& c : dynaMotionCases()) {
    SCOPED_TRACE(c.label);
    DynaRef node = makeDyna();
    node->setBaseMatrix(c.rest);
    c.setUp(*node);
    run(*node, c.frames, c.dt);
    EXPECT_EQ(node->state(), Ntransdyna::kRunning);
    expectDynaMatrix(dynaLocal(*node), c.expected, 2e-4f);
    expectDynaMatrix(node->getWorldMatrix(), c.expected, 2e-4f);
  }
}

TEST_F(NtransdynaTest, EulerStepsAfterOneSecondOfSixtyFrames) {
  DynaRef node = makeDyna();
  setDynaAttribute(*node, "Translation", dynaVec3(1, 0, 0));
  setDynaAttribute(*node, "Acceleration", dynaVec3(0, -1, 0));
  run(*node, 60, 1.0f / 60);
  expectDynaPoint(node->offset(), {1.0f, -0.5f, 0.0f}, 0.01f);
  expectDynaPoint(node->velocity(), {1.0f, -1.0f, 0.0f}, 1e-4f);
  EXPECT_FLOAT_EQ(node->frameInterval(), 1.0f / 60);
}

// The window: nothing moves or is drawn before the start; a duration below
// 0.01 never ends; a finished node leaves the update set and is not drawn.
TEST_F(NtransdynaTest, TimeWindowDecidesMotionDrawingAndUpdates) {
  struct Case {
    const char* label;
    float startTime, duration;
    int frames;  // of 0.1 s
    Ntransdyna::State state;
    float scale;  // growth 1 per second while running
  };
  const Case cases[] = {
      {"before the start", 1.45f, 0.0f, 10, Ntransdyna::kWaiting, 1.0f},
      {"after the start", 1.45f, 0.0f, 20, Ntransdyna::kRunning, 1.6f},
      {"no end below 0.01", 0.0f, 0.005f, 100, Ntransdyna::kRunning, 11.0f},
      {"inside the window", 0.0f, 0.45f, 4, Ntransdyna::kRunning, 1.4f},
      {"past the window", 0.0f, 0.45f, 8, Ntransdyna::kFinished, 1.4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DynaRef node = makeDyna();
    auto child = make<DynaChildProbe>("DynaChildProbe");
    node->append(NodeRef(child.get()));
    node->setUpdateEnabled(true);
    setDynaAttribute(*node, "StartTime", AttribValue(c.startTime));
    setDynaAttribute(*node, "Duration", AttribValue(c.duration));
    setDynaAttribute(*node, "Scaling", dynaVec3(1, 1, 1));
    run(*node, c.frames, 0.1f);
    EXPECT_EQ(node->state(), c.state);
    EXPECT_NEAR(node->scale().x, c.scale, 1e-3f);
    EXPECT_NEAR(dynaLocal(*node).get(0, 0), c.state == Ntransdyna::kWaiting ? 1.0f : c.scale,
                1e-3f);
    EXPECT_EQ(node->needsUpdate(), c.state != Ntransdyna::kFinished);
    EXPECT_EQ(node->isUpdateEnabled(), c.state == Ntransdyna::kRunning);
    EXPECT_EQ(child->isUpdateEnabledFlag(), c.state == Ntransdyna::kRunning);
    orvix::engine::RenderCollector collector;
    collector._cullFlags = orvix::engine::RenderCollector::kCullNoFrustum;
    child->setCullDistance(-1.0f);
    node->collectRenderDatas(nullptr, &collector);
    EXPECT_EQ(child->collects, c.state == Ntransdyna::kRunning ? 1 : 0);
  }
}

TEST_F(NtransdynaTest, WritingTheStartTimeStartsTheNodeTimeAgain) {
  DynaRef node = makeDyna();
  setDynaAttribute(*node, "Translation", dynaVec3(1, 0, 0));
  run(*node, 10, 0.1f);
  EXPECT_NEAR(node->getNodeTime(), 1.0f, 1e-5f);
  setDynaAttribute(*node, "StartTime", AttribValue(0.5f));
  EXPECT_EQ(node->getNodeTime(), 0.0f);
  EXPECT_EQ(node->state(), Ntransdyna::kWaiting);
  expectDynaMatrix(dynaLocal(*node), Matrix44f(), 0.0f);
}

// Straight at 10 units a second toward a point 5 units away: on the point
// after half a second, not before, and it stays there.
TEST_F(NtransdynaTest, StraightFlightStopsOnTheTarget) {
  DynaRef node = makeDyna();
  setDynaAttribute(*node, "MoveTarget", AttribValue(int32_t(1)));
  setDynaAttribute(*node, "MoveTargetPos", dynaVec3(3, 0, 4));
  setDynaAttribute(*node, "MoveTargetSpeed", AttribValue(10.0f));
  run(*node, 29, 1.0f / 60);
  EXPECT_FALSE(node->arrived());
  expectDynaPoint(dynaPosition(dynaLocal(*node)), Vector3f(3, 0, 4) * (29.0f / 30), 1e-4f);
  run(*node, 1, 1.0f / 60);
  expectDynaPoint(dynaPosition(dynaLocal(*node)), {3, 0, 4}, 1e-4f);
  run(*node, 1, 1.0f / 60);
  EXPECT_TRUE(node->arrived());
  run(*node, 5, 1.0f / 60);
  expectDynaPoint(dynaPosition(dynaLocal(*node)), {3, 0, 4}, 1e-4f);
}

// Under a moved and turned parent the world placement is what flies; the
// local matrix is the parent's inverse times it. A target node's world
// position is the target.
TEST_F(NtransdynaTest, FlightUnderAParentFollowsATargetNodeInWorldSpace) {
  auto parent = make<Ntransform>("Ntransform");
  parent->setMatrix(productOf(translationMatrix(0, 10, 0), rotationMatrix(0.7f, 0, 0, 1)).data());
  DynaRef node = makeDyna();
  parent->append(NodeRef(node.get()));
  auto target = make<Ntransform>("Ntransform");
  target->setMatrix(translationMatrix(2, 10, 0).data());
  node->setTargetNode(NodeRef(target.get()));
  setDynaAttribute(*node, "MoveTarget", AttribValue(int32_t(1)));
  setDynaAttribute(*node, "MoveTargetSpeed", AttribValue(1.0f));
  run(*node, 10, 0.1f);  // one unit toward (2, 10, 0) from (0, 10, 0)
  expectDynaPoint(dynaPosition(node->getWorldMatrix()), {1, 10, 0}, 1e-4f);
  expectDynaMatrix(dynaLocal(*node),
                   productOf(parent->getInverseWorldMatrix(), node->getWorldMatrix()), 1e-5f);
  const AttribVec3 followed = node->moveTargetPos;
  EXPECT_FLOAT_EQ(followed.v[0], 2.0f);
  EXPECT_FLOAT_EQ(followed.v[1], 10.0f);
}

// Homing: the initial velocity until the homing start, then the velocity
// grows toward the target by the rate times the time since the start.
TEST_F(NtransdynaTest, HomingFlightFollowsItsFormula) {
  DynaRef node = makeDyna();
  setDynaAttribute(*node, "MoveTarget", AttribValue(int32_t(1)));
  setDynaAttribute(*node, "MoveTargetPos", dynaVec3(20, 0, 0));
  node->homingRate = 4.0f;
  node->homingStart = 0.32f;
  node->setInitialVelocity({0, 2, 0});
  const float dt = 0.05f;
  Vector3f p;
  for (int frame = 1; frame <= 20; ++frame) {
    run(*node, 1, dt);
    const float t = node->getNodeTime();
    Vector3f v(0, 2, 0);
    Vector3f step;
    if (t <= 0.32f) {
      step = v * dt;
    } else {
      Vector3f toTarget(20 - p.x, -p.y, -p.z);
      const float distance = toTarget.length();
      toTarget.Normalize();
      v.Add(toTarget * ((t - 0.32f - dt) * 4.0f));
      step = v * dt;
      if (step.length() > distance) step.Mul(distance / step.length());
    }
    p.Add(step);
    SCOPED_TRACE("frame " + std::to_string(frame));
    expectDynaPoint(dynaPosition(dynaLocal(*node)), p, 2e-4f);
  }
  EXPECT_FALSE(node->arrived());
}

// The parabola in its frame: distance d = speed × cos(angle) × t, height
// a·d² + b·d + c, turned by the frame and moved to the start point.
TEST_F(NtransdynaTest, ParabolicFlightFollowsTheCurveInItsFrame) {
  DynaRef node = makeDyna();
  const float curve[3] = {-0.5f, 2.0f, 0.25f};
  const Matrix44f frame = productOf(translationMatrix(50, 50, 50), rotationMatrix(0.6f, 0, 1, 0));
  node->setArcFrame(curve, frame);
  node->setBaseMatrix(translationMatrix(1, 2, 3));
  setDynaAttribute(*node, "MoveTarget", AttribValue(int32_t(1)));
  setDynaAttribute(*node, "MoveTargetSpeed", AttribValue(4.0f));
  setDynaAttribute(*node, "MoveTargetAngle", AttribValue(0.3f));
  run(*node, 8, 0.1f);
  const float d = 4.0f * std::cos(0.3f) * 0.8f;
  const Vector3f along =
      pointThrough(rotationMatrix(0.6f, 0, 1, 0), {d, -0.5f * d * d + 2.0f * d + 0.25f, 0.0f});
  expectDynaPoint(dynaPosition(dynaLocal(*node)), {along.x + 1, along.y + 2, along.z + 3}, 1e-4f);
}

// The angle and the start point have values before the effects manager
// sets them: 0 and the origin.
TEST_F(NtransdynaTest, ArcAngleAndStartPointStartAtZero) {
  DynaRef node = makeDyna();
  EXPECT_EQ(node->moveTargetAngle, 0.0f);
  const float curve[3] = {0.0f, 1.0f, 0.0f};
  node->setArcFrame(curve, Matrix44f());
  setDynaAttribute(*node, "MoveTarget", AttribValue(int32_t(1)));
  setDynaAttribute(*node, "MoveTargetSpeed", AttribValue(2.0f));
  run(*node, 5, 0.1f);
  expectDynaPoint(dynaPosition(dynaLocal(*node)), {1, 1, 0}, 1e-5f);
}

// Facing: the node's +z axis points along its motion, the rest of the
// matrix is a turn, and the position is the motion's.
TEST_F(NtransdynaTest, FacingTurnsTheZAxisAlongTheMotion) {
  struct Case {
    const char* label;
    Vector3f velocity;
  };
  const Case cases[] = {
      {"along z", {0, 0, 2}},
      {"along x, the first up vector", {3, 0, 0}},
      {"slanted", {1, 2, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    DynaRef node = makeDyna();
    setDynaAttribute(*node, "Translation", dynaVec3(c.velocity.x, c.velocity.y, c.velocity.z));
    setDynaAttribute(*node, "TargetMovingDir", AttribValue(int32_t(1)));
    run(*node, 5, 0.1f);
    const Matrix44f m = dynaLocal(*node);
    Vector3f direction = c.velocity;
    direction.Normalize();
    expectDynaPoint({m.get(0, 2), m.get(1, 2), m.get(2, 2)}, direction, 1e-4f);
    expectDynaPoint(dynaPosition(m), c.velocity * 0.5f, 1e-4f);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        float dot = 0;
        for (int row = 0; row < 3; ++row) dot += m.get(row, a) * m.get(row, b);
        EXPECT_NEAR(dot, a == b ? 1.0f : 0.0f, 1e-4f);
      }
    // The up vector carried over is the facing matrix's y axis.
    expectDynaPoint(node->faceUp(), {m.get(0, 1), m.get(1, 1), m.get(2, 1)}, 1e-5f);
  }
}

// Pausing freezes the node where it stands and makes that its rest matrix;
// unpausing runs the motion again from there with node time 0.
TEST_F(NtransdynaTest, PauseFreezesInPlaceAndResumesFromThere) {
  DynaRef node = makeDyna();
  node->setUpdateEnabled(true);
  setDynaAttribute(*node, "Translation", dynaVec3(2, 0, 0));
  run(*node, 5, 0.1f);
  expectDynaPoint(dynaPosition(dynaLocal(*node)), {1, 0, 0}, 1e-5f);
  setDynaAttribute(*node, "Pause", AttribValue(int32_t(1)));
  EXPECT_TRUE(node->paused());
  EXPECT_FALSE(node->needsUpdate());
  expectDynaPoint(dynaPosition(dynaLocal(*node)), {1, 0, 0}, 1e-5f);
  expectDynaPoint(dynaPosition(node->baseMatrix()), {1, 0, 0}, 1e-5f);
  run(*node, 5, 0.1f);
  expectDynaPoint(dynaPosition(dynaLocal(*node)), {1, 0, 0}, 1e-5f);
  setDynaAttribute(*node, "Pause", AttribValue(int32_t(0)));
  EXPECT_EQ(node->getNodeTime(), 0.0f);
  run(*node, 5, 0.1f);
  expectDynaPoint(dynaPosition(dynaLocal(*node)), {2, 0, 0}, 1e-5f);
}

// Reset: the rest matrix, node time 0, waiting; children restart: node time
// 0 everywhere, dynamic transform nodes reset, effect nodes restarted.
TEST_F(NtransdynaTest, ResetRestartsTheNodeAndItsSubtree) {
  static std::vector<Node*> restarted;
  restarted.clear();
  orvix::engine::NtransdynaHooks hooks;
  hooks.restartEffect = [](Node* node) {
    restarted.push_back(node);
    return true;
  };
  orvix::engine::SetNtransdynaHooks(hooks);

  DynaRef node = makeDyna();
  node->setBaseMatrix(translationMatrix(0, 1, 0));
  DynaRef inner = makeDyna();
  auto effect = makeGroup();
  auto leaf = makeDrawable();
  auto effectLeaf = makeDrawable();
  node->append(NodeRef(inner.get()));
  node->append(NodeRef(effect.get()));
  node->append(NodeRef(leaf.get()));
  effect->append(NodeRef(effectLeaf.get()));
  setDynaAttribute(*node, "Translation", dynaVec3(0, 0, 1));
  setDynaAttribute(*inner, "Translation", dynaVec3(1, 0, 0));
  run(*node, 10, 0.1f);
  run(*inner, 10, 0.1f);
  leaf->setNodeTime(3.0f);
  effectLeaf->setNodeTime(3.0f);
  restarted.clear();

  setDynaAttribute(*node, "Reset", AttribValue(int32_t(1)));
  expectDynaMatrix(dynaLocal(*node), translationMatrix(0, 1, 0), 0.0f);
  EXPECT_EQ(node->getNodeTime(), 0.0f);
  EXPECT_EQ(node->state(), Ntransdyna::kWaiting);
  EXPECT_EQ(node->offset().LengthSquared(), 0.0f);
  expectDynaMatrix(dynaLocal(*inner), Matrix44f(), 0.0f);
  EXPECT_EQ(inner->getNodeTime(), 0.0f);
  EXPECT_EQ(leaf->getNodeTime(), 0.0f);
  EXPECT_EQ(effectLeaf->getNodeTime(), 0.0f);
  EXPECT_EQ(restarted, std::vector<Node*>{effect.get()});
  AttribValue reads;
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(node.get(), "Reset", reads));
  EXPECT_TRUE(reads == AttribValue(int32_t(1)));
}

// Every saved attribute through a scene file and back; "Pause" and "Reset"
// are not written, and a moving node writes its rest matrix.
TEST_F(NtransdynaTest, AttributesRoundTripThroughSceneFiles) {
  orvix::kernel::AttribMat44 rest;
  const Matrix44f placed = productOf(
      translationMatrix(4, -2, 7), productOf(rotationMatrix(0.9f, 1, 1, 0), scaleMatrix(2, 1, 1)));
  std::copy(placed.data(), placed.data() + 16, rest.m);
  SceneXmlNode xml("Ntransdyna");
  xml.attr("StartTime", AttribValue(0.0f))
      .attr("Duration", AttribValue(9.5f))
      .attr("Scaling", dynaVec3(0.5f, 0.25f, 0.125f))
      .attr("Translation", dynaVec3(1, 2, 3))
      .attr("Acceleration", dynaVec3(-1, -2, -3))
      .attr("RotateAxis", dynaVec3(0, 1, 0))
      .attr("RotSpeed", AttribValue(1.5f))
      .attr("RotateAbsAxis", dynaVec3(0, 0, 1))
      .attr("RotAbsSpeed", AttribValue(-0.5f))
      .attr("MoveTarget", AttribValue(int32_t(0)))
      .attr("MoveTargetPos", dynaVec3(7, 8, 9))
      .attr("MoveTargetAngle", AttribValue(0.75f))
      .attr("MoveTargetSpeed", AttribValue(12.0f))
      .attr("TargetMovingDir", AttribValue(int32_t(1)))
      .attr("EffectOnCollided", AttribValue("/effects/spark.xml"))
      .attr("EffectOnCollidedDuration", AttribValue(2.5f))
      .attr("matrix", AttribValue(rest));
  RecordingDevice device;
  auto root = makeGroup();
  orvix::engine::SceneIO& io = orvix::engine::SceneIO::instance();
  io.loadSceneText(&device, writeSceneXml({xml}), "/dyna.xml", root.get());
  ASSERT_EQ(root->children().size(), 1u);
  auto* loaded = dynamic_cast<Ntransdyna*>(root->children()[0].get());
  ASSERT_NE(loaded, nullptr);
  expectDynaMatrix(loaded->baseMatrix(), matrixFrom(rest.m), 0.0f);
  run(*loaded, 10, 0.1f);  // moves away from the rest matrix

  TiXmlElement saved("scene");
  io.saveNode(loaded, &saved, false);
  TiXmlPrinter printer;
  saved.FirstChildElement()->Accept(&printer);
  const std::string text = printer.CStr();
  EXPECT_EQ(text.find("\"Pause\""), std::string::npos);
  EXPECT_EQ(text.find("\"Reset\""), std::string::npos);
  auto again = makeGroup();
  io.loadSceneText(&device, text, "/dyna.xml", again.get());
  ASSERT_EQ(again->children().size(), 1u);
  auto* reloaded = dynamic_cast<Ntransdyna*>(again->children()[0].get());
  ASSERT_NE(reloaded, nullptr);
  expectDynaMatrix(dynaLocal(*reloaded), matrixFrom(rest.m), 0.0f);
  for (int32_t i = 0; i < q5Kernel_GetAttribCount("Ntransdyna"); ++i) {
    const char* name = q5Kernel_GetAttribName("Ntransdyna", i);
    if (!q5Kernel_IsAttribPersistent("Ntransdyna", name) || std::string(name) == "ObjectName" ||
        std::string(name) == "matrix")
      continue;
    AttribValue before, after;
    ASSERT_TRUE(q5Kernel_GetObjectAttrib(loaded, name, before));
    ASSERT_TRUE(q5Kernel_GetObjectAttrib(reloaded, name, after));
    EXPECT_TRUE(before == after) << name;
  }
  // The axes were normalised on reading, and the table lists 18 of its own
  // before the transform node's "matrix".
  AttribValue axis;
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(reloaded, "RotateAxis", axis));
  EXPECT_TRUE(axis == dynaVec3(0, 1, 0));
  EXPECT_STREQ(q5Kernel_GetAttribName("Ntransdyna", 0), "Pause");
  EXPECT_STREQ(q5Kernel_GetAttribName("Ntransdyna", 17), "EffectOnCollidedDuration");
  EXPECT_STREQ(q5Kernel_GetAttribName("Ntransdyna", 18), "matrix");
}

// Scene files keep six decimals: an axis normalised on reading and saved
// reads back as an axis of length 1 within that precision, which is kept as
// it is, so a second save writes the same text as the first.
TEST_F(NtransdynaTest, NormalisedAxesSaveTheSameTextTwice) {
  RecordingDevice device;
  orvix::engine::SceneIO& io = orvix::engine::SceneIO::instance();
  auto savedOnce = [&](const std::string& text) {
    auto root = makeGroup();
    io.loadSceneText(&device, text, "/axes.xml", root.get());
    TiXmlElement holder("scene");
    io.saveNode(root->children().at(0).get(), &holder, false);
    TiXmlPrinter printer;
    holder.FirstChildElement()->Accept(&printer);
    return std::string(printer.CStr());
  };
  SceneXmlNode xml("Ntransdyna");
  xml.attr("RotateAxis", dynaVec3(1, 0, 0.25f)).attr("RotateAbsAxis", dynaVec3(2, 1, 2.5f));
  const std::string first = savedOnce(writeSceneXml({xml}));
  EXPECT_EQ(savedOnce(first), first);
}

}  // namespace
}  // namespace orvix::test
