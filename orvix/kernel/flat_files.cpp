#include "orvix/kernel/flat_files.h"

#include <cstring>

#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/file_stream.h"
#include "orvix/kernel/vfs/file_system.h"
#include "orvix/kernel/vfs/vfs.h"

using orvix::kernel::FileStream;
using orvix::kernel::q5File;
using orvix::kernel::q5FileSystem;
using orvix::kernel::q5VFS;

namespace {

// The root file system while the kernel is initialised, otherwise null.
q5VFS* root() {
  orvix::kernel::q5KernelServer* server = q5Kernel_GetKernelServer();
  return server ? server->GetFileSystem() : nullptr;
}

}  // namespace

const char* q5Kernel_FindFirstFile(const char* path, uint32_t* handle) {
  if (handle != nullptr) *handle = 0;
  q5VFS* files = root();
  if (files == nullptr || path == nullptr || handle == nullptr) return nullptr;
  return files->FindFirst(path, handle);
}

const char* q5Kernel_FindNextFile(uint32_t handle) {
  q5VFS* files = root();
  return files ? files->FindNext(handle) : nullptr;
}

void q5Kernel_FindClose(uint32_t handle) {
  if (q5VFS* files = root()) files->FindClose(handle);
}

bool q5Kernel_IsFileExist(const char* path) {
  q5VFS* files = root();
  return files && path && files->IsFileExist(path);
}

bool q5Kernel_IsDirectory(const char* path) {
  q5VFS* files = root();
  return files && path && files->IsDirectory(path);
}

bool q5Kernel_CreateDirectory(const char* path) {
  q5VFS* files = root();
  return files && path && files->CreateDirectory(path);
}

uint32_t q5Kernel_GetCurrentDirectory(char* buffer, uint32_t size) {
  q5VFS* files = root();
  return files ? files->GetCurrentDirectory(buffer, size) : 0;
}

bool q5Kernel_SetCurrentDirectory(const char* path) {
  q5VFS* files = root();
  return files && path && files->SetCurrentDirectory(path);
}

void q5Kernel_PushCurrentDirectory() {
  if (orvix::kernel::q5KernelServer* server = q5Kernel_GetKernelServer())
    server->PushCurrentDirectory();
}

void q5Kernel_PopCurrentDirectory() {
  if (orvix::kernel::q5KernelServer* server = q5Kernel_GetKernelServer())
    server->PopCurrentDirectory();
}

uint32_t q5Kernel_GetFullPath(const char* path, char* buffer, uint32_t size) {
  q5VFS* files = root();
  return files ? files->GetFullPath(path, buffer, size) : 0;
}

const char* CombinePath(const char* path, const char* base, char* buffer, uint32_t size) {
  if (path == nullptr || buffer == nullptr || size == 0) return nullptr;
  if (base != nullptr && base[0] != '\0' && path[0] != '/') {
    const size_t baseLength = std::strlen(base);
    const bool addSeparator = base[baseLength - 1] != '/';
    const size_t total = baseLength + (addSeparator ? 1 : 0) + std::strlen(path);
    if (total + 1 > size) return nullptr;
    std::memcpy(buffer, base, baseLength);
    if (addSeparator) buffer[baseLength] = '/';
    std::strcpy(buffer + baseLength + (addSeparator ? 1 : 0), path);
    return buffer;
  }
  q5VFS* files = root();
  if (files == nullptr) return nullptr;
  // The full path is never cut: a path that does not fit fails.
  if (files->GetFullPath(path, nullptr, 0) > size) return nullptr;
  files->GetFullPath(path, buffer, size);
  return buffer;
}

uint32_t q5Kernel_GetFileDir(const char* path, char* buffer, uint32_t size) {
  q5VFS* files = root();
  return files && path ? files->GetFileDir(path, buffer, size) : 0;
}

uint32_t q5Kernel_GetFileName(const char* path, char* buffer, uint32_t size) {
  q5VFS* files = root();
  return files && path ? files->GetFileName(path, buffer, size) : 0;
}

