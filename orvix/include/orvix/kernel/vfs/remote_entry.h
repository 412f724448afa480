#pragma once
// One file of the remote store: where it lives on the patch server and
// locally, what the list says of it, and the state of its local copy. Also
// the checks that decide whether a local copy must be fetched.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "orvix/kernel/vfs/remote_file_list.h"
#include "platform/files.h"

namespace orvix::kernel {

// States of a local copy; changed only by atomic compare-and-exchange
// (except where one thread owns the fetch).
enum RemoteFileState : uint32_t {
  kRemoteUnchecked = 0,
  kRemoteStale = 1,     // must be fetched
  kRemoteFetching = 2,  // claimed by a fetcher
  kRemoteFailed = 3,
  kRemoteValid = 4,
};

struct RemoteFileEntry {
  std::atomic<uint32_t> state{kRemoteUnchecked};
  std::string path;        // virtual path, as listed
  std::string url;         // address on the patch server
  std::string localPath;   // the local copy
  uint32_t rootIndex = 0;  // 0 the main list, n the n-th patch root
  uint64_t modifiedTime = 0;
  uint32_t size = 0;
  uint16_t checksum = 0;
  uint32_t crc = 0;
  uint32_t patchVersion = 0;
  uint32_t localSize = 0;  // size of the local copy at the last check

  // The lock file while this process holds or watches it. lockPath is read
  // by waiting threads, so it is guarded by lockGuard.
  std::mutex lockGuard;
  std::string lockPath;
  platform::LockFile lockFile;
};

// (local path, modification time, size, out local size or null) -> true
// when the local copy is missing or differs.
using RemoteCheckLocal = std::function<bool(const char*, uint64_t, uint32_t, uint32_t*)>;

// The plain check of a local copy: true when it is missing, its size
// differs, or its modification time is more than 2 seconds from the given
// one. localSize receives its size (0 when missing).
bool CheckLocalFile(const char* localPath, uint64_t modifiedTime, uint32_t size,
                    uint32_t* localSize);
// The same comparison on a copy's status already read; null when there is
// no copy.
bool LocalStatusDiffers(const platform::PathStatus* copy, uint64_t modifiedTime, uint32_t size,
                        uint32_t* localSize);

// Decides whether the entry must be fetched. With skipRemoteCheck every
// file counts as valid. An unchecked entry is checked once with checkLocal
// (none: it counts as stale) and becomes valid or stale.
bool NeedsDownload(RemoteFileEntry& entry, const RemoteCheckLocal& checkLocal,
                   bool skipRemoteCheck);

// "%d.%d.%d.%d" as four bytes, the first in the highest byte; each number is
// taken modulo 256. 0 for null, empty or other text.
uint32_t ParsePatchVersion(const char* text);
// "/pv_a.b.c.d" for a non-zero version, "" for 0.
std::string PatchFolder(uint32_t patchVersion);

// Joins two parts of a path or address with exactly one "/" between them.
std::string JoinWithSlash(const std::string& head, const std::string& tail);

// Fills an entry from a list item: url = baseUrl / rootName / patch folder /
// path, localPath = localRoot / rootName / path. False with an Error line
// when the item's path or the root's name could leave the store's folder.
bool MakeRemoteEntry(const RemoteFileListItem& item, uint32_t rootIndex,
                     const std::string& rootName, const std::string& baseUrl,
                     const std::string& localRoot, RemoteFileEntry& entry);

// True when a local copy read back looks damaged: the entry has no checksum
// and the copy is longer than 14 bytes with its first 16 bytes all zero (a
// copy cut off by a crash). Such a copy is fetched again.
bool IsDamagedLocalCopy(const uint8_t* data, size_t size, uint16_t checksum);

}  // namespace orvix::kernel
