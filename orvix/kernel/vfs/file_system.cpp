/*
 * Creates the pack and remote mounts, and turns a file pack named in the pack list into fetches
 * from the remote store at /data. LoadFilePack sorts the pack's entries into one list per root,
 * then RunJob hands these lists to FetchFilePack, on the caller's thread or on a JobThread. Jobs
 * on threads share runningJobs_ and jobThreads_ under jobLock_; an id leaves runningJobs_ when its
 * work is over, which is what the completion check and the wait look at. Each job counts as a user
 * of the store until it ends.
 */
#include "orvix/kernel/vfs/file_system.h"

#include <string>
#include <vector>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/sys_files.h"
#include "vfs/job_thread.h"
#include "vfs/packs/bxp_fs.h"
#include "vfs/remote/remote_fs.h"

namespace orvix::kernel {

namespace {

constexpr char kPackList[] = "/data/config/filepack.xml";
// A pack list larger than this is no list of packs.
constexpr int32_t kMaxPackListSize = 16 * 1024 * 1024;

}  // namespace

// One request: the store's entries of the pack, one list per file list of
// the store (0 the main list, n the n-th patch root).
struct q5FileSystem::FilePackJob {
  RemoteFS* store = nullptr;
  FilePack pack;
  std::vector<std::vector<RemoteFileEntry*>> lists;
  // Stays 0 for a job run on the caller's thread, which is never entered in runningJobs_.
  uint32_t id = 0;
  uint32_t fetchedSingly = 0;
  ProgressFunction progress = nullptr;
  void* user = nullptr;
};

q5FileSystem::q5FileSystem() = default;

q5FileSystem::~q5FileSystem() {
  stopping_ = true;
  std::list<std::pair<uint32_t, std::unique_ptr<JobThread>>> threads;
  {
    ScopedLock guard(jobLock_);
    // The threads are moved out first and joined without the lock: a job takes jobLock_ to end, so
    // joining under it would hang.
    threads.swap(jobThreads_);
  }
  threads.clear();  // joins each
}

std::unique_ptr<q5VFS> q5FileSystem::CreateMountedFS(const std::string& mountPath, int32_t type,
                                                     const char* argument) {
  if (type == VFS_TYPE_BXP) {
    auto pack = std::make_unique<CBxpFs>();
    if (!pack->open(SysDiskPath(SysFullPath(argument)).c_str())) return nullptr;
    return pack;
  }
  if (type == VFS_TYPE_REMOTE) {
    auto store = std::make_unique<RemoteFS>(this);
    store->setMountPoint(mountPath);
    if (!store->mount(argument)) return nullptr;
    return store;
  }
  return q5AbstractFS::CreateMountedFS(mountPath, type, argument);
}

bool q5FileSystem::isFileReady(const char* path) {
  if (path == nullptr) return false;
  std::string inner;
  q5VFS* fs = ServingFileSystem(path, &inner);
  if (fs == nullptr) return false;
  if (fs == this) return IsFileExist(path);
  // Only the remote store has its own notion of ready; elsewhere a file that exists is ready.
  if (auto* store = dynamic_cast<RemoteFS*>(fs)) return store->isFileReady(inner.c_str());
  return fs->IsFileExist(inner.c_str());
}

void q5FileSystem::ReadPackList() {
  // Set before the attempt, so a missing or oversized list is not looked for again on the next
  // load.
  packsRead_ = true;
  q5File* file = Open(kPackList, VFS_OPEN_READ);
  if (file == nullptr) return;
  const int32_t size = GetSize(file);
  std::string text;
  if (size > 0 && size <= kMaxPackListSize) {
    text.resize(static_cast<size_t>(size));
    // Cuts the text to the bytes really read, so a short read leaves no zero bytes at its end.
    text.resize(Read(file, text.data(), static_cast<uint32_t>(size)));
  }
  Close(file);
  if (!text.empty()) ParseFilePackList(text.c_str(), packs_);
}

RemoteFS* q5FileSystem::DataStore() {
  bool exact = false;
  VfsNode* data = FindNode("/data", &exact);
  // The node must be /data itself; a node found for it that is no exact match doesn't count.
  return exact && data != nullptr ? dynamic_cast<RemoteFS*>(data->fs) : nullptr;
}

bool q5FileSystem::StartPreDownload() {
  RemoteFS* store = DataStore();
  if (store == nullptr) return false;
  store->startPreDownload();
  return true;
}

// Returns the id of a started job. 0 means either that the job already ran on this thread or that
// nothing was started, so it can't tell success from failure.
uint32_t q5FileSystem::LoadFilePack(const char* name, ProgressFunction progress, void* user,
                                    bool async) {
  RemoteFS* store = DataStore();
  if (store == nullptr || name == nullptr) return 0;
  if (progress != nullptr) progress(1, 0, 0, user);
  if (!packsRead_) ReadPackList();
  const auto found = packs_.find(name);
  if (found == packs_.end()) return 0;

  auto job = std::make_unique<FilePackJob>();
  job->store = store;
  job->pack = found->second;
  job->progress = progress;
  job->user = user;
  // With two patch roots there are three lists, 0 to 2; an entry whose rootIndex is 3 is left out
  // by the check below.
  job->lists.resize(PatchRoots().size() + 1);
  if (progress != nullptr) progress(2, 0, 0, user);
  const auto add = [&job](RemoteFileEntry* entry) {
    if (entry != nullptr && entry->rootIndex < job->lists.size())
      job->lists[entry->rootIndex].push_back(entry);
  };
  for (const std::string& file : job->pack.files) add(store->findEntry(file));
  for (const std::string& dir : job->pack.dirs)
    for (RemoteFileEntry* entry : store->collectEntries("/data" + dir)) add(entry);

  store->addUser();  // the store stays mounted while the job needs it
  if (!async) {
    RunJob(*job);
    return 0;
  }
  // Held until the thread is listed: even a job that ends at once must wait for this lock to erase
  // its id, so it can't do so before the id and thread are recorded.
  ScopedLock guard(jobLock_);
  JoinFinishedJobs();
  job->id = ++lastJobId_;
  const uint32_t id = job->id;
  runningJobs_.insert(id);
  auto thread = std::make_unique<JobThread>();
  // std::function needs a callable that can be copied, which a captured unique_ptr would prevent,
  // so ownership crosses as a raw pointer and the lambda takes it up again.
  FilePackJob* owned = job.release();
  if (!thread->start([this, owned] {
        std::unique_ptr<FilePackJob> running(owned);
        RunJob(*running);
      })) {
    LogError("[q5FileSystem::LoadFilePack]can't start the job of %s\r\n", name);
    std::unique_ptr<FilePackJob> dropped(owned);
    // The lambda never ran, so what RunJob would have given back is given back here: the job, the
    // store's user and the id.
    dropped->store->removeUser();
    runningJobs_.erase(id);
    return 0;
  }
  jobThreads_.emplace_back(id, std::move(thread));
  return id;
}

void q5FileSystem::RunJob(FilePackJob& job) {
  const std::vector<PatchRoot> roots = PatchRoots();
  for (size_t index = 0; index < job.lists.size(); ++index) {
    // List 0 has an empty root name and list 1 takes roots[0]. The roots are asked for anew here,
    // so an index beyond them also falls back to the empty name.
    FilePackTarget target{
        index == 0 || index > roots.size() ? std::string() : roots[index - 1].name,
        job.store->localRoot()};
    job.fetchedSingly += FetchFilePack(
        job.pack, target, job.lists[index], CurrentRemoteStoreHooks(),
        [&job](RemoteFileEntry* entry) { job.store->queueFetch(entry); },
        [this, &job](uint32_t stage, uint32_t at, uint32_t total) {
          // Tested before the callback, so user code isn't called once the destructor has set the
          // flag.
          if (stopping_) return false;
          return job.progress == nullptr || job.progress(stage, at, total, job.user);
        },
        job.store->timing());
  }
  job.store->removeUser();
  if (job.id != 0) {
    {
      ScopedLock guard(jobLock_);
      runningJobs_.erase(job.id);
    }
    // Taking the waiters' mutex keeps the notification from falling between a waiter's check of
    // the id and its sleep, where it would be lost.
    std::lock_guard<std::mutex> guard(jobEndMutex_);
    jobEnded_.notify_all();
  }
}

// Threads of finished jobs are joined when the next job starts (they have
// returned already, so this doesn't wait). Called under jobLock_.
void q5FileSystem::JoinFinishedJobs() {
  jobThreads_.remove_if([this](const auto& job) { return runningJobs_.count(job.first) == 0; });
}

bool q5FileSystem::IsLoadFilePackComplete(uint32_t id) {
  ScopedLock guard(jobLock_);
  return runningJobs_.count(id) == 0;
}

// An id that isn't in runningJobs_, finished or never given out, returns at once.
void q5FileSystem::WaitLoadFilePack(uint32_t id) {
  std::unique_lock<std::mutex> guard(jobEndMutex_);
  jobEnded_.wait(guard, [this, id] { return IsLoadFilePackComplete(id); });
}

}  // namespace orvix::kernel
