#pragma once
// File packs: named groups of the remote store's files that a BXP pack on
// the patch server holds. When enough of a group is missing or outdated
// locally, the whole pack is downloaded and unpacked instead of fetching the
// files one by one; what the pack didn't deliver is fetched singly after.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/remote_entry.h"
#include "orvix/kernel/vfs/remote_fetch.h"

namespace orvix::kernel {

struct FilePack {
  std::string bxp;       // the pack file's name on the server
  uint32_t version = 0;  // four numbers of one byte each, first highest; 0 none
  std::vector<std::string> dirs;
  std::vector<std::string> files;
};

// Reads the text of "/data/config/filepack.xml": each child element of the
// root with a "name" attribute is one pack ("bxp", optional "version", child
// elements "file" and "dir" with "name"). False with an Error line when the
// text is no XML document.
bool ParseFilePackList(const char* xmlText, std::map<std::string, FilePack>& packs);

// A pack is worth its download when at least 40 percent of its files need
// fetching.
bool PackWorthFetching(size_t staleCount, size_t total);

// Progress of a pack fetch: (stage, index or count, total) -> false stops
// waiting for the single fetches. Stages: 2 checking or verifying file i of
// n, 3 downloading the pack, 4 the pack arrived / unpacking entry i of n,
// 0 single fetches (valid so far, total).
using FilePackProgress = std::function<bool(uint32_t stage, uint32_t index, uint32_t total)>;

// Where one file list's pack goes: the root's folder name (empty for the
// main list) and the store's local folder.
struct FilePackTarget {
  std::string rootName;
  std::string localRoot;
};

// Fetches the pack's files of one file list (entries: the store's entries
// that the pack names in that list): counts the stale ones, and when the pack
// is worth it claims them, downloads and unpacks the pack and verifies each
// file; the files still stale then are fetched singly through queue (see
// DownloadFiles). Returns how many files were fetched singly and are valid.
uint32_t FetchFilePack(const FilePack& pack, const FilePackTarget& target,
                       const std::vector<RemoteFileEntry*>& entries, const RemoteStoreHooks& hooks,
                       const std::function<void(RemoteFileEntry*)>& queue,
                       const FilePackProgress& progress,
                       const FetchLockTiming& timing = DefaultFetchLockTiming());

}  // namespace orvix::kernel
