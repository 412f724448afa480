#pragma once
// One open BXP pack: its file list, lookups by name without regard to case,
// and the files' data, read and inflated once and shared by every reader
// until the last of them lets go. The pack file system of the virtual file
// system stands on this class.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "orvix/kernel/lock.h"
#include "platform/files.h"
#include "vfs/packs/bxp_format.h"

namespace orvix::kernel {

class BxpPack {
 public:
  BxpPack() = default;
  BxpPack(const BxpPack&) = delete;
  BxpPack& operator=(const BxpPack&) = delete;

  // Opens the pack file for reading and reads its list. False (Info line
  // "can't open file %s") when the file can't be opened. A pack whose list
  // can't be read opens with no files.
  bool open(const char* path);
  bool isOpen() const { return file_.isOpen(); }
  const std::string& path() const { return path_; }
  uint64_t fileSize() const { return fileSize_; }

  const BxpFileList& files() const { return files_; }
  // The entry of a path, looked up lower-cased; null when not listed.
  const BxpFileEntry* find(std::string_view path) const;

  // Reads an entry's data, inflated when stored compressed, into out. False
  // with an Error line when the entry's range or sizes are damaged or the
  // data can't be read or inflated.
  bool readEntry(const BxpFileEntry& entry, std::vector<uint8_t>& out);

  // The shared data of a path, loaded at the first call; each successful call
  // takes one reference, which releaseData gives back. Null when the path is
  // not listed or the data can't be loaded (the next call tries again).
  const std::vector<uint8_t>* acquireData(std::string_view path);
  // Drops one reference of the path's data; the data go with the last one.
  // While others still hold them, logs "%s still ref by %d\r\n".
  void releaseData(std::string_view path);
  // References held on a path's data (0 for an unknown path).
  uint32_t refCount(std::string_view path) const;

 private:
  // Cached data of one entry, guarded by its own lock.
  struct Cache {
    mutable LockCS lock;
    std::unique_ptr<std::vector<uint8_t>> data;
    uint32_t refCount = 0;
  };
  Cache* cacheOf(std::string_view path) const;

  platform::File file_;
  std::string path_;
  uint64_t fileSize_ = 0;
  BxpFileList files_;
  std::map<std::string, std::unique_ptr<Cache>, std::less<>> caches_;
};

}  // namespace orvix::kernel
