// q5AbstractFS: in-memory files, copies and streams.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/abstract_fs.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "vfs/abstract_fs_records.h"
#include "vfs/temp_file_name.h"

namespace orvix::kernel {

namespace {

constexpr uint32_t kCopyChunkSize = 32768;

bool wrongMode(uint32_t mode) {
  const bool read = (mode & VFS_OPEN_READ) != 0;
  const bool write = (mode & VFS_OPEN_WRITE) != 0;
  const bool append = (mode & VFS_OPEN_APPEND) != 0;
  return (read && write) || (append && (read || write));
}

void foldLineEnds(std::vector<uint8_t>& data) {
  size_t out = 0;
  for (size_t in = 0; in < data.size(); ++in) {
    if (data[in] == '\r' && in + 1 < data.size() && data[in + 1] == '\n') continue;
    data[out++] = data[in];
  }
  data.resize(out);
}

}  // namespace

q5AbstractFS::MemFileRecord* q5AbstractFS::FindRecord(q5File* file) {
  if (file == nullptr || file->fs() != this) return nullptr;
  ScopedLock guard(lock_);
  for (auto& record : openFiles_)
    if (record && record->file.get() == file) return record.get();
  return nullptr;
}

q5File* q5AbstractFS::Open(const char* path, uint32_t mode) {
  if (path == nullptr) return nullptr;
  const std::string full = FullPath(path);
  const Place place = Locate(full);

  if (place.fs != nullptr) {
    q5File* file = place.fs->Open(place.inner.c_str(), mode);
    if (file == nullptr) {
      LogInfo("[q5AbstractFS::Open]can't open file:%s\r\n", full.c_str());
      return nullptr;
    }
    const size_t slash = full.rfind('/');
    file->setName(full.c_str() + slash + 1);
    file->setVfsDirectory(full.substr(0, slash + 1).c_str());
    ScopedLock guard(lock_);
    ++openFileCount_;
    return file;
  }

  auto record = std::make_unique<MemFileRecord>();
  if (place.exact) {
    VfsNode* node = place.node;
    if (node->link != nullptr && !node->isDots()) node = node->link;
    if (node->kind != VFS_NODE_FILE || HasOpenFile(node)) return nullptr;
    record->node = node;
    record->parent = node->parent;
    record->name = node->name;
    record->data = node->data;
  } else {
    const std::string name = MissingName(place);
    if ((mode & VFS_OPEN_READ) != 0 || name.empty()) {
      LogInfo("[q5AbstractFS::Open]can't open file:%s\r\n", full.c_str());
      return nullptr;
    }
    record->parent = place.node;
    record->name = name;
  }
  if (wrongMode(mode)) {
    LogInfo("[q5AbstractFS::Open] Wrong open mode.\n");
    return nullptr;
  }
  record->mode = mode;
  if ((mode & VFS_OPEN_APPEND) != 0) record->position = static_cast<int32_t>(record->data.size());
  if ((mode & VFS_OPEN_WRITE) != 0 && (mode & VFS_OPEN_KEEP) == 0) record->data.clear();
  if ((mode & VFS_OPEN_READ) != 0 && (mode & VFS_OPEN_TEXT) != 0) foldLineEnds(record->data);

  record->file = std::make_unique<q5File>(this, 0);
  q5File* file = record->file.get();
  file->setName(record->name.c_str());
  file->setDirectory(record->parent->path.c_str());
  file->setPath(place.full);
  file->setMode(mode);
  file->setRecord(record.get());

  ScopedLock guard(lock_);
  auto slot = std::find(openFiles_.begin(), openFiles_.end(), nullptr);
  if (slot == openFiles_.end()) slot = openFiles_.insert(openFiles_.end(), nullptr);
  *slot = std::move(record);
  ++openFileCount_;
  return file;
}

void q5AbstractFS::Close(q5File* file) {
  if (file == nullptr) return;
  if (file->fs() != this) {
    if (file->fs() == nullptr) return;
    file->fs()->Close(file);
    ScopedLock guard(lock_);
    if (openFileCount_ > 0) --openFileCount_;
    return;
  }
  std::unique_ptr<MemFileRecord> record;
  {
    ScopedLock guard(lock_);
    for (auto& slot : openFiles_) {
      if (slot && slot->file.get() == file) {
        record = std::move(slot);
        break;
      }
    }
    if (!record) return;
    if (openFileCount_ > 0) --openFileCount_;
  }
  if ((record->mode & VFS_OPEN_READ) != 0) return;  // readers leave the file as it was
  VfsNode* node = record->node;
  if (node == nullptr) {
    // A new file: the name may have been taken meanwhile by another new file.
    for (auto& child : record->parent->children)
      if (!child->isDots() && child->name == record->name) node = child.get();
    if (node != nullptr && node->kind != VFS_NODE_FILE) return;  // a directory took the name
    if (node == nullptr) {
      auto created = std::make_unique<VfsNode>();
      node = created.get();
      node->kind = VFS_NODE_FILE;
      node->name = record->name;
      node->parent = record->parent;
      node->owner = this;
      node->path = record->parent->path + record->name;
      record->parent->children.push_back(std::move(created));
      OnNodeCreated(node);
    }
  }
  node->data = std::move(record->data);
}

uint32_t q5AbstractFS::Read(q5File* file, void* buffer, uint32_t count) {
  if (file == nullptr || buffer == nullptr) return 0;
  if (file->fs() != this) return file->fs() != nullptr ? file->fs()->Read(file, buffer, count) : 0;
  MemFileRecord* record = FindRecord(file);
  if (record == nullptr) return 0;
  const size_t left = record->data.size() - static_cast<size_t>(record->position);
  const uint32_t take = static_cast<uint32_t>(std::min<size_t>(count, left));
  if (take != 0) std::memcpy(buffer, record->data.data() + record->position, take);
  record->position += static_cast<int32_t>(take);
  return take;
}

uint32_t q5AbstractFS::Write(q5File* file, const void* buffer, uint32_t count) {
  if (file == nullptr || buffer == nullptr) return 0;
  if (file->fs() != this) return file->fs() != nullptr ? file->fs()->Write(file, buffer, count) : 0;
  MemFileRecord* record = FindRecord(file);
  if (record == nullptr || count == 0) return 0;
  const size_t end = static_cast<size_t>(record->position) + count;
  if (end > INT32_MAX) return 0;
  if (end > record->data.capacity()) record->data.reserve(end * 2);
  // The size becomes the end of this write; with the keep bit it only grows.
  if ((record->mode & VFS_OPEN_KEEP) == 0 || end > record->data.size()) record->data.resize(end);
  std::memcpy(record->data.data() + record->position, buffer, count);
  record->position = static_cast<int32_t>(end);
  return count;
}

int32_t q5AbstractFS::Tell(q5File* file) {
  if (file == nullptr) return -1;
  if (file->fs() != this) return file->fs() != nullptr ? file->fs()->Tell(file) : -1;
  MemFileRecord* record = FindRecord(file);
  return record != nullptr ? record->position : -1;
}

void q5AbstractFS::Seek(q5File* file, int32_t offset, int32_t origin) {
  if (file == nullptr) return;
  if (file->fs() != this) {
    if (file->fs() != nullptr) file->fs()->Seek(file, offset, origin);
    return;
  }
  MemFileRecord* record = FindRecord(file);
  if (record == nullptr || origin < 0 || origin > 2) return;
  const int64_t size = static_cast<int64_t>(record->data.size());
  int64_t target = offset;
  if (origin == 1) target += record->position;
  if (origin == 2) target += size;
  record->position = static_cast<int32_t>(std::clamp<int64_t>(target, 0, size));
}

int32_t q5AbstractFS::GetSize(q5File* file) {
  if (file == nullptr) return -1;
  if (file->fs() != this) return file->fs() != nullptr ? file->fs()->GetSize(file) : -1;
  MemFileRecord* record = FindRecord(file);
  return record != nullptr ? static_cast<int32_t>(record->data.size()) : -1;
}

bool q5AbstractFS::IsFileOpen(const char* path) {
  if (path == nullptr) return false;
  const std::string full = FullPath(path);
  ScopedLock guard(lock_);
  for (auto& record : openFiles_) {
    if (!record) continue;
    const std::string opened = FullPath(Compose(this, record->parent->path, record->name).c_str());
    if (opened == full) return true;
  }
  return false;
}

uint32_t q5AbstractFS::GetOpenFileCount() {
  ScopedLock guard(lock_);
  return openFileCount_;
}

bool q5AbstractFS::Copy(const char* source, const char* target) {
  q5File* in = Open(source, VFS_OPEN_READ);
  if (in == nullptr) return false;
  q5File* out = Open(target, VFS_OPEN_WRITE);
  if (out == nullptr) {
    Close(in);
    return false;
  }
  // One chunk buffer per copy: copies may run on several threads.
  std::vector<uint8_t> chunk(kCopyChunkSize);
  bool complete = true;
  for (;;) {
    const uint32_t got = Read(in, chunk.data(), kCopyChunkSize);
    if (got == 0) break;
    if (Write(out, chunk.data(), got) != got) {
      complete = false;
      break;
    }
  }
  Close(in);
  Close(out);
  return complete;
}

std::string q5AbstractFS::Site(const std::string& fullPath) {
  const Place place = Locate(fullPath, true);
  if (place.fs == nullptr) return place.full;
  char fs[32];
  std::snprintf(fs, sizeof fs, "%p:", static_cast<void*>(place.fs));
  return fs + place.inner;
}

bool q5AbstractFS::DeepCopy(const char* source, const char* target, bool recursive) {
  if (source == nullptr || target == nullptr) {
    LogInfo("[q5AbstractFS::DeepCopy] Invalid arguments: 0x%08X, 0x%08X, %d.\n",
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(source)),
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(target)), recursive ? 1 : 0);
    return false;
  }
  // A target inside the source (also by way of an alias) would be copied
  // into itself without end.
  const std::string sourceSite = Site(FullPath(source)) + "/";
  const std::string targetSite = Site(FullPath(target)) + "/";
  if (!IsDirectory(source) || !IsDirectory(target) || targetSite.rfind(sourceSite, 0) == 0) {
    LogInfo("[q5AbstractFS::DeepCopy] Invalid path: %s, %s.\n", source, target);
    return false;
  }
  // Names are taken first: copying into a directory below the source must
  // not feed the search with its own results.
  std::vector<std::string> names;
  uint32_t handle = 0;
  for (const char* name = FindFirst(source, &handle); name != nullptr; name = FindNext(handle))
    if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) names.emplace_back(name);
  FindClose(handle);

  bool result = true;
  for (const std::string& name : names) {
    const std::string from = Compose(this, source, name);
    const std::string to = Compose(this, target, name);
    if (!IsDirectory(from.c_str())) {
      if (!Copy(from.c_str(), to.c_str())) {
        LogInfo("[q5AbstractFS::DeepCopy] Error copying file from %s to %s.\n", from.c_str(),
                to.c_str());
        result = false;
      }
      continue;
    }
    if (!recursive) continue;
    if (!IsDirectory(to.c_str()) && !CreateDirectory(to.c_str()))
      LogInfo("[q5AbstractFS::DeepCopy] Couldn't create destination directory %s.\n", to.c_str());
    if (IsDirectory(to.c_str()) && !DeepCopy(from.c_str(), to.c_str(), true)) result = false;
  }
  return result;
}

