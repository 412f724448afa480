// The visibility pass through transform nodes: a scene of nested, turned
// and scaled transform nodes collects the batches that the same scene laid
// out flat in world space collects, with the same world matrices; nested
// nodes see the collector's own camera through their absolute matrix; the
// collector comes back as it was; clip-plane cull objects see world boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "orvix/engine/cull_object.h"
#include "orvix/engine/ntransform.h"
#include "render_queue_fixture.h"
#include "support/matrix_builders.h"

namespace orvix::test {
namespace {

using orvix::engine::Box;
using orvix::engine::CullClipPlane;
using orvix::engine::Frustum;
using orvix::engine::FrustumPlane;
using orvix::engine::Group;
using orvix::engine::Node;
using orvix::engine::Ntransform;
using orvix::math::Vector3f;

// A drawable that hands its render data to the collector with its world
// matrix: a Skin2 material when it has one, else its old-style skin.
class TraversalBatchNode : public TestDrawable {
 public:
  RenderDatas* data = nullptr;
  Skin2* material = nullptr;
  RenderSkin* skin = nullptr;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override {
    const Matrix44f projection;
    if (material != nullptr)
      collector->addSkin2RenderDatas(device, 1, data, getWorldMatrix(), projection, this, material,
                                     1);
    else
      collector->addRenderDatas(device, 1, data, getWorldMatrix(), projection, this, skin, 1);
  }
};

// A node that writes down what the collector holds when it is visited.
class TraversalProbeNode : public TestDrawable {
 public:
  int visits = 0;
  Matrix44f world;
  Matrix44f activeCameraToWorld;
  Matrix44f cullCameraToWorld;
  orvix::engine::PassCamera* active = nullptr;
  Frustum frustum;
  void collectRenderDatas(orvix::glrender::IRenderDevice*, RenderCollector* collector) override {
    ++visits;
    world = collector->_world;
    active = collector->getCamera();
    activeCameraToWorld = matrixFrom(active->getViewMatrix());
    if (collector->_cullCamera2 != nullptr)
      cullCameraToWorld = matrixFrom(collector->_cullCamera2->getViewMatrix());
    frustum = collector->_frustum;
  }
};

bool sameMatrix(const Matrix44f& a, const Matrix44f& b, float tolerance) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a.data()[i] - b.data()[i]) > tolerance) return false;
  return true;
}

void expectMatrixNear(const Matrix44f& actual, const Matrix44f& expected, float tolerance) {
  EXPECT_TRUE(sameMatrix(actual, expected, tolerance));
}

// The collector state a transform node changes, compared field by field.
struct CollectorState {
  Matrix44f world;
  orvix::engine::PassCamera* overrideCamera;
  orvix::engine::PassCamera* cullCamera2;
  Frustum frustum;
  explicit CollectorState(const RenderCollector& c)
      : world(c._world),
        overrideCamera(c._overrideCamera),
        cullCamera2(c._cullCamera2),
        frustum(c._frustum) {}
};

void expectRestored(const RenderCollector& collector, const CollectorState& before) {
  EXPECT_TRUE(sameMatrix(collector._world, before.world, 0.0f));
  EXPECT_EQ(collector._overrideCamera, before.overrideCamera);
  EXPECT_EQ(collector._cullCamera2, before.cullCamera2);
  for (int p = 0; p < 6; ++p) {
    const FrustumPlane& a = collector._frustum.planes[p];
    const FrustumPlane& b = before.frustum.planes[p];
    EXPECT_EQ(a.a, b.a);
    EXPECT_EQ(a.b, b.b);
    EXPECT_EQ(a.c, b.c);
    EXPECT_EQ(a.d, b.d);
  }
}

// Whether the box carried through the matrix lies wholly outside one of the
// frustum's planes: its eight corners tested exactly, with no enclosing box.
bool cornersOutside(const Box& box, const Matrix44f& world, const Frustum& frustum) {
  for (const FrustumPlane& plane : frustum.planes) {
    bool allOutside = true;
    for (int corner = 0; corner < 8 && allOutside; ++corner) {
      Vector3f p;
      for (int axis = 0; axis < 3; ++axis)
        (&p.x)[axis] =
            box.center[axis] + ((corner >> axis) & 1 ? box.extent[axis] : -box.extent[axis]);
      const Vector3f w = pointThrough(world, p);
      allOutside = plane.a * w.x + plane.b * w.y + plane.c * w.z + plane.d < 0.0f;
    }
    if (allOutside) return true;
  }
  return false;
}

