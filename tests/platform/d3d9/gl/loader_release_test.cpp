// Objects of the OpenGL layer's device that another thread makes and lets
// go while the device's own thread enters: nothing queued for an object runs
// once its destructor has begun.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "device.h"
#include "layer_fixture.h"
#include "resources.h"

namespace orvix::test {
namespace {

namespace gl = platform::d3d9::gl;

// One side waits until the other has reached a step.
class Steps {
 public:
  void reach(int step) {
    std::lock_guard<std::mutex> guard(mutex_);
    reached_ = step;
    changed_.notify_all();
  }
  void await(int step) {
    std::unique_lock<std::mutex> guard(mutex_);
    changed_.wait(guard, [&] { return reached_ >= step; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int reached_ = 0;
};

// A resource as the layer's own are: made on a loader thread, its GL work
// queued for the device's thread, its destructor giving its GL names back
// first. Between that and the end of its destructor it lets the device's
// thread enter, which is where a loader's release meets a frame.
class LoaderResource : public gl::DeviceChild {
 public:
  LoaderResource(gl::Device* device, Steps& steps, std::atomic<bool>& ranOnWhatIsLeft)
      : DeviceChild(device, D3DPOOL_MANAGED, this),
        steps_(steps),
        ranOnWhatIsLeft_(ranOnWhatIsLeft) {
    std::lock_guard<std::recursive_mutex> lock(device->lock());
    device->runGL(this, [this] {
      if (going_) ranOnWhatIsLeft_.store(true);
    });
  }
  ~LoaderResource() override {
    going_ = true;
    releaseGLLater();
    steps_.reach(1);
    steps_.await(2);
  }
  void releaseGL() override {}
  std::function<void()> takeGLNames() override {
    return [] {};
  }

 private:
  Steps& steps_;
  std::atomic<bool>& ranOnWhatIsLeft_;
  bool going_ = false;
};

class LayerDeviceChildren : public LayerTest {};

TEST_F(LayerDeviceChildren, WorkQueuedForAnObjectThatIsGoingNeverRuns) {
  auto* glDevice = static_cast<gl::Device*>(device);
  Steps steps;
  std::atomic<bool> ranOnWhatIsLeft{false};
  std::thread loader([&] { delete new LoaderResource(glDevice, steps, ranOnWhatIsLeft); });
  // The loader's object is inside its destructor: this thread, the
  // device's, enters and runs what is queued for it.
  steps.await(1);
  {
    std::lock_guard<std::recursive_mutex> lock(glDevice->lock());
    EXPECT_TRUE(glDevice->makeCurrent());
  }
  steps.reach(2);
  loader.join();
  EXPECT_FALSE(ranOnWhatIsLeft.load());
}

}  // namespace
}  // namespace orvix::test
