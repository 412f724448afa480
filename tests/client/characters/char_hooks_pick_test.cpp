// Picking a character with a ray: the box of its model in the model's
// unscaled space (then the mount's box while it rides), or its collision
// cylinder. A hidden character, a ray without a direction or with a
// non-finite one, and a model box with an axis of no length pick nothing.
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_base.h"
#include "kind_points_fixture.h"
#include "orvix/engine/ntransform.h"
#include "orvix/glrender/frame_values.h"

namespace cvchars::test {
namespace {

using client::characters::CClientCharBase;
using orvix::engine::Ntransform;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using orvix::utils::AutoRef;

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

// A transform whose box is set by the test.
class HooksBoxedTransform : public Ntransform {
 public:
  orvix::engine::Box testBox;
  const orvix::engine::Box& getBoundingBox(bool) override { return testBox; }
};

AutoRef<HooksBoxedTransform> boxedNode(const Vector3f& centre, const Vector3f& half) {
  static const bool registered = [] {
    q5Kernel_RegisterObjectType(
        "HooksBoxedTransform", []() -> orvix::kernel::q5Object* { return new HooksBoxedTransform; },
        [](orvix::kernel::q5Object* object) { delete dynamic_cast<HooksBoxedTransform*>(object); },
        &orvix::kernel::q5Object::q5Object_ScriptInterface::Instance());
    return true;
  }();
  (void)registered;
  AutoRef<HooksBoxedTransform> node(q5Kernel_CreateObject("HooksBoxedTransform"));
  if (node) {
    const float c[3] = {centre.x, centre.y, centre.z}, h[3] = {half.x, half.y, half.z};
    for (int axis = 0; axis < 3; ++axis) {
      node->testBox.center[axis] = c[axis];
      node->testBox.extent[axis] = h[axis];
    }
  }
  return node;
}

void placeAt(Ntransform& node, const Matrix44f& world) {
  Matrix44f inverse = world;
  inverse.invert();
  node.setMatrices(world, inverse, false);
}

// The scale 2 on every axis with the translation (10, 0, 0).
Matrix44f scaledAndMoved() {
  Matrix44f m;
  m.MakeScale(2, 2, 2);
  m.set(0, 3, 10);
  return m;
}

class CharHooksPickTest : public KindTest {
 protected:
  void SetUp() override {
    KindTest::SetUp();
    character_ = std::make_unique<CClientCharBase>(0);
    character_->_transform = AutoRef<Ntransform>(q5Kernel_CreateObject("Ntransform", nullptr));
    // The model's box: centre (0, 1, 0), half (0.5, 1, 0.5); in the world
    // (10, 2, 0) and (1, 2, 1).
    model_ = boxedNode({0, 1, 0}, {0.5f, 1, 0.5f});
    ASSERT_TRUE(character_->_transform && model_);
    placeAt(*model_, scaledAndMoved());
    luabind::globals(L)["A"] = character_->_objActor;
    luabind::globals(L)["probe"] = static_cast<Ntransform*>(model_.get());
    ASSERT_TRUE(run("function A:getTransform() return probe end"));
  }
  void TearDown() override {
    character_->_transform = nullptr;
    character_->_mountNode = nullptr;
    character_->_pMountModelConfig = nullptr;
    EXPECT_TRUE(run("probe = nil; asked = nil"));
    model_ = nullptr;
    character_.reset();
    KindTest::TearDown();
  }
  bool pick(const Vector3f& origin, const Vector3f& direction, float length, bool model) {
    distance_ = -1;
    return character_->pickTest(origin, direction, length, distance_, model);
  }

