// Operating-system paths: the kernel's working folder, full paths and the
// case-insensitive resolution of names with its cache of folder listings.
#include <algorithm>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvix/kernel/vfs/sys_files.h"
#include "orvix/kernel/vfs/vfs.h"
#include "platform/files.h"

namespace orvix::kernel {

namespace {

std::string lowerAscii(const std::string& text) {
  std::string out = text;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Names of one folder by their lower-case form; several names can share one
// (this file system tells case apart).
using Listing = std::unordered_map<std::string, std::vector<std::string>>;

// Full paths whose spelling is not on disk, by that spelling, with the disk's
// spelling they resolved to: an open under another case then costs one hash
// lookup instead of a failed open and a walk through the listings. Forgotten
// with the listings; bounded, since names come from data and scripts.
constexpr size_t kMaxResolvedPaths = 1 << 16;

struct PathState {
  std::mutex mutex;
  std::string workingFolder;
  std::unordered_map<std::string, Listing> listings;
  std::unordered_map<std::string, std::string> resolved;
};

PathState& state() {
  static PathState* instance = new PathState;  // used by pool threads up to exit
  return *instance;
}

// Caller holds the mutex.
const Listing& loadListing(PathState& st, const std::string& folder, bool refresh) {
  auto it = st.listings.find(folder);
  if (it != st.listings.end() && !refresh) return it->second;
  Listing listing;
  std::vector<platform::DirectoryEntry> entries;
  if (platform::listDirectory(folder.c_str(), entries))
    for (auto& entry : entries) listing[lowerAscii(entry.name)].push_back(std::move(entry.name));
  return st.listings[folder] = std::move(listing);
}

// The disk's spelling of a name in a folder, "" when there is none.
std::string findInListing(const Listing& listing, const std::string& name) {
  auto it = listing.find(lowerAscii(name));
  if (it == listing.end()) return "";
  for (const std::string& candidate : it->second)
    if (candidate == name) return candidate;
  return it->second.front();
}

// An absolute path without "\\", empty, "." or ".." segments and without a
// trailing "/" is full already; most paths handed down by mounts are.
bool isFullAlready(const char* path) {
  if (path[0] != '/') return false;
  const char* c = path;
  for (; *c != '\0'; ++c) {
    if (*c == '\\') return false;
    if (*c != '/') continue;
    const char next = c[1];
    if (next == '/' || (next == '\0' && c != path)) return false;
    if (next == '.' &&
        (c[2] == '/' || c[2] == '\0' || (c[2] == '.' && (c[3] == '/' || c[3] == '\0'))))
      return false;
  }
  return true;
}

}  // namespace

std::string SysFullPath(const char* path) {
  if (path == nullptr || path[0] == '\0') return "";
  if (isFullAlready(path)) return path;
  std::string text = path;
  for (char& c : text)
    if (c == '\\') c = '/';
  if (text[0] != '/') {
    PathState& st = state();
    std::lock_guard<std::mutex> guard(st.mutex);
    if (st.workingFolder.empty()) st.workingFolder = platform::workingDirectory();
    text = st.workingFolder + "/" + text;
  }
  std::vector<std::string> segments;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('/', start);
    if (end == std::string::npos) end = text.size();
    const std::string segment = text.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string full;
  for (const std::string& segment : segments) full += "/" + segment;
  return full.empty() ? "/" : full;
}

namespace {

// The disk's spelling of an absolute path, segment by segment through the
// cached listings (a name missing from a cached listing reloads it; fresh
// reloads every listing on the way). Names not found stay as given; complete
// tells whether every segment was found. Caller holds the mutex.
std::string resolveSpelling(PathState& st, const std::string& fullPath, bool fresh,
                            bool& complete) {
  complete = false;
  std::string resolved;  // "" stands for the root
  size_t start = 1;
  while (start <= fullPath.size()) {
    size_t end = fullPath.find('/', start);
    if (end == std::string::npos) end = fullPath.size();
    const std::string segment = fullPath.substr(start, end - start);
    const std::string folder = resolved.empty() ? "/" : resolved;
    std::string found = findInListing(loadListing(st, folder, fresh), segment);
    if (found.empty() && !fresh) found = findInListing(loadListing(st, folder, true), segment);
    if (found.empty()) return resolved + fullPath.substr(start - 1);  // the rest as given
    resolved += "/" + found;
    start = end + 1;
  }
  complete = true;
  return resolved.empty() ? "/" : resolved;
}

}  // namespace

std::string SysDiskPath(const std::string& fullPath) {
  if (fullPath.empty() || fullPath[0] != '/') return fullPath;
  platform::PathStatus status;
  if (platform::statPath(fullPath.c_str(), status)) return fullPath;  // exact spelling exists
  PathState& st = state();
  std::lock_guard<std::mutex> guard(st.mutex);
  bool complete = false;
  return resolveSpelling(st, fullPath, false, complete);
}

void SysForgetListings() {
  PathState& st = state();
  std::lock_guard<std::mutex> guard(st.mutex);
  st.listings.clear();
  st.resolved.clear();
}

namespace {

bool findResolved(const std::string& full, std::string& disk) {
  PathState& st = state();
  std::lock_guard<std::mutex> guard(st.mutex);
  if (st.resolved.empty()) return false;
  auto it = st.resolved.find(full);
  if (it == st.resolved.end()) return false;
  disk = it->second;
  return true;
}

void rememberResolved(const std::string& full, const std::string& disk) {
  PathState& st = state();
  std::lock_guard<std::mutex> guard(st.mutex);
  if (st.resolved.size() >= kMaxResolvedPaths) st.resolved.clear();
  st.resolved[full] = disk;
}

void forgetResolved(const std::string& full) {
  PathState& st = state();
  std::lock_guard<std::mutex> guard(st.mutex);
  st.resolved.erase(full);
}

}  // namespace

uint32_t q5Kernel_SysGetCurrentDirectory(char* buffer, uint32_t size) {
  std::string folder;
  {
    PathState& st = state();
    std::lock_guard<std::mutex> guard(st.mutex);
    if (st.workingFolder.empty()) st.workingFolder = platform::workingDirectory();
    folder = st.workingFolder;
  }
  return CopyToBuffer(folder.data(), folder.size(), buffer, size);
}

bool q5Kernel_SysSetCurrentDirectory(const char* path) {
  if (path == nullptr) return false;
  const std::string disk = SysDiskPath(SysFullPath(path));
  platform::PathStatus status;
  if (disk.empty() || !platform::statPath(disk.c_str(), status) || !status.isDirectory)
    return false;
  PathState& st = state();
  std::lock_guard<std::mutex> guard(st.mutex);
  st.workingFolder = disk;
  return true;
}

namespace {

// An existing file opened for reading under another spelling: through the
// remembered spelling, else the listings; listings that led to a file no
// longer there are read again once.
bool openOtherSpelling(platform::File& file, const std::string& full, const char* mode) {
  std::string disk;
  if (findResolved(full, disk)) {
    if (file.open(disk.c_str(), mode)) return true;
    forgetResolved(full);  // gone or renamed since
  }
  for (const bool fresh : {false, true}) {
    bool complete = false;
    {
      PathState& st = state();
      std::lock_guard<std::mutex> guard(st.mutex);
      disk = resolveSpelling(st, full, fresh, complete);
    }
    if (disk != full && file.open(disk.c_str(), mode)) {
      rememberResolved(full, disk);
      return true;
    }
    if (!complete) return false;  // a name no listing holds: nothing to read again
  }
  return false;
}

}  // namespace

bool SysOpenFile(platform::File& file, const char* path, const char* mode) {
  const std::string full = SysFullPath(path);
  if (full.empty() || mode == nullptr) return false;
  if (mode[0] != 'r') {
    // Writing must reach an existing file of another case, not create a twin.
    const bool opened = file.open(SysDiskPath(full).c_str(), mode);
    if (opened) SysForgetListings();
    return opened;
  }
  // The exact spelling comes first, also when another one was remembered:
  // a file of that name may have been made since.
  if (file.open(full.c_str(), mode)) return true;
  return openOtherSpelling(file, full, mode);
}

}  // namespace orvix::kernel
