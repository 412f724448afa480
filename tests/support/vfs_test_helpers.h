#pragma once
// Small helpers of the file-system tests: whole-file reads and writes
// through a file system, directory listings and log-line endings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvix/kernel/vfs/file.h"
#include "orvix/kernel/vfs/vfs.h"

namespace orvix::test {

// The names a search of the directory returns, in search order.
inline std::vector<std::string> listing(orvix::kernel::q5VFS& fs, const char* path) {
  std::vector<std::string> names;
  uint32_t handle = 0;
  for (const char* name = fs.FindFirst(path, &handle); name != nullptr; name = fs.FindNext(handle))
    names.emplace_back(name);
  fs.FindClose(handle);
  return names;
}

inline std::vector<std::string> sortedListing(orvix::kernel::q5VFS& fs, const char* path) {
  std::vector<std::string> names = listing(fs, path);
  std::sort(names.begin(), names.end());
  return names;
}

inline bool writeFile(orvix::kernel::q5VFS& fs, const char* path, const std::string& bytes,
                      uint32_t mode = orvix::kernel::VFS_OPEN_WRITE) {
  orvix::kernel::q5File* file = fs.Open(path, mode);
  if (file == nullptr) return false;
  const bool ok = file->Write(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
  fs.Close(file);
  return ok;
}

// The bytes read from the start of the file, or "<no file>".
inline std::string readFile(orvix::kernel::q5VFS& fs, const char* path,
                            uint32_t mode = orvix::kernel::VFS_OPEN_READ) {
  orvix::kernel::q5File* file = fs.Open(path, mode);
  if (file == nullptr) return "<no file>";
  std::string bytes(static_cast<size_t>(std::max(file->GetSize(), 0)), '\0');
  bytes.resize(file->Read(bytes.data(), static_cast<uint32_t>(bytes.size())));
  fs.Close(file);
  return bytes;
}

inline bool endsWith(const std::string& line, const std::string& text) {
  return line.size() >= text.size() &&
         line.compare(line.size() - text.size(), text.size(), text) == 0;
}

}  // namespace orvix::test
