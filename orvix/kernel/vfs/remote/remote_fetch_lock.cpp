#include "orvix/kernel/vfs/remote_fetch_lock.h"

#include <cerrno>

#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "platform/clock.h"

namespace orvix::kernel {
namespace {

// Opens the lock file, retrying (a bounded number of times) while the
// process has too many files open or a folder of the path is missing; the
// folders are made only when the open finds one missing, so a fetch into a
// folder that is there already walks no path making folders.
bool openLockFile(RemoteFileEntry& entry, const std::string& lockPath,
                  const FetchLockTiming& timing) {
  uint32_t busy = 0;
  uint32_t folders = 0;
  for (;;) {
    int error = 0;
    if (entry.lockFile.open(lockPath.c_str(), error)) return true;
    if (error == EMFILE && ++busy < timing.busyRetries) {
      timing.sleep(5);
      continue;
    }
    if (error == ENOENT && ++folders < timing.folderRetries) {
      platform::makeParentDirs(lockPath.c_str());
      continue;
    }
    LogError("open lock file %s failed, error=%d\r\n", lockPath.c_str(), error);
    return false;
  }
}

void setLockPath(RemoteFileEntry& entry, std::string path) {
  std::lock_guard<std::mutex> guard(entry.lockGuard);
  entry.lockPath = std::move(path);
}

std::string lockPathOf(RemoteFileEntry& entry) {
  std::lock_guard<std::mutex> guard(entry.lockGuard);
  return entry.lockPath;
}

void reach(const FetchLockTiming& timing, FetchLockStep step) {
  if (timing.step) timing.step(step);
}

// True when no lock file is left at the path: there was none, or one that
// nobody held was deleted while this thread held its lock. False when a new
// claimer took it first (its fetch is under way).
bool clearLeftLockFile(const std::string& lockPath, const FetchLockTiming& timing) {
  if (!platform::fileExists(lockPath.c_str())) return true;
  reach(timing, FetchLockStep::OrphanFound);
  platform::LockFile left;
  int error = 0;
  if (!left.open(lockPath.c_str(), error)) {
    // One this process cannot open, its own claims cannot lock either:
    // removed without a lock.
    platform::removeFile(lockPath.c_str());
    return true;
  }
  if (!left.tryLock()) return false;
  if (left.isNamedBy(lockPath.c_str())) platform::removeFile(lockPath.c_str());
  return !platform::fileExists(lockPath.c_str());
}

}  // namespace

const FetchLockTiming& DefaultFetchLockTiming() {
  static const FetchLockTiming timing{[] { return GetTickMs(); },
                                      [](uint32_t ms) { platform::sleepMilliseconds(ms); }};
  return timing;
}

FetchClaim ClaimFetch(RemoteFileEntry& entry, const FetchLockTiming& timing) {
  uint32_t expected = kRemoteStale;
  if (!entry.state.compare_exchange_strong(expected, kRemoteFetching))
    return FetchClaim::FetchedInProcess;
  const std::string lockPath = entry.localPath + ".lock";
  // Waiting threads of this process take a lock path they see as a lock
  // that is held: it is published only once that is true (or, below, while
  // another process holds it).
  for (uint32_t replaced = 0;;) {
    if (!openLockFile(entry, lockPath, timing)) return FetchClaim::Claimed;
    reach(timing, FetchLockStep::ClaimOpened);
    if (!entry.lockFile.tryLock()) {
      entry.lockFile.close();
      setLockPath(entry, lockPath);
      return FetchClaim::FetchedByOtherProcess;
    }
    if (entry.lockFile.isNamedBy(lockPath.c_str())) {
      setLockPath(entry, lockPath);
      return FetchClaim::Claimed;
    }
    // Deleted (its fetch ended) or replaced between the open and the lock:
    // a lock on a file nobody can see any more guards nothing.
    entry.lockFile.unlock();
    entry.lockFile.close();
    if (++replaced >= timing.replacedRetries) {
      LogError("lock file %s replaced %u times while being locked, left to the others\r\n",
               lockPath.c_str(), replaced);
      setLockPath(entry, lockPath);
      return FetchClaim::FetchedByOtherProcess;
    }
  }
}

void ReleaseFetch(RemoteFileEntry& entry, const FetchLockTiming& timing) {
  const std::string lockPath = lockPathOf(entry);
  if (entry.lockFile.isOpen()) {
    // Deleted while still held: a claimer that opened the file before it
    // went and locks it afterwards finds the path no longer names it, and
    // waiters see the fetch end once the file is gone.
    if (!lockPath.empty()) platform::removeFile(lockPath.c_str());
    reach(timing, FetchLockStep::ReleaseDeleted);
    entry.lockFile.unlock();
    reach(timing, FetchLockStep::ReleaseUnlocked);
    entry.lockFile.close();
  }
  setLockPath(entry, std::string());
}

uint32_t WaitForFetcher(RemoteFileEntry& entry, FetchClaim claim, const FetchLockTiming& timing) {
  const uint32_t start = timing.now();
  while (entry.state.load() == kRemoteFetching) {
    const std::string lockPath = lockPathOf(entry);
    // Gone, or left behind by a holder that ended: the fetch is over.
    if (!lockPath.empty() && !platform::lockFileHeld(lockPath.c_str()) &&
        clearLeftLockFile(lockPath, timing)) {
      const bool present = platform::fileExists(entry.localPath.c_str());
      uint32_t fetching = kRemoteFetching;
      entry.state.compare_exchange_strong(fetching, present ? kRemoteValid : kRemoteFailed);
      break;
    }
    if (timing.now() - start >= timing.waitLimitMs) {
      LogError("[RemoteFS]waited %u ms for the fetch of %s, giving up\r\n", timing.waitLimitMs,
               entry.localPath.c_str());
      uint32_t fetching = kRemoteFetching;
      entry.state.compare_exchange_strong(fetching, kRemoteFailed);
      break;
    }
    timing.sleep(timing.pollMs);
  }
  // The lock path was this thread's own when another process held the file;
  // a thread of this process that fetches clears its own.
  if (claim == FetchClaim::FetchedByOtherProcess) setLockPath(entry, std::string());
  return entry.state.load();
}

}  // namespace orvix::kernel
