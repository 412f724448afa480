// The view on the OpenGL device under Xvfb: opening through "q5RenderGL",
// the main camera it sets up, the window events reaching the view, and the
// same pixels from a synchronous frame and from the render thread, which
// takes the context over; the device notices a frame begun on a thread
// without the context.
#include <GL/gl.h>

#include <array>
#include <barrier>
#include <thread>

#include "orvix/engine/render_datas.h"
#include "orvix/engine/render_queue.h"
#include "orvix/engine/view.h"
#include "orvix/engine/view_scripts.h"
#include "orvix/glrender/presentation_settings.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_display.h"
#include "orvix/glrender/render_window.h"
#include "orvix/glrender/window_events.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"
#include "support/device_choice.h"

namespace orvix::test {
namespace {

using Pixel = std::array<uint8_t, 4>;

// Reads the centre pixel after each camera draw, on the drawing thread.
class ReadingView : public orvix::engine::View {
 public:
  std::vector<Pixel> pixels;
  std::vector<std::thread::id> threads;
  void onCameraDrawn(orvix::engine::Camera*) override {
    Pixel pixel{};
    getDevice()->ReadColorBuffer(getWindowWidth() / 2, getWindowHeight() / 2, 1, 1,
                                 static_cast<orvix::glrender::PixelFormat>(4),
                                 static_cast<orvix::glrender::PixelType>(5), pixel.data());
    pixels.push_back(pixel);
    threads.push_back(std::this_thread::get_id());
  }
};

class KeySink : public orvix::engine::ViewInputSink {
 public:
  std::vector<uint32_t> keys;
  bool guiKeyDown(uint32_t key) override {
    keys.push_back(key);
    return true;
  }
};

class ViewFrameScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    orvix::glrender::RegisterRenderClasses();
  }
};

