#include "vfs/disk/physics_fs.h"

#include <algorithm>
#include <cstring>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/sys_files.h"
#include "platform/files.h"
#include "vfs/temp_file_name.h"

namespace orvix::kernel {

struct q5PhysicsFS::OpenRecord {
  platform::File file;
  std::unique_ptr<q5File> handle;
};

namespace {

unsigned pointerBits(const void* pointer) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer));
}

// The C runtime mode of a set of open bits; null when none of read, write
// and append is set.
const char* runtimeMode(uint32_t flags) {
  const bool text = (flags & VFS_OPEN_TEXT) != 0;
  const bool read = (flags & VFS_OPEN_READ) != 0;
  const bool write = (flags & VFS_OPEN_WRITE) != 0;
  if ((flags & VFS_OPEN_APPEND) != 0) return text ? "a+t" : "a+b";
  if (write && read)
    return (flags & VFS_OPEN_KEEP) != 0 ? (text ? "r+t" : "r+b") : (text ? "w+t" : "w+b");
  if (write) return text ? "wt" : "wb";
  if (read) return text ? "rt" : "rb";
  return nullptr;
}

// A regular file at the path (its exact spelling first, then by case).
bool isRegularFile(const std::string& full) {
  platform::PathStatus status;
  if (!platform::statPath(full.c_str(), status) &&
      !platform::statPath(SysDiskPath(full).c_str(), status))
    return false;
  return !status.isDirectory;
}

}  // namespace

q5PhysicsFS::q5PhysicsFS() {
  const uint32_t needed = q5Kernel_SysGetCurrentDirectory(nullptr, 0);
  workingFolder_.assign(needed, '\0');
  q5Kernel_SysGetCurrentDirectory(workingFolder_.data(), needed);
  workingFolder_.resize(std::strlen(workingFolder_.c_str()));
}

q5PhysicsFS::~q5PhysicsFS() {
  for (intptr_t search : searches_)
    if (search != -1) q5Kernel_SysFindClose(search);
  openFiles_.clear();  // closes the files and destroys their handles
}

std::string q5PhysicsFS::FullPath(const char* path) const {
  if (path == nullptr || path[0] == '\0') return "";
  if (path[0] == '/' || path[0] == '\\') return SysFullPath(path);
  return SysFullPath((workingFolder_ + "/" + path).c_str());
}

const char* q5PhysicsFS::FindFirst(const char* path, uint32_t* handle) {
  if (handle != nullptr) *handle = 0;
  intptr_t search = -1;
  const char* name = q5Kernel_SysFindFirst(FullPath(path).c_str(), &search, nullptr);
  if (name == nullptr) return nullptr;
  auto slot = std::find(searches_.begin(), searches_.end(), -1);
  if (slot == searches_.end()) slot = searches_.insert(searches_.end(), -1);
  *slot = search;
  if (handle != nullptr) *handle = static_cast<uint32_t>(slot - searches_.begin() + 1);
  return name;
}

const char* q5PhysicsFS::FindNext(uint32_t handle) {
  if (handle == 0 || handle > searches_.size() || searches_[handle - 1] == -1) return nullptr;
  return q5Kernel_SysFindNext(searches_[handle - 1], nullptr);
}

void q5PhysicsFS::FindClose(uint32_t handle) {
  if (handle == 0 || handle > searches_.size() || searches_[handle - 1] == -1) return;
  q5Kernel_SysFindClose(searches_[handle - 1]);
  searches_[handle - 1] = -1;
}

bool q5PhysicsFS::IsFileExist(const char* path) {
  return q5Kernel_SysIsFileExist(FullPath(path).c_str());
}

bool q5PhysicsFS::IsDirectory(const char* path) {
  return q5Kernel_SysIsDirectory(FullPath(path).c_str());
}

bool q5PhysicsFS::IsEmpty(const char* path) { return q5Kernel_SysIsEmpty(FullPath(path).c_str()); }

bool q5PhysicsFS::CreateDirectory(const char* path) {
  return q5Kernel_SysCreateDirectory(FullPath(path).c_str());
}

bool q5PhysicsFS::ForceCreateDir(const char*) {
  LogInfo("[q5PhysicsFS::ForceCreateDir] Not implement.\n");
  return false;
}

bool q5PhysicsFS::Delete(const char* path) { return q5Kernel_SysDelete(FullPath(path).c_str()); }

uint32_t q5PhysicsFS::DeleteTree(const char* path) {
  return q5Kernel_SysDeleteTree(FullPath(path).c_str());
}

bool q5PhysicsFS::Rename(const char* from, const char* to) {
  return q5Kernel_SysMoveFile(FullPath(from).c_str(), FullPath(to).c_str());
}

bool q5PhysicsFS::Copy(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return q5Kernel_SysCopyFile(from, to);
  return q5Kernel_SysCopyFile(FullPath(from).c_str(), FullPath(to).c_str());
}

bool q5PhysicsFS::DeepCopy(const char* from, const char* to, bool recursive) {
  if (from == nullptr || to == nullptr) return q5Kernel_SysDeepCopy(from, to, recursive);
  return q5Kernel_SysDeepCopy(FullPath(from).c_str(), FullPath(to).c_str(), recursive);
}

