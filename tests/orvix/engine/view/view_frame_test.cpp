// The frame: synchronous and threaded frames on the recording device, the
// semaphores forced into each overlap through the blocking-wait hook, the
// preparation's device work on the main thread and the draws of threaded
// frames on the render thread, the occlusion frame, the screenshot and the
// statistics. No test sleeps.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include <fstream>
#include <iterator>
#include "camera_view_fixture.h"
#include "even_kernel_frame.h"
#include "orvix/basic/base_image.h"
#include "orvix/basic/image_codec.h"
#include "orvix/basic/q5_image.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/occlusion_frame.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/engine/render_queue.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/resource.h"
#include "orvix/kernel/vfs/rwops.h"
#include "orvix/kernel/vfs/vfs.h"
#include "platform/handles.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace orvix::test {
namespace {

using orvix::engine::Camera;
using orvix::engine::GetRenderSemaphores;

// Gates the blocking-wait hook opens: the hook runs on the thread about to
// block, with the handles' locks held, so it only signals.
std::atomic<int> g_blockedWaits{0};
void countBlockedWait() { g_blockedWaits.fetch_add(1); }

class FrameTest : public CameraViewTest {
 protected:
  void SetUp() override {
    CameraViewTest::SetUp();
    orvix::test::startEvenKernelFrame();
    view.attach(&device, &window);
  }
  void TearDown() override {
    platform::setBlockingWaitHook(nullptr);
    view.setAsynRender(false);
    CameraViewTest::TearDown();
  }
  // The first draw opens drawing and waits for finish; draws counts them.
  void holdFirstDraw(Gate& drawing, Gate& finish, int& draws) {
    view.whileDrawn = [&drawing, &finish, &draws] {
      if (++draws == 1) {
        drawing.open();
        finish.wait();
      }
    };
  }
  FrameDevice device;
  FrameWindow window{64, 32};
  HeldView view;
};

TEST_F(FrameTest, SynchronousFrameDrawsOnTheMainThreadInOrder) {
  const bool parity = orvix::engine::g_FrameParity;
  view.renderScene(nullptr, nullptr, true);
  std::vector<std::string> order;
  for (const ThreadStep& step : device.steps()) {
    order.push_back(step.what);
    EXPECT_EQ(step.thread, std::this_thread::get_id());
  }
  EXPECT_EQ(order,
            (std::vector<std::string>{"UpdateResources", "BeginFrame", "Clear -d-", "Present"}));
  EXPECT_NE(orvix::engine::g_FrameParity, parity);
}

// Device work posted from a thread without the context waits for the next
// frame's preparation on the drawing thread.
TEST_F(FrameTest, PostedDeviceJobsRunInTheNextPreparation) {
  std::thread poster([&] {
    view.postDeviceJob(
        [](orvix::glrender::IRenderDevice* d) { static_cast<FrameDevice*>(d)->note("job"); });
  });
  poster.join();
  EXPECT_EQ(view.pendingDeviceJobs(), 1u);
  view.renderScene(nullptr, nullptr, true);
  EXPECT_EQ(view.pendingDeviceJobs(), 0u);
  ASSERT_FALSE(device.steps().empty());
  EXPECT_EQ(device.steps().front().what, "job");
  EXPECT_EQ(device.steps().front().thread, std::this_thread::get_id());
  // From the thread that holds the context it runs at once.
  view.postDeviceJob(
      [](orvix::glrender::IRenderDevice* d) { static_cast<FrameDevice*>(d)->note("now"); });
  EXPECT_EQ(device.steps().back().what, "now");
}

class CountingRenderDatas : public orvix::engine::RenderDatas {
 public:
  std::vector<std::thread::id> updates;
  void update(orvix::glrender::IRenderDevice*) override {
    updates.push_back(std::this_thread::get_id());
  }
};

// The render data queued during collection are updated before the next
// draw, in the preparation: with the render thread on, on the main thread
// while the render thread waits, since once the frame is handed over their
// owners on the main thread may change or drop them.
TEST_F(FrameTest, PendingRenderDataUpdatesRunInThePreparation) {
  CountingRenderDatas data;
  orvix::engine::RenderQueue::pendingUpdates().push_back(&data);
  view.renderScene(nullptr, nullptr, true);
  ASSERT_EQ(data.updates.size(), 1u);
  EXPECT_EQ(data.updates[0], std::this_thread::get_id());
  EXPECT_TRUE(orvix::engine::RenderQueue::pendingUpdates().empty());
  view.setAsynRender(true);
  orvix::engine::RenderQueue::pendingUpdates().push_back(&data);
  view.renderScene(nullptr, nullptr, false);
  // Updated before the frame was handed over; collection may fill the list
  // again while the render thread draws.
  ASSERT_EQ(data.updates.size(), 2u);
  EXPECT_EQ(data.updates[1], std::this_thread::get_id());
  EXPECT_TRUE(orvix::engine::RenderQueue::pendingUpdates().empty());
  view.setAsynRender(false);
  EXPECT_EQ(data.updates.size(), 2u);
}

TEST_F(FrameTest, APassCameraIsCollectedOnly) {
  Camera reflection;
  reflection.setRenderFlags(1);
  const bool parity = orvix::engine::g_FrameParity;
  view.renderScene(&reflection, nullptr, false);
  EXPECT_TRUE(device.steps().empty());
  EXPECT_EQ(orvix::engine::g_FrameParity, parity);
  EXPECT_TRUE(reflection.hasCollectors());
}

// The main pass writes the scene-wide focus point (the eye it draws from)
// and the main camera's far distance; a pass camera writes neither.
TEST_F(FrameTest, TheMainPassWritesTheFocusPointAndTheFarDistance) {
  Camera& main = view.getMainCamera();
  main.setPerspective(1.0f, 2.0f, 0.5f, 750.0f);
  const orvix::math::Vector3f eye(12.0f, 3.0f, -40.0f);
  view.collectScene(&main, &eye);
  const orvix::math::Vector3f& focus = orvix::glrender::g_FocusPosition;
  EXPECT_EQ(focus.x, 12.0f);
  EXPECT_EQ(focus.y, 3.0f);
  EXPECT_EQ(focus.z, -40.0f);
  EXPECT_EQ(orvix::glrender::g_MainCameraFarDistance, 750.0f);
  Camera reflection;
  reflection.setRenderFlags(1);
  reflection.setPerspective(1.0f, 2.0f, 0.5f, 20.0f);
  const orvix::math::Vector3f other(1.0f, 1.0f, 1.0f);
  view.collectScene(&reflection, &other);
  EXPECT_EQ(orvix::glrender::g_FocusPosition.x, 12.0f);
  EXPECT_EQ(orvix::glrender::g_MainCameraFarDistance, 750.0f);
}

TEST_F(FrameTest, OcclusionFrameAdvancesOncePerTick) {
  orvix::engine::g_bEnableOccludeCulling = true;
  orvix::glrender::g_FrameTick = orvix::engine::g_OcclusionLastTick + 10;
  const uint32_t before = orvix::engine::g_OcclusionFrame;
  view.renderScene(nullptr, nullptr, true);
  EXPECT_TRUE(orvix::engine::g_OcclusionNewFrame);
  view.renderScene(nullptr, nullptr, true);  // same tick
  EXPECT_FALSE(orvix::engine::g_OcclusionNewFrame);
  EXPECT_EQ(orvix::engine::g_OcclusionFrame, before + 1);
  orvix::engine::g_bEnableOccludeCulling = false;
}

// The render thread draws; the preparation's device work (the per-frame
// device update) runs on the main thread, which takes the context from the
// waiting render thread for it.
TEST_F(FrameTest, ThreadedFrameDrawsOnTheRenderThreadAndBlocksTheNextSwap) {
  view.setAsynRender(true);
  EXPECT_NE(GetRenderSemaphores().start, 0u);
  // Hold the first threaded draw open.
  Gate drawing, finish;
  int draws = 0;
  holdFirstDraw(drawing, finish, draws);
  view.renderScene(nullptr, nullptr, false);  // returns before the frame is drawn
  drawing.wait();
  Camera& camera = view.getMainCamera();
  auto* collect = camera.getRenderCollector();
  // The next frame must wait for the draw: run it on another thread and
  // release the draw only once that thread is blocked on the done semaphore.
  g_blockedWaits = 0;
  platform::setBlockingWaitHook(&countBlockedWait);
  std::thread::id preparedOn;  // the second frame's caller
  std::thread next([&] {
    preparedOn = std::this_thread::get_id();
    view.renderScene(nullptr, nullptr, false);
  });
  while (g_blockedWaits.load() == 0) std::this_thread::yield();
  EXPECT_EQ(camera.getRenderCollector(), collect);  // no swap while drawing
  platform::setBlockingWaitHook(nullptr);
  finish.open();
  next.join();
  view.setAsynRender(false);
  EXPECT_EQ(draws, 2);
  // Each frame's device update on the thread that prepared it, holding the
  // context; everything else on the render thread.
  const std::thread::id main = std::this_thread::get_id();
  std::vector<std::thread::id> updatedOn;
  for (const ThreadStep& step : device.steps()) {
    if (step.what == "UpdateResources") {
      updatedOn.push_back(step.thread);
    } else {
      EXPECT_NE(step.thread, main) << step.what;
      EXPECT_NE(step.thread, preparedOn) << step.what;
    }
  }
  EXPECT_EQ(updatedOn, (std::vector<std::thread::id>{main, preparedOn}));
  for (const std::thread::id& preparer : {main, preparedOn})
    EXPECT_GE(std::count(window.acquiredOn.begin(), window.acquiredOn.end(), preparer), 1);
  EXPECT_EQ(device.count("Present"), 2u);
  for (const std::thread::id& on : view.drawnOn) EXPECT_NE(on, main);
  // Switching off hands the context back to the main thread.
  EXPECT_TRUE(window.OwnsContext());
  EXPECT_EQ(GetRenderSemaphores().start, 0u);
  EXPECT_EQ(GetRenderSemaphores().done, 0u);
}

// A window resize changes the main camera's viewport on the main thread
// while the render thread draws the frame collected before it: the draw
// sets the viewport it was collected with, and the next frame the new one.
// The resize waits only for the frame's start, so nothing orders it
// against the draw.
TEST_F(FrameTest, AResizeBesideTheDrawReachesTheNextFrame) {
  Camera& camera = view.getMainCamera();
  camera.setViewport(0, 0, 64, 32);
  view.setAsynRender(true);
  Gate started;
  device.atBeginFrame = [&started] { started.open(); };
  view.renderScene(nullptr, nullptr, false);
  started.wait();
  camera.setViewport(0, 0, 128, 96);
  view.renderScene(nullptr, nullptr, false);
  view.setAsynRender(false);
  device.atBeginFrame = nullptr;
  EXPECT_EQ(device.clearedSizes(), (std::vector<std::pair<int, int>>{{64, 32}, {128, 96}}));
}

TEST_F(FrameTest, TheRenderThreadDrawsTheListedCamerasNotTheGivenOne) {
  Camera first, second;
  first.getRenderCollector();
  second.getRenderCollector();
  view.cameras() = {&first, &second};
  view.setAsynRender(true);
  view.renderScene(nullptr, nullptr, false);
  view.setAsynRender(false);  // the drawn frame comes before the quit
  EXPECT_EQ(view.drawnCameras, (std::vector<Camera*>{&first, &second}));
  view.cameras().clear();
}

TEST_F(FrameTest, QuitWhileTheRenderThreadWaitsEndsIt) {
  g_blockedWaits = 0;
  platform::setBlockingWaitHook(&countBlockedWait);
  view.setAsynRender(true);
  while (g_blockedWaits.load() == 0) std::this_thread::yield();  // waiting for a frame
  platform::setBlockingWaitHook(nullptr);
  view.setAsynRender(false);
  EXPECT_FALSE(view.isAsynRender());
  EXPECT_TRUE(device.steps().empty());
  EXPECT_EQ(GetRenderSemaphores().quit, 0u);
}

TEST_F(FrameTest, SynchronousFrameBesideTheRenderThreadLeavesItAsleep) {
  view.setAsynRender(true);
  view.renderScene(nullptr, nullptr, true);
  const std::thread::id main = std::this_thread::get_id();
  ASSERT_EQ(view.drawnOn.size(), 1u);
  EXPECT_EQ(view.drawnOn[0], main);
  for (const ThreadStep& step : device.steps()) EXPECT_EQ(step.thread, main) << step.what;
  EXPECT_FALSE(window.OwnsContext());  // handed back with the done token
  // The done token came back: a threaded frame goes through.
  view.renderScene(nullptr, nullptr, false);
  view.setAsynRender(false);
  EXPECT_EQ(view.drawnOn.size(), 2u);
  EXPECT_NE(view.drawnOn[1], main);
}

// A resource whose data is read and waits for its upload, which records
// the thread it ran on.
class FrameUpload : public orvix::kernel::ovRes {
 public:
  FrameUpload() {
    addRef();  // the test owns it
    setState(orvix::kernel::RES_STATE_LOADED);
  }
  bool openSource() override { return true; }
  bool loadFromSource() override { return true; }
  bool loadToDevice() override {
    std::lock_guard<std::mutex> guard(lock);
    uploads.push_back(std::this_thread::get_id());
    return true;
  }
  std::vector<std::thread::id> recorded() {
    std::lock_guard<std::mutex> guard(lock);
    return uploads;
  }

