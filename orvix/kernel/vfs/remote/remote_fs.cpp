#include "vfs/remote/remote_fs.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>

#include "orvix/kernel/clock.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/random.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/thread_pool.h"
#include "platform/files.h"
#include "vfs/job_thread.h"
#include "vfs/safe_path.h"

namespace orvix::kernel {

// Shared by the store and its queued jobs: a job finds the store here, or
// null once the store is being destroyed; the store waits for running jobs.
struct RemoteFS::JobGate {
  std::mutex mutex;
  std::condition_variable idle;
  RemoteFS* fs = nullptr;
  uint32_t running = 0;
};

// A queued background fetch (stream null) or stream load.
struct RemoteFS::Job {
  std::shared_ptr<JobGate> gate;
  RemoteFileEntry* entry = nullptr;
  RemoteFileStream* stream = nullptr;
};

namespace {

// A local copy that looks cut off is fetched again; this many reads in all.
constexpr int kLocalCopyAttempts = 3;

std::string osPathOf(q5VFS* root, const char* path) {
  if (root == nullptr) return "";
  char buffer[4096];
  const uint32_t length = root->MountedPathToReal(path, buffer, sizeof buffer);
  return length == 0 ? "" : std::string(buffer, length);
}

}  // namespace

RemoteFS::RemoteFS(q5VFS* root)
    : gate_(std::make_shared<JobGate>()), timing_(DefaultFetchLockTiming()) {
  SetCaseFolding(true);
  gate_->fs = this;
  localRoot_ = osPathOf(root, "/game");
  if (localRoot_.empty()) localRoot_ = platform::workingDirectory();
  std::replace(localRoot_.begin(), localRoot_.end(), '\\', '/');
}

RemoteFS::~RemoteFS() {
  stopPreDownload();
  {
    std::unique_lock<std::mutex> guard(gate_->mutex);
    gate_->fs = nullptr;
    gate_->idle.wait(guard, [this] { return gate_->running == 0; });
  }
  ScopedLock guard(streamLock_);
  for (q5File* file : openFiles_) delete file;
  for (RemoteFileStream* stream : openStreams_) delete stream;
  for (RemoteFileStream* stream : closingStreams_) delete stream;
  openFiles_.clear();
  openStreams_.clear();
  closingStreams_.clear();
}

void RemoteFS::setMountPoint(const std::string& path) {
  mountPoint_ = ToLowerAscii(path);
  while (mountPoint_.size() > 1 && mountPoint_.back() == '/') mountPoint_.pop_back();
}

std::string RemoteFS::ListedPath(const char* path) const {
  const std::string inner = FullPath(path);
  return inner == "/" ? mountPoint_ : mountPoint_ == "/" ? inner : mountPoint_ + inner;
}

bool RemoteFS::mount(const char* baseUrl) {
  baseUrl_ = baseUrl != nullptr ? baseUrl : "";
  if (baseUrl_.empty() || baseUrl_.back() != '/') baseUrl_ += '/';
  if (catalog_ && !catalog_->files().empty()) return true;
  catalog_ = std::make_unique<RemoteFileCatalog>(baseUrl_, localRoot_);
  if (!loadFileList(0)) return false;
  const size_t roots = PatchRoots().size();
  for (uint32_t index = 1; index <= roots; ++index) loadFileList(index);
  BuildTree();
  return true;
}

bool RemoteFS::loadFileList(uint32_t rootIndex) {
  if (!catalog_) catalog_ = std::make_unique<RemoteFileCatalog>(baseUrl_, localRoot_);
  if (rootIndex == 0) {
    const char* version = CoreConfig::instance().getStringVar("client_patch_version");
    return catalog_->loadFileList(0, "", version != nullptr ? version : "",
                                  CurrentRemoteStoreHooks(), timing_);
  }
  const std::vector<PatchRoot> roots = PatchRoots();
  if (rootIndex > roots.size()) return false;
  const PatchRoot& root = roots[rootIndex - 1];
  if (!catalog_->loadFileList(rootIndex, root.name, root.version, CurrentRemoteStoreHooks(),
                              timing_))
    return false;
  SetPatchRootLoaded(root.name);
  return true;
}

// Folders and files below the mount point become nodes of the tree, with
// the mount point taken off; listed paths elsewhere stay reachable through
// the catalogue alone.
void RemoteFS::BuildTree() {
  const std::string prefix = mountPoint_ == "/" ? "/" : mountPoint_ + "/";
  const size_t cut = prefix.size() - 1;
  for (const std::string& folder : catalog_->folders())
    if (folder.rfind(prefix, 0) == 0) q5AbstractFS::ForceCreateDir(folder.substr(cut).c_str());
  fileOrder_.clear();
  for (const auto& [path, entry] : catalog_->files()) {
    fileOrder_.push_back(entry.get());
    if (path.rfind(prefix, 0) != 0) continue;
    const std::string inner = path.substr(cut);
    const std::string folder = inner.substr(0, inner.rfind('/') + 1);
    if (folder.size() > 1 && !q5AbstractFS::IsDirectory(folder.c_str()))
      q5AbstractFS::ForceCreateDir(folder.c_str());
    if (q5File* created = q5AbstractFS::Open(inner.c_str(), VFS_OPEN_WRITE))
      q5AbstractFS::Close(created);
  }
}

uint64_t RemoteFS::listedSize() const { return catalog_ ? catalog_->listedSize() : 0; }

RemoteFileEntry* RemoteFS::findEntry(const std::string& listedPath) const {
  return catalog_ ? catalog_->findEntry(listedPath) : nullptr;
}

std::vector<RemoteFileEntry*> RemoteFS::collectEntries(const std::string& listedFolder) const {
  return catalog_ ? catalog_->collectEntries(listedFolder) : std::vector<RemoteFileEntry*>{};
}

// ---- jobs on the global pool

void RemoteFS::QueueJob(RemoteFileEntry* entry, RemoteFileStream* stream, int32_t priority) {
  auto* job = new Job{gate_, entry, stream};
  GlobalThreadPool().addJob(&RemoteFS::RunJob, job, priority, &RemoteFS::DiscardJob);
}

void RemoteFS::queueFetch(RemoteFileEntry* entry) {
  if (entry != nullptr) QueueJob(entry, nullptr, 0);
}

void RemoteFS::RunJob(void* argument) {
  std::unique_ptr<Job> job(static_cast<Job*>(argument));
  JobGate& gate = *job->gate;
  RemoteFS* fs = nullptr;
  {
    std::lock_guard<std::mutex> guard(gate.mutex);
    fs = gate.fs;
    if (fs == nullptr) return;  // the store is gone; it destroyed its streams
    ++gate.running;
  }
  if (job->stream != nullptr) {
    // A stream closed before its turn came needs no data any more.
    if (job->stream->loading().load() != REMOTE_LOAD_CLOSED)
      job->stream->runLoader(&RemoteFS::LoadRemoteStream);
    fs->FinishQueuedLoad(job->stream);
  } else {
    RunFetchJob(*job->entry, CurrentRemoteStoreHooks(), fs->timing_);
  }
  std::lock_guard<std::mutex> guard(gate.mutex);
  --gate.running;
  gate.idle.notify_all();
}

void RemoteFS::DiscardJob(void* argument) {
  std::unique_ptr<Job> job(static_cast<Job*>(argument));
  std::lock_guard<std::mutex> guard(job->gate->mutex);
  if (job->gate->fs != nullptr && job->stream != nullptr)
    job->gate->fs->FinishQueuedLoad(job->stream);
}

// The queued load is over (run or dropped): the stream goes back to idle,
// or, when it was closed meanwhile, is destroyed here.
void RemoteFS::FinishQueuedLoad(RemoteFileStream* stream) {
  ScopedLock guard(streamLock_);
  uint32_t running = REMOTE_LOAD_RUNNING;
  if (stream->loading().compare_exchange_strong(running, REMOTE_LOAD_IDLE)) return;
  closingStreams_.erase(stream);
  delete stream;
}

// ---- streams

void RemoteFS::LoadRemoteStream(FileStream* stream) {
  auto* remote = dynamic_cast<RemoteFileStream*>(stream);
  auto* fs = dynamic_cast<RemoteFS*>(stream->owner());
  if (remote == nullptr || fs == nullptr || remote->entry() == nullptr) {
    stream->setState(STREAM_FAILED);
    return;
  }
  fs->LoadStreamNow(*remote);
}

void RemoteFS::LoadStreamNow(RemoteFileStream& stream) {
  RemoteFileEntry& entry = *stream.entry();
  for (int attempt = 0; attempt < kLocalCopyAttempts; ++attempt) {
    const RemoteStoreHooks hooks = CurrentRemoteStoreHooks();
    if (kernel::NeedsDownload(entry, hooks.checkLocal, hooks.skipRemoteCheck)) {
      FetchForReader(entry, hooks, timing_);
    } else {
      const uint32_t state = entry.state.load();
      if (state == kRemoteFetching) {
        WaitForFetcher(entry, FetchClaim::FetchedInProcess, timing_);
      } else if (state != kRemoteValid && state != kRemoteFailed) {
        LogError("%s flag error:%d.\r\n", entry.localPath.c_str(), static_cast<int>(state));
        stream.setState(STREAM_CREATED);
        return;
      }
    }
    if (entry.state.load() != kRemoteValid) {
      // Not fetched: the stream stays without data, back in its first state
      // (so a reader waiting for a queued load stops waiting).
      stream.setState(STREAM_CREATED);
      return;
    }

    CfhBuffer data;
    uint32_t length = 0;
    switch (ReadLocalCopy(entry, stream.isTextMode(), data, length)) {
      case LocalCopyResult::Loaded: {
        // Two zero bytes behind the data, as CfhDecode leaves them.
        std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(length) + 2]);
        std::memcpy(bytes.get(), data.get(), static_cast<size_t>(length) + 2);
        stream.setLoadedBytes(std::move(bytes), length);
        stream.setState(STREAM_LOADED);
        return;
      }
      case LocalCopyResult::Damaged: continue;  // the entry went back to stale: fetched again
      case LocalCopyResult::Missing:
      case LocalCopyResult::Broken: stream.setState(STREAM_FAILED); return;
    }
  }
  LogError("[RemoteFS]local copy of %s still damaged after %d reads\r\n", entry.localPath.c_str(),
           kLocalCopyAttempts);
  stream.setState(STREAM_FAILED);
}

