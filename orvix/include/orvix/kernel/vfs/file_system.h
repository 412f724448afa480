#pragma once
// The kernel's root file system: the in-memory tree that every other file
// system is mounted into (folders of the disk, packs, the remote store), and
// the file packs: named groups of the remote store's files that come in one
// download when enough of them are missing locally.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "orvix/kernel/lock.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file_pack.h"

namespace orvix::kernel {

class JobThread;
class RemoteFS;

class q5FileSystem : public q5AbstractFS {
 public:
  // (stage, index or count, total, user) -> false stops waiting for the
  // single fetches. Stages: 1 the request started; 2 the job was made (0, 0)
  // or file i of n is checked or verified; 3 the pack is downloaded; 4 the
  // pack arrived (0, 0) or list entry i of n is unpacked; 0 files fetched
  // singly (valid so far, total).
  using ProgressFunction = bool (*)(uint32_t stage, uint32_t index, uint32_t total, void* user);

  q5FileSystem();
  // Asks running pack jobs to stop waiting and joins them before the
  // mounted file systems go.
  ~q5FileSystem() override;

  int32_t GetType() override { return VFS_TYPE_ROOT; }

  // Requests the pack of that name from "/data/config/filepack.xml" (read at
  // the first request) of the remote store mounted at "/data". async: the
  // job runs on its own thread and its identifier (1, 2, ...) is returned;
  // otherwise it runs here and 0 is returned. 0 also when "/data" is no
  // remote store or the pack is unknown.
  uint32_t LoadFilePack(const char* name, ProgressFunction progress, void* user, bool async);
  // True when the job is not running (also for identifiers never given out).
  bool IsLoadFilePackComplete(uint32_t id);
  // Blocks until the job has ended (at once for identifiers not running).
  void WaitLoadFilePack(uint32_t id);
  // Starts, once, the background fetcher of the remote store mounted at
  // "/data". False when "/data" is no remote store.
  bool StartPreDownload();
  // Whether a file can be read now: the remote store answers for its files
  // (and queues the fetch of a stale one); any other file system with
  // IsFileExist.
  bool isFileReady(const char* path);

 protected:
  // Adds packs (4) and the remote store (6) to the disk folders of the base.
  std::unique_ptr<q5VFS> CreateMountedFS(const std::string& mountPath, int32_t type,
                                         const char* argument) override;

 private:
  struct FilePackJob;
  // The remote store mounted at "/data", or null.
  RemoteFS* DataStore();
  void RunJob(FilePackJob& job);
  void ReadPackList();
  void JoinFinishedJobs();

  std::map<std::string, FilePack> packs_;
  bool packsRead_ = false;
  uint32_t lastJobId_ = 0;
  std::set<uint32_t> runningJobs_;
  LockCS jobLock_;
  std::list<std::pair<uint32_t, std::unique_ptr<JobThread>>> jobThreads_;
  std::atomic<bool> stopping_{false};
  // Told each time a job ends, for WaitLoadFilePack.
  std::mutex jobEndMutex_;
  std::condition_variable jobEnded_;
};

}  // namespace orvix::kernel
