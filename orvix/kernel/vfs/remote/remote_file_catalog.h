#pragma once
// The remote store's catalogue: every file that the lists of the patch
// server name ("filelist.bin" of the main list and of each patch root), with
// its address, its local copy and its state. Filled while mounting and only
// read afterwards.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/kernel/vfs/remote_entry.h"
#include "orvix/kernel/vfs/remote_fetch.h"

namespace orvix::kernel {

class RemoteFileCatalog {
 public:
  // How often a list whose copy can't be read or has the wrong magic is
  // fetched again before its load fails.
  static constexpr int kListFetchAttempts = 3;

  // baseUrl gets a trailing "/" when it has none; localRoot is the folder of
  // the local copies.
  RemoteFileCatalog(std::string baseUrl, std::string localRoot);

  // Loads the list of a root: 0 the main list (version: the client's patch
  // version text, "%d.%d.%d.%d", may be empty), n the n-th patch root
  // (rootName its folder, version its version text, may be empty). The list
  // is asked for, fetched when stale and read; its files join the catalogue
  // (a later list replaces a file of the same path). False with an Error
  // line when the list can't be asked for, fetched or read.
  bool loadFileList(uint32_t rootIndex, const std::string& rootName, const std::string& version,
                    const RemoteStoreHooks& hooks,
                    const FetchLockTiming& timing = DefaultFetchLockTiming());

  // The entry of a virtual path, looked up lower-cased; null when not listed.
  RemoteFileEntry* findEntry(std::string_view path) const;
  // The entries of all files below a folder ("/data/ui" or "/data/ui/").
  std::vector<RemoteFileEntry*> collectEntries(std::string_view folder) const;

  const std::map<std::string, std::unique_ptr<RemoteFileEntry>>& files() const { return files_; }
  // Every listed folder's lower-cased path, parents first.
  const std::vector<std::string>& folders() const { return folders_; }
  // Sum of the listed sizes, each rounded up to a multiple of 4096.
  uint64_t listedSize() const { return listedSize_; }
  const std::string& baseUrl() const { return baseUrl_; }

 private:
  bool readList(RemoteFileEntry& list, RemoteFileList& parsed);

  std::string baseUrl_;
  std::string localRoot_;
  std::map<std::string, std::unique_ptr<RemoteFileEntry>> files_;
  std::vector<std::string> folders_;
  uint64_t listedSize_ = 0;
};

}  // namespace orvix::kernel