uint32_t q5PhysicsFS::GetTempDir(char* buffer, uint32_t size) {
  return q5Kernel_SysGetTempPath(buffer, size);
}

uint32_t q5PhysicsFS::GetTempFileName(char* buffer, uint32_t size) {
  return ComposeTempFileName(*this, buffer, size);
}

uint32_t q5PhysicsFS::GetCurrentDirectory(char* buffer, uint32_t size) {
  return CopyToBuffer(workingFolder_.data(), workingFolder_.size(), buffer, size);
}

bool q5PhysicsFS::SetCurrentDirectory(const char* path) {
  const std::string full = FullPath(path);
  if (full.empty() || !q5Kernel_SysIsDirectory(full.c_str())) return false;
  workingFolder_ = SysDiskPath(full);
  return true;
}

uint32_t q5PhysicsFS::GetFullPath(const char* path, char* buffer, uint32_t size) {
  const std::string full = FullPath(path);
  return CopyToBuffer(full.data(), full.size(), buffer, size);
}

bool q5PhysicsFS::IsAbsolutePath(const char* path) { return q5Kernel_SysIsAbsolutePath(path); }

bool q5PhysicsFS::IsParentOf(const char* parent, const char* child) {
  if (parent == nullptr || child == nullptr) {
    LogInfo("[q5PhysicsFS::IsParentOf] Invalid arguments: 0x%08X, 0x%08X.\n", pointerBits(parent),
            pointerBits(child));
    return false;
  }
  std::string parentPath = FullPath(parent);
  if (!q5Kernel_SysIsDirectory(parentPath.c_str())) return false;
  if (parentPath.back() != '/') parentPath += '/';
  const std::string childPath = FullPath(child);
  if (childPath.size() < parentPath.size()) return false;
  for (size_t i = 0; i < parentPath.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(parentPath[i])) !=
        std::tolower(static_cast<unsigned char>(childPath[i])))
      return false;
  return true;
}

q5File* q5PhysicsFS::Open(const char* path, uint32_t mode) {
  const char* runtime = runtimeMode(mode);
  if (runtime == nullptr) {
    LogInfo("[q5PhysicsFS::Open] Invalid open mode: %d.\n", static_cast<int>(mode));
    return nullptr;
  }
  const std::string full = FullPath(path);
  auto record = std::make_unique<OpenRecord>();
  if (full.empty() || !SysOpenFile(record->file, full.c_str(), runtime)) {
    LogError("Open %s failed\r\n", full.c_str());
    return nullptr;
  }
  record->handle = std::make_unique<q5File>(this, 0);
  q5File* handle = record->handle.get();
  const size_t slash = full.rfind('/');
  handle->setName(full.c_str() + slash + 1);
  handle->setDirectory(full.substr(0, slash == 0 ? 1 : slash).c_str());
  handle->setMode(mode);
  handle->setPath(full);
  handle->setRecord(record.get());
  ScopedLock guard(lock_);
  openFiles_.emplace(handle, std::move(record));
  ++openFileCount_;
  return handle;
}

void q5PhysicsFS::Close(q5File* file) {
  std::unique_ptr<OpenRecord> record;
  {
    ScopedLock guard(lock_);
    auto it = openFiles_.find(file);
    if (it == openFiles_.end()) return;
    record = std::move(it->second);
    openFiles_.erase(it);
    --openFileCount_;
  }
}

q5PhysicsFS::OpenRecord* q5PhysicsFS::FindRecord(q5File* file) {
  ScopedLock guard(lock_);
  auto it = openFiles_.find(file);
  return it == openFiles_.end() ? nullptr : it->second.get();
}

uint32_t q5PhysicsFS::Read(q5File* file, void* buffer, uint32_t count) {
  OpenRecord* record = FindRecord(file);
  return record != nullptr ? static_cast<uint32_t>(record->file.read(buffer, count)) : 0;
}

uint32_t q5PhysicsFS::Write(q5File* file, const void* buffer, uint32_t count) {
  OpenRecord* record = FindRecord(file);
  return record != nullptr ? static_cast<uint32_t>(record->file.write(buffer, count)) : 0;
}

int32_t q5PhysicsFS::Tell(q5File* file) {
  OpenRecord* record = FindRecord(file);
  return record != nullptr ? static_cast<int32_t>(record->file.tell()) : 0;
}

void q5PhysicsFS::Seek(q5File* file, int32_t offset, int32_t origin) {
  OpenRecord* record = FindRecord(file);
  if (record != nullptr) record->file.seek(offset, origin);
}

int32_t q5PhysicsFS::GetSize(q5File* file) {
  OpenRecord* record = FindRecord(file);
  return record != nullptr ? static_cast<int32_t>(record->file.size()) : 0;
}

bool q5PhysicsFS::IsFileOpen(const char* path) {
  const std::string full = FullPath(path);
  if (full.empty()) return false;
  ScopedLock guard(lock_);
  for (auto& entry : openFiles_) {
    const q5File& handle = *entry.second->handle;
    const std::string joined = std::string(handle.directory()) + "/" + handle.name();
    if (FullPath(joined.c_str()) == full) return true;
  }
  return false;
}