// What one batch of the queue came to: its list and world matrices.
struct Collected {
  std::string list;
  Matrix44f world;
  Matrix44f queuedWorld;
  uint32_t shaderId;
};

class TransformTraversalTest : public RenderQueueTest {
 protected:
  void SetUp() override {
    RenderQueueTest::SetUp();
    registerOnce<TraversalBatchNode>("TraversalBatchNode");
    registerOnce<TraversalProbeNode>("TraversalProbeNode");
    orvix::glrender::g_CurrentViewMatrix.identity();
  }

  AutoRef<Ntransform> transformNode(const Matrix44f& local) {
    auto node = create<Ntransform>("Ntransform");
    node->setMatrix(local.data());
    return node;
  }
  // A drawable with the box; its render data are new unless shared.
  AutoRef<TraversalBatchNode> batchNode(const Box& box, int index, RenderDatas* shared = nullptr) {
    auto node = create<TraversalBatchNode>("TraversalBatchNode");
    node->testBox = box;
    node->setCullDistance(-1.0f);  // only the frustum decides
    if (shared == nullptr) {
      datas.push_back(boxAt(box.center[0], box.center[1], box.center[2], box.extent[0]));
      shared = datas.back().get();
    }
    node->data = shared;
    if (index % 2 == 0) {
      node->material = materials[index % materials.size()].get();
    } else {
      node->skin = skins[index % skins.size()].get();
    }
    return node;
  }
  void makeMaterials() {
    for (uint32_t m = 0; m < 4; ++m) {
      materials.push_back(makeSkin2(200 + m));
      makeShader("traversal" + std::to_string(m), m == 0, false);
      auto skin = create<TestSkin>("TestSkin");
      skin->shader = "traversal" + std::to_string(m);
      textures.push_back(makeTexture());
      skin->groups.push_back(makeGroup(textures.back().get()));
      skins.push_back(skin);
    }
  }
  // Every batch of bucket 1 by the index of its render data.
  std::map<size_t, Collected> collected() {
    std::map<size_t, Collected> out;
    for (auto& [list, entry] : entries(*collector, 1)) {
      size_t index = datas.size();
      for (size_t i = 0; i < datas.size(); ++i)
        if (datas[i].get() == entry->renderDatas) index = i;
      out[index] = {list, entry->world, entry->queuedWorld, entry->shaderId};
    }
    return out;
  }

  std::vector<std::unique_ptr<RenderDatas>> datas;
  std::vector<Skin2::Ref> materials;
  std::vector<AutoRef<TestSkin>> skins;
  std::vector<AutoRef<QueueTexture>> textures;
};

