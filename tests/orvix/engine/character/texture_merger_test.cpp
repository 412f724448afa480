// The texture merger's job queue (collapsing, dead owners, replaced
// renderers) and worker, and the merged-texture pool with its size keys and
// reduction shift.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "char_render_fixture.h"
#include "orvix/engine/character/character_render.h"
#include "orvix/engine/character/texture_merger.h"
#include "support/hang_watchdog.h"
#include "support/recording_device.h"
#include "support/stub_texture.h"

namespace orvix::test {
namespace {

using orvix::engine::CharacterRender;
using orvix::engine::CharacterTexturePool;
using orvix::engine::TextureMerger;
using orvix::utils::AutoRef;

class PlainTexture : public StubTexture {};

// A texture whose next release, once armed, says so before it takes the
// kernel's object lock.
class GatedTexture : public PlainTexture {
 public:
  int32_t release() override {
    if (armed.exchange(false)) inRelease = true;
    return PlainTexture::release();
  }
  std::atomic<bool> armed{false};
  std::atomic<bool> inRelease{false};
};

AutoRef<orvix::glrender::ITexture> texture(uint32_t width = 4, uint32_t height = 4) {
  AutoRef<orvix::glrender::ITexture> made(q5Kernel_CreateObject("MergeTestTexture"));
  made->SetSize(width, height, 1);
  return made;
}

// A renderer that records its copies; a closed gate holds the copy until
// opened.
class ProbeRender : public CharacterRender {
 public:
  using CharacterRender::CharacterRender;
  ~ProbeRender() override { shutdown(); }
  void shutdown() override {
    if (beforeCancel) beforeCancel();
    if (cancelOnShutdown) TextureMerger::getInstance().cancel(this);
  }
  bool cancelOnShutdown = true;
  std::function<void()> beforeCancel;
  void invalidateAll() override {}
  void onMeshAttached(int32_t) override {}
  void onMeshDetached(int32_t) override {}
  void collect(orvix::glrender::IRenderDevice*, orvix::engine::RenderCollector*) override {}
  bool isMergedSlot(int32_t) override { return true; }
  bool setTex(int32_t slot, int32_t layer, orvix::glrender::ITexture* source,
              const float* colour) override {
    {
      std::lock_guard<std::mutex> guard(lock);
      copies.push_back({slot, layer, source, colour[0], busy()});
      entered = true;
    }
    while (!gateOpen.load()) std::this_thread::yield();
    return true;
  }
  struct Copy {
    int32_t slot, layer;
    orvix::glrender::ITexture* source;
    float red;
    bool busyDuring;
  };
  std::mutex lock;
  std::vector<Copy> copies;
  std::atomic<bool> entered{false};
  std::atomic<bool> gateOpen{true};
};

class MergeCharacter : public FigureCharacter {
 public:
  CharacterRender* createRenderer() override { return new ProbeRender(this); }
  ProbeRender* probe() { return static_cast<ProbeRender*>(getRenderer()); }
};

class PoolDevice : public RecordingDevice {
 public:
  AutoRef<ITexture> CreateTexture(const char* name, const void* data, uint32_t width,
                                  uint32_t height, uint32_t depth, int format,
                                  uint32_t flags) override {
    RecordingDevice::CreateTexture(name, data, width, height, depth, format, flags);
    AutoRef<ITexture> made = texture(width, height);
    made->SetName(name);
    return made;
  }
};

class TextureMergerTest : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    RegisterTestClass<MergeCharacter>("MergeCharacter");
    RegisterTestClass<PlainTexture>("MergeTestTexture");
    RegisterTestClass<GatedTexture>("MergeGatedTexture");
    RegisterTestClass<PoolDevice>("PoolDevice");
    makeCharacter();
  }
  void TearDown() override {
    TextureMerger::getInstance().holdWorker(false);
    TextureMerger::getInstance().waitIdle();
    avatars_.clear();
    CharacterWorld::TearDown();
  }
  AutoRef<MergeCharacter> avatar() {
    const std::string name = "avatar" + std::to_string(avatars_.size());
    AutoRef<MergeCharacter> made(q5Kernel_CreateObject("MergeCharacter", name.c_str()));
    EXPECT_TRUE(made->create(core_.get()));
    avatars_.push_back(made);
    return made;
  }
  TextureMerger& merger() { return TextureMerger::getInstance(); }
  std::vector<AutoRef<MergeCharacter>> avatars_;
};