 private:
  std::mutex lock;
  std::vector<std::thread::id> uploads;
};

// While the render thread draws frame N, the main thread collects frame
// N+1; an upload that collection asks for (checkLoaded) must not call the
// device there. It becomes one device job, however often it is asked for,
// which the next preparation runs, holding the context while the render
// thread waits, before the next frame is drawn.
TEST_F(FrameTest, UploadsAskedForDuringCollectionRunInTheNextPreparation) {
  FrameUpload texture;
  view.setAsynRender(true);
  Gate drawing, finish;
  int draws = 0;
  holdFirstDraw(drawing, finish, draws);
  view.renderScene(nullptr, nullptr, false);
  drawing.wait();  // the render thread holds the context and draws frame 1
  std::vector<bool> answers;
  view.whileCollected = [&] {
    answers.push_back(texture.checkLoaded());
    answers.push_back(texture.checkLoaded());
  };
  view.collectScene(&view.getMainCamera(), nullptr);  // overlaps the draw
  EXPECT_TRUE(texture.recorded().empty());
  EXPECT_EQ(view.pendingDeviceJobs(), 1u);
  EXPECT_EQ(texture.getState(), orvix::kernel::RES_STATE_LOADED);
  finish.open();
  view.renderScene(nullptr, nullptr, false);  // asked again: still the one job
  view.setAsynRender(false);
  EXPECT_EQ(answers, std::vector<bool>(4, false));
  const std::vector<std::thread::id> uploads = texture.recorded();
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0], std::this_thread::get_id());
  EXPECT_EQ(view.pendingDeviceJobs(), 0u);
  EXPECT_EQ(texture.getState(), orvix::kernel::RES_STATE_ON_DEVICE);
  view.whileCollected = nullptr;

  // Without the render thread the main thread holds the context and
  // uploads at once.
  FrameUpload model;
  EXPECT_TRUE(model.checkLoaded());
  ASSERT_EQ(model.recorded().size(), 1u);
  EXPECT_EQ(model.recorded()[0], std::this_thread::get_id());
}

