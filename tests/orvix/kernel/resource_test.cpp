// Loading resources at once and in the background, sharing by path, the
// failing steps and the per-frame upload budget.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>

#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/weak_object_ref.h"
#include "resource_fixture.h"
#include "support/capture_appender.h"

namespace {

using namespace orvix::kernel;
using orvix::test::AsyncProbe;
using orvix::test::CaptureAppender;
using orvix::test::g_failUpload;
using orvix::test::g_readLog;
using orvix::test::g_uploadCostMs;
using orvix::test::SyncProbe;

uint32_t g_frameTick = 5000;
uint32_t frameTick() { return g_frameTick; }

// The frame clock runs on its own fake tick; steady frames of 16 ms make
// the interval equal to the running average.
class ResourceLoading : public orvix::test::Resources {
 protected:
  void SetUp() override {
    q5Kernel_GetKernelServer()->setClock({&frameTick, nullptr, nullptr});
    Resources::SetUp();
    steadyFrames();
  }
  void TearDown() override {
    q5Kernel_GetKernelServer()->setClock({});
    Resources::TearDown();
  }
  static void frame(uint32_t interval) {
    g_frameTick += interval;
    q5Kernel_UpdateFrame();
  }
  // Enough frames for the running average to forget any earlier clock (an
  // old interval fades by 49/50 a frame once 50 samples are in).
  static void steadyFrames() {
    for (int i = 0; i < 2000; ++i) frame(16);
    ASSERT_EQ(q5Kernel_GetFrameInterval(), 16u);
    ASSERT_EQ(q5Kernel_GetKernelServer()->GetAverageInterval(), 16u);
  }
  // A background resource whose source was read, waiting for its upload.
  orvix::utils::AutoRef<AsyncProbe> waiting(const char* path) {
    auto resource = load<AsyncProbe>("AsyncProbe", path);
    drain(*resource);
    EXPECT_EQ(resource->getState(), RES_STATE_LOADED) << path;
    return resource;
  }
};

TEST_F(ResourceLoading, SyncLoadRunsEveryStepOnTheCallingThread) {
  disk_.write("a.txt", "alpha");
  loader().setAsyncLoad(false);
  auto resource = load<AsyncProbe>("AsyncProbe", "/res/a.txt");
  ASSERT_TRUE(resource);
  EXPECT_EQ(resource->getState(), RES_STATE_ON_DEVICE);
  EXPECT_EQ(resource->bytes, "alpha");
  const auto self = std::this_thread::get_id();
  EXPECT_EQ(resource->openThread, self);
  EXPECT_EQ(resource->readThread, self);
  EXPECT_EQ(resource->uploadThread, self);
  EXPECT_STREQ(resource->getFileName(), "a.txt");
  EXPECT_STREQ(resource->getPath(), "/res/");
  EXPECT_EQ(resource->getSourceStream(), nullptr);  // closed by the upload
  EXPECT_TRUE(resource->checkLoaded());
}

TEST_F(ResourceLoading, ClassThatCannotLoadInTheBackgroundCompletesAtOnce) {
  disk_.write("a.txt", "alpha");
  ASSERT_TRUE(loader().isAsyncLoad());
  auto resource = load<SyncProbe>("SyncProbe", "/res/a.txt");
  ASSERT_TRUE(resource);
  EXPECT_EQ(resource->getState(), RES_STATE_ON_DEVICE);
  EXPECT_EQ(resource->readThread, std::this_thread::get_id());
}

TEST_F(ResourceLoading, BackgroundReadOnALoaderThreadUploadOnTheDeviceThread) {
  disk_.write("b.txt", "beta");
  uint32_t submittedBefore = 0, completedBefore = 0;
  loader().getProgress(&submittedBefore, &completedBefore);

  auto resource = load<AsyncProbe>("AsyncProbe", "/res/b.txt");
  ASSERT_TRUE(resource);
  drain(*resource);
  ASSERT_EQ(resource->getState(), RES_STATE_LOADED);
  const auto self = std::this_thread::get_id();
  EXPECT_NE(resource->openThread, self);
  EXPECT_NE(resource->readThread, self);
  EXPECT_EQ(resource->bytes, "beta");
  EXPECT_EQ(resource->uploadThread, std::thread::id());  // not yet

  EXPECT_TRUE(resource->checkLoaded());
  EXPECT_EQ(resource->getState(), RES_STATE_ON_DEVICE);
  EXPECT_EQ(resource->uploadThread, self);

  uint32_t submitted = 0, completed = 0;
  loader().getProgress(&submitted, &completed);
  EXPECT_EQ(submitted, submittedBefore + 1);
  EXPECT_EQ(completed, completedBefore + 1);
}

// A loader thread held just before it hands its finished request over:
// until then the resource's pending load must not have ended, because a
// device thread that sees no pending load relies on finding the request
// counted (and the state final).
struct HeldTask {
  static inline std::latch* reached = nullptr;
  static inline std::latch* resume = nullptr;
  static void hold(q5Resource*) {
    reached->count_down();
    resume->wait();
  }
};

TEST_F(ResourceLoading, PendingLoadEndsOnlyOnceTheRequestIsCounted) {
  disk_.write("p.txt", "pi");
  std::latch reached(1), resume(1);
  HeldTask::reached = &reached;
  HeldTask::resume = &resume;
  loader().setTaskHook(&HeldTask::hold);
  uint32_t submittedBefore = 0, completedBefore = 0;
  loader().getProgress(&submittedBefore, &completedBefore);

  auto resource = load<AsyncProbe>("AsyncProbe", "/res/p.txt");
  ASSERT_TRUE(resource);
  reached.wait();
  EXPECT_EQ(resource->getState(), RES_STATE_LOADED);
  EXPECT_EQ(resource->pendingLoads(), 1) << "ended before the request was handed over";
  uint32_t submitted = 0, completed = 0;
  loader().getProgress(&submitted, &completed);
  EXPECT_EQ(submitted, submittedBefore + 1);
  EXPECT_EQ(completed, completedBefore);
  resume.count_down();

  drain(*resource);
  loader().getProgress(&submitted, &completed);
  EXPECT_EQ(completed, completedBefore + 1);
  loader().setTaskHook(nullptr);
}

TEST_F(ResourceLoading, SharedByLowerCasedPathAndReadOnce) {
  std::filesystem::create_directories(disk_.path() / "tex");
  disk_.write("tex/a.txt", "alpha");
  auto first = load("SyncProbe", "/res/Tex/A.TXT");
  auto second = load("SyncProbe", "/res/tex/a.txt");
  auto third = load("SyncProbe", "A.txt", false, "/RES/tex");
  auto fourth = load("SyncProbe", "a.txt", false, "/res/tex/");
  ASSERT_TRUE(first);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, third);
  EXPECT_EQ(first, fourth);
  EXPECT_STREQ(first->GetObjectName(), "/res/tex/a.txt");
  EXPECT_EQ(g_readLog.count("/res/tex/a.txt"), 1);
  EXPECT_EQ(first->getRefCount(), 4);
}

