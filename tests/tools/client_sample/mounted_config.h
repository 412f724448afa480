#pragma once
// The fixture of the tests that read the generated set's tables back through
// the client's own readers: the set's configuration folder mounted where the
// tables look for it ("/data/config/") while the test runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "sample_tree.h"
#include "support/data_config_mount.h"

namespace orvix::sample::test {

// The configuration folder of a generated set.
inline std::string ConfigFolder(const SampleTree& tree) {
  return (tree.data() / "data" / "config").string();
}

// A fixture of its own adds its steps after SampleConfigTest::SetUp and
// before its TearDown.
class SampleConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree_.ok()) << tree_.error();
    config_.emplace(ConfigFolder(tree_));
    ASSERT_TRUE(config_->mounted());
  }
  void TearDown() override { config_.reset(); }

  SampleTree tree_;
  std::optional<orvix::test::DataConfigMount> config_;
};

}  // namespace orvix::sample::test
