#pragma once
// The generated set's configuration folder mounted where the client's tables
// look for it ("/data/config/"), for as long as the object lives, and the
// fixture of the tests that read the tables back through the client's own
// readers.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/data/data_files.h"
#include "orvix/kernel/kernel_server.h"
#include "orvix/kernel/vfs/vfs.h"
#include "sample_tree.h"

namespace orvix::sample::test {

class MountedConfig {
 public:
  explicit MountedConfig(const SampleTree& tree) {
    q5Kernel_GetKernelServer()->Initialize();
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/config");
    const std::string folder = (tree.data() / "data" / "config").string();
    mounted_ = q5Kernel_MountVFS("/data/config", kernel::VFS_TYPE_PHYSICS, folder.c_str());
    cvdata::SetDataDirectory("/data/config/");
  }
  ~MountedConfig() {
    if (mounted_) q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/config");
  }
  MountedConfig(const MountedConfig&) = delete;
  MountedConfig& operator=(const MountedConfig&) = delete;

  bool mounted() const { return mounted_; }

 private:
  bool mounted_ = false;
};

// A test of the generated set with its configuration mounted; a fixture of
// its own adds its steps after SampleConfigTest::SetUp and before its
// TearDown.
class SampleConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.ok()) << tree_.error();
    config_.emplace(tree_);
    ASSERT_TRUE(config_->mounted());
  }
  void TearDown() override { config_.reset(); }

  SampleTree tree_;
  std::optional<MountedConfig> config_;
};

}  // namespace orvix::sample::test