TEST_F(ResourceLoading, BackgroundLoadsOfOnePathShareOneRead) {
  disk_.write("c.txt", "gamma");
  auto first = load<AsyncProbe>("AsyncProbe", "/res/c.txt");
  auto second = load<AsyncProbe>("AsyncProbe", "/res/C.txt");
  EXPECT_EQ(first, second);
  drain(*first);
  EXPECT_EQ(g_readLog.count("/res/c.txt"), 1);
}

TEST_F(ResourceLoading, FailingStepsLogAndMarkTheResource) {
  disk_.write("a.txt", "alpha");
  const struct {
    const char* path;
    bool failUpload;
    const char* line;
  } cases[] = {
      {"/res/missing.txt", false, "[openSource]failed. /res/missing.txt\r\n"},
      {"/game/a.txt", false, "[openSource]failed. /game/a.txt\r\n"},
      {"/res/a.txt", true, "[loadToDevice]failed. /res/a.txt\r\n"},
  };
  loader().setAsyncLoad(false);
  for (const auto& c : cases) {
    g_failUpload = c.failUpload;
    CaptureAppender log;
    auto resource = load("SyncProbe", c.path);
    ASSERT_TRUE(resource) << c.path;
    EXPECT_EQ(resource->getState(), RES_STATE_FAILED) << c.path;
    EXPECT_TRUE(log.contains(c.line)) << c.line;
    // A second load of the path answers the failed resource without a retry.
    log.clear();
    auto again = load("SyncProbe", c.path);
    EXPECT_EQ(again, resource);
    EXPECT_EQ(again->getState(), RES_STATE_FAILED);
    EXPECT_FALSE(log.contains("failed."));
  }
}

