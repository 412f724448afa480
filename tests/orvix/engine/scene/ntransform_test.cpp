// Transform nodes: world matrices down nested trees, the transform
// operations that report every change, boxes in the parent's space that
// only grow the ancestors, the "matrix" attribute and scene files, the
// class table entry and the billboard's construction.
#include <tinyxml.h>

#include <cmath>
#include <functional>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/nbillboard.h"
#include "orvix/engine/ntransform.h"
#include "orvix/engine/scene_io.h"
#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/attrib_value.h"
#include "scene_fixture.h"
#include "support/matrix_builders.h"

namespace orvix::test {
namespace {

using orvix::engine::Box;
using orvix::engine::Nbillboard;
using orvix::engine::Ntransform;
using orvix::math::Matrix44f;
using orvix::math::Vector3f;
using TransformRef = orvix::utils::AutoRef<Ntransform>;

const float kHalfTurn = 1.5707963f;  // 90 degrees

constexpr auto matrixOf = &matrixFrom;
constexpr auto translation = &translationMatrix;
constexpr auto rotation = &rotationMatrix;
constexpr auto product = &productOf;

void expectMatrixNear(const Matrix44f& actual, const Matrix44f& expected, float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i)
    EXPECT_NEAR(actual.data()[i], expected.data()[i], tolerance) << "element " << i;
}

void expectPointNear(const Vector3f& actual, const Vector3f& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

Box unitBoxAt(float x, float y, float z) {
  Box box;
  box.center[0] = x;
  box.center[1] = y;
  box.center[2] = z;
  box.extent[0] = box.extent[1] = box.extent[2] = 1.0f;
  return box;
}

// Containment up to rounding: a box stored as centre and half extents
// moves its faces by an ulp or so when united with another.
bool holds(const Box& outer, const Box& inner) {
  for (int axis = 0; axis < 3; ++axis)
    if (outer.minimum(axis) > inner.minimum(axis) + 1e-4f ||
        outer.maximum(axis) < inner.maximum(axis) - 1e-4f)
      return false;
  return true;
}

class NtransformTest : public SceneTest {
 protected:
  static TransformRef makeTransform() { return make<Ntransform>("Ntransform"); }
  // Lets boxes be recomputed again: they are refreshed at most once a tick.
  static void nextTick() { ++orvix::glrender::g_FrameTick; }
};

// A point of the leaf's space lands where the outer node's rotation and
// translation put the inner node's, whichever order the tree was built in.
TEST_F(NtransformTest, NestedRotatedTransformsGiveTheProductsAsWorldMatrices) {
  for (bool topDown : {true, false}) {
    SCOPED_TRACE(topDown ? "built top down" : "built bottom up");
    GroupRef root = makeGroup();
    TransformRef outer = makeTransform(), inner = makeTransform();
    GroupRef between = makeGroup();
    NodeRef leaf = make("Node");
    const Matrix44f outerLocal = product(translation(10, 0, 0), rotation(kHalfTurn, 0, 0, 1));
    const Matrix44f innerLocal = product(translation(0, 5, 0), rotation(kHalfTurn, 1, 0, 0));
    outer->setMatrix(outerLocal.data());
    inner->setMatrix(innerLocal.data());
    if (topDown) {
      root->append(outer);
      outer->append(between);
      between->append(inner);
      inner->append(leaf);
    } else {
      inner->append(leaf);
      between->append(inner);
      outer->append(between);
      root->append(outer);
    }
    // The inner origin: (0, 5, 0) turned about z to (-5, 0, 0), then moved by 10.
    expectPointNear(pointThrough(leaf->getWorldMatrix(), Vector3f(0, 0, 0)), Vector3f(5, 0, 0));
    // The leaf's x axis: kept by the turn about x, taken to y by the turn about z.
    expectPointNear(pointThrough(leaf->getWorldMatrix(), Vector3f(1, 0, 0)), Vector3f(5, 1, 0));
    // Its y axis: to z by the inner turn; z stays under the outer one.
    expectPointNear(pointThrough(leaf->getWorldMatrix(), Vector3f(0, 1, 0)), Vector3f(5, 0, 1));
    expectMatrixNear(product(leaf->getWorldMatrix(), leaf->getInverseWorldMatrix()), Matrix44f());
    expectMatrixNear(inner->getParentWorld(), outer->getWorldMatrix());
    expectMatrixNear(between->getWorldMatrix(), outerLocal);
  }
}

// A change of an outer node reaches the whole subtree at once, and the
// inner node keeps its own local matrix.
TEST_F(NtransformTest, AnOuterChangeMovesTheSubtreeAndKeepsInnerMatrices) {
  TransformRef outer = makeTransform(), inner = makeTransform();
  NodeRef leaf = make("Node");
  inner->setMatrix(translation(0, 0, 3).data());
  outer->append(inner);
  inner->append(leaf);
  outer->setMatrix(translation(1, 2, 0).data());
  expectPointNear(pointThrough(leaf->getWorldMatrix(), Vector3f(0, 0, 0)), Vector3f(1, 2, 3));
  expectMatrixNear(matrixOf(inner->getMatrix()), translation(0, 0, 3));
}

// Each operation that changes the local matrix pushes the new world matrix
// to the children and grows the parent's box; the three that change
// nothing still report. The parent's box is emptied before each, so only
// the report can grow it again.
TEST_F(NtransformTest, EveryTransformOperationReportsItsChange) {
  struct Operation {
    const char* label;
    std::function<void(Ntransform&)> apply;
  };
  const Matrix44f moved = translation(4, 0, 0);
  Matrix44f movedInverse = translation(-4, 0, 0);
  const Operation operations[] = {
      {"setMatrix", [&](Ntransform& t) { t.setMatrix(moved.data()); }},
      {"setInverseMatrix", [&](Ntransform& t) { t.setInverseMatrix(movedInverse.data()); }},
      {"setTranslation", [](Ntransform& t) { t.setTranslation(Vector3f(0, 6, 0)); }},
      {"translate", [](Ntransform& t) { t.translate(Vector3f(0, 0, 7)); }},
      {"rotate", [](Ntransform& t) { t.rotate(Vector3f(0, 0, 1), kHalfTurn); }},
      {"rotateByInversePost",
       [](Ntransform& t) { t.rotateByInversePost(Vector3f(0, 1, 0), kHalfTurn); }},
      {"rotateByInversePre",
       [](Ntransform& t) { t.rotateByInversePre(Vector3f(1, 0, 0), kHalfTurn); }},
      {"lookAt", [](Ntransform& t) { t.lookAt(3, 0, 0, 0, 0, 0, 0, 1, 0); }},
      {"setPose",
       [](Ntransform& t) { t.setPose(Vector3f(2, 2, 0), Vector3f(0, 0, 1), kHalfTurn); }},
      {"setPoseEx", [](Ntransform& t) { t.setPoseEx(Vector3f(0, 2, 2), 0, 0, 0); }},
      {"identity", [](Ntransform& t) { t.identity(); }},
      {"reserved10", [](Ntransform& t) { t.reserved10(0, 0, 0); }},
      {"reserved12", [](Ntransform& t) { t.reserved12(0, 0, 0); }},
      {"reserved14", [](Ntransform& t) { t.reserved14(0, 0, 0); }},
  };
  for (const Operation& op : operations) {
    SCOPED_TRACE(op.label);
    GroupRef root = makeGroup();
    root->setMatrices(translation(0, -20, 0), translation(0, 20, 0), false);
    TransformRef node = makeTransform();
    auto leaf = makeDrawable();
    leaf->testBox = unitBoxAt(1, 0, 0);
    node->setMatrix(translation(30, 0, 0).data());
    node->append(leaf);
    root->append(node);
    nextTick();
    root->getBoundingBox(true);
    root->box().clear();
    op.apply(*node);
    const Matrix44f local = matrixOf(node->getMatrix());
    expectMatrixNear(leaf->getWorldMatrix(), product(translation(0, -20, 0), local));
    EXPECT_TRUE(holds(root->box(), unitBoxAt(1, 0, 0).transformed(local)));
    EXPECT_TRUE(holds(root->box(), node->parentSpaceBox()));
  }
}

// setTranslation keeps the rotation; translate moves along the parent's
// axes, not the node's own.
TEST_F(NtransformTest, PositionAndTranslateWorkInTheParentsFrame) {
  TransformRef node = makeTransform();
  node->setMatrix(product(translation(1, 1, 1), rotation(kHalfTurn, 0, 0, 1)).data());
  node->setTranslation(Vector3f(5, 0, 0));
  expectMatrixNear(matrixOf(node->getMatrix()),
                   product(translation(5, 0, 0), rotation(kHalfTurn, 0, 0, 1)));
  node->translate(Vector3f(1, 0, 0));
  expectMatrixNear(matrixOf(node->getMatrix()),
                   product(translation(6, 0, 0), rotation(kHalfTurn, 0, 0, 1)));
  expectMatrixNear(matrixOf(node->getInverseMatrix()),
                   product(rotation(-kHalfTurn, 0, 0, 1), translation(-6, 0, 0)));
}

TEST_F(NtransformTest, ParentSpaceBoxIsTheBoxThroughTheLocalMatrix) {
  TransformRef node = makeTransform();
  auto leaf = makeDrawable();
  leaf->testBox.center[0] = 1.0f;
  leaf->testBox.extent[0] = 2.0f;
  leaf->testBox.extent[1] = leaf->testBox.extent[2] = 1.0f;
  node->append(leaf);
  node->setMatrix(product(translation(10, 0, 0), rotation(kHalfTurn, 0, 0, 1)).data());
  nextTick();
  const Box& seen = node->getParentSpaceBox(true);
  const float expected[6] = {10, 1, 0, 1, 2, 1};
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(seen.center[axis], expected[axis], 1e-5f);
    EXPECT_NEAR(seen.extent[axis], expected[3 + axis], 1e-5f);
  }
  EXPECT_NEAR(node->box().extent[0], 2.0f, 1e-6f);  // its own box stays local
  EXPECT_FALSE(node->isBoundsDirty());
  TransformRef empty = makeTransform();
  EXPECT_FALSE(empty->updateBounds());  // an empty node stays dirty, as a group does
}

// Moving away grows the ancestors; moving back leaves them as large as
// they became.
TEST_F(NtransformTest, TransformChangesGrowAncestorBoxesAndNeverShrinkThem) {
  GroupRef root = makeGroup();
  GroupRef middle = makeGroup();
  TransformRef node = makeTransform();
  auto leaf = makeDrawable(), still = makeDrawable();
  leaf->testBox = unitBoxAt(0, 0, 0);
  still->testBox = unitBoxAt(0, 3, 0);
  node->append(leaf);
  middle->append(node);
  middle->append(still);
  root->append(middle);
  nextTick();
  ASSERT_NEAR(root->getBoundingBox(true).maximum(0), 1.0f, 1e-6f);
  node->setTranslation(Vector3f(50, 0, 0));
  EXPECT_NEAR(middle->box().maximum(0), 51.0f, 1e-5f);
  EXPECT_NEAR(root->box().maximum(0), 51.0f, 1e-5f);
  EXPECT_NEAR(root->box().maximum(1), 4.0f, 1e-5f);
  node->setTranslation(Vector3f(0, 0, 0));
  EXPECT_NEAR(root->box().maximum(0), 51.0f, 1e-5f);
  EXPECT_NEAR(root->box().minimum(0), -1.0f, 1e-5f);
}

// A child box that still fits changes nothing above; one that does not
// grows this node, its box as the parent sees it, and the parent.
TEST_F(NtransformTest, ExpandBoundsStopsWhereABoxAlreadyFits) {
  GroupRef root = makeGroup();
  TransformRef outer = makeTransform(), inner = makeTransform();
  auto leaf = makeDrawable(), wide = makeDrawable();
  leaf->testBox = unitBoxAt(0, 0, 0);
  wide->testBox = unitBoxAt(0, 0, 0);
  wide->testBox.extent[0] = 10.0f;
  inner->append(leaf);
  outer->append(inner);
  outer->append(wide);
  outer->setMatrix(translation(100, 0, 0).data());
  root->append(outer);
  nextTick();
  root->getBoundingBox(true);
  root->box().clear();
  inner->setTranslation(Vector3f(5, 0, 0));  // [4, 6] fits in [-10, 10]
  EXPECT_NEAR(outer->box().maximum(0), 10.0f, 1e-6f);
  EXPECT_NEAR(root->box().maximum(0), 0.0f, 1e-6f);
  inner->setTranslation(Vector3f(20, 0, 0));  // [19, 21] does not
  EXPECT_NEAR(outer->box().maximum(0), 21.0f, 1e-5f);
  EXPECT_NEAR(outer->parentSpaceBox().maximum(0), 121.0f, 1e-4f);
  EXPECT_NEAR(root->box().maximum(0), 121.0f, 1e-4f);
}

TEST_F(NtransformTest, MatrixAttributeListsItselfBeforeTheGroupsAndSetsTheMatrix) {
  EXPECT_EQ(q5Kernel_GetAttribCount("Ntransform"), q5Kernel_GetAttribCount("Group") + 1);
  EXPECT_STREQ(q5Kernel_GetAttribName("Ntransform", 0), "matrix");
  EXPECT_STREQ(q5Kernel_GetAttribName("Ntransform", 1), q5Kernel_GetAttribName("Group", 0));
  EXPECT_EQ(q5Kernel_GetAttribType("Ntransform", "matrix"), orvix::kernel::ATTRIB_MAT44);
  EXPECT_NE(q5Kernel_GetAttribAccessor("Ntransform", "Show"), nullptr);

  TransformRef node = makeTransform();
  NodeRef leaf = make("Node");
  node->append(leaf);
  const Matrix44f placed = product(translation(1, 2, 3), rotation(0.5f, 0, 1, 0));
  orvix::kernel::AttribMat44 written;
  std::copy(placed.data(), placed.data() + 16, written.m);
  ASSERT_TRUE(q5Kernel_SetObjectAttrib(node.get(), "matrix", orvix::kernel::AttribValue(written)));
  expectMatrixNear(leaf->getWorldMatrix(), placed);
  orvix::kernel::AttribValue read;
  ASSERT_TRUE(q5Kernel_GetObjectAttrib(node.get(), "matrix", read));
  ASSERT_NE(read.get<orvix::kernel::AttribMat44>(), nullptr);
  EXPECT_EQ(*read.get<orvix::kernel::AttribMat44>(), written);
}

// Saved and loaded again, every matrix comes back bit for bit; no
// "refaabb" is written for a transform node, loaded and boxed or not.
TEST_F(NtransformTest, SceneFilesKeepTheMatricesAndWriteNoReferenceBox) {
  GroupRef root = makeGroup();
  TransformRef outer = makeTransform(), inner = makeTransform();
  auto leaf = makeDrawable();
  leaf->testBox = unitBoxAt(0, 0, 0);
  outer->setMatrix(product(translation(1.1f, -2.2f, 3.3f), rotation(0.7f, 1, 2, 3)).data());
  inner->setMatrix(product(rotation(-1.3f, 0, 0, 1), translation(0.1f, 0, 0)).data());
  inner->append(leaf);
  outer->append(inner);
  root->append(outer);
  outer->load(nullptr, nullptr);
  nextTick();
  ASSERT_GT(outer->getBoundingBox(true).extent[0], 0.001f);

  TiXmlDocument document;
  orvix::engine::SceneIO::instance().saveNode(outer.get(), &document, false);
  TiXmlElement* saved = document.FirstChildElement("node");
  ASSERT_NE(saved, nullptr);
  EXPECT_STREQ(saved->Attribute("class"), "Ntransform");
  EXPECT_NE(saved->Attribute("matrix"), nullptr);
  EXPECT_EQ(saved->Attribute("refaabb"), nullptr);
  EXPECT_EQ(saved->FirstChildElement("node")->Attribute("refaabb"), nullptr);

  GroupRef again = makeGroup();
  orvix::engine::SceneIO::instance().loadChildren(nullptr, &document, nullptr, again.get());
  ASSERT_EQ(again->children().size(), 1u);
  auto* loadedOuter = dynamic_cast<Ntransform*>(again->children()[0].get());
  ASSERT_NE(loadedOuter, nullptr);
  ASSERT_EQ(loadedOuter->children().size(), 1u);
  auto* loadedInner = dynamic_cast<Ntransform*>(loadedOuter->children()[0].get());
  ASSERT_NE(loadedInner, nullptr);
  EXPECT_EQ(matrixOf(loadedOuter->getMatrix()), matrixOf(outer->getMatrix()));
  EXPECT_EQ(matrixOf(loadedInner->getMatrix()), matrixOf(inner->getMatrix()));
  EXPECT_EQ(loadedInner->getWorldMatrix(), inner->getWorldMatrix());
}

// A clone is made through the persistent attributes: its matrix, and its
// children's places below it, are the original's.
TEST_F(NtransformTest, ClonesKeepTheLocalMatrixAndPlaceTheirChildren) {
  TransformRef node = makeTransform();
  NodeRef leaf = make("Node");
  node->append(leaf);
  node->setMatrix(productOf(translationMatrix(2, 3, 4), rotationMatrix(0.4f, 0, 0, 1)).data());
  NodeRef copy;
  node->clone(copy, nullptr);
  auto* copied = dynamic_cast<Ntransform*>(copy.get());
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(matrixOf(copied->getMatrix()), matrixOf(node->getMatrix()));
  ASSERT_EQ(copied->children().size(), 1u);
  EXPECT_EQ(copied->children()[0]->getWorldMatrix(), leaf->getWorldMatrix());
}

TEST_F(NtransformTest, IsInTheClassTableWithItsOwnTypeId) {
  using namespace orvix::engine;
  const EngineClassEntry entry = engineClassEntry(engineClassIndex("Ntransform"));
  EXPECT_EQ(entry.typeId, &Ntransform::Ntransform_ScriptInterface::instance());
  TransformRef node = makeTransform();
  ASSERT_TRUE(node);
  EXPECT_STREQ(node->GetClassName(), "Ntransform");
  expectMatrixNear(matrixOf(node->getMatrix()), Matrix44f());
  auto* group = static_cast<orvix::kernel::q5Object*>(new Group);
  entry.destroy(group);  // not a transform node: left alone
  engineClassEntry(engineClassIndex("Group")).destroy(group);
}

TEST_F(NtransformTest, ANewBillboardIsAnIdentityTransformOfTypeZero) {
  const Nbillboard billboard;
  EXPECT_EQ(billboard.getType(), 0);
  expectMatrixNear(matrixOf(billboard.getMatrix()), Matrix44f());
  EXPECT_TRUE(billboard.children().empty());
}

}  // namespace
}  // namespace orvix::test
