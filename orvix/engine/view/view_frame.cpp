// One frame: collect on the main thread, prepare while nothing draws, draw
// at once or on the render thread; the semaphores that order the two
// threads, the device jobs of the render thread, the occlusion frame and
// the screenshot. docs/frame-loop.md gives the context rule.
#include <atomic>
#include <memory>
#include <vector>

#include "orvix/basic/q5_image.h"
#include "orvix/engine/material/skin2_config.h"
#include "orvix/engine/node.h"
#include "orvix/engine/occlusion_frame.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/render_datas.h"
#include "orvix/engine/view.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_window.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/resource.h"
#include "platform/window/video.h"

namespace orvix::engine {

using orvix::glrender::IRenderDevice;
using orvix::kernel::GetTickMs;

std::atomic<uint8_t> g_FrameParity{0};
uint32_t g_OcclusionLastTick = 0;

namespace {

RenderSemaphores g_semaphores;
std::atomic<bool> g_statThreadWait{false};
std::atomic<uint32_t> g_statStartTick{0};
std::atomic<uint32_t> g_mainThreadWaitTicks{0};
std::atomic<uint32_t> g_renderThreadWaitTicks{0};

void waitFor(platform::Handle handle, uint32_t timeout) {
  if (handle != 0) platform::waitForObjects(&handle, 1, false, timeout);
}

void releaseOne(platform::Handle handle) {
  if (handle != 0) platform::releaseSemaphore(handle, 1, nullptr);
}

// The view whose render thread runs: the upload gate routes to it.
std::atomic<View*> g_uploadView{nullptr};

bool routeUpload(orvix::kernel::ovRes* resource) {
  View* view = g_uploadView.load();
  return view != nullptr && view->postUpload(resource);
}

// Moves the process-wide pending list out, so that the next collection can
// fill it again while the render thread updates this frame's.
std::vector<RenderDatas*> takePendingUpdates() {
  std::vector<RenderDatas*> taken;
  taken.swap(RenderQueue::pendingUpdates());
  return taken;
}

}  // namespace

const RenderSemaphores& GetRenderSemaphores() { return g_semaphores; }

bool PostRenderThreadJob(View::DeviceJob job) {
  View* view = g_uploadView.load();
  if (view == nullptr || !job) return false;
  view->postDeviceJob(std::move(job));
  return true;
}

uint32_t EnableStatThreadWait(bool on) {
  g_statThreadWait = on;
  g_mainThreadWaitTicks = 0;
  g_renderThreadWaitTicks = 0;
  const uint32_t now = GetTickMs();
  g_statStartTick = now;
  return now;
}

void ReportStatThreadWait() {
  orvix::kernel::LogInfo(
      "MainThread wait %d ticks, RenderThread wait %d ticks. (stat %d ticks)\r\n",
      static_cast<int>(g_mainThreadWaitTicks.load()),
      static_cast<int>(g_renderThreadWaitTicks.load()),
      static_cast<int>(GetTickMs() - g_statStartTick.load()));
}

uint32_t MainThreadWaitTicks() { return g_mainThreadWaitTicks; }
uint32_t RenderThreadWaitTicks() { return g_renderThreadWaitTicks; }

void View::renderScene(Camera* camera, const orvix::math::Vector3f* eye, bool synchronous) {
  if (camera == nullptr) camera = &mainCamera_;
  collectScene(camera, eye);
  if (camera->getRenderFlags() != 0) return;
  prepareFrame(camera, synchronous);
  if (asyncRender_ && !synchronous) return;
  waitFor(g_semaphores.start, 1);
  if (device_ != nullptr) device_->BeginFrame();
  drawScene(camera);
  if (device_ != nullptr) {
    device_->EndFrame();
    device_->Present();
  }
  // A synchronous frame beside a render thread gives the context back with
  // the done token.
  if (asyncRender_ && window_ != nullptr) window_->ReleaseContext();
  releaseOne(g_semaphores.done);
}

void View::collectScene(Camera* camera, const orvix::math::Vector3f* eye) {
  Node* root = camera->getRootNode() != nullptr ? camera->getRootNode() : rootNode_.get();
  const bool mainPass = camera->getRenderFlags() == 0;
  if (mainPass) {
    const float* view = camera->getViewMatrix();
    std::copy(view, view + 16, orvix::glrender::g_CurrentViewMatrix.data());
    orvix::glrender::g_CurrentEyePosition =
        eye != nullptr ? *eye : orvix::math::Vector3f(view[3], view[7], view[11]);
    orvix::glrender::g_FocusPosition = orvix::glrender::g_CurrentEyePosition;
    orvix::glrender::g_MainCameraFarDistance = camera->farPlane;
    if (!camera->getFreezeCollection() && GetViewFrameHooks().waterClearVisible != nullptr)
      GetViewFrameHooks().waterClearVisible(g_FrameParity);
    camera->updateUnderWater();
  }
  camera->collect(root, device_.get());
  onSceneCollected(camera, root);
  camera->getRenderCollector()->sortQueue();
  if (!mainPass) return;
  const ViewFrameHooks& hooks = GetViewFrameHooks();
  if (hooks.shadowCollect != nullptr) hooks.shadowCollect(*this, *camera);
  if (hooks.environmentCollect != nullptr) hooks.environmentCollect(*this, *camera);
  if (hooks.waterCollect != nullptr) hooks.waterCollect(*this, *camera);
}

void View::deviceStep(bool onRenderThread, DeviceJob job) {
  if (onRenderThread) {
    std::lock_guard<std::mutex> lock(jobsLock_);
    jobs_.push_back(std::move(job));
    return;
  }
  job(device_.get());
}

void View::postDeviceJob(DeviceJob job) {
  if (!job) return;
  const bool queued = asyncRender_ || (window_ != nullptr && !window_->OwnsContext());
  deviceStep(queued, std::move(job));
}

bool View::postUpload(orvix::kernel::ovRes* resource) {
  if (resource == nullptr || window_ == nullptr || window_->OwnsContext()) return false;
  std::lock_guard<std::mutex> lock(jobsLock_);
  if (!postedUploads_.insert(resource).second) return true;  // already on its way
  // The job keeps the resource alive until it has run (or was dropped).
  resource->addRef();
  std::shared_ptr<orvix::kernel::ovRes> held(resource,
                                             [](orvix::kernel::ovRes* r) { r->release(); });
  jobs_.push_back([this, held](IRenderDevice*) {
    {
      std::lock_guard<std::mutex> relock(jobsLock_);
      postedUploads_.erase(held.get());
    }
    held->checkLoaded();
  });
  return true;
}

size_t View::pendingDeviceJobs() {
  std::lock_guard<std::mutex> lock(jobsLock_);
  return jobs_.size();
}

void View::runDeviceJobs() {
  std::vector<DeviceJob> jobs;
  {
    std::lock_guard<std::mutex> lock(jobsLock_);
    jobs.swap(jobs_);
  }
  for (DeviceJob& job : jobs) job(device_.get());
}

// The material variants and the glow materials are built by scripts, and
// scripts run on the main thread only; the preparation holds the context
// while they run, so their uploads happen at once.
void View::runMaterialScripts() {
  const ViewFrameHooks& hooks = GetViewFrameHooks();
  if (hooks.foggedOptimizeCheck != nullptr) hooks.foggedOptimizeCheck(device_.get());
  if (hooks.createGlowMaterials != nullptr) hooks.createGlowMaterials(device_.get());
}

void View::prepareFrame(Camera* camera, bool synchronous) {
  const uint32_t before = GetTickMs();
  waitFor(g_semaphores.done, platform::Infinite);
  if (g_statThreadWait) g_mainThreadWaitTicks += GetTickMs() - before;

  // From here until start is released (or the frame is drawn) nothing draws:
  // the render thread waits for start and holds no context. With a window
  // the main thread takes the context for the preparation's device work,
  // whether it draws the frame itself or hands it over, and first runs what
  // other threads posted. The pending render data are updated here, not on
  // the render thread: once the frame is handed over, their owners on the
  // main thread may change or drop them while the render thread would still
  // be updating them.
  const bool threaded = asyncRender_ && !synchronous;
  const bool handedOver = threaded && window_ == nullptr;
  if (asyncRender_ && window_ != nullptr) window_->AcquireContext();
  if (!handedOver) runDeviceJobs();
  if (device_ != nullptr) {
    deviceStep(handedOver, [](IRenderDevice* device) { device->UpdateResources(); });
    if (!screenshotPath_.empty()) {
      std::string path = screenshotPath_;
      deviceStep(handedOver, [this, path](IRenderDevice* device) { takeScreenshot(device, path); });
    }
    auto pending = std::make_shared<std::vector<RenderDatas*>>(takePendingUpdates());
    deviceStep(handedOver, [pending](IRenderDevice* device) {
      for (RenderDatas* renderDatas : *pending) renderDatas->update(device);
    });
    runMaterialScripts();
  }
  if (threaded && window_ != nullptr) window_->ReleaseContext();
  screenshotPath_.clear();

  g_OcclusionNewFrame = false;
  if (orvix::engine::g_bEnableOccludeCulling &&
      orvix::glrender::g_FrameTick > g_OcclusionLastTick) {
    g_OcclusionFrame += 1;
    g_OcclusionLastTick = orvix::glrender::g_FrameTick;
    g_OcclusionNewFrame = true;
  }
  // The render thread is idle here (done was taken): it reads the new
  // parity after start is released.
  g_FrameParity.store(FrameParity() ? 0 : 1, std::memory_order_release);
  camera->swapRenderCollectors();
  const ViewFrameHooks& hooks = GetViewFrameHooks();
  if (hooks.shadowPrepare != nullptr) hooks.shadowPrepare(*this);
  if (hooks.waterPrepare != nullptr) hooks.waterPrepare(*this);
  // The handed-over frame is in progress from here, before the render
  // thread wakes: what other threads free meanwhile waits for its end.
  if (threaded && device_ != nullptr) device_->HandOverFrame();
  if (!synchronous) releaseOne(g_semaphores.start);
}

void View::drawScene(Camera* camera) {
  if (device_ == nullptr || window_ == nullptr) return;
  if (camera == nullptr) {
    if (!cameras_.empty()) {
      for (Camera* listed : cameras_) drawScene(listed);
      return;
    }
    camera = &mainCamera_;
  }
  if (camera->getRenderFlags() == 0) {
    const ViewFrameHooks& hooks = GetViewFrameHooks();
    if (hooks.shadowDraw != nullptr) hooks.shadowDraw(*this);
    if (hooks.environmentDraw != nullptr) hooks.environmentDraw(*this);
    if (hooks.waterDraw != nullptr) hooks.waterDraw(*this);
  }
  camera->draw(device_.get());
  onCameraDrawn(camera);
}

unsigned View::renderThreadMain(void* argument) {
  View& view = *static_cast<View*>(argument);
  const platform::Handle handles[2] = {g_semaphores.start, g_semaphores.quit};
  uint32_t before = GetTickMs();
  if (platform::waitForObjects(handles, 2, false, platform::Infinite) != platform::WaitObject0)
    return 0;
  for (;;) {
    if (g_statThreadWait) g_renderThreadWaitTicks += GetTickMs() - before;
    IRenderDevice* device = view.device_.get();
    if (view.window_ != nullptr) view.window_->AcquireContext();
    view.runDeviceJobs();
    if (device != nullptr) device->BeginFrame();
    view.drawScene(nullptr);
    if (device != nullptr) {
      device->EndFrame();
      device->Present();
    }
    if (view.window_ != nullptr) view.window_->ReleaseContext();
    releaseOne(g_semaphores.done);
    before = GetTickMs();
    if (platform::waitForObjects(handles, 2, false, platform::Infinite) != platform::WaitObject0)
      break;
  }
  // The thread made the context current: the window system's record of
  // that is freed here, as it would be for a thread of its own.
  platform::window::endThread();
  return 0;
}

void View::setAsynRender(bool on) {
  if (on == asyncRender_) return;
  if (!on) {
    asyncRender_ = false;
    releaseOne(g_semaphores.quit);
    if (renderThread_ != 0) platform::waitForObjects(&renderThread_, 1, false, platform::Infinite);
    orvix::kernel::SetDeviceUploadGate(nullptr);
    g_uploadView = nullptr;
    for (platform::Handle* handle :
         {&renderThread_, &g_semaphores.start, &g_semaphores.done, &g_semaphores.quit}) {
      if (*handle != 0) platform::closeHandle(*handle);
      *handle = 0;
    }
    // The main thread holds the context again, and runs what was left.
    if (window_ != nullptr) window_->AcquireContext();
    runDeviceJobs();
    return;
  }
  g_semaphores.start = platform::createSemaphore(0, 1);
  g_semaphores.done = platform::createSemaphore(1, 1);
  g_semaphores.quit = platform::createSemaphore(0, 1);
  if (window_ != nullptr) window_->ReleaseContext();
  asyncRender_ = true;
  g_uploadView = this;
  orvix::kernel::SetDeviceUploadGate(&routeUpload);
  renderThread_ = platform::beginThread(&View::renderThreadMain, 0, this, nullptr);
}

// A zero-sized window has nothing to read: reported as a failure, without
// creating the file.
void View::takeScreenshot(IRenderDevice* device, const std::string& path) {
  const int width = getWindowWidth();
  const int height = getWindowHeight();
  if (width <= 0 || height <= 0 || device == nullptr) {
    orvix::kernel::LogError("[View::takeScreenshot] window of %dx%d pixels: nothing to read.\r\n",
                            width, height);
    onScreenshotSaved(1, path.c_str());
    return;
  }
  orvix::kernel::q5File* file = q5Kernel_OpenFile(path.c_str(), 2);
  if (file == nullptr) {
    onScreenshotSaved(1, path.c_str());
    return;
  }
  bool saved = false;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  if (device->ReadColorBuffer(0, 0, width, height, static_cast<orvix::glrender::PixelFormat>(4),
                              static_cast<orvix::glrender::PixelType>(5), pixels.data())) {
    orvix::utils::AutoRef<orvix::basic::q5Image> image(q5Kernel_CreateObject("q5Image"));
    if (image != nullptr && image->Init(width, height, 4, pixels.data())) {
      if (orvix::glrender::GetRenderConfig()->topLeftPixelOrigin == 0) image->Flip();
      saved = image->WriteToFile(file);
    }
  }
  q5Kernel_CloseFile(file);
  onScreenshotSaved(saved ? 0 : 1, path.c_str());
}

}  // namespace orvix::engine
