#pragma once
// The world of the tests of groups that change how their subtree meets the
// camera (constant-position, 3D interface and billboard groups): a drawable
// that queues its render data under its world matrix and notes what the
// collector held when it was visited, one main pass seen from a chosen
// eye, the batches it queued, and a pick through a group class.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "orvix/engine/group.h"
#include "orvix/engine/ntransform.h"
#include "orvix/kernel/attrib_value.h"
#include "render_queue_fixture.h"
#include "support/matrix_builders.h"

namespace orvix::test {

class PassGroupBatchNode : public TestDrawable {
 public:
  RenderDatas* data = nullptr;
  Skin2* material = nullptr;
  int visits = 0;
  int32_t constantPositionSeen = -1;
  int32_t billboardSeen = -1;
  uint32_t cullFlagsSeen = 0;
  void collectRenderDatas(orvix::glrender::IRenderDevice* device,
                          RenderCollector* collector) override {
    ++visits;
    constantPositionSeen = collector->_cameraRelative;
    billboardSeen = collector->_billboard;
    cullFlagsSeen = collector->_cullFlags;
    collector->addSkin2RenderDatas(device, 1, data, getWorldMatrix(), Matrix44f(), this, material,
                                   1);
  }
};

inline orvix::kernel::AttribVec3 attribVec3(float x, float y, float z) {
  orvix::kernel::AttribVec3 out;
  out.v[0] = x;
  out.v[1] = y;
  out.v[2] = z;
  return out;
}

inline orvix::math::Vector3f translationOf(const Matrix44f& m) {
  return {m.data()[3], m.data()[7], m.data()[11]};
}

inline void expectTranslation(const Matrix44f& m, const orvix::math::Vector3f& at) {
  EXPECT_NEAR(m.data()[3], at.x, 1e-4f);
  EXPECT_NEAR(m.data()[7], at.y, 1e-4f);
  EXPECT_NEAR(m.data()[11], at.z, 1e-4f);
}

inline bool matricesNear(const Matrix44f& a, const Matrix44f& b) {
  for (int i = 0; i < 16; ++i)
    if (std::fabs(a.data()[i] - b.data()[i]) > 1e-4f) return false;
  return true;
}

class PassGroupTest : public RenderQueueTest {
 protected:
  void SetUp() override {
    RenderQueueTest::SetUp();
    registerOnce<PassGroupBatchNode>("PassGroupBatchNode");
    orvix::glrender::g_CurrentViewMatrix.identity();
    material = makeSkin2(300);
    data = boxAt(0, 0, 0);
  }

  // A drawable with a unit box at its origin; cullDistance as given.
  AutoRef<PassGroupBatchNode> leaf(float cullDistance = -1.0f) {
    auto node = create<PassGroupBatchNode>("PassGroupBatchNode");
    node->testBox.extent[0] = node->testBox.extent[1] = node->testBox.extent[2] = 0.5f;
    node->data = data.get();
    node->material = material.get();
    node->setCullDistance(cullDistance);
    return node;
  }
  // A transform group of the class, made by name, with its local matrix.
  template <class T>
  AutoRef<T> transformNode(const char* className, const Matrix44f& local) {
    auto node = create<T>(className);
    EXPECT_TRUE(node) << className;
    if (node) node->setMatrix(local.data());
    return node;
  }
  // One main pass seen from the eye looking at the target.
  void collectFrom(orvix::engine::Node& root, const orvix::math::Vector3f& eye,
                   const orvix::math::Vector3f& target) {
    ++orvix::glrender::g_FrameTick;
    camera.setLookAt(eye, target, {0, 1, 0});
    collector->reset();
    collector->_view = matrixFrom(camera.getViewMatrix());
    orvix::glrender::g_CurrentViewMatrix = collector->_view;
    root.cullAndCollect(device, collector.get());
  }
  std::vector<RenderQueueEntry*> queued() {
    std::vector<RenderQueueEntry*> out;
    for (auto& [list, entry] : entries(*collector, 1)) out.push_back(entry);
    return out;
  }
  // Picks straight through a drawable below a group of the class (below a
  // root group with a collision space): whether the group and the drawable
  // were hit, and the drawable's collision space.
  struct PickThrough {
    bool groupHit = false;
    bool childHit = false;
    bool childHasSpace = false;
  };
  PickThrough pickThrough(const char* className) {
    PickThrough out;
    auto root = create<orvix::engine::Group>("Group");
    root->createODESpace();
    auto group = transformNode<orvix::engine::Ntransform>(className, Matrix44f());
    auto drawn = leaf();
    if (!group) return out;
    root->append(group);
    group->append(drawn);
    ++orvix::glrender::g_FrameTick;
    orvix::engine::PickQuery query;
    const float ray[7] = {0, 0, -5, 0, 0, 1, 0};
    std::copy(std::begin(ray), std::end(ray), query.ray);
    root->pickRay(query);
    for (const orvix::engine::PickQuery::Hit& hit : query.hits) {
      out.groupHit = out.groupHit || hit.node.get() == group.get();
      out.childHit = out.childHit || hit.node.get() == drawn.get();
    }
    out.childHasSpace = drawn->getCollisionSpace() != nullptr;
    return out;
  }

  Skin2::Ref material;
  std::unique_ptr<RenderDatas> data;
};

}  // namespace orvix::test
