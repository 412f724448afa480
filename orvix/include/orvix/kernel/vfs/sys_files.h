#pragma once
// Plain functions over the operating system's files and folders, for the
// disk file system, pack extraction and the remote store. They take "/" or
// "\" separated paths ("\" means "/"). Names are matched case-insensitively
// (ASCII) segment by segment, so data naming "Data\Maps\A.XML" finds
// data/maps/a.xml; an exact spelling always wins. Relative paths resolve
// against the kernel's working folder, which starts as the process's and is
// changed only by q5Kernel_SysSetCurrentDirectory: the process's own working
// directory is never changed. All functions are thread-safe; search names
// live in their search, valid until the next call on that search handle.
// Buffer functions: null buffer -> size needed; otherwise the text cut to
// size - 1 bytes plus the zero, and 0.
#include <cstdint>
#include <string>

namespace platform {
class File;
}

namespace orvix::kernel {

// Attribute bits of search results.
enum : uint32_t { SYS_ATTRIBUTE_DIRECTORY = 0x10, SYS_ATTRIBUTE_NORMAL = 0x80 };

bool q5Kernel_SysIsFileExist(const char* path);
bool q5Kernel_SysIsDirectory(const char* path);
// A folder without entries, or a file of length 0; false when unreadable.
bool q5Kernel_SysIsEmpty(const char* path);
// True when the folder has no entries or cannot be read.
bool q5Kernel_SysIsDirEmpty(const char* folder);
// One folder (not its parents); one trailing separator is ignored.
bool q5Kernel_SysCreateDirectory(const char* path);
// Removes a file or an empty folder.
bool q5Kernel_SysDelete(const char* path);
// Removes a folder with its content; the number of entries visited.
uint32_t q5Kernel_SysDeleteTree(const char* path);
bool q5Kernel_SysMoveFile(const char* from, const char* to);
// Copies one file, replacing the target; null arguments log an Info line.
bool q5Kernel_SysCopyFile(const char* from, const char* to);
// Copies the files of a folder, and with recursive its subfolders.
bool q5Kernel_SysDeepCopy(const char* from, const char* to, bool recursive);
// The folder for temporary files, ending with "/".
uint32_t q5Kernel_SysGetTempPath(char* buffer, uint32_t size);
uint32_t q5Kernel_SysGetCurrentDirectory(char* buffer, uint32_t size);
// Sets the kernel's working folder (an existing folder); false otherwise.
bool q5Kernel_SysSetCurrentDirectory(const char* path);
// The absolute, normalised path; the length of the full path, 0 on failure.
uint32_t q5Kernel_SysGetFullPath(const char* path, char* buffer, uint32_t size);
// The full path up to its last "/" (the root keeps its "/").
uint32_t q5Kernel_SysGetFileDir(const char* path, char* buffer, uint32_t size);
uint32_t q5Kernel_SysGetFileName(const char* path, char* buffer, uint32_t size);
// directory + "/" (when missing) + name without its leading separator.
uint32_t q5Kernel_SysComposePath(const char* directory, const char* name, char* buffer,
                                 uint32_t size);
// Begins with a separator.
bool q5Kernel_SysIsAbsolutePath(const char* path);
// The root of the file system ("/").
bool q5Kernel_SysIsDriveRoot(const char* path);
// Starts a search: the first entry is "." and then ".."; *handle gets the
// search (-1 on failure, when the outputs stay untouched).
const char* q5Kernel_SysFindFirst(const char* folder, intptr_t* handle, uint32_t* attributes);
// The next entry's name, null at the end or for a bad handle.
const char* q5Kernel_SysFindNext(intptr_t handle, uint32_t* attributes);
void q5Kernel_SysFindClose(intptr_t handle);
// Creates every folder of the path's directory part (before its last separator).
void MakeOsDirs(const char* path);

// The absolute, normalised form of a path ("" for null or empty).
std::string SysFullPath(const char* path);
// The spelling on disk of a full path: segments that exist take the disk's
// case; from the first missing one on, the rest stays as given.
std::string SysDiskPath(const std::string& fullPath);
// Opens a file (fopen modes, "t" for text reads) by its disk spelling.
bool SysOpenFile(platform::File& file, const char* path, const char* mode);
// Drops the cached folder listings (after changes made by other programs).
void SysForgetListings();

}  // namespace orvix::kernel
