// A crash with the report window: the user's description reaches the
// report, the report reaches the loopback FTP server, and the second press
// ends the run. The window runs on an X display of the test's own, where no
// other program's windows come and go under xdotool's searches, and is
// driven by xdotool.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>

#include <filesystem>
#include <string>

#include "crash_support.h"
#include "support/cannot_run.h"
#include "support/temp_dir.h"
#include "support/x_display_server.h"

namespace {

using orvix::test::TempDir;
namespace fs = std::filesystem;

constexpr const char* kPassword = "w1ndow-Secret";

class CrashWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"gdb", "xdotool", "Xvfb", "/usr/bin/python3"})
      if (!orvix::test::programOnPath(tool))
        ORVIX_TEST_CANNOT_RUN(std::string(tool) + " is missing");
    const std::string refused = orvix::test::tracingOfParentRefused();
    if (!refused.empty()) ORVIX_TEST_CANNOT_RUN(refused);
    std::string error;
    ASSERT_TRUE(display_.startOwn(&error)) << error;
  }
  // xdotool's output; its --sync waits end after a minute at most.
  static std::string xdotool(const std::vector<std::string>& arguments) {
    std::vector<std::string> argv{"/usr/bin/timeout", "60", "/usr/bin/xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const auto result = orvix::test::runWithEnvironment(argv, {});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    std::string output = result.output;
    while (!output.empty() && output.back() == '\n') output.pop_back();
    return output;
  }

  // The window of that name, waited for: a window that vanishes while
  // xdotool walks the tree (the crash window's start makes and drops a
  // few) ends one search with BadWindow, which counts as not found yet.
  static std::string awaitWindow(const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
      const auto result = orvix::test::runWithEnvironment(
          {"/usr/bin/timeout", "60", "/usr/bin/xdotool", "search", "--sync", "--name", name}, {});
      std::string output = result.output;
      while (!output.empty() && output.back() == '\n') output.pop_back();
      if (result.exitCode == 0) return output;
      if (output.find("BadWindow") == std::string::npos ||
          std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "no window " << name << ": " << output;
        return "";
      }
    }
  }

  orvix::test::XDisplayServer display_;
  TempDir dir_;
  TempDir served_;
};

TEST_F(CrashWindow, SendSavesTheDescribedReportUploadsItAndEndsTheRun) {
  orvix::test::LoopbackFtpServer server(served_.root(), "crashes", kPassword);
  ASSERT_NE(server.port(), 0) << server.startLog();
  dir_.write("coreconfig.xml",
             "<config>\n<integer name=\"SEHDumpOnly\" value=\"0\" />\n<string name=\"SEHFtp\" "
             "value=\"crashes:" +
                 std::string(kPassword) + "@127.0.0.1/reports:" + std::to_string(server.port()) +
                 "\" />\n</config>\n");
  orvix::test::WaitingProgram child({ORVIX_CRASH_CHILD, "main", dir_.root(), ORVIX_CRASH_REPORTER},
                                    orvix::test::kCrashChildEnvironment);

  const std::string window = awaitWindow("^Crash report$");
  if (window.empty()) {
    // The child waits for its window; ended, the test ends too.
    kill(child.pid(), SIGKILL);
    FAIL() << "the crash window did not show";
  }
  xdotool({"windowfocus", "--sync", window});
  xdotool({"type", "--delay", "1", "opened the map twice"});
  xdotool({"key", "alt+s"});
  if (awaitWindow("^Crash report - sent$").empty()) {
    kill(child.pid(), SIGKILL);
    FAIL() << "the report was not sent";
  }
  xdotool({"key", "alt+x"});
  EXPECT_EQ(child.finish(), 0xD2) << "exit code 0xDDDDDDD2";

  std::string uploaded;
  for (const auto& entry : fs::directory_iterator(served_.path() / "reports"))
    uploaded = entry.path().string();
  ASSERT_NE(uploaded.find("-crash_child.zip"), std::string::npos) << uploaded;
  std::string env;
  for (const auto& [name, bytes] : orvix::test::readZip(uploaded))
    if (name.size() > 7 && name.compare(name.size() - 7, 7, "env.txt") == 0) env = bytes;
  EXPECT_NE(env.find("\r\nUserComment: opened the map twice\r\n"), std::string::npos) << env;

  std::string log;
  for (const auto& entry : fs::directory_iterator(dir_.path() / "log"))
    log = TempDir::readFile(entry.path());
  EXPECT_NE(log.find("UserComment: opened the map twice.\r\n"), std::string::npos) << log;
  EXPECT_NE(log.find("ACCESS VIOLATION"), std::string::npos);
  EXPECT_EQ(log.find(kPassword), std::string::npos) << "the upload's password reached the log";
}

}  // namespace