TEST_F(ViewFrameScreen, OpensAndDrawsTheSamePixelsWithAndWithoutTheRenderThread) {
  CaptureAppender log;
  ReadingView view;
  ASSERT_TRUE(view.open(64, 48, false, 0));
  ASSERT_NE(view.getDevice(), nullptr);
  ASSERT_NE(view.getRenderSystem(), nullptr);
  EXPECT_EQ(view.getWindowWidth(), 64);
  EXPECT_EQ(view.getWindowHeight(), 48);
  EXPECT_FLOAT_EQ(view.getMainCamera().aspect, 64.0f / 48.0f);

  KeySink sink;
  orvix::engine::SetViewInputSink(&sink);
  orvix::glrender::KeyRecord key{12};
  EXPECT_EQ(view.getWindow()->Fire("keydown", &key), 201u);
  EXPECT_EQ(sink.keys, std::vector<uint32_t>{12});
  orvix::engine::SetViewInputSink(nullptr);

  orvix::engine::Camera& camera = view.getMainCamera();
  camera.setClearColour(true);
  camera.setClearColourValue(0.0f, 1.0f, 0.0f, 1.0f);
  view.renderScene(nullptr, nullptr, true);
  view.setAsynRender(true);
  camera.setClearColourValue(0.0f, 0.0f, 1.0f, 1.0f);
  view.renderScene(nullptr, nullptr, false);
  view.renderScene(nullptr, nullptr, true);  // waits for the threaded frame, then draws itself
  view.setAsynRender(false);
  camera.setClearColourValue(1.0f, 0.0f, 0.0f, 1.0f);
  view.renderScene(nullptr, nullptr, true);  // the main thread holds the context again

  // Read as format 4: blue, green, red, alpha.
  ASSERT_EQ(view.pixels.size(), 4u);
  EXPECT_EQ(view.pixels[0], (Pixel{0, 255, 0, 255}));
  EXPECT_EQ(view.pixels[1], (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(view.pixels[2], (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(view.pixels[3], (Pixel{0, 0, 255, 255}));
  const std::thread::id main = std::this_thread::get_id();
  EXPECT_EQ(view.threads[0], main);
  EXPECT_NE(view.threads[1], main);
  EXPECT_EQ(view.threads[2], main);
  EXPECT_EQ(view.threads[3], main);
  EXPECT_FALSE(log.contains("does not hold the GL context"));

  // A frame begun where the context is not current is reported.
  std::thread stranger([&] {
    view.getDevice()->BeginFrame();
    view.getDevice()->EndFrame();
  });
  stranger.join();
  EXPECT_TRUE(log.contains("frame begun on a thread that does not hold the GL context"));
  view.clear();
}

std::string logText(const CaptureAppender& log) {
  std::string text;
  for (const std::string& line : log.messages()) text += line;
  return text;
}

// The parameter: the Direct3D 9 layer (true) or the OpenGL device.
class ViewFrameScreenDevices : public ViewFrameScreen, public ::testing::WithParamInterface<bool> {
 protected:
  ScopedDeviceChoice device_{GetParam()};
};

// Each device draws the render thread's frames, which takes its context
// over, and the main thread's frames before, beside and after it; no frame
// is refused for want of the context.
TEST_P(ViewFrameScreenDevices, TheRenderThreadAndTheMainThreadDrawTheirFrames) {
  CaptureAppender log;
  ReadingView view;
  ASSERT_TRUE(view.open(64, 48, false, 0));
  orvix::engine::Camera& camera = view.getMainCamera();
  camera.setClearColour(true);
  camera.setClearColourValue(0.0f, 1.0f, 0.0f, 1.0f);
  view.renderScene(nullptr, nullptr, true);
  view.setAsynRender(true);
  camera.setClearColourValue(1.0f, 0.0f, 1.0f, 1.0f);
  view.renderScene(nullptr, nullptr, false);
  view.renderScene(nullptr, nullptr, false);
  view.renderScene(nullptr, nullptr, true);  // beside the render thread
  view.setAsynRender(false);
  camera.setClearColourValue(1.0f, 1.0f, 1.0f, 1.0f);
  view.renderScene(nullptr, nullptr, true);  // the main thread holds the context again
  view.clear();

  const Pixel green{0, 255, 0, 255}, magenta{255, 0, 255, 255}, white{255, 255, 255, 255};
  ASSERT_EQ(view.pixels.size(), 5u) << logText(log);
  EXPECT_EQ(view.pixels[0], green);
  EXPECT_EQ(view.pixels[1], magenta);
  EXPECT_EQ(view.pixels[2], magenta);
  EXPECT_EQ(view.pixels[3], magenta);
  EXPECT_EQ(view.pixels[4], white);
  const std::thread::id main = std::this_thread::get_id();
  EXPECT_EQ(view.threads[0], main);
  EXPECT_NE(view.threads[1], main);
  EXPECT_NE(view.threads[2], main);
  EXPECT_EQ(view.threads[3], main);
  EXPECT_EQ(view.threads[4], main);
  EXPECT_FALSE(log.contains("needs the device's own thread")) << logText(log);
  EXPECT_FALSE(log.contains("held by another thread")) << logText(log);
}

INSTANTIATE_TEST_SUITE_P(Devices, ViewFrameScreenDevices, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Direct3D9" : "OpenGL";
                         });

// The steps that build materials through scripts run where every script
// runs, on the main thread, also while the render thread draws the frames;
// the main thread holds the context while they run, since they upload.
struct MaterialScriptCall {
  std::thread::id thread;
  bool heldContext = false;
};
std::vector<MaterialScriptCall> g_materialScriptCalls;
orvix::engine::View* g_materialScriptView = nullptr;
void recordMaterialScriptCall(orvix::glrender::IRenderDevice*) {
  g_materialScriptCalls.push_back(
      {std::this_thread::get_id(), g_materialScriptView->getWindow()->OwnsContext()});
}

TEST_F(ViewFrameScreen, MaterialScriptStepsRunOnTheMainThreadHoldingTheContext) {
  ReadingView view;
  ASSERT_TRUE(view.open(32, 32, false, 0));
  g_materialScriptView = &view;
  g_materialScriptCalls.clear();
  orvix::engine::ViewFrameHooks saved = orvix::engine::GetViewFrameHooks();
  orvix::engine::GetViewFrameHooks().foggedOptimizeCheck = &recordMaterialScriptCall;
  orvix::engine::GetViewFrameHooks().createGlowMaterials = &recordMaterialScriptCall;
  view.setAsynRender(true);
  view.renderScene(nullptr, nullptr, false);
  view.renderScene(nullptr, nullptr, false);
  view.renderScene(nullptr, nullptr, true);
  view.setAsynRender(false);
  orvix::engine::SetViewFrameHooks(saved);
  ASSERT_EQ(g_materialScriptCalls.size(), 6u);
  for (const MaterialScriptCall& call : g_materialScriptCalls) {
    EXPECT_EQ(call.thread, std::this_thread::get_id());
    EXPECT_TRUE(call.heldContext);
  }
  // The frames drawn on the render thread still drew: it took the context
  // back after the main thread gave it up.
  ASSERT_EQ(view.threads.size(), 3u);
  EXPECT_NE(view.threads[0], std::this_thread::get_id());
  EXPECT_NE(view.threads[1], std::this_thread::get_id());
  view.clear();
}

// Render data queued for their upload are written in the preparation on
// the main thread, before the frame goes to the render thread: the main
// thread may change or drop them as soon as it has handed the frame over.
TEST_F(ViewFrameScreen, QueuedRenderDataAreUploadedBeforeTheFrameIsHandedOver) {
  ReadingView view;
  ASSERT_TRUE(view.open(32, 32, false, 0));
  view.setAsynRender(true);
  view.renderScene(nullptr, nullptr, false);
  for (int frame = 0; frame < 3; ++frame) {
    auto data = std::make_unique<orvix::engine::RenderDatas>();
    const orvix::math::Vector3f corners[3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    data->addPositions(corners, 3);
    data->_streamFlags = orvix::engine::RenderDatas::kPositionFlag;
    data->_primitiveCount = 1;
    orvix::engine::RenderQueue::pendingUpdates().push_back(data.get());
    view.renderScene(nullptr, nullptr, false);
    EXPECT_NE(data->_positionArray, nullptr) << "frame " << frame;
    EXPECT_EQ(data->_drawPrimitiveCount, 1u) << "frame " << frame;
    // Dropped at once, as an owner on the main thread may, while the render
    // thread draws the frame.
    data.reset();
  }
  view.renderScene(nullptr, nullptr, true);
  view.setAsynRender(false);
  EXPECT_TRUE(orvix::engine::RenderQueue::pendingUpdates().empty());
  view.clear();
}

// The render thread held at the start of its frame, before BeginFrame: the
// preparation's last step posts a device job, which the render thread runs
// first, and the job meets the test twice at the gate.
std::barrier<>* g_frameStartGate = nullptr;
void gateTheFrameStart(orvix::engine::View& view) {
  view.postDeviceJob([](orvix::glrender::IRenderDevice*) {
    g_frameStartGate->arrive_and_wait();
    g_frameStartGate->arrive_and_wait();
  });
}

// Once the frame is handed over it is in progress, though the render thread
// has not begun it: an array the main thread frees then (a render data's
// owner dropping it) is destroyed at that frame's end, not at once.
TEST_F(ViewFrameScreen, AnArrayFreedAfterTheHandOverWaitsForThatFramesEnd) {
  ReadingView view;
  ASSERT_TRUE(view.open(32, 32, false, 0));
  orvix::glrender::IRenderDevice* device = view.getDevice();
  orvix::glrender::IVertexArray* array = device->AllocVertexArray(
      orvix::engine::RenderDatas::kPositionFlag, static_cast<orvix::glrender::BufferUsage>(0), 3);
  ASSERT_NE(array, nullptr);
  std::barrier<> gate(2);
  g_frameStartGate = &gate;
  const orvix::engine::ViewFrameHooks saved = orvix::engine::GetViewFrameHooks();
  orvix::engine::GetViewFrameHooks().waterPrepare = &gateTheFrameStart;
  view.setAsynRender(true);
  view.renderScene(nullptr, nullptr, false);
  gate.arrive_and_wait();  // the render thread runs the job: its frame has not begun
  orvix::engine::SetViewFrameHooks(saved);
  EXPECT_FALSE(device->IsRenderBusy());
  device->FreeVertexArray(array);
  EXPECT_EQ(device->PendingFrees(), 1u) << "destroyed before the frame was drawn";
  gate.arrive_and_wait();
  view.renderScene(nullptr, nullptr, true);  // after the handed-over frame's end
  EXPECT_EQ(device->PendingFrees(), 0u);
  view.setAsynRender(false);
  view.clear();
}

int contextSamples() {
  GLint samples = 0;
  glGetIntegerv(GL_SAMPLES, &samples);
  return samples;
}

// "SetAntiAlias" stores a level that the next window's context gets as its
// samples per pixel; levels run to the driver's most samples.
TEST_F(ViewFrameScreen, TheAntiAliasLevelReachesTheNextContext) {
  const int32_t saved = orvix::glrender::GetD3D9AntiAliasLevel();
  orvix::engine::SetAntiAlias(0);
  {
    orvix::engine::View plain;
    ASSERT_TRUE(plain.open(32, 32, false, 0));
    EXPECT_EQ(contextSamples(), 0);
    const uint32_t levels = orvix::glrender::GetRenderConfig()->maxMultisampleLevel;
    ASSERT_GT(levels, 1u) << "the driver offers no multisampling";
    orvix::engine::SetAntiAlias(1000);
    EXPECT_EQ(orvix::glrender::GetD3D9AntiAliasLevel(), static_cast<int32_t>(levels - 1));
    orvix::engine::SetAntiAlias(4);
    plain.clear();
  }
  orvix::engine::View smooth;
  ASSERT_TRUE(smooth.open(32, 32, false, 0));
  EXPECT_EQ(contextSamples(), 4);
  smooth.clear();
  // And back: a window after a multisampled one opens without.
  orvix::engine::SetAntiAlias(0);
  orvix::engine::View again;
  ASSERT_TRUE(again.open(32, 32, false, 0));
  EXPECT_EQ(contextSamples(), 0);
  again.clear();
  orvix::glrender::SetD3D9AntiAliasLevel(saved);
}

}  // namespace
}  // namespace orvix::test