// A character freed on another thread cancels its jobs under the kernel's
// object lock, while this thread replaces a job whose source then goes and
// takes that lock. The merger lets the source go only after its own lock,
// so neither thread waits for the other.
TEST_F(TextureMergerTest, ASourceLetGoWhileACharacterIsFreedElsewhereBlocksNeither) {
  HangWatchdog watchdog(std::chrono::seconds(30));
  AutoRef<MergeCharacter> a = avatar();
  AutoRef<MergeCharacter> doomed(q5Kernel_CreateObject("MergeCharacter", "doomed"));
  ASSERT_TRUE(doomed->create(core_.get()));
  AutoRef<GatedTexture> gated(q5Kernel_CreateObject("MergeGatedTexture"));
  auto other = texture();
  merger().holdWorker(true);
  merger().addJob(a.get(), 3, 0, gated.get(), nullptr);
  GatedTexture* source = gated.get();
  gated.reset();  // the queued job holds the last reference
  source->armed = true;

  std::atomic<bool> objectLockHeld{false};
  doomed->probe()->beforeCancel = [&] {
    objectLockHeld = true;
    while (!source->inRelease.load()) std::this_thread::yield();
  };
  std::thread freer([&] { doomed.reset(); });
  while (!objectLockHeld.load()) std::this_thread::yield();
  merger().addJob(a.get(), 3, 0, other.get(), nullptr);  // replaces the gated job
  freer.join();
  EXPECT_EQ(merger().queuedJobs(), 1u);
  EXPECT_EQ(a->probe()->pendingMerges(), 1);
}

TEST_F(TextureMergerTest, JobsCollapseCountAndRunInOrderOnceTheWorkerIsFree) {
  AutoRef<MergeCharacter> a = avatar(), b = avatar();
  auto first = texture(), second = texture(), other = texture();
  merger().holdWorker(true);
  const float red[4] = {0.5f, 1, 1, 1};
  merger().addJob(a.get(), 3, 0, first.get(), nullptr);
  merger().addJob(b.get(), 3, 0, other.get(), nullptr);
  merger().addJob(a.get(), 3, 0, second.get(), red);  // replaces the first
  merger().addJob(a.get(), 3, 1, first.get(), nullptr);
  merger().addJob(a.get(), 4, 0, nullptr, nullptr);  // no source: nothing queued
  EXPECT_TRUE(merger().running());
  EXPECT_EQ(merger().queuedJobs(), 3u);
  EXPECT_EQ(a->probe()->pendingMerges(), 2);
  EXPECT_EQ(b->probe()->pendingMerges(), 1);
  EXPECT_TRUE(a->probe()->copies.empty());

  merger().holdWorker(false);
  merger().waitIdle();
  EXPECT_EQ(a->probe()->pendingMerges(), 0);
  EXPECT_EQ(b->probe()->pendingMerges(), 0);
  ASSERT_EQ(a->probe()->copies.size(), 2u);
  EXPECT_EQ(a->probe()->copies[0].source, second.get());
  EXPECT_FLOAT_EQ(a->probe()->copies[0].red, 0.5f);
  EXPECT_EQ(a->probe()->copies[1].layer, 1);
  EXPECT_FLOAT_EQ(a->probe()->copies[1].red, 1.0f);  // opaque white when none is given
  for (const auto& copy : a->probe()->copies) EXPECT_TRUE(copy.busyDuring);
  EXPECT_FALSE(a->probe()->busy());
  ASSERT_EQ(b->probe()->copies.size(), 1u);
}

TEST_F(TextureMergerTest, JobsOfGoneOwnersAndReplacedRenderersAreDropped) {
  AutoRef<MergeCharacter> a = avatar(), b = avatar();
  auto source = texture();
  merger().holdWorker(true);
  merger().addJob(a.get(), 1, 0, source.get(), nullptr);
  merger().addJob(a.get(), 2, 0, source.get(), nullptr);
  merger().addJob(b.get(), 1, 0, source.get(), nullptr);
  // b is created anew: its old renderer's shutdown takes its job away, and
  // the new renderer starts with nothing outstanding.
  ASSERT_TRUE(b->create(core_.get()));
  EXPECT_EQ(b->probe()->pendingMerges(), 0);
  EXPECT_EQ(merger().queuedJobs(), 2u);
  // a goes with a renderer that leaves its jobs queued: the queue finds
  // their owner gone and drops them, never run.
  a->probe()->cancelOnShutdown = false;
  avatars_.erase(avatars_.begin());
  a.reset();
  merger().addJob(b.get(), 5, 0, source.get(), nullptr);
  EXPECT_EQ(merger().queuedJobs(), 1u);
  merger().holdWorker(false);
  merger().waitIdle();
  ASSERT_EQ(b->probe()->copies.size(), 1u);
  EXPECT_EQ(b->probe()->copies[0].slot, 5);
  EXPECT_EQ(b->probe()->pendingMerges(), 0);
}

