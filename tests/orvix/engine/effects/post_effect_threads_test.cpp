// The queue between two threads: scripts' changes on the main thread
// (effects added, prepared, removed and cleared; tuning values set) while
// the render thread renders, reads depth and captures the scene. Each main
// step waits for a frame of the render thread to pass, so the two overlap
// throughout; run under ThreadSanitizer this shows the queue's lock and
// the atomic tuning values leave no race.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "orvix/engine/effects/post_effect_tuning.h"
#include "post_effect_fixture.h"

namespace orvix::test {
namespace {

// Textures and programs are made from both threads; everything else the
// device records comes from the render thread alone.
class SharedDevice : public PostEffectDevice {
 public:
  AutoRef<ITexture> CreateTexture(const char* name, const void*, uint32_t width, uint32_t height,
                                  uint32_t, int format, uint32_t flags) override {
    std::lock_guard<std::mutex> guard(lock_);
    auto texture = std::make_unique<SizedTexture>();
    texture->SetName(name);
    texture->SetSize(width, height, 1);
    texture->SetFormat(format);
    texture->SetTypeFlags(flags);
    textures.push_back(std::move(texture));
    return textures.back().get();
  }
  AutoRef<GPUProgram2> CreateGPUProgram(const char* name) override {
    std::lock_guard<std::mutex> guard(lock_);
    programs.push_back(std::make_unique<NamedProgram>(name));
    return programs.back().get();
  }
  void BindGPUProgram(GPUProgram2*) override { ++applied; }
  std::atomic<int> applied{0};

 private:
  std::mutex lock_;
};

TEST_F(PostEffectTest, ScriptsChangeTheQueueWhileTheRenderThreadDraws) {
  auto shared = std::make_unique<SharedDevice>();
  shared->addRef();
  device->SetObjectName(nullptr);
  shared->SetObjectName("$RenderDevice");
  SharedDevice* d = shared.get();
  setSun(0, 0, 1);
  std::atomic<bool> stop{false};
  std::atomic<int> frames{0};
  std::thread renderer([&] {
    while (!stop.load()) {
      queue->render(d);
      queue->readDepth(d);
      queue->captureScene(d, true);
      d->calls.clear();
      ++frames;
    }
  });
  const auto waitForAFrame = [&] {
    const int seen = frames.load();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (frames.load() == seen && std::chrono::steady_clock::now() < deadline)
      std::this_thread::yield();
  };
  const char* const effects[] = {"PostEffectBloom", "PostEffectDoF",  "PostEffectVolumnLight",
                                 "PostEffectHDR",   "PostEffectSSAO", "PostEffectGray"};
  for (int step = 0; step < 60; ++step) {
    const char* effect = effects[step % 6];
    queue->addPostEffect(effect);
    queue->prepare(d);
    waitForAFrame();
    orvix::engine::Bloom_SetExposureParam(static_cast<float>(step));
    orvix::engine::DoF_SetParam(0.1f * step, 0.2f, 0.3f);
    if (step % 5 == 4) queue->removePostEffect(effects[(step + 3) % 6]);
    if (step % 17 == 16) queue->clearPostEffect();
    waitForAFrame();
  }
  stop = true;
  renderer.join();
  EXPECT_GT(frames.load(), 60);
  EXPECT_GT(d->applied.load(), 0) << "effects were drawn while they changed";
  queue.reset();
  shared->SetObjectName(nullptr);
  device->SetObjectName("$RenderDevice");
  orvix::engine::Bloom_SetExposureParam(1.2f);
  orvix::engine::DoF_SetParam(0.04f, 0.08f, 0.5f);
}

}  // namespace
}  // namespace orvix::test