TEST_F(ResourceLoading, BackgroundFailureOfTheSourceIsLoggedOnTheLoaderThread) {
  CaptureAppender log;
  auto resource = load<AsyncProbe>("AsyncProbe", "/res/none.txt");
  drain(*resource);
  EXPECT_EQ(resource->getState(), RES_STATE_FAILED);
  EXPECT_NE(resource->openThread, std::this_thread::get_id());
  EXPECT_TRUE(log.contains("[openSource]failed. /res/none.txt\r\n"));
  EXPECT_FALSE(resource->checkLoaded());
  EXPECT_FALSE(resource->waitLoaded());
}

TEST_F(ResourceLoading, RequestsThatCannotBeServedAnswerNull) {
  CaptureAppender log;
  EXPECT_FALSE(loader().Load("SyncProbe", nullptr, nullptr, true, 0, true));
  EXPECT_TRUE(log.contains("[ResLoader::Load]sFile is null!\r\n"));

  const std::string longest = "/res/" + std::string(kMaxResourcePath - 5, 'x');
  const std::string tooLong = longest + "x";
  EXPECT_FALSE(load("SyncProbe", tooLong.c_str()));
  EXPECT_TRUE(log.contains("[ResLoader::Load]path too long: "));
  auto atLimit = load("SyncProbe", longest.c_str());  // allowed, but no such file
  ASSERT_TRUE(atLimit);
  EXPECT_EQ(atLimit->getState(), RES_STATE_FAILED);

  EXPECT_FALSE(load("NoSuchClass", "/res/a.txt"));

  // A name held by a resource of another class: that resource is answered.
  auto other = q5Kernel_CreateObject("SyncProbe", "/res/held.txt");
  EXPECT_EQ(load("AsyncProbe", "/res/held.txt").get(), dynamic_cast<q5Resource*>(other.get()));

  // A name held by an object that is no resource.
  q5Kernel_RegisterObjectType(
      "PlainObject", [] { return new q5Object; }, [](q5Object* object) { delete object; },
      &q5Object::q5Object_ScriptInterface::Instance());
  auto plain = q5Kernel_CreateObject("PlainObject", "/res/plain.txt");
  ASSERT_TRUE(plain);
  log.clear();
  EXPECT_FALSE(load("SyncProbe", "/res/plain.txt"));
  EXPECT_TRUE(log.contains("[ResLoader::Load]/res/plain.txt is not a resource.\r\n"));
}

TEST_F(ResourceLoading, KernelLoadResourceLoadsWithoutDirectory) {
  disk_.write("k.txt", "kappa");
  auto resource = q5Kernel_LoadResource("SyncProbe", "/res/K.txt", true, 0, true);
  ASSERT_TRUE(resource);
  EXPECT_EQ(resource->getState(), RES_STATE_ON_DEVICE);
  EXPECT_STREQ(resource->GetObjectName(), "/res/k.txt");
}

// ---- the per-frame upload budget ----------------------------------------------

