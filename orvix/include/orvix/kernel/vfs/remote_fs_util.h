#pragma once
// Process-wide settings of the remote store, set by the client before the
// store is used: the download functions of the network layer (registration
// points; the store works without them, fetching nothing), the flag that
// skips every check against the server, and the patch roots whose file
// lists the store loads after the main one.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/remote_fetch.h"

namespace orvix::kernel {

namespace RemoteFSUtil {

// (address, local path, expected facts or null) -> true when the local path
// holds the complete file. Called from several threads at once.
using DownloadFunction = bool (*)(const char* url, const char* localPath,
                                  const RemoteDownloadInfo* info);
// (virtual path, address, local path, out needs-download) -> false when the
// server can't be asked; otherwise needs-download says whether the local
// copy differs from the server's file.
using QueryFileFunction = bool (*)(const char* path, const char* url, const char* localPath,
                                   bool* needsDownload);
// (local path, modification time, size, out local size or null) -> true
// when the local copy is missing or differs.
using CheckLocalFunction = bool (*)(const char* localPath, uint64_t modifiedTime, uint32_t size,
                                    uint32_t* localSize);
// (out current speed, out highest speed, out connections), bytes per second;
// each may be null.
using GetSpeedFunction = void (*)(uint32_t* current, uint32_t* highest, uint32_t* connections);

extern std::atomic<DownloadFunction> g_pDownload;
extern std::atomic<QueryFileFunction> g_pQueryFile;
// Starts as the plain local check (CheckLocalFile); the network layer may
// install its own.
extern std::atomic<CheckLocalFunction> g_pCheckLocal;
extern std::atomic<GetSpeedFunction> g_pGetSpeed;

}  // namespace RemoteFSUtil

// Every listed file counts as valid locally and list files are not compared
// with the server ("skip_validate_filelist").
extern std::atomic<bool> g_bSkipRemoteCheck;

// A further file list: a sub-folder on the server and locally.
struct PatchRoot {
  std::string name;
  std::string version;  // four numbers joined by dots, may be empty
  bool loaded = false;  // its file list was read
};

// Adds a root unless one of that name exists (false then). Roots are
// numbered from 1 in the order they were added.
bool AddPatchRoot(const std::string& name, const std::string& version);
// The loaded flag of a root by name; false for an unknown name.
bool IsPatchRootLoaded(const std::string& name);
void SetPatchRootLoaded(const std::string& name);
// A copy of the roots in order (g_patchRoots is guarded; read it through here).
std::vector<PatchRoot> PatchRoots();
// Forgets every root (the client sets them up once; tests start clean).
void ClearPatchRoots();

// The store's hooks as the globals stand now.
RemoteStoreHooks CurrentRemoteStoreHooks();

}  // namespace orvix::kernel