FileStream* RemoteFS::OpenNamedStream(const char* path, uint32_t mode, int32_t priority,
                                      bool asynchronous, const char* name,
                                      const char* vfsDirectory) {
  if ((mode & VFS_OPEN_WRITE) != 0) {
    LogInfo("[RemoteFS::OpenStream]write <%s> is not supported \r\n", path != nullptr ? path : "");
    return nullptr;
  }
  if (path == nullptr || path[0] == '\0' || std::strchr(path, '/') == nullptr) return nullptr;
  const std::string listed = ListedPath(path);
  if (listed.size() <= mountPoint_.size()) return nullptr;
  RemoteFileEntry* entry = findEntry(listed);
  if (entry == nullptr) {
    LogError("[RemoteFS::OpenStream]%s not exist in filelist.\r\n", listed.c_str());
    return nullptr;
  }
  if (entry->state.load() == kRemoteFailed) {
    LogError("[RemoteFS::OpenStream]%s can't download....\r\n", listed.c_str());
    return nullptr;
  }
  auto* stream = new RemoteFileStream(this, entry, priority);
  stream->setTextMode((mode & VFS_OPEN_TEXT) != 0);
  const size_t slash = listed.rfind('/');
  stream->setName(listed.substr(slash + 1));
  stream->setVfsDirectory(listed.substr(0, slash + 1));
  stream->setDirectory(entry->localPath.substr(0, entry->localPath.rfind('/') + 1));
  stream->takeNaming(name, vfsDirectory);
  {
    ScopedLock guard(streamLock_);
    openStreams_.insert(stream);
  }
  if (asynchronous) {
    if (StreamLoadsInBackground()) {
      // Pending while queued, so that waitLoaded waits for the load.
      stream->setState(STREAM_PENDING);
      stream->loading().store(REMOTE_LOAD_RUNNING);
      QueueJob(entry, stream, priority);
    } else {
      stream->runLoader(&RemoteFS::LoadRemoteStream);
    }
  }
  return stream;
}

