/*
 * Holds the process-wide settings of the remote store: replaceable functions and a skip flag in
 * atomics, and the list of patch roots under one mutex. Callers get copies, the functions as one
 * RemoteStoreHooks and the roots as a vector, so they can go on working without a lock while the
 * settings change. A root starts as not loaded and is marked later by its name.
 */
#include "orvix/kernel/vfs/remote_fs_util.h"

#include <algorithm>
#include <mutex>

namespace orvix::kernel {

namespace RemoteFSUtil {
std::atomic<DownloadFunction> g_pDownload{nullptr};
std::atomic<QueryFileFunction> g_pQueryFile{nullptr};
std::atomic<CheckLocalFunction> g_pCheckLocal{&CheckLocalFile};
std::atomic<GetSpeedFunction> g_pGetSpeed{nullptr};
}  // namespace RemoteFSUtil

std::atomic<bool> g_bSkipRemoteCheck{false};

namespace {

std::mutex patchRootsLock;
std::vector<PatchRoot> g_patchRoots;

// The caller holds patchRootsLock until it is done with the iterator, since adding or clearing
// roots invalidates it.
std::vector<PatchRoot>::iterator findRoot(const std::string& name) {
  return std::find_if(g_patchRoots.begin(), g_patchRoots.end(),
                      [&name](const PatchRoot& root) { return root.name == name; });
}

}  // namespace

bool AddPatchRoot(const std::string& name, const std::string& version) {
  std::lock_guard<std::mutex> guard(patchRootsLock);
  // A second add of the same name is refused, and the first version stays.
  if (findRoot(name) != g_patchRoots.end()) return false;
  g_patchRoots.push_back(PatchRoot{name, version, false});
  return true;
}

bool IsPatchRootLoaded(const std::string& name) {
  std::lock_guard<std::mutex> guard(patchRootsLock);
  const auto root = findRoot(name);
  return root != g_patchRoots.end() && root->loaded;
}

void SetPatchRootLoaded(const std::string& name) {
  std::lock_guard<std::mutex> guard(patchRootsLock);
  const auto root = findRoot(name);
  if (root != g_patchRoots.end()) root->loaded = true;
}

std::vector<PatchRoot> PatchRoots() {
  std::lock_guard<std::mutex> guard(patchRootsLock);
  return g_patchRoots;
}

void ClearPatchRoots() {
  std::lock_guard<std::mutex> guard(patchRootsLock);
  g_patchRoots.clear();
}

// Each pointer is loaded once into a local, so the value tested is the one stored even if another
// thread swaps it meanwhile. A null pointer leaves that member as RemoteStoreHooks constructs it.
RemoteStoreHooks CurrentRemoteStoreHooks() {
  RemoteStoreHooks hooks;
  if (const auto download = RemoteFSUtil::g_pDownload.load()) hooks.download = download;
  if (const auto query = RemoteFSUtil::g_pQueryFile.load()) hooks.queryFile = query;
  if (const auto check = RemoteFSUtil::g_pCheckLocal.load()) hooks.checkLocal = check;
  if (const auto speed = RemoteFSUtil::g_pGetSpeed.load()) hooks.getSpeed = speed;
  hooks.skipRemoteCheck = g_bSkipRemoteCheck.load();
  return hooks;
}

}  // namespace orvix::kernel
