#include "vfs/remote/remote_file_catalog.h"

#include "orvix/kernel/logger.h"
#include "vfs/safe_path.h"

namespace orvix::kernel {
namespace {

constexpr char kListName[] = "filelist.bin";

uint64_t roundUpToPage(uint32_t size) { return (static_cast<uint64_t>(size) + 4095) / 4096 * 4096; }

}  // namespace

RemoteFileCatalog::RemoteFileCatalog(std::string baseUrl, std::string localRoot)
    : baseUrl_(std::move(baseUrl)), localRoot_(std::move(localRoot)) {
  if (baseUrl_.empty() || baseUrl_.back() != '/') baseUrl_ += '/';
}

bool RemoteFileCatalog::loadFileList(uint32_t rootIndex, const std::string& rootName,
                                     const std::string& version, const RemoteStoreHooks& hooks,
                                     const FetchLockTiming& timing) {
  if (rootIndex != 0 && !IsSafePathSegment(rootName)) {
    LogError("[RemoteFS::loadFileList]patch root <%s> refused\r\n", rootName.c_str());
    return false;
  }
  std::string url = baseUrl_;
  std::string local = localRoot_;
  const uint32_t patch = ParsePatchVersion(version.c_str());
  if (rootIndex != 0) {
    url = JoinWithSlash(url, rootName);
    local = JoinWithSlash(local, rootName);
    if (patch != 0) url = JoinWithSlash(url, "pv_" + version);
  } else if (patch != 0) {
    url = JoinWithSlash(url, PatchFolder(patch).substr(1));
  }
  RemoteFileEntry list;
  list.path = std::string("/") + kListName;
  list.url = JoinWithSlash(url, kListName);
  list.localPath = JoinWithSlash(local, kListName);

  if (hooks.skipRemoteCheck) {
    list.state = kRemoteValid;
  } else {
    bool needs = false;
    if (!hooks.queryFile ||
        !hooks.queryFile(list.path.c_str(), list.url.c_str(), list.localPath.c_str(), &needs)) {
      LogError("[RemoteFS::loadFileList]query %s failed\r\n", list.url.c_str());
      return false;
    }
    list.state = needs ? kRemoteStale : kRemoteValid;
  }

  RemoteFileList parsed;
  bool read = false;
  for (int attempt = 0; attempt < kListFetchAttempts && !read; ++attempt) {
    if (list.state.load() != kRemoteValid) {
      list.state = kRemoteStale;
      RunFetchJob(list, hooks, timing);
      if (list.state.load() != kRemoteValid) {
        LogError("[RemoteFS::loadFileList]download %s, failed!\r\n", list.url.c_str());
        return false;
      }
    }
    read = readList(list, parsed);
    if (!read && list.state.load() == kRemoteFailed)
      return false;  // a version this program can't read
  }
  if (!read) {
    LogError("[RemoteFS::loadFileList]%s still unreadable after %d downloads\r\n", list.url.c_str(),
             kListFetchAttempts);
    return false;
  }

  for (const std::string& folder : parsed.folders) folders_.push_back(ToLowerAscii(folder));
  for (const RemoteFileListItem& item : parsed.files) {
    auto entry = std::make_unique<RemoteFileEntry>();
    if (!MakeRemoteEntry(item, rootIndex, rootIndex == 0 ? std::string() : rootName, baseUrl_,
                         localRoot_, *entry))
      continue;
    listedSize_ += roundUpToPage(item.size);
    files_[ToLowerAscii(item.path)] = std::move(entry);
  }
  return true;
}

// Reads the local copy of a list. A copy that can't be read or has the wrong
// magic goes back to stale (fetched again by the caller); a version this
// program can't read marks the list failed.
bool RemoteFileCatalog::readList(RemoteFileEntry& list, RemoteFileList& parsed) {
  CfhBuffer data;
  uint32_t length = 0;
  const LocalCopyResult copy = ReadLocalCopy(list, false, data, length);
  if (copy != LocalCopyResult::Loaded) {
    LogError("loadFileList failed! redownload !\r\n");
    list.state = kRemoteStale;
    return false;
  }
  uint32_t version = 0;
  switch (ParseRemoteFileList(data.get(), length, parsed, list.localPath.c_str(), &version)) {
    case RemoteFileListResult::Ok: return true;
    case RemoteFileListResult::BadVersion:
      LogError("filelist version(%d) error \r\n", static_cast<int>(version));
      list.state = kRemoteFailed;
      return false;
    case RemoteFileListResult::BadMagic: LogError("filelist magic error! redownload !\r\n"); break;
    case RemoteFileListResult::Damaged: break;
  }
  list.state = kRemoteStale;
  return false;
}

RemoteFileEntry* RemoteFileCatalog::findEntry(std::string_view path) const {
  const auto found = files_.find(ToLowerAscii(path));
  return found == files_.end() ? nullptr : found->second.get();
}

std::vector<RemoteFileEntry*> RemoteFileCatalog::collectEntries(std::string_view folder) const {
  std::string prefix = ToLowerAscii(folder);
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  std::vector<RemoteFileEntry*> entries;
  for (auto it = files_.lower_bound(prefix);
       it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
    entries.push_back(it->second.get());
  return entries;
}

}  // namespace orvix::kernel
