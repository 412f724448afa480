#pragma once
// Fixture of the skill book's file tests: an in-memory file system that
// counts its opens, mounted as the engine's configuration folder
// ("/data/config/"), where the book reads its tables, and the log captured.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvix/engine/config.h"
#include "orvix/kernel/kernel_server.h"
#include "support/capture_appender.h"
#include "support/counting_fs.h"

namespace client::dialogs::test {

class SkillFilesTest : public ::testing::Test {
 public:
  void SetUp() override {
    q5Kernel_GetKernelServer()->Initialize();
    ASSERT_EQ(orvix::engine::Config::instance().getConfigPath(), "/data/config/");
    remount();
    ASSERT_NE(mount_->fs(), nullptr);
  }
  void TearDown() override { mount_.reset(); }

  // A fresh, empty folder with no opens counted.
  void remount() {
    mount_.reset();
    mount_ = std::make_unique<Mount>("/data/config");
  }

  void write(const std::string& name, const std::string& bytes) {
    ASSERT_TRUE(mount_->fs()->put(("/" + name).c_str(), bytes));
  }
  static std::string path(const std::string& name) { return "/data/config/" + name; }
  int opens() const { return mount_->fs()->opens; }

  // The log lines that hold the text.
  int logLines(const std::string& text) const {
    int lines = 0;
    for (const std::string& line : log_.messages())
      if (line.find(text) != std::string::npos) ++lines;
    return lines;
  }

  orvix::test::CaptureAppender log_;
  using Mount = orvix::test::AbstractFsMount<orvix::test::CountingFS>;
  std::unique_ptr<Mount> mount_;
};

}  // namespace client::dialogs::test