bool RemoteFS::LoadStream(FileStream* stream) {
  if (stream == nullptr) return false;
  if (stream->owner() != this)
    return stream->owner() != nullptr && stream->owner()->LoadStream(stream);
  stream->runLoader(&RemoteFS::LoadRemoteStream);
  return stream->size() > 0;
}

void RemoteFS::CloseStream(FileStream* stream) {
  if (stream == nullptr) return;
  auto* remote = dynamic_cast<RemoteFileStream*>(stream);
  RemoteFileStream* destroy = nullptr;
  {
    ScopedLock guard(streamLock_);
    if (remote == nullptr || openStreams_.erase(remote) == 0) {
      LogError("[RemoteFS::closeFile] can't find file in open list.\r\n");
      return;
    }
    uint32_t running = REMOTE_LOAD_RUNNING;
    if (remote->loading().compare_exchange_strong(running, REMOTE_LOAD_CLOSED))
      closingStreams_.insert(remote);  // its load destroys it when it ends
    else
      destroy = remote;
  }
  if (destroy != nullptr) {
    destroy->cancelLoads();  // waits for a load another thread runs at once
    delete destroy;
  }
}

bool RemoteFS::NeedsDownload(FileStream* stream) {
  auto* remote = dynamic_cast<RemoteFileStream*>(stream);
  if (remote == nullptr || remote->entry() == nullptr) return false;
  const RemoteStoreHooks hooks = CurrentRemoteStoreHooks();
  return kernel::NeedsDownload(*remote->entry(), hooks.checkLocal, hooks.skipRemoteCheck);
}