uint32_t q5PhysicsFS::GetOpenFileCount() {
  ScopedLock guard(lock_);
  return openFileCount_ + openStreamCount_.load();
}

uint32_t q5PhysicsFS::GetFileDir(const char* path, char* buffer, uint32_t size) {
  const std::string full = FullPath(path);
  return q5Kernel_SysGetFileDir(full.empty() ? "" : full.c_str(), buffer, size);
}

uint32_t q5PhysicsFS::GetFileName(const char* path, char* buffer, uint32_t size) {
  const std::string full = FullPath(path);
  return q5Kernel_SysGetFileName(full.empty() ? "" : full.c_str(), buffer, size);
}

uint32_t q5PhysicsFS::ComposePath(const char* directory, const char* name, char* buffer,
                                  uint32_t size) {
  return q5Kernel_SysComposePath(directory, name, buffer, size);
}

bool q5PhysicsFS::MountVFS(const char*, int32_t, const char*) {
  LogInfo("[q5PhysicsFS::MountVFS] Not support.\n");
  return false;
}

bool q5PhysicsFS::UnmountVFS(const char*) {
  LogInfo("[q5PhysicsFS::UnmountVFS] Not support.\n");
  return false;
}

uint32_t q5PhysicsFS::MountedPathToReal(const char*, char* buffer, uint32_t size) {
  LogInfo("[q5PhysicsFS::MountedPathToReal] Physics file system does not support mounting.\n");
  if (buffer != nullptr && size != 0) buffer[0] = '\0';
  return 0;
}

uint32_t q5PhysicsFS::RealPathToMounted(const char*, char* buffer, uint32_t size) {
  LogInfo("[q5PhysicsFS::RealPathToMounted] Physics file system does not support mounting.\n");
  if (buffer != nullptr && size != 0) buffer[0] = '\0';
  return 0;
}

void q5PhysicsFS::Refresh() { SysForgetListings(); }

bool q5PhysicsFS::IsDriveRoot(const char* path) { return FullPath(path) == "/"; }

FileStream* q5PhysicsFS::OpenNamedStream(const char* path, uint32_t mode, int32_t priority,
                                         bool asynchronous, const char* name,
                                         const char* vfsDirectory) {
  const std::string full = FullPath(path);
  if (full.empty() || !isRegularFile(full)) return nullptr;
  auto* stream = new PhysicFileStream(this, full, mode);
  stream->setTextMode((mode & VFS_OPEN_TEXT) != 0);
  const size_t slash = full.rfind('/');
  stream->setDirectory(full.substr(0, slash == 0 ? 1 : slash));
  stream->takeNaming(name, vfsDirectory);
  openStreamCount_.fetch_add(1);
  if (asynchronous) {
    if (StreamLoadsInBackground())
      stream->queueLoad(&q5PhysicsFS::LoadPhysicStream, priority);
    else
      stream->runLoader(&q5PhysicsFS::LoadPhysicStream);
  }
  return stream;
}

void q5PhysicsFS::LoadPhysicStream(FileStream* stream) {
  auto* physic = dynamic_cast<PhysicFileStream*>(stream);
  if (physic == nullptr || physic->path().empty() || stream->owner() == nullptr) {
    stream->setState(STREAM_FAILED);
    return;
  }
  platform::File file;
  const bool text = (physic->flags() & VFS_OPEN_TEXT) != 0;
  if (!SysOpenFile(file, physic->path().c_str(), text ? "rt" : "rb")) {
    const int error = platform::lastErrorNumber();
    stream->setState(STREAM_FAILED);
    LogError("[OpenPhysicFile]VFSPath:%s%s(%s) failed, error=%d.\r\n", stream->getVfsDirectory(),
             stream->getName(), physic->path().c_str(), error);
    return;
  }
  const int64_t length = std::max<int64_t>(file.size(), 0);
  if (length > UINT32_MAX - 2) {
    stream->setState(STREAM_FAILED);
    return;
  }
  // Two zero bytes behind the data let a text be read as a C string.
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[static_cast<size_t>(length) + 2]);
  const size_t got = file.read(bytes.get(), static_cast<size_t>(length));
  bytes[got] = 0;
  bytes[got + 1] = 0;
  file.close();
  stream->setLoadedBytes(std::move(bytes), static_cast<uint32_t>(got));
  stream->setState(STREAM_LOADED);
}

bool q5PhysicsFS::LoadStream(FileStream* stream) {
  if (stream == nullptr) return false;
  if (stream->owner() != this)
    return stream->owner() != nullptr && stream->owner()->LoadStream(stream);
  stream->runLoader(&q5PhysicsFS::LoadPhysicStream);
  return stream->size() > 0;
}

void q5PhysicsFS::CloseStream(FileStream* stream) {
  if (stream == nullptr || stream->owner() != this) return;
  stream->cancelLoads();
  delete stream;
  openStreamCount_.fetch_sub(1);
}

}  // namespace orvix::kernel
