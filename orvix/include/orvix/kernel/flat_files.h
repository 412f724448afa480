#pragma once
// The kernel's flat functions for files, directories and streams. Each goes
// to the kernel server's root file system; paths are "/" separated virtual
// paths ("\" means "/") in the internal code page, buffers are the caller's
// with their size in bytes (null buffer: the size needed). Before the
// kernel is initialised (and for null paths) every function answers false,
// 0 or null and does nothing; none of them throws. Main thread.
#include <cstdint>
#include <string>

namespace orvix::kernel {
class q5File;
class FileStream;
}  // namespace orvix::kernel

// Starts a search of a directory; *handle gets the search (0 on failure).
// The first entry's name (valid until the next call on the handle) or null.
const char* q5Kernel_FindFirstFile(const char* path, uint32_t* handle);
// The next entry's name, null at the end.
const char* q5Kernel_FindNextFile(uint32_t handle);
void q5Kernel_FindClose(uint32_t handle);
bool q5Kernel_IsFileExist(const char* path);
bool q5Kernel_IsDirectory(const char* path);
bool q5Kernel_CreateDirectory(const char* path);
// The root file system's current directory (a kernel-side folder: the
// process's working directory never changes). Null buffer: the size needed;
// otherwise 0.
uint32_t q5Kernel_GetCurrentDirectory(char* buffer, uint32_t size);
bool q5Kernel_SetCurrentDirectory(const char* path);
// Saves the current directory on the kernel's directory stack.
void q5Kernel_PushCurrentDirectory();
// Makes the last saved directory current and drops it; nothing when empty.
void q5Kernel_PopCurrentDirectory();
// The full virtual path; the file system's buffer convention.
uint32_t q5Kernel_GetFullPath(const char* path, char* buffer, uint32_t size);
// A relative path under a non-empty base: base, "/" unless it ends in one,
// then the path. Otherwise the full path of the path. The buffer on success;
// null when the text with its terminating zero does not fit (the buffer's
// content is then unspecified) or an argument is missing.
const char* CombinePath(const char* path, const char* base, char* buffer, uint32_t size);
// The directory part of the full path, up to and with its last "/".
uint32_t q5Kernel_GetFileDir(const char* path, char* buffer, uint32_t size);
// The name after the last "/" of the full path.
uint32_t q5Kernel_GetFileName(const char* path, char* buffer, uint32_t size);
// Everything after the last "." of the path, or empty without one (the
// whole path is looked at, folders included).
void q5Kernel_GetFileExt(const char* path, std::string& extension);
// The real path behind a mounted path; false when there is none or it does
// not fit.
bool q5Kernel_MountedPathToReal(const char* path, char* buffer, uint32_t size);
// Mounts a file system (types 1 to 6) at a path; other types are refused.
bool q5Kernel_MountVFS(const char* path, int32_t type, const char* argument);
// Opens a file; mode bits 1 read, 2 write, 4 append, 8 keep (no truncation),
// 16 text; higher bits are dropped. The file goes back to q5Kernel_CloseFile.
orvix::kernel::q5File* q5Kernel_OpenFile(const char* path, uint32_t mode);
void q5Kernel_CloseFile(orvix::kernel::q5File* file);
uint32_t q5Kernel_ReadFile(orvix::kernel::q5File* file, void* buffer, uint32_t count);
uint32_t q5Kernel_WriteFile(orvix::kernel::q5File* file, const void* buffer, uint32_t count);
// Whether the file can be read now (files of the remote store may still be
// on their way; every other file system answers whether the file exists).
bool q5Kernel_IsFileReady(const char* path);

// Checks every file of a resource group of the remote store (a pack of
// "/data/config/filepack.xml") and fetches what is missing, reporting
// (stage, done, total, user) to progress: 1 the download configuration,
// 2 files checked, 0 files fetched singly, 3 the pack downloaded, 4 its
// entries unpacked. background false: here, and 0 is returned; true: on a
// thread of its own, and its task id (above 0) is returned. 0 also when
// "/data" is no remote store or the group is unknown.
using ResourceGroupProgress = bool (*)(uint32_t stage, uint32_t done, uint32_t total, void* user);
uint32_t q5Kernel_CheckResourceGroup(const char* group, ResourceGroupProgress progress, void* user,
                                     bool background);
// True once the task has ended (at once for ids never given out).
bool q5Kernel_IsResourceGroupChecked(uint32_t task);
// Starts, once, the remote store's background fetcher, which fetches the
// listed files that are not here while the network is idle. False when
// "/data" is no remote store.
bool q5Kernel_StartPreDownload();

// Opens a file as a stream with the same mode bits; with asynchronous set
// the load may run on the thread pool. Null (and an Error line) on failure.
// The stream goes back to q5Kernel_CloseStream.
orvix::kernel::FileStream* q5Kernel_OpenStream(const char* path, uint32_t mode, bool asynchronous,
                                               int32_t priority);
void q5Kernel_CloseStream(orvix::kernel::FileStream* stream);
