// The dynamic transform node's collision effect: a node falling onto a
// ground box in its collision space places one effect on the surface it
// hits, once per run; reset allows another; surfaces marked invisible and
// nodes without an effect or a space place none.
#include <gtest/gtest.h>
#include <ode/ode.h>

#include <string>
#include <vector>

#include "orvix/engine/collision_library.h"
#include "orvix/engine/ntransdyna.h"
#include "orvix/kernel/attrib_accessor.h"
#include "scene_fixture.h"
#include "support/matrix_builders.h"

namespace orvix::test {
namespace {

using orvix::engine::Ntransdyna;
using orvix::kernel::AttribValue;
using orvix::math::Matrix44f;

struct PlacedEffect {
  NodeRef effect;
  Matrix44f placement;
  float duration;
};
std::vector<PlacedEffect> g_placedEffects;
dGeomID g_invisibleGeometry = nullptr;

void recordEffect(const NodeRef& effect, const Matrix44f& placement, float duration) {
  g_placedEffects.push_back({effect, placement, duration});
}

uint32_t invisibleFlags(void* geometry) { return geometry == g_invisibleGeometry ? 4u : 0u; }

class NtransdynaCollisionTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(orvix::engine::startCollisionLibrary());
    g_placedEffects.clear();
    g_invisibleGeometry = nullptr;
    orvix::engine::NtransdynaHooks hooks;
    hooks.insertEffect = &recordEffect;
    hooks.collideFlags = &invisibleFlags;
    orvix::engine::SetNtransdynaHooks(hooks);
    root = makeGroup();
    root->createODESpace();
    ground = dCreateBox(static_cast<dSpaceID>(root->getCollisionSpace()->space), 100, 1, 100);
    dGeomSetPosition(ground, 0, 0, 0);  // top surface at y = 0.5
  }
  void TearDown() override {
    orvix::engine::SetNtransdynaHooks({});
    g_placedEffects.clear();
    root = nullptr;
    SceneTest::TearDown();
  }
  // A node at (2, 5, -3) falling at 10 units a second.
  orvix::utils::AutoRef<Ntransdyna> fallingNode(const char* effect) {
    auto node = make<Ntransdyna>("Ntransdyna");
    root->append(NodeRef(node.get()));
    node->setBaseMatrix(translationMatrix(2, 5, -3));
    q5Kernel_SetObjectAttrib(node.get(), "EffectOnCollided", AttribValue(effect));
    q5Kernel_SetObjectAttrib(node.get(), "EffectOnCollidedDuration", AttribValue(1.5f));
    orvix::kernel::AttribVec3 down;
    down.v[0] = 0, down.v[1] = -10, down.v[2] = 0;
    q5Kernel_SetObjectAttrib(node.get(), "Translation", AttribValue(down));
    return node;
  }
  void fall(Ntransdyna& node, int frames) {
    for (int i = 0; i < frames; ++i) node.update(0, 0.1f);
  }

  GroupRef root;
  dGeomID ground = nullptr;
};

TEST_F(NtransdynaCollisionTest, OneEffectOnTheSurfaceHitPerRun) {
  auto node = fallingNode("<node class=\"TestDrawable\"/>");
  fall(*node, 4);  // down to y = 1
  EXPECT_TRUE(g_placedEffects.empty());
  fall(*node, 3);  // through the surface and on
  ASSERT_EQ(g_placedEffects.size(), 1u);
  EXPECT_TRUE(node->collided());
  const PlacedEffect& placed = g_placedEffects[0];
  EXPECT_STREQ(placed.effect->GetClassName(), "TestDrawable");
  EXPECT_FLOAT_EQ(placed.duration, 1.5f);
  // The placement is the inverse of the contact frame: rows across the
  // normal, the normal, and a third axis, with the contact as position.
  Matrix44f frame = placed.placement;
  ASSERT_TRUE(frame.invertAffine());
  const float expected[3][4] = {{1, 0, 0, 2}, {0, 1, 0, 0.5f}, {0, 0, -1, -3}};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 4; ++column)
      EXPECT_NEAR(frame.get(row, column), expected[row][column], 1e-4f) << row << ", " << column;

  node->reset();
  EXPECT_FALSE(node->collided());
  fall(*node, 7);
  EXPECT_EQ(g_placedEffects.size(), 2u);
}

TEST_F(NtransdynaCollisionTest, NoEffectWithoutTextSpaceOrVisibleSurface) {
  struct Case {
    const char* label;
    const char* effect;
    bool invisibleGround;
    bool detached;  // the node outside the tree that holds the space
  };
  const Case cases[] = {
      {"no effect text", "", false, false},
      {"surface marked invisible", "<node class=\"TestDrawable\"/>", true, false},
      {"no collision space", "<node class=\"TestDrawable\"/>", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    g_placedEffects.clear();
    g_invisibleGeometry = c.invisibleGround ? ground : nullptr;
    auto node = fallingNode(c.effect);
    if (c.detached) root->remove(NodeRef(node.get()));
    fall(*node, 8);
    EXPECT_TRUE(g_placedEffects.empty());
    EXPECT_FALSE(node->collided());
  }
}

}  // namespace
}  // namespace orvix::test
