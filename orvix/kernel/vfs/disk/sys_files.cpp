#include "orvix/kernel/vfs/sys_files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/vfs.h"
#include "platform/files.h"

namespace orvix::kernel {

namespace {

std::string diskPath(const char* path) { return SysDiskPath(SysFullPath(path)); }

bool statDisk(const char* path, platform::PathStatus& status) {
  if (path == nullptr || path[0] == '\0') return false;
  return platform::statPath(diskPath(path).c_str(), status);
}

uint32_t copyOut(const std::string& text, char* buffer, uint32_t size) {
  return CopyToBuffer(text.data(), text.size(), buffer, size);
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// One search: its entries, read at once, and the name handed out last.
struct Search {
  std::vector<platform::DirectoryEntry> entries;
  size_t next = 0;
  std::string name;
};

struct SearchTable {
  std::mutex mutex;
  std::unordered_map<intptr_t, std::unique_ptr<Search>> searches;
  intptr_t nextHandle = 1;
};

SearchTable& searchTable() {
  static SearchTable* table = new SearchTable;
  return *table;
}

uint32_t attributesOf(const platform::DirectoryEntry& entry) {
  return entry.isDirectory ? SYS_ATTRIBUTE_DIRECTORY : SYS_ATTRIBUTE_NORMAL;
}

}  // namespace

bool q5Kernel_SysIsFileExist(const char* path) {
  platform::PathStatus status;
  return statDisk(path, status);
}

bool q5Kernel_SysIsDirectory(const char* path) {
  platform::PathStatus status;
  return statDisk(path, status) && status.isDirectory;
}

bool q5Kernel_SysIsEmpty(const char* path) {
  platform::PathStatus status;
  if (!statDisk(path, status)) return false;
  return status.isDirectory ? q5Kernel_SysIsDirEmpty(path) : status.size == 0;
}

bool q5Kernel_SysIsDirEmpty(const char* folder) {
  if (folder == nullptr) return true;
  std::vector<platform::DirectoryEntry> entries;
  return !platform::listDirectory(diskPath(folder).c_str(), entries) || entries.empty();
}

bool q5Kernel_SysCreateDirectory(const char* path) {
  if (path == nullptr || path[0] == '\0') return false;
  const bool made = platform::makeDirectory(diskPath(path).c_str());
  if (made) SysForgetListings();
  return made;
}

bool q5Kernel_SysDelete(const char* path) {
  platform::PathStatus status;
  if (!statDisk(path, status)) return false;
  const std::string disk = diskPath(path);
  const bool removed = status.isDirectory ? platform::removeDirectory(disk.c_str())
                                          : platform::removeFile(disk.c_str());
  if (removed) SysForgetListings();
  return removed;
}

uint32_t q5Kernel_SysDeleteTree(const char* path) {
  platform::PathStatus status;
  if (!statDisk(path, status)) return 0;
  const std::string disk = diskPath(path);
  uint32_t count = 1;
  if (status.isDirectory) {
    std::vector<platform::DirectoryEntry> entries;
    platform::listDirectory(disk.c_str(), entries);
    const std::string prefix = disk == "/" ? "/" : disk + "/";
    for (const auto& entry : entries)
      count += q5Kernel_SysDeleteTree((prefix + entry.name).c_str());
  }
  q5Kernel_SysDelete(disk.c_str());
  return count;
}

bool q5Kernel_SysMoveFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) return false;
  const bool moved = platform::movePath(diskPath(from).c_str(), diskPath(to).c_str());
  if (moved) SysForgetListings();
  return moved;
}

bool q5Kernel_SysCopyFile(const char* from, const char* to) {
  if (from == nullptr || to == nullptr) {
    // The third value is the number of null arguments.
    LogInfo("[q5Kernel_SysCopyFile] Invalid arguments: 0x%08X, 0x%08X, %d.\n",
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(from)),
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(to)),
            (from == nullptr) + (to == nullptr));
    return false;
  }
  if (!q5Kernel_SysIsFileExist(from)) return false;
  const bool copied = platform::copyFile(diskPath(from).c_str(), diskPath(to).c_str());
  if (copied) SysForgetListings();
  return copied;
}

bool q5Kernel_SysDeepCopy(const char* from, const char* to, bool recursive) {
  if (from == nullptr || to == nullptr) {
    LogInfo("[q5Kernel_SysDeepCopy] Invalid arguments: 0x%08X, 0x%08X, %d.\n",
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(from)),
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(to)), recursive ? 1 : 0);
    return false;
  }
  // A target inside the source would be copied into itself without end.
  const bool inside = (diskPath(to) + "/").rfind(diskPath(from) + "/", 0) == 0;
  if (!q5Kernel_SysIsDirectory(from) || !q5Kernel_SysIsDirectory(to) || inside) {
    LogInfo("[q5AbstractFS::DeepCopy] Invalid path: %s, %s.\n", from, to);
    return false;
  }
  std::vector<platform::DirectoryEntry> entries;
  platform::listDirectory(diskPath(from).c_str(), entries);
  bool result = true;
  for (const auto& entry : entries) {
    std::string source(q5Kernel_SysComposePath(from, entry.name.c_str(), nullptr, 0), '\0');
    q5Kernel_SysComposePath(from, entry.name.c_str(), source.data(), source.size());
    source.pop_back();
    std::string target(q5Kernel_SysComposePath(to, entry.name.c_str(), nullptr, 0), '\0');
    q5Kernel_SysComposePath(to, entry.name.c_str(), target.data(), target.size());
    target.pop_back();
    if (!entry.isDirectory) {
      if (!q5Kernel_SysCopyFile(source.c_str(), target.c_str())) {
        LogInfo("[q5Kernel_DeepCopy] Error copying file from %s to %s.\n", source.c_str(),
                target.c_str());
        result = false;
      }
      continue;
    }
    if (!recursive) continue;
    if (!q5Kernel_SysIsDirectory(target.c_str()) && !q5Kernel_SysCreateDirectory(target.c_str()))
      LogInfo("[q5Kernel_SysDeepCopy] Couldn't create destination directory %s.\n", target.c_str());
    if (q5Kernel_SysIsDirectory(target.c_str()) &&
        !q5Kernel_SysDeepCopy(source.c_str(), target.c_str(), true))
      result = false;
  }
  return result;
}

