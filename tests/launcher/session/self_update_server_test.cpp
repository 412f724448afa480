// The signed self-update through the HTTP downloader against nginx: the
// version file, the launcher and its signature fetched from the sample
// server, the origin replaced only when the signature matches.
#include <gtest/gtest.h>

#include "launcher/core/self_update.h"
#include "launcher/sample_server.h"
#include "launcher/signing_key.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace launcher::core {
namespace {

// Each test starts from an old launcher in home_ set up as version 4, while publish() puts version
// 5 into the tree that nginx serves. The configuration holds only the public half of key_, so the
// key passed to publish() decides whether the update is taken. The exec hook records the path in
// started_ and runs nothing.
class SelfUpdateServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(server_.start(tree_, error)) << error;
    origin_ = home_.write("bin/ov_launcher", "old launcher");
    config_.launcherVersion = 4;
    config_.versionUrl = server_.url("launcher/");
    config_.updateKey = key_.publicHex();
    hooks_.download = DownloaderFetch();
    hooks_.pause = [](uint32_t) {};
    hooks_.exec = [this](const std::string& program) { started_ = program; };
  }

  void publish(const orvix::test::SigningKey& signer) {
    char line[32];
    // The CRC is hex without leading zeros; the longest line, "5 ffffffff\n", has 11 characters
    // and fits the buffer.
    std::snprintf(line, sizeof line, "5 %x\n", orvix::test::crcOf(newLauncher_));
    tree_.write("www/launcher/ver.txt", line);
    tree_.write("www/launcher/5/ov_launcher", newLauncher_);
    // The signed bytes are "5\n" and then the file, so a signature made for another version number
    // would not match.
    tree_.write("www/launcher/5/ov_launcher.sig",
                signer.sign(orvix::test::updateMessage(5, newLauncher_)));
  }

  // Members are destroyed in reverse order, so server_ goes before the tree_ it serves.
  orvix::test::TempDir tree_, home_;
  orvix::test::SampleServer server_;
  orvix::test::SigningKey key_;
  const std::vector<uint8_t> newLauncher_ = std::vector<uint8_t>(300000, 0x7f);
  LauncherConfig config_;
  SelfUpdateHooks hooks_;
  std::string origin_;
  std::string started_;
};

TEST_F(SelfUpdateServerTest, ANewerSignedLauncherReplacesTheOriginAndStarts) {
  publish(key_);
  RunSelfUpdate(config_, origin_, hooks_);
  EXPECT_EQ(started_, origin_);
  EXPECT_EQ(orvix::test::TempDir::readBytes(origin_), newLauncher_);
}

TEST_F(SelfUpdateServerTest, ASignatureOfAnotherKeyKeepsTheOldLauncher) {
  orvix::test::CaptureAppender log;
  // Version and CRC are right here; only the signing key differs.
  publish(orvix::test::SigningKey());
  EXPECT_EQ(RunSelfUpdate(config_, origin_, hooks_), SelfUpdateResult::kKeptOld);
  EXPECT_TRUE(started_.empty());
  EXPECT_EQ(orvix::test::TempDir::readFile(origin_), "old launcher");
  EXPECT_TRUE(log.contains("signature does not match"));
}

}  // namespace
}  // namespace launcher::core
