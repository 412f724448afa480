// The rendering camera: collectors made on demand with the camera's flags,
// freezing, the draw bracket, and path playback with timed moves, returns
// and blend-in.
#include "camera_view_fixture.h"
#include "orvix/engine/camera_path.h"
#include "orvix/engine/path.h"
#include "orvix/engine/render_collector.h"
#include "support/capture_appender.h"

namespace orvix::test {
namespace {

using orvix::engine::Camera;
using orvix::engine::CameraPath;
using orvix::engine::Path;
using orvix::math::Vector3f;

// The tolerance leaves room for interpolation and for rebuilding the eye from the camera's matrix.
void expectNear(const Vector3f& got, const Vector3f& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

// getLookAt accepts null for the parts the caller does not want.
Vector3f eyeOf(const Camera& camera) {
  Vector3f eye;
  camera.getLookAt(&eye, nullptr, nullptr);
  return eye;
}

// An eye path with two keys, at 0 and at time, and no target path. The local reference to the eye
// path ends on return, so the camera path has to hold one of its own.
utils::AutoRef<CameraPath> straightPath(const Vector3f& from, const Vector3f& to, int32_t time) {
  utils::AutoRef<CameraPath> path(q5Kernel_CreateObject("CameraPath"));
  utils::AutoRef<Path> eye(q5Kernel_CreateObject("Path"));
  eye->insertKey(0, from);
  eye->insertKey(time, to);
  path->setEyePath(eye.get());
  return path;
}

using CameraTest = CameraViewTest;

TEST_F(CameraTest, CollectorsAreMadeOnDemandWithTheCamerasFlags) {
  Camera camera;
  EXPECT_FALSE(camera.hasCollectors());
  // The camera has to remember the flags until the first request for a collector makes them.
  camera.setRenderFlags(4);  // before the collectors exist
  camera.setPassFlags(0);
  auto* collect = camera.getRenderCollector();
  auto* draw = camera.getDrawCollector();
  ASSERT_NE(collect, draw);
  EXPECT_EQ(collect->_layerMask, 4u);
  EXPECT_EQ(draw->_layerMask, 4u);
  camera.setRenderFlags(1);  // after: both at once
  EXPECT_EQ(collect->_layerMask, 1u);
  EXPECT_EQ(draw->_layerMask, 1u);
  // The widget camera: renderFlags 16, passFlags 0 collects with mask 0.
  camera.setRenderFlags(Camera::kWidgetCamera);
  camera.collect(nullptr, nullptr);
  // Collecting applies the pass flags, still 0 from above, to the render collector only; the draw
  // collector keeps the full mask 16.
  EXPECT_EQ(collect->_layerMask, 0u);
  EXPECT_EQ(draw->_layerMask, 16u);
  EXPECT_EQ(collect->_mainCamera, &camera);
  // Drops both collectors, so the pointers taken above are not used after this.
  camera.releaseRenderData();
  EXPECT_FALSE(camera.hasCollectors());
}

TEST_F(CameraTest, FreezingKeepsTheListsAndTheDrawCollectorFollowsTheCamera) {
  Camera camera;
  auto* collect = camera.getRenderCollector();
  auto* draw = camera.getDrawCollector();
  // Unfrozen, a swap exchanges the two roles. Swapping twice puts them back before the freeze, so
  // the pointers compare directly with the first ones.
  camera.swapRenderCollectors();
  EXPECT_EQ(camera.getRenderCollector(), draw);
  camera.swapRenderCollectors();
  camera.setFreezeCollection(true);
  camera.setLookAt({1, 2, 3}, {1, 2, 0}, {0, 1, 0});
  camera.collect(nullptr, nullptr);
  camera.swapRenderCollectors();
  EXPECT_EQ(camera.getRenderCollector(), collect);  // pointers stay
  EXPECT_EQ(camera.getDrawCollector(), draw);
  // Elements 3, 7 and 11 are the translation column. They hold the eye itself, not its negative,
  // so this matrix places the camera in the world.
  EXPECT_FLOAT_EQ(draw->_view.data()[3], 1.0f);  // but the matrices follow
  EXPECT_FLOAT_EQ(draw->_view.data()[7], 2.0f);
  EXPECT_FLOAT_EQ(draw->_view.data()[11], 3.0f);
}

TEST_F(CameraTest, DrawClearsAsAskedAndRestoresTheViewport) {
  FrameDevice device;
  Camera camera;
  camera.draw(&device);  // no collectors: nothing
  EXPECT_TRUE(device.calls.empty());
  // Called only to make the collectors; without them draw returns before it touches the device.
  camera.getRenderCollector();
  camera.setViewport(10, 20, 30, 40);
  camera.setClearColour(true);
  camera.setClearDepth(false);
  camera.draw(&device);
  // The recording device writes one letter per buffer, so this is a clear of colour alone, with
  // depth off as asked.
  EXPECT_EQ(device.count("Clear c--"), 1u);
  EXPECT_EQ(device.callsStartingWith("SetClearColor").size(), 1u);
  // Pushes and pops must match, or each drawn camera would leave entries on the device's matrix
  // stacks.
  EXPECT_EQ(device.callsStartingWith("PushMatrix").size(), 2u);
  EXPECT_EQ(device.callsStartingWith("PopMatrix").size(), 2u);
  EXPECT_EQ(device.viewport[0], 0);  // the recording device's own viewport again
  EXPECT_EQ(device.viewport[2], 800);
}

TEST_F(CameraTest, MoveToReachesTheEyeAfterItsDurationAndKeepsTheTarget) {
  Camera camera;
  camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  CaptureAppender log;
  // With no eye, target or up there is nothing to move, so the call is refused with a message.
  EXPECT_FALSE(camera.moveTo(1000, nullptr, nullptr, nullptr, false, 0));
  EXPECT_TRUE(log.contains("[Camera::moveTo]: Invalid params."));
  const Vector3f eye(10, 0, 0);
  ASSERT_TRUE(camera.moveTo(1000, &eye, nullptr, nullptr, false, 0));
  camera.update(0, 500);
  expectNear(eyeOf(camera), {5, 0, 0});
  // 5500 in total against a duration of 1000. Passing the end must still apply the last key and
  // not stop at the 5 reached before.
  camera.update(0, 5000);  // jumps past the last key: placed exactly there, then ends
  expectNear(eyeOf(camera), {10, 0, 0});
  EXPECT_FALSE(camera.isPlaying());
  // Still looking at the target it had: (0, 0, -1).
  Vector3f target;
  camera.getLookAt(nullptr, &target, nullptr);
  // Only the direction is checked, since the target may come back at another distance along the
  // view. From (10, 0, 0) towards (0, 0, -1) it is (-10, 0, -1), negative in x and z.
  const Vector3f ahead(target.x - 10, target.y, target.z);
  EXPECT_LT(ahead.x, 0.0f);
  EXPECT_LT(ahead.z, 0.0f);
}

TEST_F(CameraTest, RestoreReturnsToThePlacementBeforeTheFirstPath) {
  Camera camera;
  camera.setLookAt({1, 1, 1}, {1, 1, 0}, {0, 1, 0});
  const auto first = straightPath({5, 0, 0}, {6, 0, 0}, 100);
  const auto second = straightPath({7, 0, 0}, {8, 0, 0}, 100);
  ASSERT_TRUE(camera.playCameraPath(first.get(), nullptr, {0, 0, 0}, true, 0, false, 0));
  camera.update(0, 50);
  // Starts while the first path is half-way, at (5.5, 0, 0). The placement to restore must remain
  // the one saved before the first path, not this one.
  ASSERT_TRUE(camera.playCameraPath(second.get(), nullptr, {0, 0, 0}, true, 0, false, 0));
  camera.update(0, 200);  // ends and restores at once
  EXPECT_FALSE(camera.isPlaying());
  expectNear(eyeOf(camera), {1, 1, 1});
  // No path: any playback stops, false.
  EXPECT_FALSE(camera.playCameraPath(nullptr, nullptr, {0, 0, 0}, false, 0, false, 0));
}

TEST_F(CameraTest, TimedReturnGlidesBackAndDoesNotSnapAfterwards) {
  Camera camera;
  camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  const auto path = straightPath({10, 0, 0}, {20, 0, 0}, 100);
  ASSERT_TRUE(camera.playCameraPath(path.get(), nullptr, {0, 0, 0}, true, 400, false, 0));
  // The return of 400 runs from (20, 0, 0) to the saved (0, 0, 0), and the camera counts as
  // playing meanwhile. After 200 it is at x = 10, after 400 at x = 0.
  camera.update(0, 100);  // path ends at (20, 0, 0): the return starts
  EXPECT_TRUE(camera.isPlaying());
  camera.update(0, 200);
  expectNear(eyeOf(camera), {10, 0, 0});  // half-way back
  camera.update(0, 200);
  EXPECT_FALSE(camera.isPlaying());
  expectNear(eyeOf(camera), {0, 0, 0});
}

TEST_F(CameraTest, BlendInStartsWhereTheCameraIs) {
  Camera camera;
  camera.setLookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  const auto path = straightPath({10, 0, 0}, {20, 0, 0}, 100);
  ASSERT_TRUE(camera.playCameraPath(path.get(), nullptr, {0, 0, 0}, false, 0, true, 200));
  // An update of zero time already places the camera, so the start of the blend can be seen. Over
  // 200 it then moves from x = 0 to the path's first key at x = 10, passing 5 at 100.
  camera.update(0, 0);
  expectNear(eyeOf(camera), {0, 0, 0});
  camera.update(0, 100);
  expectNear(eyeOf(camera), {5, 0, 0});
  camera.update(0, 100);  // on the path's first key
  expectNear(eyeOf(camera), {10, 0, 0});
  // The caller's path was not changed: the camera plays a copy.
  EXPECT_EQ(path->getEyePath()->keys().size(), 2u);
  // Had the blend shifted the caller's keys to make room for itself, the first one would no longer
  // be at 0.
  EXPECT_EQ(path->getEyePath()->keys().front().time, 0);
}

bool g_inWater = false;

TEST_F(CameraTest, UnderWaterReachesBothCollectors) {
  Camera camera;
  camera.updateUnderWater();  // no water side: never under water
  EXPECT_FALSE(camera.isUnderWater());
  // The water test is global to the engine, so it is taken away again at the end, before another
  // test's camera can reach it.
  orvix::engine::SetUnderWaterTest([](const Vector3f& p) { return g_inWater && p.y < 0.0f; });
  camera.setLookAt({0, -1, 0}, {0, -1, -1}, {0, 1, 0});
  g_inWater = true;
  camera.updateUnderWater();
  EXPECT_TRUE(camera.isUnderWater());
  // The collectors are first made here, after the camera went under water, so the flag has to be
  // applied at creation. The update further down has to reach collectors that exist already.
  EXPECT_TRUE(camera.getRenderCollector()->_jitterFlag);  // made with the flag
  camera.setLookAt({0, 1, 0}, {0, 1, -1}, {0, 1, 0});
  camera.updateUnderWater();
  EXPECT_FALSE(camera.getRenderCollector()->_jitterFlag);
  EXPECT_FALSE(camera.getDrawCollector()->_jitterFlag);
  orvix::engine::SetUnderWaterTest(nullptr);
}

// Notes each call in a log shared by all instances, because the camera owns its queue and destroys
// it before the test reads the log.
struct RecordingQueue : orvix::engine::PostEffectQueueBase {
  static std::vector<std::string>& log() {
    static std::vector<std::string> calls;
    return calls;
  }
  void addPostEffect(const char* name) override { log().push_back(std::string("add ") + name); }
  void removePostEffect(const char* name) override {
    log().push_back(std::string("remove ") + name);
  }
  void clearEffects() override { log().push_back("clear"); }
  void release() override { log().push_back("release"); }
  void update(orvix::glrender::IRenderDevice*) override { log().push_back("update"); }
};

TEST_F(CameraTest, PostEffectsGoThroughTheFactoryAndWithoutOneActAsAnEmptyQueue) {
  {
    CaptureAppender log;
    Camera camera;
    // Switching bloom off must not create a queue or collectors just to remove an effect from
    // them.
    camera.setBloomEnabled(false);  // no queue: nothing made
    EXPECT_FALSE(camera.hasCollectors());
    camera.addPostEffect("PostEffectBloom");
    EXPECT_TRUE(log.contains("[PostEffectQueue::addPostEffect] create PostEffectBloom failed."));
    // Collecting must also work after the effect could not be created.
    camera.collect(nullptr, nullptr);
  }
  // The log is static and would otherwise carry entries over from an earlier run of this test.
  RecordingQueue::log().clear();
  orvix::engine::SetPostEffectQueueFactory(
      [] { return std::unique_ptr<orvix::engine::PostEffectQueueBase>(new RecordingQueue); });
  {
    Camera camera;
    camera.setBloomEnabled(true);
    // The queue's drawing reaches the camera's own queue.
    EXPECT_EQ(orvix::engine::GetPostEffects(&camera), camera.getPostEffects());
    EXPECT_NE(camera.getPostEffects(), nullptr);
    camera.collect(nullptr, nullptr);
    camera.removePostEffect("X");
    camera.clearPostEffects();
  }
  orvix::engine::SetPostEffectQueueFactory(nullptr);
  // Bloom adds its effect, collect updates the queue, and the two explicit calls follow. The
  // release comes from the camera's end at the close of the block, which is why the log is read
  // after it.
  EXPECT_EQ(RecordingQueue::log(), (std::vector<std::string>{"add PostEffectBloom", "update",
                                                             "remove X", "clear", "release"}));
}

}  // namespace
}  // namespace orvix::test