// A scene of branches: outer transform (turned, scaled, moved) → group →
// inner transform (turned, scaled) → two drawables, and one drawable in
// the group beside the inner node. Each drawable is copied into a flat
// scene as a node holding its world box under its world matrix. Drawables
// whose enclosing world box crosses a plane that their own corners do not
// are hidden in both scenes: only there may the two answers differ.
TEST_F(TransformTraversalTest, NestedTransformsCollectWhatTheFlatWorldSceneCollects) {
  makeMaterials();
  std::mt19937 random(5);
  std::uniform_real_distribution<float> spread(-60.0f, 60.0f);
  std::uniform_real_distribution<float> angle(-3.0f, 3.0f);
  std::uniform_real_distribution<float> scale(0.5f, 2.0f);
  std::uniform_real_distribution<float> size(0.5f, 3.0f);

  auto nestedRoot = create<Group>("Group");
  auto flatRoot = create<Group>("Group");
  std::vector<AutoRef<TraversalBatchNode>> nested, flat;
  std::vector<AutoRef<Ntransform>> branches;
  for (int branch = 0; branch < 12; ++branch) {
    const float s = scale(random);
    auto outer =
        transformNode(productOf(productOf(translationMatrix(spread(random), spread(random) * 0.3f,
                                                            -std::fabs(spread(random))),
                                          rotationMatrix(angle(random), 0.3f, 1, 0.2f)),
                                scaleMatrix(s, s * 1.2f, s)));
    auto group = create<Group>("Group");
    auto inner = transformNode(
        productOf(productOf(translationMatrix(spread(random) * 0.2f, 0, spread(random) * 0.2f),
                            rotationMatrix(angle(random), 1, 0, 0.5f)),
                  scaleMatrix(scale(random), scale(random), scale(random))));
    nestedRoot->append(outer.get());
    outer->append(group.get());
    group->append(inner.get());
    for (int d = 0; d < 3; ++d) {
      Box box;
      for (int axis = 0; axis < 3; ++axis) {
        box.center[axis] = spread(random) * 0.1f;
        box.extent[axis] = size(random);
      }
      auto node = batchNode(box, static_cast<int>(nested.size()));
      (d < 2 ? static_cast<Group*>(inner.get()) : group.get())->append(node.get());
      nested.push_back(node);
    }
    branches.push_back(outer);
  }
  Frustum world = camera.getFrustum();
  std::map<size_t, bool> expectedVisible;
  for (size_t i = 0; i < nested.size(); ++i) {
    const Matrix44f& m = nested[i]->getWorldMatrix();
    const Box worldBox = nested[i]->testBox.transformed(m);
    Matrix44f none;
    const bool exact = cornersOutside(nested[i]->testBox, m, world);
    const bool enclosing = cornersOutside(worldBox, none, world);
    auto copy = batchNode(worldBox, static_cast<int>(i), nested[i]->data);
    copy->material = nested[i]->material;
    copy->skin = nested[i]->skin;
    flatRoot->append(copy.get());
    copy->setMatrices(m, nested[i]->getInverseWorldMatrix(), false);
    if (exact != enclosing) {
      nested[i]->setShow(0);
      copy->setShow(0);
    } else {
      expectedVisible[i] = !exact;
    }
    flat.push_back(copy);
  }

  // Boxes refresh once per frame: the pass runs in the frame after the
  // scene was built.
  orvix::glrender::g_FrameTick = 2;
  nestedRoot->cullAndCollect(device, collector.get());
  const std::map<size_t, Collected> fromNested = collected();
  collector->reset();
  flatRoot->cullAndCollect(device, collector.get());
  const std::map<size_t, Collected> fromFlat = collected();

  int visible = 0, culled = 0;
  for (auto& [index, shown] : expectedVisible) {
    SCOPED_TRACE("drawable " + std::to_string(index));
    EXPECT_EQ(fromNested.count(index), shown ? 1u : 0u);
    EXPECT_EQ(fromFlat.count(index), shown ? 1u : 0u);
    (shown ? visible : culled)++;
  }
  // The table holds both answers, most of each.
  EXPECT_GE(visible, 8);
  EXPECT_GE(culled, 8);
  ASSERT_EQ(fromNested.size(), fromFlat.size());
  for (auto& [index, batch] : fromNested) {
    SCOPED_TRACE("drawable " + std::to_string(index));
    ASSERT_EQ(fromFlat.count(index), 1u);
    const Collected& other = fromFlat.at(index);
    EXPECT_EQ(batch.list, other.list);
    EXPECT_EQ(batch.shaderId, other.shaderId);
    expectMatrixNear(batch.world, other.world, 0.0f);
    expectMatrixNear(batch.world, nested[index]->getWorldMatrix(), 0.0f);
    // Under a transform node the batch is queued under that node's world.
    expectMatrixNear(batch.queuedWorld, batch.world, 0.0f);
  }
  EXPECT_TRUE(sameMatrix(collector->_world, Matrix44f(), 0.0f));
  EXPECT_EQ(collector->_overrideCamera, nullptr);
}

