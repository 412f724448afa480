/*
 * Finds an unused temporary name by joining the file system's temporary folder with rising numbers
 * until one doesn't exist. No file is created, so the name is not reserved for the caller.
 */
#include "vfs/temp_file_name.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "orvix/kernel/vfs/vfs.h"

namespace orvix::kernel {

namespace {

std::string compose(q5VFS& fs, const std::string& folder, const char* name) {
  // Called twice: the first call only asks for the length, the second fills the string, which is
  // then cut at its terminating zero.
  const uint32_t needed = fs.ComposePath(folder.c_str(), name, nullptr, 0);
  if (needed == 0) return "";
  std::string out(needed, '\0');
  fs.ComposePath(folder.c_str(), name, out.data(), needed);
  out.resize(std::strlen(out.c_str()));
  return out;
}

}  // namespace

uint32_t ComposeTempFileName(q5VFS& fs, char* buffer, uint32_t size) {
  const uint32_t folderSize = fs.GetTempDir(nullptr, 0);
  std::string folder(folderSize, '\0');
  if (folderSize != 0) fs.GetTempDir(folder.data(), folderSize);
  folder.resize(std::strlen(folder.c_str()));
  if (buffer == nullptr)
    return static_cast<uint32_t>(compose(fs, folder, "tmp00000000").size() + 1);
  if (size == 0) return 0;
  std::string name;
  for (uint32_t n = 0;; ++n) {
    char leaf[16];
    std::snprintf(leaf, sizeof leaf, "tmp%08u", n);
    name = compose(fs, folder, leaf);
    // The last number that fits eight digits ends the search, and its name is returned even if it
    // exists.
    if (!fs.IsFileExist(name.c_str()) || n == 99999999) break;
  }
  return CopyToBuffer(name.data(), name.size(), buffer, size);
}

}  // namespace orvix::kernel