// ---- files

q5File* RemoteFS::Open(const char* path, uint32_t mode) {
  FileStream* stream = OpenStream(path, mode, 0, false);
  if (stream == nullptr) return nullptr;
  LoadStream(stream);
  if (stream->getState() != STREAM_LOADED) {
    CloseStream(stream);
    return nullptr;
  }
  auto* file = new q5File(this, 0);
  file->setName(stream->getName());
  file->setDirectory(stream->getVfsDirectory());
  file->setPath(stream->getDirectory());
  file->setMode(mode);
  file->setRecord(stream);
  ScopedLock guard(streamLock_);
  openFiles_.insert(file);
  return file;
}

RemoteFileStream* RemoteFS::FindFileStream(q5File* file) {
  if (file == nullptr || file->fs() != this) return nullptr;
  ScopedLock guard(streamLock_);
  return openFiles_.count(file) != 0 ? static_cast<RemoteFileStream*>(file->record()) : nullptr;
}

void RemoteFS::Close(q5File* file) {
  if (file == nullptr) return;
  if (file->fs() != this) {
    q5AbstractFS::Close(file);
    return;
  }
  RemoteFileStream* stream = FindFileStream(file);
  if (stream == nullptr) return;
  {
    ScopedLock guard(streamLock_);
    openFiles_.erase(file);
  }
  CloseStream(stream);
  delete file;
}

uint32_t RemoteFS::Read(q5File* file, void* buffer, uint32_t count) {
  if (file != nullptr && file->fs() != this) return q5AbstractFS::Read(file, buffer, count);
  RemoteFileStream* stream = FindFileStream(file);
  if (stream == nullptr || buffer == nullptr) return 0;
  // A file reads like one: a short read at the end gives what is left.
  const uint32_t left = stream->size() - stream->tell();
  return stream->read(buffer, std::min(count, left));
}

