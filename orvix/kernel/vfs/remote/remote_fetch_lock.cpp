#include "orvix/kernel/vfs/remote_fetch_lock.h"

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace orvix::kernel {
namespace {

constexpr char kLockName[] = ".fetch-lock";

// A folder's lock file as this process uses it: open while a claim of the
// process needs it, with the bytes locked (a byte two names of the folder
// share is freed when neither needs it any more).
struct FolderLock {
  std::unique_ptr<platform::LockFile> file;
  uint32_t claims = 0;
  std::map<uint64_t, uint32_t> lockedBytes;
};

// The claims of this process: the folders' lock files and the local copies
// being fetched, so two entries naming one copy never fetch it at once.
struct ClaimTable {
  std::mutex mutex;
  std::map<std::string, FolderLock> folders;  // by lock file path
  std::set<std::string> copies;
};

// Never destroyed: pool threads may still release claims while the process
// ends.
ClaimTable& Claims() {
  static ClaimTable* table = new ClaimTable;
  return *table;
}

// Opens the lock file, retrying (a bounded number of times) while the
// process has too many files open or a folder of the path is missing; the
// folders are made only when the open finds one missing, so a fetch into a
// folder that is there already walks no path making folders.
bool openLockFile(platform::LockFile& file, const std::string& lockPath,
                  const FetchLockTiming& timing) {
  uint32_t busy = 0;
  uint32_t folders = 0;
  for (;;) {
    int error = 0;
    if (file.open(lockPath.c_str(), error)) return true;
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

// Drops one claim of the folder; the last one closes its lock file.
void leaveFolder(ClaimTable& table, const std::string& lockPath) {
  const auto folder = table.folders.find(lockPath);
  if (folder != table.folders.end() && --folder->second.claims == 0) table.folders.erase(folder);
}

// Gives up what ClaimFetch reserved for the entry (under the table's lock).
void dropClaim(ClaimTable& table, RemoteFileEntry& entry, const std::string& lockPath,
               uint64_t byte) {
  if (entry.byteLocked) {
    FolderLock& folder = table.folders[lockPath];
    const auto locked = folder.lockedBytes.find(byte);
    if (locked != folder.lockedBytes.end() && --locked->second == 0) {
      folder.file->unlock(byte);
      folder.lockedBytes.erase(locked);
    }
    entry.byteLocked = false;
  }
  table.copies.erase(entry.localPath);
  leaveFolder(table, lockPath);
  entry.copyReserved = false;
}

// True while another store of this process fetches the copy, or another
// process holds its byte.
bool heldElsewhere(const std::string& localPath, const std::string& lockPath) {
  ClaimTable& table = Claims();
  {
    std::lock_guard<std::mutex> guard(table.mutex);
    if (table.copies.count(localPath) != 0) return true;
  }
  return platform::lockFileHeld(lockPath.c_str(), FetchLockByteOf(localPath));
}

}  // namespace

const FetchLockTiming& DefaultFetchLockTiming() {
  static const FetchLockTiming timing{[] { return GetTickMs(); },
                                      [](uint32_t ms) { platform::sleepMilliseconds(ms); }};
  return timing;
}

std::string FetchLockPathOf(const std::string& localPath) {
  return localPath.substr(0, localPath.rfind('/') + 1) + kLockName;
}

uint64_t FetchLockByteOf(const std::string& localPath) {
  // FNV-1a over the name within its folder.
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = localPath.rfind('/') + 1; i < localPath.size(); ++i) {
    hash ^= static_cast<uint8_t>(localPath[i]);
    hash *= 1099511628211ull;
  }
  return hash % platform::LockFile::kLockBytes;
}

FetchClaim ClaimFetch(RemoteFileEntry& entry, const FetchLockTiming& timing) {
  uint32_t expected = kRemoteStale;
  if (!entry.state.compare_exchange_strong(expected, kRemoteFetching))
    return FetchClaim::FetchedInProcess;
  const std::string lockPath = FetchLockPathOf(entry.localPath);
  const uint64_t byte = FetchLockByteOf(entry.localPath);
  ClaimTable& table = Claims();
  bool opened = false;
  {
    std::lock_guard<std::mutex> guard(table.mutex);
    if (!table.copies.insert(entry.localPath).second) {
      // Another store of this process fetches this copy: watched as a lock
      // that is held.
      setLockPath(entry, lockPath);
      return FetchClaim::FetchedByOtherProcess;
    }
    FolderLock& folder = table.folders[lockPath];
    ++folder.claims;
    opened = folder.file != nullptr;
  }
  entry.copyReserved = true;
  if (!opened) {
    // Opened without the table's lock: the open may wait for free files.
    auto file = std::make_unique<platform::LockFile>();
    const bool made = openLockFile(*file, lockPath, timing);
    std::lock_guard<std::mutex> guard(table.mutex);
    FolderLock& folder = table.folders[lockPath];
    if (folder.file == nullptr && made) folder.file = std::move(file);
    if (folder.file == nullptr) return FetchClaim::Claimed;  // the state and the table guard
  }
  bool locked = false;
  {
    std::lock_guard<std::mutex> guard(table.mutex);
    FolderLock& folder = table.folders[lockPath];
    uint32_t& holders = folder.lockedBytes[byte];
    locked = holders != 0 || folder.file->tryLock(byte);
    if (locked) {
      ++holders;
      entry.byteLocked = true;
    } else {
      folder.lockedBytes.erase(byte);
      dropClaim(table, entry, lockPath, byte);
    }
  }
  // Waiting threads of this process take a lock path they see as a lock
  // that is held: it is published only once that is true.
  setLockPath(entry, lockPath);
  return locked ? FetchClaim::Claimed : FetchClaim::FetchedByOtherProcess;
}

void ReleaseFetch(RemoteFileEntry& entry) {
  if (entry.copyReserved) {
    ClaimTable& table = Claims();
    std::lock_guard<std::mutex> guard(table.mutex);
    dropClaim(table, entry, FetchLockPathOf(entry.localPath), FetchLockByteOf(entry.localPath));
  }
  setLockPath(entry, std::string());
}

uint32_t WaitForFetcher(RemoteFileEntry& entry, FetchClaim claim, const FetchLockTiming& timing) {
  const uint32_t start = timing.now();
  while (entry.state.load() == kRemoteFetching) {
    const std::string lockPath = lockPathOf(entry);
    // Freed, or left by a holder that ended: the fetch is over.
    if (!lockPath.empty() && !heldElsewhere(entry.localPath, lockPath)) {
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
  // The lock path was this thread's own when another holder had the copy; a
  // thread of this process that fetches clears its own.
  if (claim == FetchClaim::FetchedByOtherProcess) setLockPath(entry, std::string());
  return entry.state.load();
}

}  // namespace orvix::kernel