// The renderer is shut down while the worker copies for it: the shutdown
// waits until the copy is done, so the old renderer is never used after it.
TEST_F(TextureMergerTest, AShutdownWaitsWhileTheWorkerCopiesForTheRenderer) {
  AutoRef<MergeCharacter> a = avatar();
  auto source = texture();
  ProbeRender* old = a->probe();
  old->gateOpen = false;
  merger().addJob(a.get(), 1, 0, source.get(), nullptr);
  while (!old->entered.load()) std::this_thread::yield();
  std::atomic<bool> replaced{false};
  std::thread main([&] {
    old->shutdown();
    replaced = true;
  });
  while (merger().cancelsWaiting() == 0) std::this_thread::yield();
  EXPECT_FALSE(replaced.load());
  old->gateOpen = true;
  main.join();
  EXPECT_TRUE(replaced.load());
  EXPECT_EQ(old->pendingMerges(), 0);
  EXPECT_FALSE(old->busy());
}

TEST_F(TextureMergerTest, StopEndsTheWorkerAndTheNextJobStartsOne) {
  merger().stop();
  merger().stop();  // none: nothing happens
  EXPECT_FALSE(merger().running());
  AutoRef<MergeCharacter> a = avatar();
  merger().addJob(a.get(), 1, 0, nullptr, nullptr);
  EXPECT_TRUE(merger().running());
  EXPECT_EQ(merger().queuedJobs(), 0u);
  merger().stop();
  EXPECT_FALSE(merger().running());
  auto source = texture();
  merger().addJob(a.get(), 1, 0, source.get(), nullptr);
  merger().waitIdle();
  EXPECT_EQ(a->probe()->copies.size(), 1u);
}

TEST_F(TextureMergerTest, ThePoolKeysTexturesByShiftedSizeAndKeepsNineFree) {
  AutoRef<PoolDevice> device(q5Kernel_CreateObject("PoolDevice", "$RenderDevice"));
  CharacterTexturePool& pool = CharacterTexturePool::instance();
  pool.clear();
  EXPECT_EQ(CharacterTexturePool::sizeKey(1024, 1024, 1), 512u * 65536u + 512u);
  orvix::engine::SetCharacterTextureShift(1);
  AutoRef<ITexture> half = pool.get(1024, 1024, nullptr);
  orvix::engine::SetCharacterTextureShift(0);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->GetWidth(), 512u);
  ASSERT_FALSE(device->calls.empty());
  EXPECT_EQ(device->calls.back().substr(0, 22), "CreateTexture $Charact");
  EXPECT_NE(device->calls.back().find(" 512x512 0 30 144"), std::string::npos);
  pool.release(half.get());
  const uint32_t key = CharacterTexturePool::sizeKey(512, 512, 0);
  EXPECT_EQ(pool.freeCount(key), 1u);
  // A free one is handed out again unless a name is asked for.
  EXPECT_EQ(pool.get(512, 512, nullptr).get(), half.get());
  AutoRef<ITexture> named = pool.get(512, 512, "$Layer1");
  EXPECT_STREQ(named->GetName(), "$Layer1");
  EXPECT_EQ(pool.madeCount(key), 2u);
  // A texture the pool did not make is ignored.
  AutoRef<ITexture> stranger = texture(512, 512);
  pool.release(stranger.get());
  EXPECT_EQ(pool.freeCount(key), 0u);

  std::vector<AutoRef<ITexture>> many;
  for (int i = 0; i < 10; ++i) many.push_back(pool.get(64, 64, nullptr));
  device->calls.clear();
  for (int i = 0; i < 9; ++i) pool.release(many[i].get());
  EXPECT_FALSE(device->called("FreeTexture"));
  pool.release(many[9].get());  // the tenth with nine free
  EXPECT_TRUE(device->called("FreeTexture"));
  const uint32_t small = CharacterTexturePool::sizeKey(64, 64, 0);
  EXPECT_EQ(pool.freeCount(small), 9u);
  EXPECT_EQ(pool.madeCount(small), 9u);
  log_.clear();
  pool.dump();
  EXPECT_TRUE(log_.contains("\t\t(64*64) total 9, free 9 \r\n"));
  EXPECT_TRUE(log_.contains("----------------------------------total 11\r\n"));
  pool.clear();
  EXPECT_EQ(pool.madeCount(small), 0u);
}

}  // namespace
}  // namespace orvix::test
