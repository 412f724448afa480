#pragma once
// The read-only file system whose files live on the patch server and are
// copied to a local folder when first needed (when opened, when a file pack
// asks for them, or by the background fetcher while the network is idle).
// The lists of the server ("filelist.bin" of the main list and of each patch
// root) name every file; folders and files are nodes of the inherited tree
// (lower-cased), and lookups ignore case.
//
// Paths: the q5VFS operations take paths below the mount point, as the
// mount hands them over ("/config/a.xml" for "/data/config/a.xml" when
// mounted at "/data"); findEntry, collectEntries and the entries themselves
// use the listed paths, which begin with the mount point.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "orvix/kernel/lock.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/remote_fs_util.h"
#include "vfs/remote/remote_file_catalog.h"

namespace orvix::kernel {

class JobThread;

enum : uint32_t {
  REMOTE_LOAD_IDLE = 0,
  REMOTE_LOAD_RUNNING = 1,  // a queued load owns the stream
  REMOTE_LOAD_CLOSED = 2,   // closed while its load ran: the load destroys it
};

// Stream of a file of the remote store. It starts in state 0 (created); a
// file that can't be fetched leaves it there without data.
class RemoteFileStream : public FileStream {
 public:
  RemoteFileStream(q5VFS* owner, RemoteFileEntry* entry, int32_t priority)
      : FileStream(owner), entry_(entry), priority_(priority) {
    setState(STREAM_CREATED);
  }
  RemoteFileEntry* entry() const { return entry_; }
  int32_t priority() const { return priority_; }
  std::atomic<uint32_t>& loading() { return loading_; }

 private:
  RemoteFileEntry* entry_;
  int32_t priority_;
  std::atomic<uint32_t> loading_{REMOTE_LOAD_IDLE};
};

class RemoteFS : public q5AbstractFS {
 public:
  // Progress of downloadFiles: (0, valid count, total, user) -> false stops.
  using ProgressFunction = bool (*)(uint32_t stage, uint32_t index, uint32_t total, void* user);

  // The local folder is the operating-system path of "/game" in root (the
  // kernel's root file system), or the working folder when root is null or
  // has no such mount.
  explicit RemoteFS(q5VFS* root);
  // Stops the background fetcher (joined), lets running jobs finish, drops
  // queued ones, and destroys the streams still open.
  ~RemoteFS() override;

  void setMountPoint(const std::string& path);
  const std::string& mountPoint() const { return mountPoint_; }
  // Loads the main list (its failure fails the mount) and then each patch
  // root's list (failures ignored), and builds the tree. baseUrl gets a "/".
  bool mount(const char* baseUrl);
  // Loads one list: 0 the main one (patch version from the configuration
  // variable "client_patch_version"), n the n-th patch root.
  bool loadFileList(uint32_t rootIndex);

  // Whether a file (path below the mount point) has a valid local copy; a
  // stale one is queued for a background fetch. False for unlisted paths.
  bool isFileReady(const char* path);
  // The entry of a listed path ("/data/a.xml"), null when not listed.
  RemoteFileEntry* findEntry(const std::string& listedPath) const;
  // The entries of every file below a listed folder ("/data/ui").
  std::vector<RemoteFileEntry*> collectEntries(const std::string& listedFolder) const;
  // Queues the fetch of every stale entry and waits for all of them,
  // reporting a changed count of valid ones. True when none failed.
  bool downloadFiles(const std::vector<RemoteFileEntry*>& entries, ProgressFunction progress,
                     void* user);
  // Queues the background fetch of one entry (priority 0) on the pool.
  void queueFetch(RemoteFileEntry* entry);
  // Starts the background fetcher once; later calls do nothing.
  void startPreDownload();
  // Asks the background fetcher to end and waits for it.
  void stopPreDownload();
  // Waits for the background fetcher to end by itself (after its walk of the
  // list); nothing when it never started.
  void awaitPreDownload();

  const std::string& localRoot() const { return localRoot_; }
  const std::string& baseUrl() const { return baseUrl_; }
  uint64_t listedSize() const;
  // Replaceable clock and sleeping of the waits (tests).
  void setTiming(const FetchLockTiming& timing) { timing_ = timing; }
  const FetchLockTiming& timing() const { return timing_; }

  // Held by a file pack job while it works with the store: a store in use
  // can't be unmounted (GetOpenFileCount counts the users).
  void addUser() { users_.fetch_add(1); }
  void removeUser() { users_.fetch_sub(1); }

  int32_t GetType() override { return VFS_TYPE_REMOTE; }
  // Listed files and the folders of the tree.
  bool IsFileExist(const char* path) override;
  bool Delete(const char*) override { return false; }
  uint32_t DeleteTree(const char*) override { return 0; }
  bool Rename(const char*, const char*) override { return false; }
  // Opens a stream and loads it at once; null when it didn't load.
  q5File* Open(const char* path, uint32_t mode) override;
  void Close(q5File* file) override;
  FileStream* OpenNamedStream(const char* path, uint32_t mode, int32_t priority, bool asynchronous,
                              const char* name, const char* vfsDirectory) override;
  // Runs the load; true when the stream's size is above 0.
  bool LoadStream(FileStream* stream) override;
  void CloseStream(FileStream* stream) override;
  bool NeedsDownload(FileStream* stream) override;
  uint32_t Read(q5File* file, void* buffer, uint32_t count) override;
  int32_t Tell(q5File* file) override;
  void Seek(q5File* file, int32_t offset, int32_t origin) override;
  int32_t GetSize(q5File* file) override;
  // Open streams (files hold one each), streams closed while loading, and users.
  uint32_t GetOpenFileCount() override;
  bool MountVFS(const char* path, int32_t type, const char* argument) override;
  bool UnmountVFS(const char* path) override;
  uint32_t MountedPathToReal(const char* path, char* buffer, uint32_t size) override;
  uint32_t RealPathToMounted(const char* realPath, char* buffer, uint32_t size) override;
  void Refresh() override {}

 private:
  struct JobGate;
  struct Job;
  static void RunJob(void* job);
  static void DiscardJob(void* job);
  static void LoadRemoteStream(FileStream* stream);

  std::string ListedPath(const char* path) const;
  void BuildTree();
  void LoadStreamNow(RemoteFileStream& stream);
  void FinishQueuedLoad(RemoteFileStream* stream);
  RemoteFileStream* FindFileStream(q5File* file);
  void QueueJob(RemoteFileEntry* entry, RemoteFileStream* stream, int32_t priority);

  std::string mountPoint_ = "/data";
  std::string localRoot_;
  std::string baseUrl_;
  std::unique_ptr<RemoteFileCatalog> catalog_;
  std::vector<RemoteFileEntry*> fileOrder_;  // the catalogue's entries in list order
  LockCS streamLock_;
  std::set<RemoteFileStream*> openStreams_;
  std::set<RemoteFileStream*> closingStreams_;  // closed while a queued load ran
  std::set<q5File*> openFiles_;
  std::shared_ptr<JobGate> gate_;
  std::unique_ptr<JobThread> preDownloadThread_;
  std::atomic<bool> stopPreDownload_{false};
  std::atomic<uint32_t> users_{0};
  FetchLockTiming timing_;
};

}  // namespace orvix::kernel
