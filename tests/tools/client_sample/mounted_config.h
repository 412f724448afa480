#pragma once
// The fixture of the tests that read the generated set's tables back through
// the client's own readers: the set's configuration folder mounted where the
// tables look for it ("/data/config/") while the test runs.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client/data/icon_res.h"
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

// The same with the icon table read afresh from the set by each test.
class SampleIconsTest : public SampleConfigTest {
 protected:
  void SetUp() override {
    SampleConfigTest::SetUp();
    if (HasFatalFailure()) return;
    cvdata::CIconRes::instance().Unload();
  }
  void TearDown() override {
    cvdata::CIconRes::instance().Unload();
    SampleConfigTest::TearDown();
  }

  // The icon is a row of icon.xml (not the default entry) whose picture
  // the set serves.
  void expectIconOfTheSet(int32_t id) {
    SCOPED_TRACE(id);
    cvdata::CIconRes& icons = cvdata::CIconRes::instance();
    icons.Load();
    ASSERT_EQ(icons.icons().count(id), 1u);
    const cvdata::IconEntry& entry = icons.icons().at(id);
    EXPECT_GT(entry.width, 0);
    EXPECT_FALSE(tree_.served(entry.file).empty()) << entry.file;
  }
};

}  // namespace orvix::sample::test