int32_t RemoteFS::Tell(q5File* file) {
  if (file != nullptr && file->fs() != this) return q5AbstractFS::Tell(file);
  RemoteFileStream* stream = FindFileStream(file);
  return stream != nullptr ? static_cast<int32_t>(stream->tell()) : 0;
}

void RemoteFS::Seek(q5File* file, int32_t offset, int32_t origin) {
  if (file != nullptr && file->fs() != this) {
    q5AbstractFS::Seek(file, offset, origin);
    return;
  }
  if (RemoteFileStream* stream = FindFileStream(file)) stream->seek(offset, origin);
}

int32_t RemoteFS::GetSize(q5File* file) {
  if (file != nullptr && file->fs() != this) return q5AbstractFS::GetSize(file);
  RemoteFileStream* stream = FindFileStream(file);
  return stream != nullptr ? static_cast<int32_t>(stream->size()) : 0;
}

uint32_t RemoteFS::GetOpenFileCount() {
  ScopedLock guard(streamLock_);
  return static_cast<uint32_t>(openStreams_.size() + closingStreams_.size()) + users_.load();
}

// ---- readiness, groups and the background fetcher

bool RemoteFS::IsFileExist(const char* path) {
  if (path == nullptr) return false;
  return findEntry(ListedPath(path)) != nullptr || q5AbstractFS::IsDirectory(path);
}

bool RemoteFS::isFileReady(const char* path) {
  if (path == nullptr) return false;
  RemoteFileEntry* entry = findEntry(ListedPath(path));
  if (entry == nullptr) return false;
  const RemoteStoreHooks hooks = CurrentRemoteStoreHooks();
  if (kernel::NeedsDownload(*entry, hooks.checkLocal, hooks.skipRemoteCheck)) queueFetch(entry);
  return entry->state.load() == kRemoteValid;
}

bool RemoteFS::downloadFiles(const std::vector<RemoteFileEntry*>& entries,
                             ProgressFunction progress, void* user) {
  return DownloadFiles(
      entries, CurrentRemoteStoreHooks(), [this](RemoteFileEntry* entry) { queueFetch(entry); },
      [progress, user](uint32_t valid, uint32_t total) {
        return progress == nullptr || progress(0, valid, total, user);
      },
      timing_);
}

void RemoteFS::startPreDownload() {
  if (preDownloadThread_) return;
  LogInfo("[RemoteFS::startPreDownload] the predownload thread starts.\r\n");
  preDownloadThread_ = std::make_unique<JobThread>();
  stopPreDownload_ = false;
  preDownloadThread_->start([this] {
    RandomGenerator random(GetTickMs());
    RunPreDownload(
        fileOrder_, CurrentRemoteStoreHooks(),
        [this](RemoteFileEntry* entry) { queueFetch(entry); },
        [&random](uint32_t count) { return random.next(count); },
        [this] { return stopPreDownload_.load(); }, timing_);
  });
}

void RemoteFS::stopPreDownload() {
  stopPreDownload_ = true;
  awaitPreDownload();
}

void RemoteFS::awaitPreDownload() {
  if (preDownloadThread_) preDownloadThread_->join();
}

// ---- refused operations

bool RemoteFS::MountVFS(const char*, int32_t, const char*) {
  LogInfo("[RemoteFS::MountVFS] Operation not allowed on this file system.\n");
  return false;
}

bool RemoteFS::UnmountVFS(const char*) {
  LogInfo("[RemoteFS::UnmountVFS] Operation not allowed on this file system.\n");
  return false;
}

uint32_t RemoteFS::MountedPathToReal(const char*, char* buffer, uint32_t size) {
  if (buffer != nullptr && size != 0) buffer[0] = '\0';
  return 0;
}

uint32_t RemoteFS::RealPathToMounted(const char*, char* buffer, uint32_t size) {
  if (buffer != nullptr && size != 0) buffer[0] = '\0';
  return 0;
}

}  // namespace orvix::kernel
