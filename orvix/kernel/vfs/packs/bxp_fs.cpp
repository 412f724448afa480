#include "vfs/packs/bxp_fs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "vfs/safe_path.h"

namespace orvix::kernel {

// One open file of the pack. data is the pack's shared cache of the file
// (null until the first read); a text-mode handle reads its own converted
// copy so the shared bytes stay as the pack holds them.
struct CBxpFs::Handle {
  std::string key;
  uint32_t flags = 0;
  uint32_t position = 0;
  const std::vector<uint8_t>* data = nullptr;
  std::vector<uint8_t> text;
  uint32_t size = 0;
  uint32_t readableSize = 0;
  std::unique_ptr<q5File> file;

  const uint8_t* bytes() const { return (flags & VFS_OPEN_TEXT) != 0 ? text.data() : data->data(); }
};

namespace {

// The tree form of a list name: "/" separators and one leading "/".
std::string treePath(const std::string& key) {
  std::string path = key;
  std::replace(path.begin(), path.end(), '\\', '/');
  if (path.empty() || path[0] != '/') path.insert(path.begin(), '/');
  return path;
}

void foldLineEnds(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
  out.clear();
  out.reserve(in.size());
  for (size_t i = 0; i < in.size(); ++i)
    if (!(in[i] == '\r' && i + 1 < in.size() && in[i + 1] == '\n')) out.push_back(in[i]);
}

uint32_t refuse(const char* message, char* buffer, uint32_t size) {
  LogInfo("%s", message);
  if (buffer != nullptr && size != 0) buffer[0] = '\0';
  return 0;
}

}  // namespace

CBxpFs::CBxpFs() { SetCaseFolding(true); }

CBxpFs::~CBxpFs() {
  ScopedLock guard(handleLock_);
  for (auto& [file, handle] : handles_)
    if (handle->data != nullptr) pack_.releaseData(handle->key);
  handles_.clear();
}

bool CBxpFs::open(const char* packPath) {
  if (!pack_.open(packPath)) return false;
  for (const auto& [key, entry] : pack_.files()) {
    const std::string path = treePath(key);
    // The tree is virtual, but a name with ".." would sit at another place
    // than the pack says; such entries get no node and can't be opened.
    if (!IsSafeRelativePath(path) || path.find("//") != std::string::npos) {
      LogError("[CBxpFs]<%s> entry <%s> refused\r\n", pack_.path().c_str(), entry.name.c_str());
      continue;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash + 1);
    if (folder.size() > 1 && !q5AbstractFS::IsDirectory(folder.c_str()))
      q5AbstractFS::ForceCreateDir(folder.c_str());
    if (path.back() == '/') continue;  // an entry that only makes folders
    q5File* created = q5AbstractFS::Open(path.c_str(), VFS_OPEN_WRITE);
    if (created == nullptr) continue;  // a folder of that name exists
    q5AbstractFS::Close(created);
    keys_[FullPath(path.c_str())] = key;
  }
  return true;
}

std::string CBxpFs::KeyOf(const char* path) const {
  if (path == nullptr || path[0] == '\0') return "";
  // A name that ends in a separator asks for a folder; the file the tree
  // would reach by cutting the separator off is another entry.
  const char last = path[std::strlen(path) - 1];
  if (last == '/' || last == '\\') return "";
  const auto found = keys_.find(FullPath(path));
  return found == keys_.end() ? "" : found->second;
}

bool CBxpFs::IsEmpty(const char* path) {
  if (path == nullptr) return false;
  // File nodes carry no bytes in the tree: the pack's list knows the size.
  const BxpFileEntry* entry = pack_.find(KeyOf(path));
  if (entry != nullptr) return entry->size == 0;
  return q5AbstractFS::IsEmpty(path);
}

q5File* CBxpFs::Open(const char* path, uint32_t mode) {
  const std::string key = KeyOf(path);
  if (key.empty()) return nullptr;
  if ((mode & VFS_OPEN_WRITE) != 0) {
    LogInfo("[CBxpFs::Open]open <%s>(mode:%d) failed, can't wirte to bxp \r\n", path,
            static_cast<int>(mode));
    return nullptr;
  }
  const BxpFileEntry* entry = pack_.find(key);
  if (entry == nullptr) return nullptr;
  const std::string full = FullPath(path);
  const size_t slash = full.rfind('/');

  auto handle = std::make_unique<Handle>();
  handle->key = key;
  handle->flags = mode;
  handle->size = entry->size;
  handle->readableSize = entry->size;
  handle->file = std::make_unique<q5File>(this, 0);
  q5File* file = handle->file.get();
  file->setName(full.c_str() + slash + 1);
  file->setDirectory(full.substr(0, slash + 1).c_str());
  file->setPath(full);
  file->setMode(mode);
  file->setRecord(handle.get());
  ScopedLock guard(handleLock_);
  handles_.emplace(file, std::move(handle));
  return file;
}

CBxpFs::Handle* CBxpFs::FindHandle(q5File* file) {
  if (file == nullptr) return nullptr;
  ScopedLock guard(handleLock_);
  const auto found = handles_.find(file);
  return found == handles_.end() ? nullptr : found->second.get();
}

void CBxpFs::Close(q5File* file) {
  if (file == nullptr) return;
  if (file->fs() != this) {
    q5AbstractFS::Close(file);
    return;
  }
  std::unique_ptr<Handle> handle;
  {
    ScopedLock guard(handleLock_);
    const auto found = handles_.find(file);
    if (found == handles_.end()) return;
    handle = std::move(found->second);
    handles_.erase(found);
  }
  if (handle->data != nullptr) pack_.releaseData(handle->key);
}

bool CBxpFs::LoadHandle(Handle& handle) {
  if (handle.data != nullptr) return true;
  const std::vector<uint8_t>* data = pack_.acquireData(handle.key);
  if (data == nullptr) return false;
  handle.data = data;
  if ((handle.flags & VFS_OPEN_TEXT) != 0) {
    foldLineEnds(*data, handle.text);
    handle.readableSize = static_cast<uint32_t>(handle.text.size());
  } else {
    handle.readableSize = static_cast<uint32_t>(data->size());
  }
  // A seek made before the first read keeps its place (clamped by Read).
  return true;
}

uint32_t CBxpFs::Read(q5File* file, void* buffer, uint32_t count) {
  if (file == nullptr || buffer == nullptr || count == 0) return 0;
  if (file->fs() != this) return q5AbstractFS::Read(file, buffer, count);
  Handle* handle = FindHandle(file);
  if (handle == nullptr || !LoadHandle(*handle)) return 0;
  const uint32_t position = std::min(handle->position, handle->readableSize);
  const uint32_t take = std::min(handle->readableSize - position, count);
  if (take != 0) std::memcpy(buffer, handle->bytes() + position, take);
  handle->position = position + take;
  return take;
}

int32_t CBxpFs::Tell(q5File* file) {
  if (file != nullptr && file->fs() != this) return q5AbstractFS::Tell(file);
  Handle* handle = FindHandle(file);
  return handle != nullptr ? static_cast<int32_t>(handle->position) : -1;
}

void CBxpFs::Seek(q5File* file, int32_t offset, int32_t origin) {
  if (file != nullptr && file->fs() != this) {
    q5AbstractFS::Seek(file, offset, origin);
    return;
  }
  Handle* handle = FindHandle(file);
  if (handle == nullptr || origin < 0 || origin > 2) return;
  int64_t target = offset;
  if (origin == 1) target += handle->position;
  if (origin == 2) target += handle->readableSize;
  handle->position = static_cast<uint32_t>(std::clamp<int64_t>(target, 0, handle->readableSize));
}

int32_t CBxpFs::GetSize(q5File* file) {
  if (file != nullptr && file->fs() != this) return q5AbstractFS::GetSize(file);
  Handle* handle = FindHandle(file);
  if (handle == nullptr) return -1;
  // Before the first read the size is what the list says, which a damaged
  // list may put beyond what a signed size holds.
  return static_cast<int32_t>(std::min<uint32_t>(handle->readableSize, INT32_MAX));
}

uint32_t CBxpFs::GetOpenFileCount() {
  ScopedLock guard(handleLock_);
  return static_cast<uint32_t>(handles_.size()) + openStreams_.load() +
         q5AbstractFS::GetOpenFileCount();
}

FileStream* CBxpFs::OpenNamedStream(const char* path, uint32_t mode, int32_t priority,
                                    bool asynchronous, const char* name, const char* vfsDirectory) {
  if (path == nullptr || path[0] == '\0') return nullptr;
  const std::string full = FullPath(path);
  auto* stream = new BxpFileStream(this, full, mode);
  stream->setTextMode((mode & VFS_OPEN_TEXT) != 0);
  const size_t slash = full.rfind('/');
  stream->setName(full.substr(slash + 1));
  stream->setDirectory(full.substr(0, slash + 1));
  stream->takeNaming(name, vfsDirectory);
  openStreams_.fetch_add(1);
  if (asynchronous) {
    if (StreamLoadsInBackground())
      stream->queueLoad(&CBxpFs::LoadBxpStream, priority);
    else
      stream->runLoader(&CBxpFs::LoadBxpStream);
  }
  return stream;
}

void CBxpFs::LoadBxpStream(FileStream* stream) {
  auto* bxp = dynamic_cast<BxpFileStream*>(stream);
  auto* owner = dynamic_cast<CBxpFs*>(stream->owner());
  q5File* file =
      bxp != nullptr && owner != nullptr ? owner->Open(bxp->path().c_str(), bxp->flags()) : nullptr;
  if (file == nullptr) {
    stream->setState(STREAM_FAILED);
    return;
  }
  // The data are loaded before the buffer is sized: the list's size of a
  // damaged entry is no size to allocate.
  Handle* handle = owner->FindHandle(file);
  if (handle == nullptr || !owner->LoadHandle(*handle)) {
    owner->Close(file);
    stream->setState(STREAM_FAILED);
    return;
  }
  const uint32_t size = handle->readableSize;
  // A zero byte behind the data lets a text be read as a C string.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(size) + 1]);
  const uint32_t got = owner->Read(file, bytes.get(), size);
  bytes[got] = 0;
  owner->Close(file);
  stream->setLoadedBytes(std::move(bytes), got);
  stream->setState(STREAM_LOADED);
}

bool CBxpFs::LoadStream(FileStream* stream) {
  if (stream == nullptr) return false;
  if (stream->owner() != this)
    return stream->owner() != nullptr && stream->owner()->LoadStream(stream);
  stream->runLoader(&CBxpFs::LoadBxpStream);
  return stream->size() > 0;
}

void CBxpFs::CloseStream(FileStream* stream) {
  if (stream == nullptr || stream->owner() != this) return;
  stream->cancelLoads();
  delete stream;
  openStreams_.fetch_sub(1);
}

bool CBxpFs::MountVFS(const char*, int32_t, const char*) {
  LogInfo("[CBxpFs::MountVFS] Operation not allowed on this file system.\n");
  return false;
}

bool CBxpFs::UnmountVFS(const char*) {
  LogInfo("[CBxpFs::UnmountVFS] Operation not allowed on this file system.\n");
  return false;
}

uint32_t CBxpFs::MountedPathToReal(const char*, char* buffer, uint32_t size) {
  return refuse("[CBxpFs::MountedPathToReal] Zip file system does not support mounting.\n", buffer,
                size);
}

uint32_t CBxpFs::RealPathToMounted(const char*, char* buffer, uint32_t size) {
  return refuse("[CBxpFs::RealPathToMounted] Zip file system does not support mounting.\n", buffer,
                size);
}

}  // namespace orvix::kernel
