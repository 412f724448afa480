#include "orvix/kernel/resource.h"

#include <atomic>
#include <thread>

#include "kernel_services.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/vfs.h"
#include "resource_cache.h"

namespace orvix::kernel {
namespace {

constexpr uint32_t kModeRead = 1;
constexpr uint32_t kModeText = 16;
constexpr uint32_t kJoinedPathSize = 260;  // joined names: at most 259 characters

// Whether the kernel's frame clock says this frame already ran long: more
// than the margin over the running average interval.
bool frameRanLong() {
  const FrameTimes frame = KernelServices::frameTimes();
  return static_cast<uint64_t>(frame.interval) >
         static_cast<uint64_t>(frame.average) + kSlowFrameMarginMs;
}

// "/game/" (either separator) leads to the server's own data, never to a
// resource file.
bool isGamePath(const std::string& path) {
  static const char kPrefix[] = "/game/";
  if (path.size() < sizeof kPrefix - 1) return false;
  for (size_t i = 0; i < sizeof kPrefix - 1; ++i) {
    const char c = path[i] == '\\' ? '/' : path[i];
    if (c != kPrefix[i]) return false;
  }
  return true;
}

std::atomic<DeviceUploadGate> g_uploadGate{nullptr};

}  // namespace

void SetDeviceUploadGate(DeviceUploadGate gate) { g_uploadGate.store(gate); }

// ---- ovRes ----------------------------------------------------------------

bool ovRes::checkLoaded() {
  const uint32_t state = getState();
  if (state != RES_STATE_LOADED) return state == RES_STATE_ON_DEVICE;
  if (DeviceUploadGate gate = g_uploadGate.load(); gate != nullptr && gate(this)) return false;
  static ResLoader& loader = ResLoader::instance();  // checked every frame: found once
  if (loader.isAsyncLoad()) {
    if (loadToDeviceTicks.load(std::memory_order_relaxed) > kUploadBudgetMs) return false;
    if (frameRanLong()) return false;
  }
  const uint32_t start = loader.tick();
  const bool uploaded = loadToDevice();
  setState(uploaded ? RES_STATE_ON_DEVICE : RES_STATE_NONE);
  const uint32_t elapsed = loader.tick() - start;
  loadToDeviceTicks.fetch_add(elapsed, std::memory_order_relaxed);
  if (elapsed > kUploadBudgetMs) {
    if (auto* file = dynamic_cast<q5Resource*>(this))
      LogError("[loadtodevice]%d ticks. %s%s\r\n", static_cast<int>(elapsed), file->getPath(),
               file->getFileName());
  }
  return getState() == RES_STATE_ON_DEVICE;
}

// The pending count is read before the state: a loader thread writes the
// state first and then ends its pending load, so a count of 0 read here
// guarantees that the state read after it is final.
bool ovRes::waitLoaded() {
  for (;;) {
    const int32_t pending = pendingLoads();
    if (checkLoaded()) return true;
    const uint32_t state = getState();
    if (state == RES_STATE_FAILED) return false;
    if (state == RES_STATE_LOADED) return checkLoaded();  // false: the budget is spent
    if (pending <= 0) return false;                       // nothing under way will change the state
    std::this_thread::yield();
  }
}

// ---- q5Resource source steps ------------------------------------------------

q5Resource::~q5Resource() {
  if (isInCache()) ResourceCache::forget(this);
  closeSource();
}

void q5Resource::closeSource() {
  FileStream* stream = sourceStream_;
  sourceStream_ = nullptr;
  if (stream == nullptr) return;
  // Its own file system closes it, even after the kernel has shut down.
  if (stream->owner() != nullptr)
    stream->owner()->CloseStream(stream);
  else
    q5Kernel_CloseStream(stream);
}

bool q5Resource::openSource() {
  if (fileName_.empty()) return true;
  if (fileName_[0] != '/') {
    char joined[kJoinedPathSize];
    if (CombinePath(fileName_.c_str(), vfsDirectory_.c_str(), joined, sizeof joined) != nullptr)
      fileName_ = joined;
  }
  if (isGamePath(fileName_)) return false;
  FileStream* stream = q5Kernel_OpenStream(fileName_.c_str(),
                                           rawRead_ ? kModeRead : kModeRead | kModeText, false, 0);
  if (stream == nullptr) return false;
  closeSource();
  sourceStream_ = stream;
  fileName_ = stream->getName();
  storeDirectory_ = stream->getDirectory();
  vfsDirectory_ = stream->getVfsDirectory();
  return true;
}

bool q5Resource::loadFromSource() {
  if (sourceStream_ == nullptr) return true;
  return sourceStream_->load();
}

bool q5Resource::loadToDevice() {
  closeSource();
  return true;
}

bool q5Resource::isRemoteSource() {
  if (sourceStream_ == nullptr || sourceStream_->owner() == nullptr) return false;
  return sourceStream_->owner()->NeedsDownload(sourceStream_);
}

}  // namespace orvix::kernel
