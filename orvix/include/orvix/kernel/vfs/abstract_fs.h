#pragma once
// The in-memory tree of the virtual file system. Directories and small
// in-memory files live in the tree; any directory can become a mount point
// that hands every path below it to another file system (a folder of the
// disk, a pack, the remote store) or to another directory of the same tree
// (an alias). Meant for the main thread; stream loads run on the pool. The
// lock guards only the table of open in-memory files and the open count.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "orvix/kernel/lock.h"
#include "orvix/kernel/vfs/vfs.h"

namespace orvix::kernel {

class q5AbstractFS;

enum : uint32_t { VFS_NODE_DIRECTORY = 1, VFS_NODE_FILE = 2 };

// One entry of the tree, owned by its parent's child list.
struct VfsNode {
  uint32_t kind = VFS_NODE_DIRECTORY;
  std::string name;
  VfsNode* link = nullptr;  // alias target, or the directory "." / ".." stand for
  int32_t linkCount = 0;    // aliases whose link is this node
  VfsNode* parent = nullptr;
  q5AbstractFS* owner = nullptr;
  std::string path;                              // full virtual path; directories end with "/"
  q5VFS* fs = nullptr;                           // directories: who serves the contents
  std::unique_ptr<q5VFS> mounted;                // the mounted file system this node owns
  std::string rootPath;                          // directories: the mount's root inside fs
  std::list<std::unique_ptr<VfsNode>> children;  // "." and ".." first
  std::vector<uint8_t> data;                     // in-memory files

  bool isDots() const { return name == "." || name == ".."; }
};

class q5AbstractFS : public q5VFS {
 public:
  q5AbstractFS();
  ~q5AbstractFS() override;
  q5AbstractFS(const q5AbstractFS&) = delete;
  q5AbstractFS& operator=(const q5AbstractFS&) = delete;

  int32_t GetType() override { return VFS_TYPE_ABSTRACT; }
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
  bool Rename(const char* path, const char* newName) override;
  bool Copy(const char* source, const char* target) override;
  bool DeepCopy(const char* source, const char* target, bool recursive) override;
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
  bool LoadStream(FileStream* stream) override;
  void CloseStream(FileStream* stream) override;
  bool NeedsDownload(FileStream* stream) override { return false; }
  uint32_t Read(q5File* file, void* buffer, uint32_t count) override;
  uint32_t Write(q5File* file, const void* buffer, uint32_t count) override;
  int32_t Tell(q5File* file) override;
  void Seek(q5File* file, int32_t offset, int32_t origin) override;
  int32_t GetSize(q5File* file) override;
  bool IsFileOpen(const char* path) override;
  uint32_t GetOpenFileCount() override;
  uint32_t GetFileDir(const char* path, char* buffer, uint32_t size) override;
  uint32_t GetFileName(const char* path, char* buffer, uint32_t size) override;
  uint32_t ComposePath(const char* directory, const char* name, char* buffer,
                       uint32_t size) override;
  bool MountVFS(const char* path, int32_t type, const char* argument) override;
  bool UnmountVFS(const char* path) override;
  uint32_t MountedPathToReal(const char* path, char* buffer, uint32_t size) override;
  uint32_t RealPathToMounted(const char* realPath, char* buffer, uint32_t size) override;
  void Refresh() override;
  bool IsDriveRoot(const char* path) override;

  // Hooks after a node is created and before it is destroyed.
  virtual void OnNodeCreated(VfsNode* node) {}
  virtual void OnNodeDestroyed(VfsNode* node) {}

  // The normalised full path of a virtual path ("/" for null or empty);
  // lower-cased (ASCII) when the file system folds case.
  std::string FullPath(const char* path) const;
  // The file system that serves a path and the path inside it: a mounted
  // one with its inner path, or this one with the full path (also when the
  // path names nothing). Null for an alias chain that leads nowhere.
  q5VFS* ServingFileSystem(const char* path, std::string* inner);
  // The deepest node on a path; exact when the node is the whole path.
  VfsNode* FindNode(const std::string& path, bool* exact, VfsNode* start = nullptr);

 protected:
  // File systems over packs and lists, whose names carry no case, fold every
  // path to lower case (ASCII), so lookups ignore case; their trees hold
  // lower-cased names.
  void SetCaseFolding(bool fold) { foldCase_ = fold; }

  // Builds the file system of a mount of type 2, 4 or 6; null refuses the
  // mount. Derived file systems add the pack and remote kinds here.
  virtual std::unique_ptr<q5VFS> CreateMountedFS(const std::string& mountPath, int32_t type,
                                                 const char* argument);

 private:
  struct MemFileRecord;
  struct SearchRecord;
  struct Mapped {
    VfsNode* serving = nullptr;
    std::string path;
  };
  // Where a full path lives: a node of the tree (exact or the deepest one on
  // the path, with the effective full path after aliases into the tree), or
  // a mounted file system with the path inside it.
  struct Place {
    VfsNode* node = nullptr;
    bool exact = false;
    std::string full;
    q5VFS* fs = nullptr;
    std::string inner;
  };

  // serving is null for a chain of aliases that runs in a circle.
  Mapped MapToInner(VfsNode* node, const std::string& fullPath);
  // followMountPoint: a path naming a mount point itself goes to the mount.
  Place Locate(const std::string& fullPath, bool followMountPoint = false, int depth = 0);
  bool IsForeign(const VfsNode* node) const;
  // Gives every alias below node the file system at the end of its chain
  // again, after a mount changed under one of them.
  void RefreshAliases(VfsNode* node);
  // True when a directory below node is shown by an alias, mounted over or
  // searched: deleting node would free it.
  bool HiddenTreeInUse(const VfsNode* node) const;
  // Where a path's content really lives: the tree path after aliases, or the
  // mounted file system with its inner path.
  std::string Site(const std::string& fullPath);
  std::string Compose(q5VFS* fs, const std::string& directory, const std::string& name);
  static std::string MountKey(const VfsNode* node);
  // The missing name below the deepest node, "" when more than one is missing.
  std::string MissingName(const Place& place) const;
  VfsNode* NewDirectory(VfsNode* parent, const std::string& name);
  void RebuildPaths(VfsNode* node);
  bool IsCurrentOrAncestor(const VfsNode* node) const;
  bool HasOpenFile(const VfsNode* node);
  bool InSearch(const VfsNode* node) const;
  bool HasEntries(const VfsNode* node) const;
  bool DeleteNode(VfsNode* node);
  uint32_t DeleteBelow(VfsNode* node, bool* somethingStayed);
  void DestroyNode(VfsNode* parent, VfsNode* node);
  MemFileRecord* FindRecord(q5File* file);
  void DestroyTree(VfsNode* node);
  static void LoadLocalStream(FileStream* stream);

  std::unique_ptr<VfsNode> root_;
  VfsNode* current_ = nullptr;
  std::string currentPath_ = "/";
  uint32_t openFileCount_ = 0;
  std::vector<std::unique_ptr<MemFileRecord>> openFiles_;
  LockCS lock_;
  std::vector<std::unique_ptr<SearchRecord>> searches_;
  std::unordered_set<std::string> mounts_;
  bool foldCase_ = false;
};

// The full path of a virtual path against a current directory: blanks
// trimmed, "\" read as "/", "." and ".." segments removed.
std::string NormaliseVirtualPath(const char* path, const std::string& currentPath);

}  // namespace orvix::kernel
