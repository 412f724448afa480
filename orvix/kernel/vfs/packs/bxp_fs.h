#pragma once
// The read-only file system over one BXP pack. The pack's files and folders
// are nodes of the inherited tree (lower-cased), so listings, existence and
// folder tests work through the tree; names are looked up without regard to
// case. A file's data are read and inflated at the first Read of any handle
// and shared by every handle until the last one is closed. Its paths are the
// paths inside the pack ("/data/a.xml"); the mount hands them over as they
// come below the mount point.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "orvix/kernel/lock.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "vfs/packs/bxp_pack.h"

namespace orvix::kernel {

// Stream of a file inside a pack: the path inside the pack and the open
// flags its load opens the file with.
class BxpFileStream : public FileStream {
 public:
  BxpFileStream(q5VFS* owner, std::string path, uint32_t flags)
      : FileStream(owner), path_(std::move(path)), flags_(flags) {}
  const std::string& path() const { return path_; }
  uint32_t flags() const { return flags_; }

 private:
  std::string path_;
  uint32_t flags_;
};

class CBxpFs : public q5AbstractFS {
 public:
  CBxpFs();
  // Frees every handle still open (and its share of the cached data).
  ~CBxpFs() override;

  // Opens the pack file (an operating-system path) and builds the tree from
  // its list. False ("can't open file %s") when the file can't be opened; a
  // pack whose list can't be read gives a file system without files.
  bool open(const char* packPath);
  const BxpPack& pack() const { return pack_; }

  int32_t GetType() override { return VFS_TYPE_BXP; }
  // A file is empty when the pack lists it with size 0.
  bool IsEmpty(const char* path) override;
  bool Delete(const char*) override { return false; }
  uint32_t DeleteTree(const char*) override { return 0; }
  bool Rename(const char*, const char*) override { return false; }
  // Null for a missing file, and with an Info line for the write flag.
  q5File* Open(const char* path, uint32_t mode) override;
  void Close(q5File* file) override;
  // Never tests existence: a missing file shows as a failed stream.
  FileStream* OpenNamedStream(const char* path, uint32_t mode, int32_t priority, bool asynchronous,
                              const char* name, const char* vfsDirectory) override;
  // Loads a pending stream; true when its size is above 0.
  bool LoadStream(FileStream* stream) override;
  void CloseStream(FileStream* stream) override;
  uint32_t Read(q5File* file, void* buffer, uint32_t count) override;
  int32_t Tell(q5File* file) override;
  void Seek(q5File* file, int32_t offset, int32_t origin) override;
  int32_t GetSize(q5File* file) override;
  // Handles and streams not yet closed: both need the pack.
  uint32_t GetOpenFileCount() override;
  bool MountVFS(const char* path, int32_t type, const char* argument) override;
  bool UnmountVFS(const char* path) override;
  uint32_t MountedPathToReal(const char* path, char* buffer, uint32_t size) override;
  uint32_t RealPathToMounted(const char* realPath, char* buffer, uint32_t size) override;
  void Refresh() override {}

 private:
  struct Handle;
  Handle* FindHandle(q5File* file);
  // The pack's list key of a path ("" when the pack has no such file).
  std::string KeyOf(const char* path) const;
  bool LoadHandle(Handle& handle);
  static void LoadBxpStream(FileStream* stream);

  BxpPack pack_;
  // Tree path (lower-cased, "/" separated) to the key of the pack's list.
  std::unordered_map<std::string, std::string> keys_;
  LockCS handleLock_;
  std::unordered_map<q5File*, std::unique_ptr<Handle>> handles_;
  std::atomic<uint32_t> openStreams_{0};
};

}  // namespace orvix::kernel
