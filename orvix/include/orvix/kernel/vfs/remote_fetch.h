#pragma once
// Fetching files of the remote store through the download functions that
// the client installs: the background fetch job, the fetch for a reader, the
// read of a local copy and the wait for a group of files.
#include <cstdint>
#include <functional>
#include <vector>

#include "orvix/kernel/vfs/cfh_container.h"
#include "orvix/kernel/vfs/remote_entry.h"
#include "orvix/kernel/vfs/remote_fetch_lock.h"

namespace orvix::kernel {

// What the list says of a file, handed to the download so it can check what
// arrived.
struct RemoteDownloadInfo {
  uint64_t modifiedTime;
  uint32_t size;
  uint16_t checksum;
  uint32_t crc;
};

// The client's download functions (any may be empty).
struct RemoteStoreHooks {
  // (address, local path, expected info or null) -> true when the local path
  // holds the complete file.
  std::function<bool(const char*, const char*, const RemoteDownloadInfo*)> download;
  // (virtual path, address, local path, out needs-download) -> false when
  // the server can't be asked.
  std::function<bool(const char*, const char*, const char*, bool*)> queryFile;
  RemoteCheckLocal checkLocal;
  // (out current speed, out highest speed, out connections), bytes per second.
  std::function<void(uint32_t*, uint32_t*, uint32_t*)> getSpeed;
  bool skipRemoteCheck = false;
};

// Runs one background fetch of the entry on this thread: claims it (or waits
// for the fetcher that has it), downloads it and leaves it valid or failed.
void RunFetchJob(RemoteFileEntry& entry, const RemoteStoreHooks& hooks,
                 const FetchLockTiming& timing = DefaultFetchLockTiming());

// Fetches a stale entry for a reader: claims it (or waits for the fetcher
// that has it), lets a busy network calm down first, downloads and checks
// the copy. A copy that still differs from the list after a second download
// is not used (failed, with an Error line). True when the entry is valid.
bool FetchForReader(RemoteFileEntry& entry, const RemoteStoreHooks& hooks,
                    const FetchLockTiming& timing = DefaultFetchLockTiming());

enum class LocalCopyResult {
  Loaded,
  Missing,  // the copy can't be opened
  Damaged,  // looks cut off (IsDamagedLocalCopy): the entry went back to stale
  Broken,   // a "$CFH" container that can't be unpacked
};

// Reads the local copy whole and unpacks a "$CFH" container (CR LF to LF
// with text). data receives the result (two zero bytes behind length).
LocalCopyResult ReadLocalCopy(RemoteFileEntry& entry, bool text, CfhBuffer& data, uint32_t& length);

// Queues a fetch job (through queue) for every entry that needs one, then
// every 100 ms counts the valid entries and reports a changed count through
// progress (valid, total); a false answer ends the wait with false. True when
// no entry is stale or being fetched and none failed.
bool DownloadFiles(const std::vector<RemoteFileEntry*>& entries, const RemoteStoreHooks& hooks,
                   const std::function<void(RemoteFileEntry*)>& queue,
                   const std::function<bool(uint32_t, uint32_t)>& progress,
                   const FetchLockTiming& timing = DefaultFetchLockTiming());

// The background fetcher's walk, run on its own thread. Every 100 ms it
// takes the current speed; once the network has been idle (below 1000 bytes
// per second) for more than 10 s it queues, from a random start in files
// (randomBelow(count)) towards the end, the entries that need fetching, about
// 50000 listed bytes per turn. Ends when the walk reached the end ("done,
// predownload thread exit."), without a speed function, or when stop says so.
void RunPreDownload(const std::vector<RemoteFileEntry*>& files, const RemoteStoreHooks& hooks,
                    const std::function<void(RemoteFileEntry*)>& queue,
                    const std::function<uint32_t(uint32_t)>& randomBelow,
                    const std::function<bool()>& stop,
                    const FetchLockTiming& timing = DefaultFetchLockTiming());

}  // namespace orvix::kernel
