// The node's occlusion test: one query per camera slot and occlusion
// frame, the box drawn for it, boxes near the camera counted visible, and a
// device without queries.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "orvix/engine/render_datas.h"
#include "orvix/glrender/frame_values.h"
#include "render_queue_fixture.h"

namespace orvix::test {
namespace {

// Keeps the world matrix of the box the test draws.
class OcclusionSpyCollector : public RenderCollector {
 public:
  std::vector<Matrix44f> drawn;
  void drawUnitBox(orvix::glrender::IRenderDevice* device, const Matrix44f& world) override {
    drawn.push_back(world);
    RenderCollector::drawUnitBox(device, world);
  }
};

class OcclusionTest : public RenderQueueTest {
 protected:
  void SetUp() override {
    RenderQueueTest::SetUp();
    orvix::glrender::g_OcclusionFrame = 5;
    camera.occlusionSlot = 2;
    spy._mainCamera = &camera;
    node = create<TestDrawable>("TestDrawable");
    node->testBox.center[0] = 1, node->testBox.center[1] = 2, node->testBox.center[2] = 3;
    node->testBox.extent[0] = 1, node->testBox.extent[1] = 0.2f, node->testBox.extent[2] = 1;
    entry.nodeBox = node->getBoundingBox(true);  // as collection queues it
    entry.distance = 20.0f;
    entry.queuedWorld.MakeTranslation(0, 0, -20);
  }
  void TearDown() override {
    node = nullptr;
    RenderQueueTest::TearDown();
  }
  std::vector<std::string> queryCalls() const {
    std::vector<std::string> out;
    for (const std::string& call : device->calls)
      if (call.rfind("CreateOcclusionQuery", 0) == 0 || call.rfind("Begin q", 0) == 0 ||
          call.rfind("End q", 0) == 0)
        out.push_back(call);
    return out;
  }

  OcclusionSpyCollector spy;
  AutoRef<TestDrawable> node;
  RenderQueueEntry entry;
};

TEST_F(OcclusionTest, DrawsTheBoxInsideOneQueryPerFrame) {
  device->calls.clear();
  node->testOcclusion(device, &spy, &entry);
  EXPECT_EQ(queryCalls(),
            (std::vector<std::string>{"CreateOcclusionQuery -> q1", "Begin q1", "End q1"}));
  const orvix::engine::OcclusionRecord* record = node->getOcclusionRecord(2);
  EXPECT_TRUE(record->pending);
  EXPECT_EQ(record->lastTestFrame, 5u);
  // The unit box becomes the node's box (at least 1.1 high) under the
  // entry's queued world.
  ASSERT_EQ(spy.drawn.size(), 1u);
  const float expected[16] = {2, 0, 0, 1, 0, 1.1f, 0, 2, 0, 0, 2, -17, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(spy.drawn[0].data()[i], expected[i]) << i;
  EXPECT_FALSE(device->callsStartingWith("SetTransform").empty());

  // Again in the same occlusion frame: nothing.
  device->calls.clear();
  node->testOcclusion(device, &spy, &entry);
  EXPECT_TRUE(queryCalls().empty());
  // The next frame reuses the query.
  orvix::glrender::g_OcclusionFrame = 6;
  node->testOcclusion(device, &spy, &entry);
  EXPECT_EQ(queryCalls(), (std::vector<std::string>{"Begin q1", "End q1"}));
}

TEST_F(OcclusionTest, BoxReachingTheNearPlaneCountsVisibleWithoutQuery) {
  struct Case {
    const char* label;
    float distance;
    bool queried;
  };
  // Rotated half extent (1, 0.2, 1): length squared 2.04; near plane 0.5.
  const Case cases[] = {
      {"far enough", 2.0f, true},
      {"within reach", 1.9f, false},
      {"nearer than the near plane: no near test", 0.4f, true},
  };
  // The near plane the pass was collected with decides; the camera's own
  // may already be the next frame's.
  spy._nearPlane = 0.5f;
  camera.nearPlane = 100.0f;
  for (const Case& c : cases) {
    orvix::glrender::g_OcclusionFrame++;
    device->calls.clear();
    orvix::engine::OcclusionRecord* record = node->getOcclusionRecord(2);
    record->pending = true;
    record->visibleSamples = 0;
    entry.distance = c.distance;
    node->testOcclusion(device, &spy, &entry);
    EXPECT_EQ(!queryCalls().empty(), c.queried) << c.label;
    if (!c.queried) {
      EXPECT_FALSE(record->pending) << c.label;
      EXPECT_EQ(record->visibleSamples, 1000u) << c.label;
    }
  }
}

TEST_F(OcclusionTest, DeviceWithoutQueriesLeavesTheNodeVisible) {
  device->refuseQueries = true;
  device->calls.clear();
  node->testOcclusion(device, &spy, &entry);
  EXPECT_EQ(queryCalls(), (std::vector<std::string>{"CreateOcclusionQuery -> null"}));
  const orvix::engine::OcclusionRecord* record = node->getOcclusionRecord(2);
  EXPECT_EQ(record->query, nullptr);
  EXPECT_FALSE(record->pending);
  EXPECT_EQ(record->visibleSamples, 1000u);
  EXPECT_TRUE(spy.drawn.empty());
}

TEST_F(OcclusionTest, OnlyTheMainCamerasSlotTests) {
  PassCamera other;
  other.occlusionSlot = 3;
  spy._overrideCamera = &other;
  camera.occlusionSlot = -1;
  device->calls.clear();
  node->testOcclusion(device, &spy, &entry);
  EXPECT_TRUE(queryCalls().empty());
  EXPECT_EQ(node->getOcclusionRecord(3)->lastTestFrame, 0u);
}

// The draw of frame N tests the box its entry was queued with, while the
// main thread collects frame N+1 and may mark the node's bounds dirty and
// give it a new box: both threads start at one latch, so nothing orders
// the two.
TEST_F(OcclusionTest, TheDrawTestsTheBoxTheNodeHadWhenItWasQueued) {
  orvix::engine::RenderDatas batch;
  Skin2::Ref skin = makeSkin2(1);
  spy.queueSkin2Batch(&batch, entry.queuedWorld, entry.queuedWorld, skin.get(), node.get(), 1, 2,
                      20.0f, skin->_nShaderId, 0, orvix::engine::TextureRef());
  ASSERT_EQ(spy.bucket(1)._byState.size(), 1u);
  RenderQueueEntry* queued = spy.bucket(1)._byState[0].second;
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_EQ(queued->nodeBox.center[axis], node->testBox.center[axis]) << axis;
    EXPECT_EQ(queued->nodeBox.extent[axis], node->testBox.extent[axis]) << axis;
  }
  queued->queuedWorld = entry.queuedWorld;

  std::latch start(2);
  std::thread draw([&] {
    start.arrive_and_wait();
    node->testOcclusion(device, &spy, queued);
  });
  start.arrive_and_wait();
  node->testBox.center[0] = 50.0f;  // the next frame's box
  node->setBoundsDirty(true);
  orvix::glrender::g_FrameTick += 1;
  node->getBoundingBox(true);
  draw.join();
  ASSERT_EQ(spy.drawn.size(), 1u);
  const float expected[16] = {2, 0, 0, 1, 0, 1.1f, 0, 2, 0, 0, 2, -17, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(spy.drawn[0].data()[i], expected[i]) << i;
  EXPECT_EQ(node->getBoundingBox(false).center[0], 50.0f);
  spy.clear();
}

}  // namespace
}  // namespace orvix::test
