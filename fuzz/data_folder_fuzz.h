#pragma once
// A private disk folder mounted once in the virtual file system as the data
// tables' folder, for the targets whose readers take their files from there.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "client/data/data_files.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "quiet_log.h"
#include "support/temp_dir.h"

// How often the word stands in the text, overlaps counted.
inline size_t wordCount(std::string_view text, std::string_view word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
    ++count;
  return count;
}

class FuzzDataFolder {
 public:
  // Mounts the folder at mountPoint (such as "/fuzzdata") and makes it the
  // data folder; false when the mount fails.
  bool mount(const char* mountPoint) {
    keepKernelLogPrivate();
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory(mountPoint);
    cvdata::SetDataDirectory(std::string(mountPoint) + "/");
    return q5Kernel_MountVFS(mountPoint, orvix::kernel::VFS_TYPE_PHYSICS, disk_.root().c_str());
  }
  void remove(const char* name) const { std::filesystem::remove(disk_.path() / name); }
  void write(const char* name, std::string_view bytes) const {
    std::ofstream out(disk_.path() / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  orvix::test::TempDir disk_;
};
