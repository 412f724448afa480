// The cache of released resources: parking on the last release, taking
// back by path, eviction of the oldest, clearing, the report, and threads
// loading and releasing the same paths at once.
#include <gtest/gtest.h>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orvix/kernel/attrib_accessor.h"
#include "orvix/kernel/weak_object_ref.h"
#include "resource_fixture.h"

namespace {

using namespace orvix::kernel;
using orvix::test::g_readLog;

using ResourceRef = orvix::utils::AutoRef<q5Resource>;

class ResourceCacheTest : public orvix::test::Resources {
 protected:
  static std::string pathOf(int n) { return "/res/r" + std::to_string(n) + ".txt"; }

  // Loads n resources at once and drops them in order 0..n-1, keeping only
  // weak references.
  std::vector<WeakObjectRef> loadAndRelease(int first, int count) {
    std::vector<WeakObjectRef> weak;
    for (int n = first; n < first + count; ++n) {
      disk_.write(pathOf(n).substr(5), "data");
      ResourceRef resource = load("SyncProbe", pathOf(n).c_str(), true);
      EXPECT_EQ(resource->getState(), RES_STATE_ON_DEVICE);
      weak.emplace_back(resource);
    }
    return weak;
  }
};

TEST_F(ResourceCacheTest, ReleasedResourceComesBackWithoutANewRead) {
  disk_.write("a.txt", "alpha");
  q5Resource* address = nullptr;
  {
    ResourceRef resource = load("SyncProbe", "/res/a.txt");
    address = resource.get();
  }
  EXPECT_EQ(q5Resource::cacheCount(), 1);
  ResourceRef again = load("SyncProbe", "/res/A.txt");
  EXPECT_EQ(again.get(), address);
  EXPECT_FALSE(again->isInCache());
  EXPECT_EQ(again->getRefCount(), 1);
  EXPECT_EQ(q5Resource::cacheCount(), 0);
  EXPECT_EQ(g_readLog.count("/res/a.txt"), 1);
}

TEST_F(ResourceCacheTest, TheThirtyThirdParkedDestroysTheOldest) {
  const int alive = orvix::test::g_aliveResources.load();
  std::vector<WeakObjectRef> weak = loadAndRelease(0, 32);
  EXPECT_EQ(q5Resource::cacheCount(), 32);
  EXPECT_EQ(orvix::test::g_aliveResources.load(), alive + 32);
  std::vector<WeakObjectRef> more = loadAndRelease(32, 1);
  EXPECT_EQ(q5Resource::cacheCount(), 32);
  EXPECT_EQ(orvix::test::g_aliveResources.load(), alive + 32);
  EXPECT_FALSE(weak[0].lock());  // the oldest is gone
  EXPECT_TRUE(weak[1].lock());   // (a lock takes it out and parks it again as the newest)
}

TEST_F(ResourceCacheTest, TakingOneBackChangesTheOrderOfEviction) {
  std::vector<WeakObjectRef> weak = loadAndRelease(0, 32);
  { ResourceRef back = load("SyncProbe", pathOf(0).c_str()); }  // 0 is now the newest
  loadAndRelease(32, 1);
  EXPECT_TRUE(weak[0].lock());
  EXPECT_FALSE(weak[1].lock());
}

TEST_F(ResourceCacheTest, SizeZeroDestroysEveryParkedResourceAtOnce) {
  const int alive = orvix::test::g_aliveResources.load();
  std::vector<WeakObjectRef> weak = loadAndRelease(0, 10);
  EXPECT_EQ(orvix::test::g_aliveResources.load(), alive + 10);
  q5Resource::setCacheSize(0);
  EXPECT_EQ(orvix::test::g_aliveResources.load(), alive);
  EXPECT_EQ(q5Resource::cacheCount(), 0);
  for (const auto& ref : weak) EXPECT_FALSE(ref.lock());
  // The cache is off: the next release destroys at once.
  loadAndRelease(10, 1);
  EXPECT_EQ(orvix::test::g_aliveResources.load(), alive);
}

TEST_F(ResourceCacheTest, SmallerCapacityEvictsOneAtTheNextPark) {
  const int alive = orvix::test::g_aliveResources.load();
  std::vector<WeakObjectRef> weak = loadAndRelease(0, 32);
  q5Resource::setCacheSize(5);
  EXPECT_EQ(q5Resource::cacheCount(), 32);
  EXPECT_EQ(orvix::test::g_aliveResources.load(), alive + 32);
  loadAndRelease(32, 1);
  EXPECT_EQ(q5Resource::cacheCount(), 32);
  EXPECT_EQ(orvix::test::g_aliveResources.load(), alive + 32);
  EXPECT_FALSE(weak[0].lock());
}

TEST_F(ResourceCacheTest, WeakLockAndUnnamedResources) {
  std::vector<WeakObjectRef> weak = loadAndRelease(0, 1);
  ASSERT_EQ(q5Resource::cacheCount(), 1);
  {
    AutorefObject back = weak[0].lock();  // a weak lock takes it out as well
    EXPECT_EQ(q5Resource::cacheCount(), 0);
    EXPECT_EQ(back->getRefCount(), 1);
  }
  EXPECT_EQ(q5Resource::cacheCount(), 1);

  // Only resources findable by a path are parked.
  WeakObjectRef unnamed;
  {
    AutorefObject object = q5Kernel_CreateObject("SyncProbe");
    unnamed = WeakObjectRef(object);
  }
  EXPECT_FALSE(unnamed.lock());
  EXPECT_EQ(q5Resource::cacheCount(), 1);
}

// A resource class with a "file" attribute, as texture classes have.
class FileProbe : public orvix::test::SyncProbe {
 public:
  class FileProbe_ScriptInterface : public ScriptInterfaceTable {
   public:
    static FileProbe_ScriptInterface& Instance() {
      static FileProbe_ScriptInterface instance;
      return instance;
    }

