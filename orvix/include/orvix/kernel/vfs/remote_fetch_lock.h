#pragma once
// Who fetches a file of the remote store. Within the process the entry's
// state decides (stale to fetching by compare-and-exchange); between
// processes that share the local folder one lock file in the folder of the
// local copy (".fetch-lock", made once and kept) does: the byte that stands
// for the copy's name is locked without waiting while the copy is fetched,
// and the others wait until it is free. Entries of two stores of one process
// that name the same local copy wait for each other the same way.
#include <cstdint>
#include <functional>
#include <string>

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

// The lock file of the folder that holds a local copy, and the byte of it
// that stands for the copy (taken from the copy's name; names of one folder
// meet on one byte about once in 2^62).
std::string FetchLockPathOf(const std::string& localPath);
uint64_t FetchLockByteOf(const std::string& localPath);

enum class FetchClaim {
  Claimed,           // this thread fetches
  FetchedInProcess,  // another thread of this process holds the state
  // Another process holds the copy's lock, or another store of this process
  // fetches the same copy.
  FetchedByOtherProcess,
};

// Claims the fetch of a stale entry. Claimed: this thread won the state and
// holds the copy's lock (or the lock file could not be made: then an Error
// line says so and the state, with the other stores of this process, guards
// the fetch). Otherwise the state stays fetching and the caller waits with
// WaitForFetcher, passing the answer on.
FetchClaim ClaimFetch(RemoteFileEntry& entry,
                      const FetchLockTiming& timing = DefaultFetchLockTiming());

// Frees the copy's lock that this thread's claim holds. The folder's lock
// file stays (a process may be about to lock it); this process closes it
// once none of its claims needs it.
void ReleaseFetch(RemoteFileEntry& entry);

// Waits while the entry is being fetched elsewhere. Once the copy's lock is
// free (also when its holder ended without freeing it) the state becomes
// valid if the local copy exists and failed otherwise. After the wait limit
// it becomes failed with an Error line. Returns the final state.
uint32_t WaitForFetcher(RemoteFileEntry& entry, FetchClaim claim,
                        const FetchLockTiming& timing = DefaultFetchLockTiming());

}  // namespace orvix::kernel