void q5Kernel_GetFileExt(const char* path, std::string& extension) {
  extension.clear();
  if (path == nullptr) return;
  const char* point = std::strrchr(path, '.');
  if (point != nullptr) extension = point + 1;
}

bool q5Kernel_MountedPathToReal(const char* path, char* buffer, uint32_t size) {
  q5VFS* files = root();
  return files && path && files->MountedPathToReal(path, buffer, size) != 0;
}

bool q5Kernel_MountVFS(const char* path, int32_t type, const char* argument) {
  if (type < orvix::kernel::VFS_TYPE_ROOT || type > orvix::kernel::VFS_TYPE_REMOTE) return false;
  q5VFS* files = root();
  return files && path && files->MountVFS(path, type, argument);
}

q5File* q5Kernel_OpenFile(const char* path, uint32_t mode) {
  q5VFS* files = root();
  if (files == nullptr || path == nullptr) return nullptr;
  return files->Open(path, orvix::kernel::KernelModeToOpenFlags(mode));
}

void q5Kernel_CloseFile(q5File* file) {
  q5VFS* files = root();
  if (files != nullptr && file != nullptr) files->Close(file);
}

uint32_t q5Kernel_ReadFile(q5File* file, void* buffer, uint32_t count) {
  q5VFS* files = root();
  if (files == nullptr || file == nullptr || (buffer == nullptr && count != 0)) return 0;
  return files->Read(file, buffer, count);
}

uint32_t q5Kernel_WriteFile(q5File* file, const void* buffer, uint32_t count) {
  q5VFS* files = root();
  if (files == nullptr || file == nullptr || (buffer == nullptr && count != 0)) return 0;
  return files->Write(file, buffer, count);
}

// The remote store answers for its files (and queues a stale one's fetch);
// every other file system by existence.
bool q5Kernel_IsFileReady(const char* path) {
  orvix::kernel::q5KernelServer* server = q5Kernel_GetKernelServer();
  q5FileSystem* files = server ? server->GetRootFileSystem() : nullptr;
  return files != nullptr && path != nullptr && files->isFileReady(path);
}

uint32_t q5Kernel_CheckResourceGroup(const char* group, ResourceGroupProgress progress, void* user,
                                     bool background) {
  orvix::kernel::q5KernelServer* server = q5Kernel_GetKernelServer();
  q5FileSystem* files = server ? server->GetRootFileSystem() : nullptr;
  if (files == nullptr || group == nullptr) return 0;
  return files->LoadFilePack(group, progress, user, background);
}

bool q5Kernel_IsResourceGroupChecked(uint32_t task) {
  orvix::kernel::q5KernelServer* server = q5Kernel_GetKernelServer();
  q5FileSystem* files = server ? server->GetRootFileSystem() : nullptr;
  return files == nullptr || files->IsLoadFilePackComplete(task);
}

bool q5Kernel_StartPreDownload() {
  orvix::kernel::q5KernelServer* server = q5Kernel_GetKernelServer();
  q5FileSystem* files = server ? server->GetRootFileSystem() : nullptr;
  return files != nullptr && files->StartPreDownload();
}

FileStream* q5Kernel_OpenStream(const char* path, uint32_t mode, bool asynchronous,
                                int32_t priority) {
  q5VFS* files = root();
  FileStream* stream = nullptr;
  if (files != nullptr && path != nullptr)
    stream =
        files->OpenStream(path, orvix::kernel::KernelModeToOpenFlags(mode), priority, asynchronous);
  if (stream == nullptr)
    orvix::kernel::LogError("[q5Kernel_OpenStream]Open %s failed.\r\n", path ? path : "(null)");
  return stream;
}

void q5Kernel_CloseStream(FileStream* stream) {
  q5VFS* files = root();
  if (files != nullptr && stream != nullptr) files->CloseStream(stream);
}
