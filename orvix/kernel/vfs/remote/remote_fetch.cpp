/*
 * Downloads remote files for four kinds of callers: queued jobs, a reader that needs one file now,
 * a caller waiting for a whole group, and a background loop that uses idle network time. Jobs and
 * readers first claim an entry through ClaimFetch, and those that lose the claim wait for the
 * winner. DownloadFiles and RunPreDownload download nothing themselves: they pass stale entries to
 * the queue callback, and DownloadFiles then watches the atomic states until they settle.
 * ReadLocalCopy loads the result and can mark a valid entry stale again.
 */
#include "orvix/kernel/vfs/remote_fetch.h"

#include <exception>

#include "orvix/kernel/logger.h"

namespace orvix::kernel {
namespace {

// The reader yields while the network is busy: fast (above 1024 bytes per
// second and 80% of the best seen) with more than 8 connections. It asks
// every 100 ms, for one minute at most.
constexpr uint32_t kBusyPollMs = 100;
constexpr uint32_t kBusyWaitLimitMs = 60u * 1000u;

// With a best speed of 10,000, a current speed of 8001 counts as busy and 8000 does not. The
// products are 64-bit so that high speeds can't overflow. Without a speed hook the network never
// counts as busy.
bool networkBusy(const RemoteStoreHooks& hooks) {
  if (!hooks.getSpeed) return false;
  uint32_t current = 0, highest = 0, connections = 0;
  hooks.getSpeed(&current, &highest, &connections);
  return current > 1024 &&
         static_cast<uint64_t>(current) * 5 > static_cast<uint64_t>(highest) * 4 && connections > 8;
}

void waitWhileBusy(const RemoteStoreHooks& hooks, const FetchLockTiming& timing) {
  // The unsigned difference from this start stays right when the tick counter wraps round.
  const uint32_t start = timing.now();
  while (networkBusy(hooks) && timing.now() - start < kBusyWaitLimitMs) timing.sleep(kBusyPollMs);
}

RemoteDownloadInfo infoOf(const RemoteFileEntry& entry) {
  return RemoteDownloadInfo{entry.modifiedTime, entry.size, entry.checksum, entry.crc};
}

// Also refreshes the entry's localSize through the hook. Without the hook the copy is taken as
// matching.
bool copyDiffers(RemoteFileEntry& entry, const RemoteStoreHooks& hooks) {
  return hooks.checkLocal && hooks.checkLocal(entry.localPath.c_str(), entry.modifiedTime,
                                              entry.size, &entry.localSize);
}

}  // namespace

// The entry must be stale for the claim to succeed. Without a download hook it is left in its
// present state.
void RunFetchJob(RemoteFileEntry& entry, const RemoteStoreHooks& hooks,
                 const FetchLockTiming& timing) {
  if (!hooks.download) {
    LogError("[Job_DownlodFile]RemoteFSUtil::g_pDownload not defined!\r\n");
    return;
  }
  const FetchClaim claim = ClaimFetch(entry, timing);
  if (claim != FetchClaim::Claimed) {
    WaitForFetcher(entry, claim, timing);
    return;
  }
  const RemoteDownloadInfo info = infoOf(entry);
  try {
    // An entry listed with size 0 is downloaded without the expected time, size and sums.
    const bool done = hooks.download(entry.url.c_str(), entry.localPath.c_str(),
                                     entry.size == 0 ? nullptr : &info);
    // The state is stored before the lock is released. A waiter that finds the lock gone while the
    // entry is still marked as fetching judges by the file's presence alone, and could take a
    // failed download for a valid one.
    entry.state.store(done ? kRemoteValid : kRemoteFailed);
    if (!done) LogInfo("[Job_DownlodFile]download %s failed\r\n", entry.url.c_str());
    ReleaseFetch(entry, timing);
  } catch (...) {
    // An exception must end the claim as well, or waiters would hold on until their time limit.
    entry.state.store(kRemoteFailed);
    ReleaseFetch(entry, timing);
    LogInfo("[Job_DownlodFile]%s exception...\r\n", entry.url.c_str());
  }
}

// Blocks until the entry is settled, by this thread or by whoever holds the claim. The claimer
// downloads at most twice: a failed download ends it at once, while a copy that doesn't match the
// list gets one more try.
bool FetchForReader(RemoteFileEntry& entry, const RemoteStoreHooks& hooks,
                    const FetchLockTiming& timing) {
  const FetchClaim claim = ClaimFetch(entry, timing);
  if (claim != FetchClaim::Claimed) return WaitForFetcher(entry, claim, timing) == kRemoteValid;
  const RemoteDownloadInfo info = infoOf(entry);
  for (int attempt = 1;; ++attempt) {
    waitWhileBusy(hooks, timing);
    bool done = false;
    try {
      done = hooks.download && hooks.download(entry.url.c_str(), entry.localPath.c_str(), &info);
    } catch (...) {
      done = false;
    }
    if (!done) {
      entry.state.store(kRemoteFailed);
      LogError("[DownloadAndRead]download failed: %s\r\n", entry.url.c_str());
      break;
    }
    entry.state.store(kRemoteValid);
    if (!copyDiffers(entry, hooks)) break;
    LogError("[DownloadAndRead]size/timestamp not match(%s).\r\n", entry.url.c_str());
    if (attempt == 2) {
      // Twice fetched and still not what the list says: not used.
      entry.state.store(kRemoteFailed);
      break;
    }
    // Back to fetching for the second round; the claim is kept across both and released once after
    // the loop.
    entry.state.store(kRemoteFetching);
  }
  ReleaseFetch(entry, timing);
  return entry.state.load() == kRemoteValid;
}

// data and length are emptied first, so every result but Loaded leaves them empty. Missing means
// the file could not be opened, Broken that reading or decoding failed.
LocalCopyResult ReadLocalCopy(RemoteFileEntry& entry, bool text, CfhBuffer& data,
                              uint32_t& length) {
  data.reset();
  length = 0;
  // One read serves the look for a cut-off copy and the decoding.
  uint8_t* rawBytes = nullptr;
  uint32_t size = 0;
  bool opened = false;
  if (!CfhReadFile(entry.localPath.c_str(), &rawBytes, size, opened))
    return opened ? LocalCopyResult::Broken : LocalCopyResult::Missing;
  // Takes ownership at once, so the raw bytes are freed on every return below.
  CfhBuffer raw(rawBytes);
  if (size > 0 && IsDamagedLocalCopy(raw.get(), size, entry.checksum)) {
    uint32_t valid = kRemoteValid;
    // Only a valid entry is marked stale, which lets it be claimed and fetched again. Any other
    // state, such as a fetch under way, is left alone.
    entry.state.compare_exchange_strong(valid, kRemoteStale);
    return LocalCopyResult::Damaged;
  }
  uint8_t* decoded = nullptr;
  length = CfhDecode(raw.get(), size, text, &decoded);
  if (decoded == nullptr) {
    length = 0;
    return LocalCopyResult::Broken;
  }
  // The decoder may hand back the input buffer itself. Ownership is then moved, since two owners
  // of one buffer would free it twice.
  if (decoded == raw.get())
    data = std::move(raw);
  else
    data.reset(decoded);
  return LocalCopyResult::Loaded;
}

// Returns true when no entry failed. A progress callback returning false stops the waiting, not
// the downloads already queued.
bool DownloadFiles(const std::vector<RemoteFileEntry*>& entries, const RemoteStoreHooks& hooks,
                   const std::function<void(RemoteFileEntry*)>& queue,
                   const std::function<bool(uint32_t, uint32_t)>& progress,
                   const FetchLockTiming& timing) {
  for (RemoteFileEntry* entry : entries)
    if (NeedsDownload(*entry, hooks.checkLocal, hooks.skipRemoteCheck)) queue(entry);
  const auto total = static_cast<uint32_t>(entries.size());
  // A value no real count reaches, so the first pass reports even when nothing is valid yet.
  uint32_t reported = UINT32_MAX;
  for (;;) {
    uint32_t valid = 0;
    bool pending = false, failed = false;
    for (RemoteFileEntry* entry : entries) {
      const uint32_t state = entry->state.load();
      valid += state == kRemoteValid;
      pending |= state == kRemoteStale || state == kRemoteFetching;
      failed |= state == kRemoteFailed;
    }
    if (valid != reported) {
      reported = valid;
      if (progress && !progress(valid, total)) return false;
    }
    // One failure doesn't end the wait: the result comes once no entry is stale or being fetched.
    if (!pending) return !failed;
    timing.sleep(100);
  }
}

// Runs until stop returns true or the end of files is reached, and ends at once without a speed
// hook. Nothing is queued until the speed has stayed below 1000 for more than 10 seconds.
void RunPreDownload(const std::vector<RemoteFileEntry*>& files, const RemoteStoreHooks& hooks,
                    const std::function<void(RemoteFileEntry*)>& queue,
                    const std::function<uint32_t(uint32_t)>& randomBelow,
                    const std::function<bool()>& stop, const FetchLockTiming& timing) {
  constexpr uint32_t kTickMs = 100;
  constexpr uint32_t kIdleSpeed = 1000;
  constexpr uint32_t kIdleForMs = 10000;
  constexpr uint64_t kBatchBytes = 50000;
  bool idle = false;
  uint32_t idleSince = 0;
  bool started = false;
  size_t position = 0;
  while (hooks.getSpeed && !(stop && stop())) {
    timing.sleep(kTickMs);
    uint32_t current = 0;
    hooks.getSpeed(&current, nullptr, nullptr);
    const uint32_t now = timing.now();
    // One faster sample discards the idle time gathered so far, and the count starts again from
    // the next slow sample.
    if (current >= kIdleSpeed) {
      idle = false;
      continue;
    }
    if (!idle) {
      idle = true;
      idleSince = now;
      continue;
    }
    // idleSince isn't reset after a batch, so while the network stays slow another batch follows
    // at every tick.
    if (now - idleSince <= kIdleForMs) continue;
    if (!started) {
      started = true;
      // Chosen once, at the first idle moment. The run goes from there to the end of the list:
      // starting at 70 of 100 files, it looks at 70 to 99. The remainder keeps the index in range
      // whatever randomBelow returns.
      position =
          files.empty() ? 0 : randomBelow(static_cast<uint32_t>(files.size())) % files.size();
    }
    uint64_t batch = 0;
    // The limit is tested before each file, so the last one may exceed it: two files of 30,000
    // bytes both go into one batch. Files that need no download add nothing to it.
    while (position < files.size() && batch < kBatchBytes) {
      RemoteFileEntry* entry = files[position++];
      if (!NeedsDownload(*entry, hooks.checkLocal, hooks.skipRemoteCheck)) continue;
      queue(entry);
      batch += entry->size;
    }
    if (position >= files.size()) {
      LogInfo("done, predownload thread exit.\r\n");
      return;
    }
  }
}

}  // namespace orvix::kernel
