#pragma once
// The file system over the operating system's folders. Its paths are the
// system's own ("\" accepted for "/"); relative paths resolve against this
// file system's own working folder (never the process's). Names are found
// case-insensitively segment by segment. It mounts nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvix/kernel/lock.h"
#include "orvix/kernel/vfs/vfs.h"

namespace orvix::kernel {

class q5PhysicsFS : public q5VFS {
 public:
  q5PhysicsFS();
  // Ends every search and closes every open file.
  ~q5PhysicsFS() override;
  q5PhysicsFS(const q5PhysicsFS&) = delete;
  q5PhysicsFS& operator=(const q5PhysicsFS&) = delete;

  int32_t GetType() override { return VFS_TYPE_PHYSICS; }
  const char* FindFirst(const char* path, uint32_t* handle) override;
  const char* FindNext(uint32_t handle) override;
  void FindClose(uint32_t handle) override;
  bool IsFileExist(const char* path) override;
  bool IsDirectory(const char* path) override;
  bool IsEmpty(const char* path) override;
  bool CreateDirectory(const char* path) override;
  bool ForceCreateDir(const char* path) override;
  bool Delete(const char* path) override;
  uint32_t DeleteTree(const char* path) override;
  bool Rename(const char* from, const char* to) override;
  bool Copy(const char* from, const char* to) override;
  bool DeepCopy(const char* from, const char* to, bool recursive) override;
  uint32_t GetTempDir(char* buffer, uint32_t size) override;
  uint32_t GetTempFileName(char* buffer, uint32_t size) override;
  uint32_t GetCurrentDirectory(char* buffer, uint32_t size) override;
  bool SetCurrentDirectory(const char* path) override;
  uint32_t GetFullPath(const char* path, char* buffer, uint32_t size) override;
  bool IsAbsolutePath(const char* path) override;
  bool IsParentOf(const char* parent, const char* child) override;
  q5File* Open(const char* path, uint32_t mode) override;
  void Close(q5File* file) override;
  FileStream* OpenNamedStream(const char* path, uint32_t mode, int32_t priority, bool asynchronous,
                              const char* name, const char* vfsDirectory) override;
  // Loads a pending stream; true when its size is above 0.
  bool LoadStream(FileStream* stream) override;
  void CloseStream(FileStream* stream) override;
  bool NeedsDownload(FileStream* stream) override { return false; }
  uint32_t Read(q5File* file, void* buffer, uint32_t count) override;
  uint32_t Write(q5File* file, const void* buffer, uint32_t count) override;
  int32_t Tell(q5File* file) override;
  void Seek(q5File* file, int32_t offset, int32_t origin) override;
  int32_t GetSize(q5File* file) override;
  bool IsFileOpen(const char* path) override;
  // Open files and streams not yet closed: both need this file system alive.
  uint32_t GetOpenFileCount() override;
  uint32_t GetFileDir(const char* path, char* buffer, uint32_t size) override;
  uint32_t GetFileName(const char* path, char* buffer, uint32_t size) override;
  uint32_t ComposePath(const char* directory, const char* name, char* buffer,
                       uint32_t size) override;
  bool MountVFS(const char* path, int32_t type, const char* argument) override;
  bool UnmountVFS(const char* path) override;
  uint32_t MountedPathToReal(const char* path, char* buffer, uint32_t size) override;
  uint32_t RealPathToMounted(const char* realPath, char* buffer, uint32_t size) override;
  // Forgets the cached folder listings.
  void Refresh() override;
  bool IsDriveRoot(const char* path) override;

  // The absolute, normalised form of a path ("" for null or empty).
  std::string FullPath(const char* path) const;

 private:
  struct OpenRecord;
  OpenRecord* FindRecord(q5File* file);
  static void LoadPhysicStream(FileStream* stream);

  std::unordered_map<q5File*, std::unique_ptr<OpenRecord>> openFiles_;
  std::vector<intptr_t> searches_;  // -1: empty slot
  uint32_t openFileCount_ = 0;
  std::atomic<uint32_t> openStreamCount_{0};
  LockCS lock_;
  std::string workingFolder_;
};

}  // namespace orvix::kernel