TEST_F(FrameTest, ScreenshotOfAZeroSizedWindowReportsFailure) {
  window.setSize(0, 0);
  const std::string path = ::testing::TempDir() + "view_zero_shot.png";
  std::remove(path.c_str());
  view.setScreenshotPath(path.c_str());
  view.renderScene(nullptr, nullptr, true);
  ASSERT_EQ(view.screenshots.size(), 1u);
  EXPECT_EQ(view.screenshots[0].first, 1);
  EXPECT_TRUE(view.getScreenshotPath().empty());
  EXPECT_EQ(device.count("ReadColorBuffer"), 0u);
  EXPECT_EQ(std::fopen(path.c_str(), "rb"), nullptr);
}

// The colour buffer's rows start at the bottom: the saved picture is
// flipped, and it is taken in the next frame's preparation.
TEST_F(FrameTest, ScreenshotIsAFlippedPngOfTheColourBuffer) {
  orvix::basic::RegisterImageClasses();
  TempDir disk;
  q5Kernel_CreateDirectory("/shot");
  ASSERT_TRUE(q5Kernel_MountVFS("/shot", orvix::kernel::VFS_TYPE_PHYSICS, disk.path().c_str()));
  window.setSize(3, 2);
  view.setScreenshotPath("/shot/frame.png");
  view.renderScene(nullptr, nullptr, true);
  q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/shot");
  ASSERT_EQ(view.screenshots.size(), 1u);
  EXPECT_EQ(view.screenshots[0], std::make_pair(0, std::string("/shot/frame.png")));
  EXPECT_TRUE(view.getScreenshotPath().empty());
  std::ifstream in(disk.path() / "frame.png", std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes[1], 'P');
  orvix::basic::BaseImage decoded;
  orvix::kernel::IRWopsMem source(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ASSERT_TRUE(decoded.Init(&source, orvix::basic::IMAGE_PNG));
  ASSERT_EQ(decoded.getWidth(), 3);
  ASSERT_EQ(decoded.getHeight(), 2);
  const uint8_t* pixels = decoded.getData();
  EXPECT_EQ(pixels[0], 11);  // the top row is the buffer's last
  EXPECT_EQ(pixels[decoded.getDataSize() - 1], 1);
}

TEST_F(FrameTest, StatisticsStartAtZeroAndReport) {
  CaptureAppender log;
  const uint32_t start = orvix::engine::EnableStatThreadWait(true);
  EXPECT_EQ(orvix::engine::MainThreadWaitTicks(), 0u);
  EXPECT_EQ(orvix::engine::RenderThreadWaitTicks(), 0u);
  EXPECT_GT(start, 0u);
  orvix::engine::ReportStatThreadWait();
  EXPECT_TRUE(log.contains("MainThread wait 0 ticks, RenderThread wait 0 ticks."));
  orvix::engine::EnableStatThreadWait(false);
}

}  // namespace
}  // namespace orvix::test