// Outer (100, 0, 0) turned a quarter about y, inner (0, 50, 0) scaled by 2
// below it: the inner probe sees the main and cull cameras through the
// inner node's own inverse world matrix, and the own frustum carried through
// both local matrices.
TEST_F(TransformTraversalTest, NestedNodesSeeTheCollectorsOwnCamerasNotCompounded) {
  PassCamera cullCamera;
  cullCamera.setLookAt({5, 5, 5}, {0, 0, 0}, {0, 1, 0});
  cullCamera.setPerspective(1.0f, 1.0f, 0.5f, 1000.0f);
  camera.setLookAt({3, 4, 20}, {100, 50, 0}, {0, 1, 0});
  collector->_cullCamera = &cullCamera;
  collector->_cullFlags = RenderCollector::kCullWithCullCamera | RenderCollector::kCullOwnFrustum |
                          RenderCollector::kCullNoFrustum;
  collector->_frustum = cullCamera.getFrustum();

  auto outer =
      transformNode(productOf(translationMatrix(100, 0, 0), rotationMatrix(1.5707963f, 0, 1, 0)));
  auto inner = transformNode(productOf(translationMatrix(0, 50, 0), scaleMatrix(2, 2, 2)));
  auto outerProbe = create<TraversalProbeNode>("TraversalProbeNode");
  auto innerProbe = create<TraversalProbeNode>("TraversalProbeNode");
  outerProbe->setCullDistance(-1.0f);
  innerProbe->setCullDistance(-1.0f);
  outer->append(outerProbe.get());
  outer->append(inner.get());
  inner->append(innerProbe.get());
  outer->setMatrices(Matrix44f(), Matrix44f(), true);
  outer->cullAndCollect(device, collector.get());
  ASSERT_EQ(outerProbe->visits, 1);
  ASSERT_EQ(innerProbe->visits, 1);

  const Matrix44f mainToWorld = matrixFrom(camera.getViewMatrix());
  const Matrix44f cullToWorld = matrixFrom(cullCamera.getViewMatrix());
  for (auto [probe, node] :
       {std::pair{outerProbe.get(), outer.get()}, std::pair{innerProbe.get(), inner.get()}}) {
    expectMatrixNear(probe->world, node->getWorldMatrix(), 0.0f);
    expectMatrixNear(probe->activeCameraToWorld,
                     productOf(node->getInverseWorldMatrix(), mainToWorld), 1e-4f);
    expectMatrixNear(probe->cullCameraToWorld,
                     productOf(node->getInverseWorldMatrix(), cullToWorld), 1e-4f);
  }
  EXPECT_NE(outerProbe->active, innerProbe->active);
  // The own frustum's planes hold the same points in every space: a point
  // of the inner space and its world image give the same plane value.
  const Vector3f local(0.3f, -2.0f, 1.5f);
  const Vector3f seen = pointThrough(inner->getWorldMatrix(), local);
  const Frustum worldFrustum = cullCamera.getFrustum();
  for (int p = 0; p < 6; ++p) {
    const FrustumPlane& a = innerProbe->frustum.planes[p];
    const FrustumPlane& b = worldFrustum.planes[p];
    EXPECT_NEAR(a.a * local.x + a.b * local.y + a.c * local.z + a.d,
                b.a * seen.x + b.b * seen.y + b.c * seen.z + b.d, 1e-3f);
    EXPECT_TRUE(a.signsDirty);
  }
}

