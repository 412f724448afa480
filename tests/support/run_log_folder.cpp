// Linked into the test programs that start the kernel: unless a test names
// its own "logdir", the kernel's run log goes to a private temporary folder,
// not into the program's working folder.
#include <gtest/gtest.h>

#include <cstring>

#include "orvix/kernel/core_config.h"
#include "support/temp_dir.h"

namespace {

class RunLogFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    auto& config = orvix::kernel::CoreConfig::instance();
    const char* named = config.getStringVar("logdir");
    if (named == nullptr || named[0] == '\0') config.setStringVar("logdir", folder_.root().c_str());
  }

 private:
  orvix::test::TempDir folder_;
};

[[maybe_unused]] ::testing::Environment* const registered =
    ::testing::AddGlobalTestEnvironment(new RunLogFolder);

}  // namespace
