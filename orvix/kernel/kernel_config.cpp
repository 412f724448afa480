/*
 * Turns a file name and a kind of file into a path, and loads the resource at that path. With
 * search on, seekFilePath takes an existing absolute name as it is, then tries the caller's
 * directory, the paths remembered for the kind, the kind's directories in the order
 * addSeekDirectory received them, and finally the whole tree from "/". With search off it only
 * joins strings and checks no file, which is the way seekAndLoadResource uses it.
 */
#include "orvix/kernel/kernel_config.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/resource.h"

namespace orvix::kernel {

namespace {

// Aliases may show an ancestor of themselves and disk folders may link back
// up: the tree search stops this deep instead of running without end.
constexpr int kMaxSearchDepth = 64;

// Names are cut to 127 characters like every file name of the flat interface.
constexpr uint32_t kNamePartSize = 128;

std::string WithSlash(const std::string& directory) {
  return !directory.empty() && directory.back() == '/' ? directory : directory + "/";
}

std::string NamePart(const char* fileName) {
  char buffer[kNamePartSize] = {};
  q5Kernel_GetFileName(fileName, buffer, kNamePartSize);
  return buffer;
}

// On entry dir must end in "/", because names are appended to it directly; on success it holds the
// file's full path, on failure it is empty. A name may carry folders: "ui/a.png" below "/data/"
// matches "/data/ui/a.png" or "/data/x/ui/a.png". The start has depth 0 and a call at depth 64
// still looks into its direct subfolders, so a file 65 levels down is found.
bool FindBelow(const std::string& name, std::string& dir, int depth) {
  if (depth > kMaxSearchDepth || !q5Kernel_IsDirectory(dir.c_str())) {
    dir.clear();
    return false;
  }
  if (q5Kernel_IsFileExist((dir + name).c_str())) {
    dir += name;
    return true;
  }
  uint32_t handle = 0;
  bool found = false;
  for (const char* entry = q5Kernel_FindFirstFile(dir.c_str(), &handle); entry != nullptr && !found;
       entry = q5Kernel_FindNextFile(handle)) {
    const std::string entryName = entry;
    if (entryName == "." || entryName == "..") continue;
    // The recursion works on its own string, since a failed branch clears what it was given and
    // dir is still needed for the next entry.
    std::string sub = dir + entryName + "/";
    if (!q5Kernel_IsDirectory(sub.c_str())) continue;
    if (q5Kernel_IsFileExist((sub + name).c_str())) {
      dir = sub + name;
      found = true;
    } else if (FindBelow(name, sub, depth + 1)) {
      dir = sub;
      found = true;
    }
  }
  // The loop has no early return, so a hit and a miss both close the search here; 0 means that
  // none was opened.
  if (handle != 0) q5Kernel_FindClose(handle);
  if (!found) dir.clear();
  return found;
}

bool ValidArguments(const char* kind, const char* fileName) {
  if (kind != nullptr && fileName != nullptr && fileName[0] != '\0') return true;
  LogError("[KernelConfig::seekFilePath]: Invalid params.\r\n");
  return false;
}

}  // namespace

bool KernelConfig::findFileInTree(const std::string& name, std::string& dir) {
  return FindBelow(name, dir, 0);
}

bool KernelConfig::seekFilePath(const char* kind, const char* firstDirectory, const char* fileName,
                                std::string& path, bool refresh, bool search) {
  path.clear();
  if (!ValidArguments(kind, fileName)) return false;
  const bool hasFirst = firstDirectory != nullptr && firstDirectory[0] != '\0';

  // Without a search, true means only that a path could be formed: "/data" and "a.png" give
  // "/data/a.png" whether or not it exists. A relative first directory is logged but still used.
  if (!search) {
    if (fileName[0] == '/') {
      path = fileName;
      return true;
    }
    if (!hasFirst) return false;
    if (firstDirectory[0] != '/')
      LogWarn(
          "[KernelConfig::seekFilePath]: The sFirstSeekDirectory<%s> is not an absolute "
          "path.You'd better check check.\r\n",
          firstDirectory);
    path = WithSlash(firstDirectory) + fileName;
    return true;
  }

  if (fileName[0] == '/' && q5Kernel_IsFileExist(fileName)) {
    path = fileName;
    return true;
  }
  // A kind becomes known through addSeekDirectory; an unknown one fails here, before even the
  // caller's directory is tried.
  const auto directories = seekDirectories_.find(kind);
  if (directories == seekDirectories_.end()) {
    LogError("[KernelConfig::seekFilePath]: There is no the type <%s>'s info..\r\n", kind);
    return false;
  }
  const std::string namePart = NamePart(fileName);

  // The caller's own directory first; its results are not remembered.
  if (hasFirst) {
    const std::string first = WithSlash(firstDirectory);
    for (const std::string& name : {std::string(fileName), namePart}) {
      if (name.empty()) continue;
      path = first;
      if (findFileInTree(name, path)) return true;
    }
  }

  // Paths are remembered per kind under the name as the caller wrote it. A remembered path is
  // returned without checking that the file still exists; refresh skips the lookup, and a new hit
  // then overwrites the entry.
  std::map<std::string, std::string>& cache = seekCache_[kind];
  if (!refresh) {
    const auto cached = cache.find(fileName);
    if (cached != cache.end()) {
      path = cached->second;
      return true;
    }
  }
  for (const std::string& directory : directories->second) {
    // Set anew for each directory, because a failed search leaves path empty.
    path = WithSlash(directory);
    if (findFileInTree(fileName, path)) {
      cache[fileName] = path;
      return true;
    }
  }
  // The last resort walks the whole tree for the bare name only, yet remembers the hit under the
  // full fileName. Misses are not remembered, so each one repeats the walk.
  path = "/";
  if (!namePart.empty() && findFileInTree(namePart, path)) {
    cache[fileName] = path;
    return true;
  }
  path.clear();
  return false;
}

orvix::utils::AutoRef<q5Resource> KernelConfig::seekAndLoadResource(const char* firstDirectory,
                                                                    const char* kind,
                                                                    const char* className,
                                                                    const char* fileName,
                                                                    bool rawRead, bool refresh) {
  if (kind == nullptr || className == nullptr || fileName == nullptr || fileName[0] == '\0') {
    LogError("[KernelConfig::seekAndLoadResource]: function argument is invalid.\r\n");
    return nullptr;
  }
  if (fileName[0] == '/') {
    auto resource = q5Kernel_LoadResource(className, fileName, rawRead, 0, false);
    if (resource) return resource;
  }
  std::string path;
  // The false turns the search off: a relative name needs firstDirectory, and a missing file shows
  // only when the load fails.
  if (!seekFilePath(kind, firstDirectory, fileName, path, refresh, false)) {
    LogError("[KernelConfig::seekAndLoadResource]: Can't find the file <%s>.\r\n", fileName);
    return nullptr;
  }
  return q5Kernel_LoadResource(className, path.c_str(), rawRead, 0, false);
}

// Duplicates are found by exact spelling, so "/data" and "/data/" are both kept and both searched.
void KernelConfig::addSeekDirectory(const std::string& kind, const std::string& path) {
  std::vector<std::string>& directories = seekDirectories_[kind];
  if (std::find(directories.begin(), directories.end(), path) == directories.end())
    directories.push_back(path);
}

}  // namespace orvix::kernel
