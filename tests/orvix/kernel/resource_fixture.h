#pragma once
// Resources for the loader tests: real files in a temporary folder mounted
// at "/res", two resource classes (one that loads in the background and one
// that does not) recording the thread of each step and the bytes they read,
// and a fake clock that the device step advances by a set cost.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/temp_dir.h"

namespace orvix::test {

using namespace orvix::kernel;

inline std::atomic<uint32_t> g_resourceTick{1000};
inline uint32_t resourceTick() { return g_resourceTick.load(); }

// Counts reads per file name across all resources.
struct ReadLog {
  std::mutex mutex;
  std::map<std::string, int> reads;
  void add(const std::string& name) {
    std::lock_guard<std::mutex> guard(mutex);
    ++reads[name];
  }
  int count(const std::string& name) {
    std::lock_guard<std::mutex> guard(mutex);
    auto it = reads.find(name);
    return it == reads.end() ? 0 : it->second;
  }
  void clear() {
    std::lock_guard<std::mutex> guard(mutex);
    reads.clear();
  }
};
inline ReadLog g_readLog;
inline std::atomic<int> g_aliveResources{0};
inline std::atomic<uint32_t> g_uploadCostMs{0};
inline std::atomic<bool> g_failUpload{false};

template <bool Async>
class ProbeResource : public q5Resource {
 public:
  ProbeResource() { ++g_aliveResources; }
  ~ProbeResource() override { --g_aliveResources; }

  bool canLoadAsync() override { return Async; }
  bool openSource() override {
    openThread = std::this_thread::get_id();
    return q5Resource::openSource();
  }
  bool loadFromSource() override {
    readThread = std::this_thread::get_id();
    if (!q5Resource::loadFromSource()) return false;
    if (FileStream* stream = getSourceStream())
      bytes.assign(reinterpret_cast<const char*>(stream->getBuffer()), stream->size());
    g_readLog.add(std::string(getPath()) + getFileName());
    return true;
  }
  bool loadToDevice() override {
    uploadThread = std::this_thread::get_id();
    g_resourceTick += g_uploadCostMs.load();
    if (g_failUpload) return false;
    return q5Resource::loadToDevice();
  }

  std::thread::id openThread, readThread, uploadThread;
  std::string bytes;
};
using SyncProbe = ProbeResource<false>;
using AsyncProbe = ProbeResource<true>;

template <class T>
q5Object* createProbeResource() {
  return new T;
}
inline void destroyProbeResource(q5Object* object) { delete object; }

class Resources : public ::testing::Test {
 protected:
  void SetUp() override {
    q5KernelServer* server = q5Kernel_GetKernelServer();
    server->Initialize();  // false when already done
    q5Kernel_RegisterObjectType("SyncProbe", &createProbeResource<SyncProbe>, &destroyProbeResource,
                                &q5Object::q5Object_ScriptInterface::Instance());
    q5Kernel_RegisterObjectType("AsyncProbe", &createProbeResource<AsyncProbe>,
                                &destroyProbeResource,
                                &q5Object::q5Object_ScriptInterface::Instance());
    q5Kernel_CreateDirectory("/res");
    ASSERT_TRUE(q5Kernel_MountVFS("/res", VFS_TYPE_PHYSICS, disk_.path().c_str()));
    loader().setTickSource(&resourceTick);
    loader().setAsyncLoad(true);
    q5Resource::setCacheSize(32);
    g_readLog.clear();
    g_uploadCostMs = 0;
    g_failUpload = false;
    loadToDeviceTicks = 0;
    aliveAtStart_ = g_aliveResources.load();
  }
  void TearDown() override {
    loader().stop();
    q5Resource::clearCache();
    q5Resource::setCacheSize(32);
    q5Resource::setTraceHook(nullptr);
    loader().setAsyncLoad(true);
    loader().setTickSource(nullptr);
    loader().setTaskHook(nullptr);
    loadToDeviceTicks = 0;
    EXPECT_EQ(g_aliveResources.load(), aliveAtStart_) << "resources left alive";
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/res");
  }

  static ResLoader& loader() { return ResLoader::instance(); }

  template <class T = q5Resource>
  static orvix::utils::AutoRef<T> load(const char* className, const char* file, bool sync = false,
                                       const char* directory = nullptr) {
    return orvix::utils::AutoRef<T>(loader().Load(className, directory, file, true, 0, sync));
  }

  // Waits (on the loader's real threads) until every queued load ended: the
  // loader's pool runs no job and has none queued.
  static void drain(ovRes& resource) {
    loader().pool().waitUntilIdle();
    EXPECT_EQ(resource.pendingLoads(), 0);
  }

  TempDir disk_;
  int aliveAtStart_ = 0;
};

}  // namespace orvix::test