uint32_t q5AbstractFS::GetTempFileName(char* buffer, uint32_t size) {
  return ComposeTempFileName(*this, buffer, size);
}

void q5AbstractFS::LoadLocalStream(FileStream* stream) {
  auto* local = dynamic_cast<LocalFileStream*>(stream);
  q5File* file = local != nullptr ? local->file() : nullptr;
  q5VFS* owner = stream->owner();
  if (file == nullptr || owner == nullptr) {
    stream->setState(STREAM_FAILED);
    return;
  }
  const int32_t size = std::max(owner->GetSize(file), 0);
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(size) + 1]);
  const uint32_t got = owner->Read(file, bytes.get(), static_cast<uint32_t>(size));
  stream->setLoadedBytes(std::move(bytes), got);
  stream->setState(STREAM_LOADED);
}

FileStream* q5AbstractFS::OpenNamedStream(const char* path, uint32_t mode, int32_t priority,
                                          bool asynchronous, const char* name,
                                          const char* vfsDirectory) {
  if (path == nullptr) {
    LogError("[q5AbstractFS::OpenStream] open %s failed.\r\n", "(null)");
    return nullptr;
  }
  if (path[0] != '/' && path[0] != '\\') LogError("OpenStream not complete path %s\r\n", path);
  const std::string full = FullPath(path);
  const Place place = Locate(full);
  if (place.fs != nullptr) {
    // The caller's priority goes on with the request, and the stream is
    // named by the caller's path as the store makes it: renaming it after
    // its load was queued would wait for that load (for a remote store,
    // possibly for another process's download).
    const size_t slash = full.rfind('/');
    const std::string ownName = full.substr(slash + 1);
    const std::string ownDirectory = full.substr(0, slash + 1);
    return place.fs->OpenNamedStream(place.inner.c_str(), mode, priority, asynchronous,
                                     name != nullptr ? name : ownName.c_str(),
                                     vfsDirectory != nullptr ? vfsDirectory : ownDirectory.c_str());
  }
  VfsNode* node = place.exact ? place.node : nullptr;
  if (node != nullptr && node->link != nullptr && !node->isDots()) node = node->link;
  if (node == nullptr || node->kind != VFS_NODE_FILE) {
    LogError("[q5AbstractFS::OpenStream] open %s failed.\r\n", path);
    return nullptr;
  }
  q5File* file = Open(full.c_str(), mode);
  if (file == nullptr) return nullptr;
  auto* stream = new LocalFileStream(this, file);
  stream->setTextMode((mode & VFS_OPEN_TEXT) != 0);
  stream->setName(file->name());
  stream->setVfsDirectory(file->vfsDirectory());
  stream->setDirectory(file->directory());
  stream->takeNaming(name, vfsDirectory);
  if (asynchronous) stream->queueLoad(&q5AbstractFS::LoadLocalStream, priority);
  return stream;
}

bool q5AbstractFS::LoadStream(FileStream* stream) {
  if (stream == nullptr) return false;
  const uint32_t state = stream->getState();
  if (state != STREAM_CREATED && state != STREAM_PENDING) {
    LogError("[q5AbstractFS::LoadStream]invalid state.\r\n");
    return false;
  }
  if (stream->owner() != this)
    return stream->owner() != nullptr && stream->owner()->LoadStream(stream);
  stream->runLoader(&q5AbstractFS::LoadLocalStream);
  return stream->getState() == STREAM_LOADED;
}

void q5AbstractFS::CloseStream(FileStream* stream) {
  if (stream == nullptr) return;
  if (stream->owner() != this) {
    if (stream->owner() != nullptr) stream->owner()->CloseStream(stream);
    return;
  }
  stream->cancelLoads();
  if (auto* local = dynamic_cast<LocalFileStream*>(stream)) Close(local->file());
  delete stream;
}

}  // namespace orvix::kernel
