#pragma once
// A private disk folder mounted in the kernel's virtual file system for the
// length of one test (the kernel server initialised on first use), with the
// log captured and the internal code page restored afterwards.
#include <gtest/gtest.h>

#include <string>

#include "orvix/kernel/codepage.h"
#include "orvix/kernel/flat_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace zephrin::test {

class ConfigFolderTest : public ::testing::Test {
 protected:
  explicit ConfigFolderTest(std::string mountPoint = "/config")
      : mountPoint_(std::move(mountPoint)) {}

  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();  // false when already done
    q5Kernel_CreateDirectory(mountPoint_.c_str());
    ASSERT_TRUE(q5Kernel_MountVFS(mountPoint_.c_str(), orvix::kernel::VFS_TYPE_PHYSICS,
                                  disk_.path().c_str()));
    codePage_ = orvix::kernel::GetInternalCodePage();
    log_.clear();
  }
  void TearDown() override {
    orvix::kernel::SetInternalCodePage(codePage_);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS(mountPoint_.c_str());
  }

  // The virtual path of a file in the folder.
  std::string virtualPath(const std::string& name) const { return mountPoint_ + "/" + name; }

  // True when some captured line ends with exactly this message.
  bool logged(const std::string& message) const {
    for (const std::string& line : log_.messages())
      if (line == message) return true;
    return false;
  }

  std::string mountPoint_;
  orvix::test::TempDir disk_;
  orvix::test::CaptureAppender log_;
  int codePage_ = 936;
};

}  // namespace zephrin::test
