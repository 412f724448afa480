#pragma once
// The process's kernel server with two disk folders: one inside the
// installation's tree (the kernel directory, which is the test's working
// directory) and one outside it. Virtual paths made by a test are removed
// again in TearDown.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_config.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace orvix::test {

class KernelConfigFixture : public ::testing::Test {
 protected:
  KernelConfigFixture() : inside_(std::filesystem::path(q5Kernel_GetKernelDir())) {}

  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    ASSERT_TRUE(q5Kernel_SetCurrentDirectory("/"));
    log_.clear();
  }
  void TearDown() override {
    orvix::kernel::q5VFS* fs = q5Kernel_GetKernelServer()->GetFileSystem();
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      fs->UnmountVFS(it->c_str());
      fs->DeleteTree(it->c_str());
      fs->Delete(it->c_str());
    }
  }

  std::vector<std::string> messages() const { return log_.messages(); }

  // A virtual path this test uses; removed (unmounted, deleted) afterwards.
  const char* track(const std::string& path) {
    made_.push_back(path);
    return made_.back().c_str();
  }

  // Writes a file of the disk folder inside the installation's tree.
  void writeInside(const std::string& name, const std::string& bytes = "x") {
    std::filesystem::create_directories(std::filesystem::path(inside_.file(name)).parent_path());
    inside_.write(name, bytes);
  }

  // Writes an in-memory file of the virtual tree.
  static bool writeVirtual(const char* path, const std::string& bytes) {
    orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 2);
    if (file == nullptr) return false;
    const uint32_t written =
        q5Kernel_WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()));
    q5Kernel_CloseFile(file);
    return written == bytes.size();
  }

  // The whole content of a virtual file ("" when it cannot be opened).
  static std::string readVirtual(const char* path) {
    orvix::kernel::q5File* file = q5Kernel_OpenFile(path, 1);
    if (file == nullptr) return "";
    std::string text;
    char chunk[256];
    for (uint32_t count; (count = q5Kernel_ReadFile(file, chunk, sizeof chunk)) != 0;)
      text.append(chunk, count);
    q5Kernel_CloseFile(file);
    return text;
  }

  // Mounts the inside folder at a tracked virtual path.
  void mountInside(const std::string& vfs, const std::string& sub = "") {
    q5Kernel_CreateDirectory(track(vfs));
    const std::string folder = sub.empty() ? inside_.path().string() : inside_.file(sub);
    ASSERT_TRUE(q5Kernel_MountVFS(vfs.c_str(), orvix::kernel::VFS_TYPE_PHYSICS, folder.c_str()));
  }

  CaptureAppender log_;
  TempDir inside_;
  TempDir outside_;
  std::vector<std::string> made_;
};

}  // namespace orvix::test