// The collector's world matrix, cameras and own frustum come back exactly,
// whether the subtree was drawn, a child was culled or the node is hidden,
// and also when the collector held an override and a second cull camera of
// its own before.
TEST_F(TransformTraversalTest, CollectorIsRestoredAfterTheSubtree) {
  PassCamera cullCamera = camera;
  PassCamera ownOverride = camera;
  PassCamera ownSecond = camera;
  struct Case {
    const char* label;
    float childZ;  // the probe's box along the transform's -z
    int show;
    bool presetCameras;
    uint32_t cullFlags;
    int expectedVisits;
  };
  const Case cases[] = {
      {"drawn", -10, 1, false, 0, 1},
      {"child culled", 30, 1, false, 0, 0},
      {"node hidden", -10, 0, false, 0, 0},
      {"cull camera and own frustum", -10, 1, false, 9, 1},
      {"culled under cull camera and own frustum", 30, 1, false, 9, 0},
      {"cameras of the collector's own", -10, 1, true, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    collector->reset();
    collector->_cullFlags = c.cullFlags;
    collector->_cullCamera = &cullCamera;
    collector->_overrideCamera = c.presetCameras ? &ownOverride : nullptr;
    collector->_cullCamera2 = c.presetCameras ? &ownSecond : nullptr;
    collector->_frustum = camera.getFrustum();
    collector->_world = productOf(translationMatrix(1, 2, 3), rotationMatrix(0.4f, 0, 0, 1));
    const CollectorState before(*collector);

    auto node =
        transformNode(productOf(translationMatrix(0, 0, -5), rotationMatrix(0.2f, 0, 1, 0)));
    auto probe = create<TraversalProbeNode>("TraversalProbeNode");
    probe->testBox.center[2] = c.childZ;
    probe->testBox.extent[0] = probe->testBox.extent[1] = probe->testBox.extent[2] = 1.0f;
    probe->setCullDistance(-1.0f);
    node->append(probe.get());
    node->setMatrices(Matrix44f(), Matrix44f(), true);
    node->setShow(c.show);
    node->cullAndCollect(device, collector.get());
    EXPECT_EQ(probe->visits, c.expectedVisits);
    if (probe->visits == 1) {
      EXPECT_TRUE(sameMatrix(probe->world, node->getWorldMatrix(), 0.0f));
      EXPECT_NE(probe->active, c.presetCameras ? &ownOverride : &camera);
    }
    expectRestored(*collector, before);
  }
}

// A clip plane under transform nodes: the box is culled exactly when its
// world box (the local box through the nodes' matrices) lies strictly on the
// normal's side of the plane. Only the cull object decides here.
TEST_F(TransformTraversalTest, ClipPlaneCullsTheWorldBoxUnderTransformNodes) {
  struct Case {
    const char* label;
    Matrix44f outer;
    Matrix44f inner;
    float plane[4];
    float centerY, halfY;  // the local box, 1 wide and deep
    bool culled;
  };
  const Matrix44f none;
  const Case cases[] = {
      {"below the plane, moved above it",
       translationMatrix(0, 10, 0),
       none,
       {0, 1, 0, 0},
       -2,
       1,
       true},
      {"moved to touch the plane", translationMatrix(0, 1, 0), none, {0, 1, 0, 0}, 0, 1, false},
      {"above the plane, moved below it",
       translationMatrix(0, -10, 0),
       none,
       {0, 1, 0, 0},
       5,
       1,
       false},
      {"water at 2, moved wholly below",
       translationMatrix(0, -5, 0),
       none,
       {0, -1, 0, 2},
       2,
       1,
       true},
      {"water at 2, reaching it", translationMatrix(0, -1, 0), none, {0, -1, 0, 2}, 2, 1, false},
      {"nested moves add up",
       translationMatrix(0, 3, 0),
       translationMatrix(0, 3, 0),
       {0, 1, 0, 0},
       -5,
       0.5f,
       true},
      {"nested, just short",
       translationMatrix(0, 3, 0),
       translationMatrix(0, 1, 0),
       {0, 1, 0, 0},
       -5,
       1.5f,
       false},
      {"scaled down above",
       translationMatrix(0, 2, 0),
       scaleMatrix(0.1f, 0.1f, 0.1f),
       {0, 1, 0, 0},
       -10,
       5,
       true},
      {"scaled up across",
       translationMatrix(0, 2, 0),
       scaleMatrix(3, 3, 3),
       {0, 1, 0, 0},
       -1,
       1,
       false},
      {"turned upside down",
       translationMatrix(0, 4, 0),
       rotationMatrix(3.1415927f, 1, 0, 0),
       {0, 1, 0, 0},
       2,
       1,
       true},
      {"turned onto its side across",
       translationMatrix(0, 0.25f, 0),
       rotationMatrix(1.5707963f, 0, 0, 1),
       {0, 1, 0, 0},
       3,
       0.5f,
       false},
      {"slanted plane", translationMatrix(10, 10, 0), none, {1, 1, 0, -1}, 0, 1, true},
  };
  CullClipPlane clip;
  camera.cullObject = &clip;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    collector->reset();
    collector->_cullFlags = RenderCollector::kCullNoFrustum;
    std::copy(std::begin(c.plane), std::end(c.plane), clip.plane);
    auto outer = transformNode(c.outer);
    auto inner = transformNode(c.inner);
    auto probe = create<TraversalProbeNode>("TraversalProbeNode");
    probe->testBox.center[1] = c.centerY;
    probe->testBox.extent[0] = probe->testBox.extent[2] = 0.5f;
    probe->testBox.extent[1] = c.halfY;
    probe->setCullDistance(-1.0f);
    outer->append(inner.get());
    inner->append(probe.get());
    outer->setMatrices(Matrix44f(), Matrix44f(), true);
    // The oracle: the plane's smallest value over the world box's corners.
    const Box worldBox = probe->getBoundingBox(true).transformed(inner->getWorldMatrix());
    float lowest = 1e30f;
    for (int corner = 0; corner < 8; ++corner) {
      float value = c.plane[3];
      for (int axis = 0; axis < 3; ++axis)
        value += c.plane[axis] *
                 (worldBox.center[axis] +
                  ((corner >> axis) & 1 ? worldBox.extent[axis] : -worldBox.extent[axis]));
      lowest = std::min(lowest, value);
    }
    EXPECT_EQ(lowest > 0.0f, c.culled);
    outer->cullAndCollect(device, collector.get());
    EXPECT_EQ(probe->visits, c.culled ? 0 : 1);
    EXPECT_TRUE(sameMatrix(collector->_world, Matrix44f(), 0.0f));
  }
  camera.cullObject = nullptr;
}

}  // namespace
}  // namespace orvix::test
