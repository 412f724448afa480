// The sample tree of scripts/run with the client as the game, served by
// nginx: the page's "targetenv" carries the game server's address, the
// configuration names the program by its file name, and the start worker
// takes the program, its system files and its libraries from the signed
// list into the system folder and starts the program there. The
// generator refuses arguments it cannot use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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
#include "platform/child_process.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace launcher::core {
namespace {

// Runs the whole way from generator to start worker. files_ holds the sources, tree_ what the
// generator writes and nginx serves, and home_ what the worker writes.
class ClientTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    orvix::kernel::CoreConfig::instance();
    files_.folder("system");
    files_.write("system/coreconfig.xml",
                 "<config><integer name=\"MsgBuf\" value=\"1\"/></config>\n");
    files_.write("system/launcher_config.xml", "<config/>\n");
    // The two binaries differ in length and byte value, so a mixed-up or shortened copy fails the
    // comparison. They need not be runnable, since the test's startClient starts nothing.
    files_.write("cv_clients", std::string(3000, '\x7f'));
    files_.write("libsample_part.so", std::string(700, '\x33'));
    std::string error;
    ASSERT_TRUE(server_.start(tree_, error, files_.file("cv_clients"),
                              {"--server", "40123", "--system", files_.file("system"), "--lib",
                               files_.file("libsample_part.so")}))
        << error;
    // Possible only after start(), because the generator writes launcher.xml. A failed assertion
    // in SetUp() keeps the test body from running.
    ASSERT_TRUE(LoadLauncherConfig(tree_.file("launcher.xml"), config_));
  }
  // Sites and connection count are set through free functions and outlast the fixture, so they are
  // put back for the next test.
  void TearDown() override { orvix::test::ResetSampleDownloads(); }

  LaunchSettings pageSettings() const { return orvix::test::SamplePageSettings(tree_); }

  orvix::test::TempDir files_, tree_, home_;
  // Declared after the folders and so destroyed before them: nginx is stopped while its tree still
  // exists.
  orvix::test::SampleServer server_;
  LauncherConfig config_;
};

TEST_F(ClientTreeTest, TheClientItsFilesAndTheGameServerReachTheSystemFolder) {
  // The generator was given a full path; only the file name reaches the configuration.
  EXPECT_EQ(config_.clientProgram, "cv_clients");
  const LaunchSettings settings = pageSettings();
  EXPECT_NE(settings.targetEnv.find("client_patch_version=1.0.0.1;"), std::string::npos)
      << settings.targetEnv;
  // 40123 is the port passed with --server in SetUp(), not the one nginx listens on.
  EXPECT_NE(settings.targetEnv.find("game_server_ip=127.0.0.1;game_server_port=40123;"
                                    "game_server_version=1.0.0.1;"),
            std::string::npos)
      << settings.targetEnv;

  orvix::test::CaptureAppender log;
  LaunchWorkerTask task;
  task.settings = settings;
  task.recordFiles.userFile = home_.file("config/config.xml");
  task.clientProgram = config_.clientProgram;
  task.timeOffset = config_.patchTimeOffset;
  task.fileListKey = config_.fileListKey;
  task.roots = {{home_.file("cache"), false}};
  task.ownFolders = {home_.root()};
  // Uses the patch address from the page's settings, so the files really come over HTTP from
  // nginx.
  task.download = DownloaderGameFileFetch(UsableMirrors(task.settings.patchUrl));
  // Pauses the worker asks for take no time.
  task.pause = [](uint32_t) {};
  std::string program, folder;
  // Notes what would be started and reports success, so the run counts as started without a
  // process. The captured strings must live until RunLaunchWorker() returns.
  task.startClient = [&](const std::string& started, const std::string& in,
                         const launcher::link::LinkStrings&, int&) {
    program = started;
    folder = in;
    return true;
  };
  ASSERT_TRUE(RunLaunchWorker(task).clientStarted);
  // Joined without a separator, so the folder handed over has to end in a slash.
  EXPECT_EQ(program, folder + "cv_clients");
  const struct {
    const char* name;
    const char* source;
  } served[] = {{"cv_clients", "cv_clients"},
                {"coreconfig.xml", "system/coreconfig.xml"},
                {"launcher_config.xml", "system/launcher_config.xml"},
                {"libsample_part.so", "libsample_part.so"}};
  // Sources from system/ arrive directly beside the program: system/coreconfig.xml is looked for
  // as folder + "coreconfig.xml".
  for (const auto& [name, from] : served) {
    const std::string source = files_.file(from);
    EXPECT_EQ(orvix::test::TempDir::readBytes(folder + name),
              orvix::test::TempDir::readBytes(source))
        << name;
    // Each is a signed game file.
    EXPECT_NE(tree_.read("www/pv_1.0.0.1/patchfilelist.sha256").find(name), std::string::npos)
        << name;
  }
  EXPECT_FALSE(log.contains("<Error>"));
}

// The generator's exit code for the arguments after the program.
int generatorExit(const orvix::test::TempDir& out, const std::vector<std::string>& more) {
  // Port 8080 is only an argument for the generator; no server is started, so it may be in use.
  std::vector<std::string> arguments = {ORVIX_SAMPLE_TEMPLATES, out.root(), "8080",
                                        ORVIX_CLIENT_STANDIN};
  arguments.insert(arguments.end(), more.begin(), more.end());
  platform::ChildProcess child;
  int code = 0;
  // -1 matches no expected code, so a generator that could not be run does not pass for a refusal.
  if (!child.spawn({ORVIX_LAUNCHER_SAMPLE, arguments}, code) || !child.reap(code)) return -1;
  return code;
}

TEST(ClientTreeArguments, ArgumentsItCannotUseWriteNoTree) {
  // Code 2 stands for arguments wrong in themselves: a port out of range, trailing letters, a
  // missing value, an unknown option. Code 1 stands for well-formed options whose path does not
  // exist.
  const struct {
    std::vector<std::string> more;
    int code;
  } cases[] = {
      {{"--server", "0"}, 2},
      {{"--server", "65536"}, 2},
      {{"--server", "12ab"}, 2},
      {{"--server"}, 2},
      {{"--unknown"}, 2},
      {{"--lib", "/nonexistent/libnone.so"}, 1},
      {{"--system", "/nonexistent/folder"}, 1},
  };
  for (const auto& c : cases) {
    // A new folder for each case, so that a file found there can only come from this run.
    orvix::test::TempDir out;
    EXPECT_EQ(generatorExit(out, c.more), c.code) << c.more[0];
    EXPECT_FALSE(out.exists("launcher.xml")) << c.more[0];
    EXPECT_FALSE(out.exists("www/launcher/index.html")) << c.more[0];
  }
  orvix::test::TempDir out;
  // 65535 is the highest port and is accepted, while 65536 above is refused. This also shows that
  // the checks for absent files look in the right place.
  EXPECT_EQ(generatorExit(out, {"autostart", "--server", "65535"}), 0);
  EXPECT_TRUE(out.exists("launcher.xml"));
}

}  // namespace
}  // namespace launcher::core