   private:
    FileProbe_ScriptInterface() : ScriptInterfaceTable(&q5Object_ScriptInterface::Instance()) {
      using Text = const char*;
      add(std::make_unique<AttribAccessor<FileProbe, std::string, Text, Text>>(
          "file", "", nullptr, &FileProbe::fileText));
    }
  };
  const char* fileText() const { return "data/file.dds"; }
};

std::vector<std::string> g_trace;
void traceLine(const char* line) { g_trace.emplace_back(line); }

TEST_F(ResourceCacheTest, ReportGoesToTheTraceHook) {
  loadAndRelease(0, 2);
  g_trace.clear();
  q5Resource::reportCache(false);  // discarded by default
  EXPECT_TRUE(g_trace.empty());
  q5Resource::setTraceHook(&traceLine);
  q5Resource::reportCache(false);
  ASSERT_EQ(g_trace.size(), 1u);
  EXPECT_EQ(g_trace[0], "q5Resource::CacheUsage 2/32.\r\n");
  g_trace.clear();
  q5Resource::reportCache(true);
  const std::vector<std::string> expected = {
      "q5Resource::CacheUsage 2/32.\r\n",
      "q5Resource::class[SyncProbe].name[/res/r0.txt].\r\n",
      "q5Resource::class[SyncProbe].name[/res/r1.txt].\r\n",
  };
  EXPECT_EQ(g_trace, expected);

  q5Kernel_RegisterObjectType(
      "FileProbe", [] { return static_cast<q5Object*>(new FileProbe); },
      [](q5Object* object) { delete object; }, &FileProbe::FileProbe_ScriptInterface::Instance());
  disk_.write("f.txt", "f");
  { ResourceRef parked = load("FileProbe", "/res/f.txt", true); }
  g_trace.clear();
  q5Resource::reportCache(true);
  ASSERT_EQ(g_trace.size(), 4u);
  EXPECT_EQ(g_trace[0], "q5Resource::CacheUsage 3/32.\r\n");
  EXPECT_EQ(g_trace[3], "q5Resource::class[FileProbe].name[/res/f.txt].file[data/file.dds]\r\n");
}

// Loader threads, device threads and game code drop and take resources at
// the same time; the list and its counts must stay whole.
TEST_F(ResourceCacheTest, ThreadsLoadingAndReleasingTheSamePaths) {
  constexpr int kPaths = 20;
  for (int n = 0; n < kPaths; ++n) disk_.write(pathOf(n).substr(5), "data");
  q5Resource::setCacheSize(6);
  std::vector<std::thread> threads;
  std::latch started(4);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([t, &started] {
      started.arrive_and_wait();
      for (int i = 0; i < 300; ++i) {
        const std::string path = pathOf((i * 7 + t * 3) % kPaths);
        ResourceRef first = load("SyncProbe", path.c_str(), true);
        ResourceRef second = load("SyncProbe", path.c_str(), true);
        EXPECT_EQ(first, second);
        // Another thread may still be running its steps: any state but failed.
        EXPECT_NE(first->getState(), RES_STATE_FAILED);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int n = 0; n < kPaths; ++n) {
    ResourceRef resource = load("SyncProbe", pathOf(n).c_str(), true);
    EXPECT_EQ(resource->getState(), RES_STATE_ON_DEVICE) << pathOf(n);
  }
  EXPECT_LE(q5Resource::cacheCount(), 6);
  EXPECT_GE(q5Resource::cacheCount(), 1);
}

}  // namespace
