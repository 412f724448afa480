#pragma once
// Who fetches a file of the remote store. Within the process the entry's
// state decides (stale to fetching by compare-and-exchange); between
// processes that share the local folder a lock file beside the local copy
// ("<local path>.lock", first byte locked without waiting) does. The others
// wait until the lock file is gone.
//
// A lock file is deleted only by one who holds its lock (the release, or a
// waiter clearing one whose holder ended), and a claim counts only when the
// path still names the file it locked: so no claimer keeps a lock on a file
// that others can no longer see, and two holders of the lock never fetch
// one copy at once.
#include <cstdint>
#include <functional>

#include "orvix/kernel/vfs/remote_entry.h"

namespace orvix::kernel {

// Points between the steps of the lock file's handling, where a test can
// let another claimer in.
enum class FetchLockStep {
  ClaimOpened,      // the claim opened the lock file and has not locked it yet
  ReleaseDeleted,   // the release deleted the lock file and still holds it
  ReleaseUnlocked,  // the release unlocked and has not closed yet
  OrphanFound,      // a waiter found the lock file there and not held
};

// Time and sleeping of the waits, replaceable so tests need not wait.
struct FetchLockTiming {
  std::function<uint32_t()> now;              // milliseconds; default GetTickMs
  std::function<void(uint32_t)> sleep;        // default: the system's sleep
  uint32_t pollMs = 5;                        // between two looks at the lock file
  uint32_t waitLimitMs = 30u * 60u * 1000u;   // longest wait for another fetcher
  uint32_t busyRetries = 200;                 // tries while too many files are open
  uint32_t folderRetries = 3;                 // tries while a folder is missing
  uint32_t replacedRetries = 200;             // tries while the locked file is gone
  std::function<void(FetchLockStep)> step{};  // tests: called at each step; default none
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
// the caller waits with WaitForFetcher, passing the answer on. A lock taken
// on a file that was deleted or replaced meanwhile is let go and the claim
// opens the path again.
FetchClaim ClaimFetch(RemoteFileEntry& entry,
                      const FetchLockTiming& timing = DefaultFetchLockTiming());

// Deletes the lock file that this thread's claim holds, then unlocks and
// closes it.
void ReleaseFetch(RemoteFileEntry& entry, const FetchLockTiming& timing = DefaultFetchLockTiming());

// Waits while the entry is being fetched elsewhere. When the lock file is
// gone, or its holder ended without removing it, the state becomes valid if
// the local copy exists and failed otherwise; a lock file left behind is
// removed under its lock, and when a new claimer took it first the wait goes
// on for that one. After the wait limit it becomes failed with an Error
// line. Returns the final state.
uint32_t WaitForFetcher(RemoteFileEntry& entry, FetchClaim claim,
                        const FetchLockTiming& timing = DefaultFetchLockTiming());

}  // namespace orvix::kernel