TEST_F(ResourceLoading, SpentBudgetDefersUploadsUntilTheNextFrame) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) disk_.write(name, name);
  auto first = waiting("/res/a.txt");
  auto second = waiting("/res/b.txt");
  auto third = waiting("/res/c.txt");

  g_uploadCostMs = 21;
  CaptureAppender log;
  EXPECT_TRUE(first->checkLoaded());
  EXPECT_EQ(loadToDeviceTicks.load(), 21u);
  EXPECT_TRUE(log.contains("[loadtodevice]21 ticks. /res/a.txt\r\n"));
  EXPECT_TRUE(loader().isLoadBudgetSpent());

  EXPECT_FALSE(second->checkLoaded());
  EXPECT_EQ(second->getState(), RES_STATE_LOADED);
  EXPECT_FALSE(second->waitLoaded());  // ends: nothing uploads in this frame

  frame(16);
  EXPECT_EQ(loadToDeviceTicks.load(), 0u);
  g_uploadCostMs = 5;
  EXPECT_TRUE(second->checkLoaded());
  EXPECT_TRUE(third->checkLoaded());
  EXPECT_EQ(loadToDeviceTicks.load(), 10u);
  EXPECT_FALSE(log.contains("[loadtodevice]5 ticks."));
}

TEST_F(ResourceLoading, BudgetEdges) {
  const struct {
    uint32_t spent;
    bool uploads;      // checkLoaded uploads while the spent time does not exceed 20
    bool budgetSpent;  // isLoadBudgetSpent from 20 on
  } cases[] = {{0, true, false}, {19, true, false}, {20, true, true}, {21, false, true}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string path = "/res/edge" + std::to_string(n++) + ".txt";
    disk_.write(path.substr(5), "x");
    auto resource = waiting(path.c_str());
    loadToDeviceTicks = c.spent;
    EXPECT_EQ(loader().isLoadBudgetSpent(), c.budgetSpent) << c.spent;
    EXPECT_EQ(resource->checkLoaded(), c.uploads) << c.spent;
  }
}

TEST_F(ResourceLoading, LongFrameTakesNoUploads) {
  disk_.write("a.txt", "a");
  auto resource = waiting("/res/a.txt");
  frame(27);  // 11 ms over the average of 16
  EXPECT_FALSE(resource->checkLoaded());
  steadyFrames();
  frame(26);  // exactly 10 over: still allowed
  EXPECT_TRUE(resource->checkLoaded());
}

TEST_F(ResourceLoading, WithoutBackgroundLoadingUploadsIgnoreTheBudget) {
  disk_.write("a.txt", "a");
  auto resource = waiting("/res/a.txt");
  loader().setAsyncLoad(false);
  loadToDeviceTicks = 500;
  frame(100);
  EXPECT_FALSE(loader().isLoadBudgetSpent());
  EXPECT_TRUE(resource->checkLoaded());
}

TEST_F(ResourceLoading, FailedUploadReturnsTheResourceToStateZero) {
  disk_.write("a.txt", "a");
  auto resource = waiting("/res/a.txt");
  g_failUpload = true;
  CaptureAppender log;
  EXPECT_FALSE(resource->checkLoaded());
  EXPECT_EQ(resource->getState(), RES_STATE_NONE);
  EXPECT_FALSE(log.contains("failed."));
  EXPECT_FALSE(resource->waitLoaded());  // nothing will load it again by itself
}

TEST_F(ResourceLoading, WaitLoadedEndsInEveryState) {
  disk_.write("w.txt", "w");
  auto background = load<AsyncProbe>("AsyncProbe", "/res/w.txt");
  EXPECT_TRUE(background->waitLoaded());  // waits for the loader thread, then uploads
  EXPECT_EQ(background->getState(), RES_STATE_ON_DEVICE);

  // Made but never handed to the loader.
  orvix::utils::AutoRef<AsyncProbe> idle(q5Kernel_CreateObject("AsyncProbe", "/res/idle.txt"));
  ASSERT_TRUE(idle);
  EXPECT_EQ(idle->getState(), RES_STATE_NONE);
  EXPECT_FALSE(idle->waitLoaded());
}

// A background resource that is no file-backed resource: the loader skips
// it, and waiting for it ends.
class BareResource : public ovRes {
 public:
  bool canLoadAsync() override { return true; }
  bool openSource() override { return true; }
  bool loadFromSource() override { return true; }
  bool loadToDevice() override { return true; }
};