  // Made after the character classes are registered.
  std::unique_ptr<CClientCharBase> character_;
  AutoRef<HooksBoxedTransform> model_;
  float distance_ = -1;
};

TEST_F(CharHooksPickTest, TheModelBoxIsHitInTheModelsSpace) {
  struct Case {
    const char* name;
    Vector3f origin, direction;
    bool hit;
    float distance;
  };
  const Case cases[] = {
      {"straight at it", {10, 2, -10}, {0, 0, 1}, true, 9},
      {"from above", {10, 10, 0}, {0, -1, 0}, true, 6},
      {"beside it", {13, 2, -10}, {0, 0, 1}, false, -1},
      {"away from it", {10, 2, -10}, {0, 0, -1}, false, -1},
      {"without a direction", {10, 2, -10}, {0, 0, 0}, false, -1},
      {"a direction not a number", {10, 2, -10}, {kNan, 0, 1}, false, -1},
      {"an origin not a number", {kNan, 2, -10}, {0, 0, 1}, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pick(c.origin, c.direction, 100, true), c.hit);
    EXPECT_NEAR(distance_, c.distance, 1e-4);
  }
}

// A ray that passes by everything the transform holds meets none of its
// boxes: the scripts are not asked for the model. One through it is, and
// an empty transform (nothing loaded) rules nothing out.
TEST_F(CharHooksPickTest, ARayPastTheWholeBodyDoesNotAskTheScriptsForTheModel) {
  ASSERT_TRUE(run("asked = 0 function A:getTransform() asked = asked + 1 return probe end"));
  const auto asked = [this] { return luabind::object_cast<int>(luabind::globals(L)["asked"]); };
  // The model hangs at the transform's origin; the frame's tick is a new
  // one, so that the boxes are worked out again.
  const Matrix44f identity;
  model_->setMatrix(identity.data());
  character_->_transform->append(orvix::utils::AutoRef<orvix::engine::Node>(model_.get()));
  placeAt(*character_->_transform, identity);
  const uint32_t tick = orvix::glrender::g_FrameTick;
  orvix::glrender::g_FrameTick = tick + 1;
  EXPECT_FALSE(pick({3, 1, -10}, {0, 0, 1}, 100, true));
  EXPECT_EQ(asked(), 0);
  EXPECT_TRUE(pick({0, 1, -10}, {0, 0, 1}, 100, true));
  EXPECT_NEAR(distance_, 9.5f, 1e-4);
  EXPECT_EQ(asked(), 1);
  orvix::glrender::g_FrameTick = tick;
  character_->_transform->remove(orvix::utils::AutoRef<orvix::engine::Node>(model_.get()));
  // Nothing under the transform: the scripts are asked.
  EXPECT_FALSE(pick({3, 1, -10}, {0, 0, 1}, 100, true));
  EXPECT_EQ(asked(), 2);
}

TEST_F(CharHooksPickTest, AHiddenCharacterIsNeverPicked) {
  ASSERT_TRUE(pick({10, 2, -10}, {0, 0, 1}, 100, true));
  ASSERT_TRUE(pick({0, 1, -5}, {0, 0, 1}, 10, false));
  character_->_bVisible = 0;
  EXPECT_FALSE(pick({10, 2, -10}, {0, 0, 1}, 100, true));
  EXPECT_FALSE(pick({0, 1, -5}, {0, 0, 1}, 10, false));
  character_->_bVisible = 1;
  character_->_transform = nullptr;
  EXPECT_FALSE(pick({10, 2, -10}, {0, 0, 1}, 100, true));
  EXPECT_FALSE(pick({0, 1, -5}, {0, 0, 1}, 10, false));
}

TEST_F(CharHooksPickTest, AModelAxisWithoutLengthPicksNothing) {
  Matrix44f flat = scaledAndMoved();
  for (int row = 0; row < 3; ++row) flat.set(row, 0, 0.0f);
  placeAt(*model_, flat);
  EXPECT_FALSE(pick({10, 2, -10}, {0, 0, 1}, 100, true));
  EXPECT_EQ(distance_, -1.0f);
  // Without a model: nothing either.
  ASSERT_TRUE(run("function A:getTransform() return nil end"));
  EXPECT_FALSE(pick({10, 2, -10}, {0, 0, 1}, 100, true));
}

TEST_F(CharHooksPickTest, ARiderIsPickedByItsMountsBox) {
  // The mount's box around the origin, in the transform's space (the
  // identity).
  AutoRef<HooksBoxedTransform> mount = boxedNode({0, 1, 0}, {1, 1, 2});
  ASSERT_TRUE(mount);
  client::characters::CharModelConfig mountLook;
  character_->_mountNode = AutoRef<orvix::engine::Node>(mount.get());
  const Vector3f origin(0, 1, -10), along(0, 0, 1);
  character_->_bUseMountNode = 1;
  EXPECT_FALSE(pick(origin, along, 100, true));  // no mount look
  character_->_pMountModelConfig = &mountLook;
  EXPECT_TRUE(pick(origin, along, 100, true));
  EXPECT_NEAR(distance_, 8, 1e-4);
  character_->_bUseMountNode = 0;
  EXPECT_FALSE(pick(origin, along, 100, true));
}

TEST_F(CharHooksPickTest, TheCylinderRouteMeetsTheBodyAtItsPosition) {
  character_->_vPosition = Vector3f(5, 0, 5);
  struct Case {
    const char* name;
    Vector3f origin, direction;
    float length;
    bool hit;
  };
  const Case cases[] = {
      {"through the body", {5, 1, 0}, {0, 0, 1}, 10, true},
      {"too short", {5, 1, 0}, {0, 0, 1}, 2, false},
      {"beside the body", {7, 1, 0}, {0, 0, 1}, 10, false},
      {"over the head", {5, 2.5f, 0}, {0, 0, 1}, 10, false},
      {"without a direction", {5, 1, 0}, {0, 0, 0}, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pick(c.origin, c.direction, c.length, false), c.hit);
    EXPECT_EQ(distance_, -1.0f);
  }
}

}  // namespace
}  // namespace cvchars::test
