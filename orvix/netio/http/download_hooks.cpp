/*
 * Connects the remote file store to the HTTP downloads and measures their speed.
 * InstallRemoteStoreDownloads puts the local adapters and GetDownloadSpeed into the store's
 * function pointers. AddDownloadedBytes collects bytes in one shared sample, and each
 * GetDownloadSpeed call turns them into a rate and starts the next interval, all under the
 * sample's lock.
 */
#include "orvix/netio/download_hooks.h"

#include <algorithm>
#include <mutex>

#include "orvix/kernel/vfs/remote_fs_util.h"
#include "orvix/netio/http_download.h"
#include "platform/clock.h"

namespace orvix::netio {
namespace {
// The first call has no earlier one to measure from and assumes this interval.
constexpr uint32_t kFirstSampleMs = 1000;

struct SpeedSample {
  std::mutex lock;
  uint64_t bytes = 0;
  uint32_t lastSampleMs = 0;  // 0: none yet
  uint32_t highest = 0;
};
SpeedSample& Sample() {
  static SpeedSample sample;
  return sample;
}

bool DownloadForStore(const char* url, const char* localPath,
                      const kernel::RemoteDownloadInfo* info) {
  return DownloadWholeFile(url, localPath, info);
}
// Asks the server about the file at url and compares its answer with the
// local copy: only a copy that is missing or differs is fetched again.
bool QueryForStore(const char*, const char* url, const char* localPath, bool* needsDownload) {
  return CheckRemoteFile(url, localPath, needsDownload);
}
bool CheckLocalForStore(const char* localPath, uint64_t modifiedTime, uint32_t size,
                        uint32_t* localSize) {
  return LocalFileDiffers(localPath, static_cast<int64_t>(modifiedTime), size, localSize);
}
}  // namespace

void AddDownloadedBytes(uint64_t bytes) {
  SpeedSample& sample = Sample();
  std::lock_guard guard(sample.lock);
  sample.bytes += bytes;
}

void GetDownloadSpeed(uint32_t* current, uint32_t* highest, uint32_t* connections) {
  SpeedSample& sample = Sample();
  uint32_t speed = 0;
  uint32_t peak = 0;
  {
    std::lock_guard guard(sample.lock);
    uint32_t now = platform::monotonicMilliseconds();
    // The added 1 prevents a division by 0 when two calls fall in the same millisecond. A first
    // call after 500000 bytes gives 500000 * 1000 / 1001 = 499500 bytes per second.
    uint64_t elapsed =
        (sample.lastSampleMs == 0 ? kFirstSampleMs : now - sample.lastSampleMs) + 1ull;
    speed = static_cast<uint32_t>(std::min<uint64_t>(sample.bytes * 1000 / elapsed, UINT32_MAX));
    sample.highest = std::max(sample.highest, speed);
    peak = sample.highest;
    sample.lastSampleMs = now;
    // The interval is shared by all callers: each call sees only the bytes added since the last
    // one, whoever made it.
    sample.bytes = 0;
  }
  if (current != nullptr) *current = speed;
  if (highest != nullptr) *highest = peak;
  if (connections != nullptr) *connections = ConnectionPool::instance().inUseCount();
}

void InstallRemoteStoreDownloads() {
  kernel::RemoteFSUtil::g_pDownload = &DownloadForStore;
  kernel::RemoteFSUtil::g_pQueryFile = &QueryForStore;
  kernel::RemoteFSUtil::g_pCheckLocal = &CheckLocalForStore;
  kernel::RemoteFSUtil::g_pGetSpeed = &GetDownloadSpeed;
}

}  // namespace orvix::netio