TEST_F(ResourceLoading, BackgroundLoadOfABareResourceIsSkippedAndWaitingEnds) {
  q5Kernel_RegisterObjectType(
      "BareResource", [] { return static_cast<q5Object*>(new BareResource); },
      [](q5Object* object) { delete object; }, &q5Object::q5Object_ScriptInterface::Instance());
  orvix::utils::AutoRef<BareResource> bare(q5Kernel_CreateObject("BareResource"));
  ASSERT_TRUE(bare);
  loader().load(bare.get(), false);
  EXPECT_FALSE(bare->waitLoaded());
  EXPECT_EQ(bare->getState(), RES_STATE_NONE);
  loader().load(bare.get(), true);  // at once: every step runs
  EXPECT_EQ(bare->getState(), RES_STATE_ON_DEVICE);
}

// A resource whose file is still on the remote store: while many source
// reads run it goes back to the queue without being read.
class RemoteProbe : public AsyncProbe {
 public:
  bool isRemoteSource() override {
    ++remoteChecks;
    remoteChecks.notify_all();
    return true;
  }
  std::atomic<int> remoteChecks{0};
};

class RemoteSources : public ResourceLoading {
 protected:
  void SetUp() override {
    ResourceLoading::SetUp();
    q5Kernel_RegisterObjectType(
        "RemoteProbe", [] { return static_cast<q5Object*>(new RemoteProbe); },
        [](q5Object* object) { delete object; }, &q5Object::q5Object_ScriptInterface::Instance());
    disk_.write("far.txt", "far");
  }
  void TearDown() override {
    loadsInProgress = 0;
    ResourceLoading::TearDown();
  }
  static void waitForChecks(RemoteProbe& resource, int count) {
    for (int seen = resource.remoteChecks.load(); seen < count; seen = resource.remoteChecks.load())
      resource.remoteChecks.wait(seen);
  }
};

TEST_F(RemoteSources, WaitInTheQueueWhileManyReadsRun) {
  loadsInProgress = kMaxRemoteReads;
  auto resource = load<RemoteProbe>("RemoteProbe", "/res/far.txt");
  waitForChecks(*resource, 2);  // checked, put back, checked again
  EXPECT_EQ(resource->getState(), RES_STATE_NONE);
  EXPECT_EQ(resource->pendingLoads(), 1);
  EXPECT_EQ(g_readLog.count("/res/far.txt"), 0);

  loadsInProgress = kMaxRemoteReads - 1;
  drain(*resource);
  EXPECT_EQ(resource->getState(), RES_STATE_LOADED);
  EXPECT_EQ(g_readLog.count("/res/far.txt"), 1);
  EXPECT_EQ(resource->bytes, "far");
  EXPECT_EQ(loadsInProgress.load(), kMaxRemoteReads - 1);
}

TEST_F(RemoteSources, ResourceDroppedWhileQueuedIsSkipped) {
  q5Resource::setCacheSize(0);  // a dropped resource dies at once
  uint32_t submittedBefore = 0, completedBefore = 0;
  loader().getProgress(&submittedBefore, &completedBefore);
  loadsInProgress = kMaxRemoteReads;
  WeakObjectRef weak;
  {
    auto resource = load<RemoteProbe>("RemoteProbe", "/res/far.txt");
    waitForChecks(*resource, 1);
    weak = WeakObjectRef(resource);
  }
  // The running task may still hold it for a moment; then it is gone.
  while (weak.lock()) std::this_thread::yield();
  // The task put back finds the resource gone and ends without a read.
  loadsInProgress = 0;
  loader().pool().waitUntilIdle();
  uint32_t submitted = 0, completed = 0;
  loader().getProgress(&submitted, &completed);
  EXPECT_EQ(submitted, submittedBefore + 1);
  EXPECT_EQ(completed, completedBefore + 1);
  EXPECT_EQ(g_readLog.count("/res/far.txt"), 0);
}

}  // namespace
