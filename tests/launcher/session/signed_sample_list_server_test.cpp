// The start worker against the sample tree of scripts/run served by nginx:
// the page's list is signed with the key of the sample configuration, so
// the client starts; a game file or the signature changed on the server
// starts nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "launcher/core/game_file_update.h"
#include "launcher/core/launch_settings.h"
#include "launcher/core/launch_url.h"
#include "launcher/core/launch_worker.h"
#include "launcher/core/launcher_config.h"
#include "launcher/sample_page.h"
#include "launcher/sample_server.h"
#include "orvix/kernel/core_config.h"
#include "orvix/netio/connection_pool.h"
#include "orvix/netio/http_download.h"
#include "platform/files.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace launcher::core {
namespace {

class SignedSampleListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The download threads read their settings; the first read looks for
    // the kernel folder's settings file, which the tests do not have, and
    // logs that before the log is watched.
    orvix::kernel::CoreConfig::instance();
    std::string error;
    ASSERT_TRUE(server_.start(tree_, error)) << error;
    ASSERT_TRUE(LoadLauncherConfig(tree_.file("launcher.xml"), config_));
  }
  void TearDown() override { orvix::test::ResetSampleDownloads(); }

  // The settings of the sample page's launch link.
  LaunchSettings pageSettings() const { return orvix::test::SamplePageSettings(tree_); }

  LaunchWorkerTask task() {
    LaunchWorkerTask out;
    out.settings = pageSettings();
    out.recordFiles.userFile = home_.file("config/config.xml");
    out.clientProgram = config_.clientProgram;
    out.timeOffset = config_.patchTimeOffset;
    out.fileListKey = config_.fileListKey;
    out.roots = {{home_.file("cache"), false}};
    out.ownFolders = {home_.root()};
    out.download = DownloaderGameFileFetch(UsableMirrors(out.settings.patchUrl));
    out.pause = [](uint32_t) {};
    out.startClient = [this](const std::string& program, const std::string&,
                             const launcher::link::LinkStrings&, int&) {
      started_ = program;
      return true;
    };
    return out;
  }

  orvix::test::TempDir tree_, home_;
  orvix::test::SampleServer server_;
  LauncherConfig config_;
  std::string started_;
};

TEST_F(SignedSampleListTest, TheSampleListIsSignedAndItsClientStarts) {
  orvix::test::CaptureAppender log;
  ASSERT_EQ(config_.fileListKey.size(), 64u) << "the sample configuration carries the list's key";
  EXPECT_TRUE(RunLaunchWorker(task()).clientStarted);
  ASSERT_FALSE(started_.empty());
  EXPECT_EQ(orvix::test::TempDir::readBytes(started_),
            orvix::test::TempDir::readBytes(tree_.file("www/pv_1.0.0.1/ov_client_standin")));
  EXPECT_FALSE(log.contains("<Error>"));
  EXPECT_FALSE(log.contains("<Warn>"));
}

TEST_F(SignedSampleListTest, AChangedFileOrSignatureOnTheServerStartsNothing) {
  const std::string readme = tree_.file("www/pv_1.0.0.1/data/readme.txt");
  const std::string signature = tree_.file("www/pv_1.0.0.1/patchfilelist.sig");
  const struct {
    const char* name;
    std::function<void()> change;
    const char* logged;
  } cases[] = {
      {"a game file of the same size and time, other bytes",
       [&] {
         std::string bytes = orvix::test::TempDir::readFile(readme);
         bytes[0] ^= 1;
         tree_.write("www/pv_1.0.0.1/data/readme.txt", bytes);
         platform::setFileTime(readme.c_str(), 1356608806);
       },
       "data/readme.txt refused: its SHA-256 differs from the signed list."},
      {"the signature gone", [&] { std::filesystem::remove(signature); },
       "patchfilelist.sig could not be fetched: the game-file list is refused."},
  };
  for (const auto& c : cases) {
    orvix::test::CaptureAppender log;
    c.change();
    started_.clear();
    std::filesystem::remove_all(home_.file("cache"));
    EXPECT_FALSE(RunLaunchWorker(task()).clientStarted) << c.name;
    EXPECT_TRUE(started_.empty()) << c.name;
    EXPECT_TRUE(log.contains(c.logged)) << c.name;
  }
}

}  // namespace
}  // namespace launcher::core
