#pragma once
// Who fetches a file of the remote store. Within the process the entry's
// state decides (stale to fetching by compare-and-exchange); between
// processes that share the local folder a lock file beside the local copy
// ("<local path>.lock", first byte locked without waiting) does. The others
// wait until the lock file is gone.
#include <cstdint>
#include <functional>

#include "orvix/kernel/vfs/remote_entry.h"

namespace orvix::kernel {

// Time and sleeping of the waits, replaceable so tests need not wait.
struct FetchLockTiming {
  std::function<uint32_t()> now;             // milliseconds; default GetTickMs
  std::function<void(uint32_t)> sleep;       // default: the system's sleep
  uint32_t pollMs = 5;                       // between two looks at the lock file
  uint32_t waitLimitMs = 30u * 60u * 1000u;  // longest wait for another fetcher
  uint32_t busyRetries = 200;                // tries while too many files are open
  uint32_t folderRetries = 3;                // tries while a folder is missing
};
const FetchLockTiming& DefaultFetchLockTiming();

enum class FetchClaim {
  Claimed,                // this thread fetches
  FetchedInProcess,       // another thread of this process holds the state
  FetchedByOtherProcess,  // another process holds the lock file
};

// Claims the fetch of a stale entry. Claimed: this thread won the state and
// holds the lock file (or could not make one: then an Error line says so and
// the state alone guards the fetch). Otherwise the state stays fetching and
// the caller waits with WaitForFetcher, passing the answer on.
FetchClaim ClaimFetch(RemoteFileEntry& entry,
                      const FetchLockTiming& timing = DefaultFetchLockTiming());

// Unlocks, closes and deletes the lock file that this thread's claim holds.
void ReleaseFetch(RemoteFileEntry& entry);

// Waits while the entry is being fetched elsewhere. When the lock file is
// gone, or its holder ended without removing it, the state becomes valid if
// the local copy exists and failed otherwise. After the wait limit it
// becomes failed with an Error line. Returns the final state.
uint32_t WaitForFetcher(RemoteFileEntry& entry, FetchClaim claim,
                        const FetchLockTiming& timing = DefaultFetchLockTiming());

}  // namespace orvix::kernel