uint32_t q5Kernel_SysGetTempPath(char* buffer, uint32_t size) {
  return copyOut(platform::temporaryDirectory() + "/", buffer, size);
}

uint32_t q5Kernel_SysGetFullPath(const char* path, char* buffer, uint32_t size) {
  if (path == nullptr || buffer == nullptr || size == 0) return 0;
  const std::string full = SysFullPath(path);
  if (full.empty()) return 0;
  copyOut(full, buffer, size);
  return static_cast<uint32_t>(full.size());
}

uint32_t q5Kernel_SysGetFileDir(const char* path, char* buffer, uint32_t size) {
  const std::string full = SysFullPath(path);
  if (full.empty()) return buffer == nullptr ? 1 : copyOut("", buffer, size);
  const size_t slash = full.rfind('/');
  return copyOut(full.substr(0, slash == 0 ? 1 : slash), buffer, size);
}

uint32_t q5Kernel_SysGetFileName(const char* path, char* buffer, uint32_t size) {
  const std::string full = SysFullPath(path);
  if (full.empty()) return buffer == nullptr ? 1 : copyOut("", buffer, size);
  return copyOut(full.substr(full.rfind('/') + 1), buffer, size);
}

uint32_t q5Kernel_SysComposePath(const char* directory, const char* name, char* buffer,
                                 uint32_t size) {
  if (directory == nullptr || name == nullptr) return 0;
  std::string text = directory;
  if (text.empty() || !isSeparator(text.back())) text += '/';
  text += isSeparator(name[0]) ? name + 1 : name;
  std::replace(text.begin(), text.end(), '\\', '/');
  return copyOut(text, buffer, size);
}

bool q5Kernel_SysIsAbsolutePath(const char* path) {
  return path != nullptr && isSeparator(path[0]);
}

bool q5Kernel_SysIsDriveRoot(const char* path) {
  return path != nullptr && path[0] != '\0' && SysFullPath(path) == "/";
}

const char* q5Kernel_SysFindFirst(const char* folder, intptr_t* handle, uint32_t* attributes) {
  if (folder == nullptr) return nullptr;
  auto search = std::make_unique<Search>();
  const std::string disk = diskPath(folder);
  platform::PathStatus status;
  if (!platform::statPath(disk.c_str(), status) || !status.isDirectory) return nullptr;
  // Like the searches the data were made with: "." and ".." come first.
  search->entries.push_back({".", true});
  search->entries.push_back({"..", true});
  std::vector<platform::DirectoryEntry> entries;
  if (!platform::listDirectory(disk.c_str(), entries)) return nullptr;
  for (auto& entry : entries) search->entries.push_back(std::move(entry));

  SearchTable& table = searchTable();
  std::lock_guard<std::mutex> guard(table.mutex);
  const intptr_t id = table.nextHandle++;
  Search& stored = *search;
  table.searches.emplace(id, std::move(search));
  if (handle != nullptr) *handle = id;
  if (attributes != nullptr) *attributes = attributesOf(stored.entries[0]);
  stored.next = 1;
  stored.name = stored.entries[0].name;
  return stored.name.c_str();
}

const char* q5Kernel_SysFindNext(intptr_t handle, uint32_t* attributes) {
  SearchTable& table = searchTable();
  std::lock_guard<std::mutex> guard(table.mutex);
  auto it = table.searches.find(handle);
  if (it == table.searches.end()) return nullptr;
  Search& search = *it->second;
  if (search.next >= search.entries.size()) return nullptr;
  const platform::DirectoryEntry& entry = search.entries[search.next++];
  if (attributes != nullptr) *attributes = attributesOf(entry);
  search.name = entry.name;
  return search.name.c_str();
}

void q5Kernel_SysFindClose(intptr_t handle) {
  SearchTable& table = searchTable();
  std::lock_guard<std::mutex> guard(table.mutex);
  table.searches.erase(handle);
}

void MakeOsDirs(const char* path) {
  if (path == nullptr) return;
  std::string text = path;
  std::replace(text.begin(), text.end(), '\\', '/');
  const size_t last = text.rfind('/');
  if (last == std::string::npos || last == 0) return;
  const std::string directory = text.substr(0, last);
  for (size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
    const std::string prefix = directory.substr(0, slash);
    if (!q5Kernel_SysIsDirectory(prefix.c_str()) && !q5Kernel_SysCreateDirectory(prefix.c_str()))
      return;
    if (slash == std::string::npos) return;
  }
}

}  // namespace orvix::kernel
