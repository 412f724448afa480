// Kernel start-up on servers of the test's own: folders, log file and its
// lines, code pages, the script hooks, the frame clock and the directory
// stack. Time comes from injected clocks.
#include "orvix/kernel/kernel_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <latch>
#include <string>
#include <thread>

#include "orvix/kernel/codepage.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/kernel_dir.h"
#include "orvix/kernel/kernel_hooks.h"
#include "orvix/kernel/kernel_start.h"
#include "orvix/kernel/res_loader.h"
#include "orvix/kernel/vfs/vfs.h"
#include "own_server_guard.h"
#include "platform/paths.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;
using orvix::test::TempDir;

// 2023-11-14 22:13:20 UTC.
constexpr int64_t kCalendar = 1700000000;
// Each server using this clock gets the same log name, 20231114-2213.log, whenever the test runs.
int64_t fixedCalendar() { return kCalendar; }

// Moved by hand in the tests, so frame intervals are exact numbers and no test has to wait.
uint32_t g_tick = 0;
uint32_t fakeTick() { return g_tick; }
uint32_t fakeSeconds() { return 77; }

// Local time in UTC, so that the log name is known; "logdir" points into a
// temporary folder for the lifetime of the fixture. The guard gives the
// test's server the log file and puts back what the process's server had.
class KernelStartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC0", 1);
    tzset();
    // The log folder and the clock have to be in place before Initialize, which makes the log file
    // and performs the first frame update at tick 1000.
    CoreConfig::instance().setStringVar("logdir", dir_.path().c_str());
    g_tick = 1000;
    server_.setClock({&fakeTick, &fixedCalendar, &fakeSeconds});
  }
  void TearDown() override {
    // Goes before the hooks are cleared, so a shutdown hook set by the test is still there when
    // the server stops.
    server_.Shutdown();
    SetKernelScriptHooks({});
  }

  std::string expectedLogPath() const {
    return (dir_.path() / "log" / "20231114-2213.log").string();
  }

  // Members are destroyed in reverse order: the server first, then the guard, and the folder
  // holding the log file last.
  TempDir dir_;
  orvix::test::OwnServerGuard guard_;
  q5KernelServer server_;
};

// A slash is added only when the folder ends in neither kind of separator. The backslash after
// "log" is part of this function's result; a server reports the same path with the separators of
// the platform, as expectedLogPath() shows. Without the fixture the time zone must be set here.
TEST(KernelLogPath, JoinsFolderAndNameWithOneSeparator) {
  setenv("TZ", "UTC0", 1);
  tzset();
  const struct {
    const char* folder;
    const char* path;
  } cases[] = {
      {"/srv/game", "/srv/game/log\\20231114-2213.log"},
      {"/srv/game/", "/srv/game/log\\20231114-2213.log"},
      {"/srv/game\\", "/srv/game\\log\\20231114-2213.log"},
      {"logs", "logs/log\\20231114-2213.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(KernelLogPath(c.folder, kCalendar), c.path) << c.folder;
  // Month, day, hour and minute keep two digits: 2024-01-02 03:04:05 UTC.
  EXPECT_EQ(KernelLogPath("/x", 1704164645), "/x/log\\20240102-0304.log");
}

// The listed folders belong to the virtual tree of this server, while the log file must be a real
// file on the disk.
TEST_F(KernelStartUp, CreatesFoldersAndTheLogFile) {
  ASSERT_TRUE(server_.Initialize());
  q5VFS* files = server_.GetFileSystem();
  ASSERT_NE(files, nullptr);
  for (const char* folder : {"/var", "/var/pool", "/var/pool/objects", "/var/log", "/tmp"})
    EXPECT_TRUE(files->IsDirectory(folder)) << folder;
  EXPECT_NE(server_.GetFactory(), nullptr);
  EXPECT_EQ(server_.GetLogPath(), expectedLogPath());
  EXPECT_TRUE(std::filesystem::is_regular_file(expectedLogPath()));
  EXPECT_STREQ(server_.GetKernelDir(), CapturedKernelDir());
}

TEST_F(KernelStartUp, LogsItsLinesIntoTheRunsFile) {
  // Begins with a different code page, so that the value 65001 checked below must come from the
  // configuration.
  SetInternalCodePage(936);
  CoreConfig::instance().setIntegerVar("codepage_internal", 65001);
  setenv("LC_ALL", "C.UTF-8", 1);
  CaptureAppender log;
  EXPECT_TRUE(InitKernelSystem(server_));
  // The configuration and the environment are shared by the process, so both settings are undone
  // before any check.
  CoreConfig::instance().setIntegerVar("codepage_internal", 0);
  unsetenv("LC_ALL");

  EXPECT_EQ(GetSystemCodePage(), 65001);
  EXPECT_EQ(GetInternalCodePage(), 65001);
  const std::string first =
      "[_InitKernelSystem]local = C.UTF-8 (65001), interal codepage=65001 \r\n";
  const std::string second = "Orvix kernel initialized.\n";
  EXPECT_TRUE(log.contains(first));
  EXPECT_TRUE(log.contains(second));
  // The same lines are in the file, after the UTF-8 signature.
  const std::string text = TempDir::readFile(expectedLogPath());
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF", 0), 0u);
  const size_t at = text.find(first);
  ASSERT_NE(at, std::string::npos);
  // "<Info>", the stamp "MMDD-hhmmss mmm" and a blank come before it.
  ASSERT_GE(at, 22u);
  // The 22 bytes are 6 for "<Info>", 15 for the stamp and 1 for the blank. The assertion above
  // keeps the unsigned `at - 22` from wrapping when the line stands too near the start.
  EXPECT_EQ(text.substr(at - 22, 6), "<Info>");
  EXPECT_NE(text.find(second), std::string::npos);
  // Numbers keep the "C" convention whatever the user's locale.
  char number[16];
  // printf takes its decimal separator from the numeric locale, so start-up must not hand that
  // part over to the user's locale.
  std::snprintf(number, sizeof number, "%.1f", 1.5);
  EXPECT_STREQ(number, "1.5");
}

// 950 differs from the default 936, so a start-up that reset the internal code page instead of
// keeping it would be noticed. The system code page is worked out separately and does fall back to
// 936.
TEST_F(KernelStartUp, InternalCodePageZeroKeepsTheCurrentOne) {
  SetInternalCodePage(950);
  CoreConfig::instance().setIntegerVar("codepage_internal", 0);
  setenv("LC_ALL", "C", 1);
  EXPECT_TRUE(InitKernelSystem(server_));
  unsetenv("LC_ALL");
  EXPECT_EQ(GetInternalCodePage(), 950);
  EXPECT_EQ(GetSystemCodePage(), 936);  // "C" has no known code set: the default
  // The internal code page outlives this test's server, so the usual value is put back.
  SetInternalCodePage(936);
}

TEST_F(KernelStartUp, SecondInitialisationChangesNothing) {
  ASSERT_TRUE(server_.Initialize());
  q5ObjectFactory* factory = server_.GetFactory();
  q5VFS* files = server_.GetFileSystem();
  const std::string logPath = server_.GetLogPath();
  const uint32_t frames = server_.GetFrameCount();
  // The first call also made the first frame update; the unchanged frame count shows that the
  // refused call does not make another.
  EXPECT_FALSE(server_.Initialize());
  EXPECT_EQ(server_.GetFactory(), factory);
  EXPECT_EQ(server_.GetFileSystem(), files);
  EXPECT_EQ(server_.GetLogPath(), logPath);
  EXPECT_EQ(server_.GetFrameCount(), frames);
}

TEST_F(KernelStartUp, LogFileThatCannotBeMadeLeavesStartUpGoing) {
  // A plain file stands where a folder is needed, so no "log" folder can be made below it.
  // Start-up still succeeds, and the empty log path is how a caller learns that there is no file.
  dir_.write("blocker", "a file where the log folder would be");
  CoreConfig::instance().setStringVar("logdir", dir_.file("blocker").c_str());
  EXPECT_TRUE(server_.Initialize());
  EXPECT_TRUE(server_.IsInitialized());
  EXPECT_EQ(server_.GetLogPath(), "");
}

TEST_F(KernelStartUp, WithoutLogdirTheLogLiesInLogUnderTheKernelDirectory) {
  CoreConfig::instance().setStringVar("logdir", "");
  ASSERT_TRUE(server_.Initialize());
  const std::string expected =
      platform::nativePath(std::string(CapturedKernelDir()) + "/log/20231114-2213.log");
  EXPECT_EQ(server_.GetLogPath(), expected);
  EXPECT_TRUE(std::filesystem::is_regular_file(expected));
  // Nothing stays behind in the working folder: the file, then its folders
  // when they are empty.
  std::error_code ignored;
  const std::filesystem::path log(expected);
  // The server still has the file open, and POSIX allows an open file to be unlinked. remove()
  // deletes a folder only when it is empty, so other logs stay, and the error code argument keeps
  // a failure from throwing.
  std::filesystem::remove(log, ignored);
  std::filesystem::remove(log.parent_path(), ignored);
}

// At namespace scope because the hooks are lambdas without captures.
int g_slotCalls = 0;
int g_shutdownCalls = 0;

// The shutdown hook runs once for each real stop: not for a server that was never started, and not
// again when Shutdown is repeated. The factory and the file system are gone afterwards, so their
// getters return null.
TEST_F(KernelStartUp, ScriptHooksRunAtStartAndShutdown) {
  g_slotCalls = g_shutdownCalls = 0;
  SetKernelScriptHooks({[] { ++g_slotCalls; }, [] { ++g_shutdownCalls; }});
  server_.Shutdown();  // not initialised: nothing runs
  EXPECT_EQ(g_shutdownCalls, 0);
  InitKernelSystem(server_);
  EXPECT_EQ(g_slotCalls, 1);
  EXPECT_EQ(g_shutdownCalls, 0);
  server_.Shutdown();
  EXPECT_EQ(g_shutdownCalls, 1);
  EXPECT_FALSE(server_.IsInitialized());
  EXPECT_EQ(server_.GetFactory(), nullptr);
  EXPECT_EQ(server_.GetFileSystem(), nullptr);
  server_.Shutdown();
  EXPECT_EQ(g_shutdownCalls, 1);
}

TEST_F(KernelStartUp, LogFileOutlivesShutdownAndClosesWithTheServer) {
  std::string logPath;
  {
    // A server of its own, because the file closes in the destructor and the fixture's server
    // would live until the test is over.
    q5KernelServer server;
    server.setClock({&fakeTick, &fixedCalendar, &fakeSeconds});
    ASSERT_TRUE(server.Initialize());
    logPath = server.GetLogPath();
    LogInfo("before shutdown\r\n");
    server.Shutdown();
    LogInfo("after shutdown\r\n");
    // The path stays readable after Shutdown, in keeping with the file that is still being
    // written.
    EXPECT_EQ(server.GetLogPath(), logPath);
  }
  LogInfo("after destruction\r\n");
  EXPECT_EQ(logPath, expectedLogPath());
  // Read only after the server is destroyed, so the three lines show where logging ends: the first
  // two are in the file and the third is not.
  const std::string text = TempDir::readFile(logPath);
  EXPECT_NE(text.find("before shutdown"), std::string::npos);
  EXPECT_NE(text.find("after shutdown"), std::string::npos);
  EXPECT_EQ(text.find("after destruction"), std::string::npos);
}

// ---- frame clock ------------------------------------------------------------

TEST_F(KernelStartUp, FrameClockAfterTwoUpdatesTenMillisecondsApart) {
  ASSERT_TRUE(server_.Initialize());  // the first update
  EXPECT_EQ(server_.GetFrameCount(), 1u);
  EXPECT_EQ(server_.GetFrameInterval(), 0u);
  EXPECT_EQ(server_.GetLastTick(), 1000u);
  g_tick += 10;
  server_.UpdateFrame();
  g_tick += 10;
  server_.UpdateFrame();
  EXPECT_EQ(server_.GetFrameInterval(), 10u);
  EXPECT_EQ(server_.GetFrameCount(), 3u);
  // The mean lags one update behind: the intervals were 0, 10 and 10, but the newest is not yet
  // among the samples. (0 + 0 + 10) / 3 is cut to 3, where counting the newest would give 6.
  EXPECT_EQ(server_.GetAverageInterval(), 3u);  // samples 0, 0 and 10
  EXPECT_EQ(server_.GetLastTick(), 1020u);
  EXPECT_EQ(server_.GetRunTime(), 77u);
}

// Whole-number division keeps the mean below 16 while a 0 from the start is still among the
// samples, so 16 is reached only once those have dropped out.
TEST_F(KernelStartUp, AverageClimbsToAConstantIntervalAndStaysThere) {
  ASSERT_TRUE(server_.Initialize());
  uint32_t reachedAt = 0;
  for (uint32_t update = 2; update <= 400; ++update) {
    g_tick += 16;
    server_.UpdateFrame();
    EXPECT_LE(server_.GetAverageInterval(), 16u) << "update " << update;
    if (reachedAt == 0 && server_.GetAverageInterval() == 16) reachedAt = update;
  }
  // Also fails when 16 was not reached at all, since reachedAt is then still 0.
  EXPECT_GT(reachedAt, 50u);
  EXPECT_EQ(server_.GetAverageInterval(), 16u);
}

TEST_F(KernelStartUp, IntervalSurvivesTheTickWrapping) {
  g_tick = 0xFFFFFFF0u;
  ASSERT_TRUE(server_.Initialize());
  // From 0xFFFFFFF0 it takes 16 ticks to the wrap and 16 more to 0x10, so unsigned subtraction
  // gives 0x20. A signed or wider difference would not.
  g_tick = 0x10;
  server_.UpdateFrame();
  EXPECT_EQ(server_.GetFrameInterval(), 0x20u);
}

TEST_F(KernelStartUp, FrameUpdateResetsTheUploadTime) {
  ASSERT_TRUE(server_.Initialize());
  // A global shared with other code, so a value is planted here and must be gone after one update.
  loadToDeviceTicks = 25;
  server_.UpdateFrame();
  EXPECT_EQ(loadToDeviceTicks.load(), 0u);
}

// Other threads (the render thread, the loaders) read the clock while the
// main thread updates it: both start at one latch, so nothing orders the
// update against the reads, and each read answers the value before or after.
TEST_F(KernelStartUp, FrameClockReadsBesideAnUpdateSeeOneFrameOrTheNext) {
  ASSERT_TRUE(server_.Initialize());
  g_tick += 10;
  // This update comes before the threads start so that the interval is 10 both before and after
  // the next one; with only the first update done it would still be 0.
  server_.UpdateFrame();
  std::latch start(2);
  uint32_t count = 0, tick = 0, interval = 0, average = 0, runTime = 0;
  std::thread reader([&] {
    start.arrive_and_wait();
    count = server_.GetFrameCount();
    tick = server_.GetLastTick();
    interval = server_.GetFrameInterval();
    average = server_.GetAverageInterval();
    runTime = server_.GetRunTime();
  });
  // The tick moves before the latch opens, which leaves only UpdateFrame running beside the reads.
  g_tick += 10;
  start.arrive_and_wait();
  server_.UpdateFrame();
  reader.join();
  // The results are read after join(), so they need no lock. Each value is checked by itself
  // because the five getters are separate calls: a count of 2 may come with a tick of 1020.
  EXPECT_TRUE(count == 2u || count == 3u) << count;
  EXPECT_TRUE(tick == 1010u || tick == 1020u) << tick;
  EXPECT_EQ(interval, 10u);
  EXPECT_LE(average, 10u);
  EXPECT_EQ(runTime, 77u);
  EXPECT_EQ(server_.GetFrameCount(), 3u);
}

// ---- directory stack ----------------------------------------------------------

TEST_F(KernelStartUp, DirectoryStackRestoresWithoutTouchingTheProcess) {
  ASSERT_TRUE(server_.Initialize());
  q5VFS* files = server_.GetFileSystem();
  const std::string processDirectory = platform::currentDirectory();
  char current[64];

  server_.PopCurrentDirectory();  // empty: nothing changes
  files->GetCurrentDirectory(current, sizeof current);
  EXPECT_STREQ(current, "/");

  // Two levels are pushed, "/" and then "/var/pool", and come back in reverse order. A third pop
  // finds the stack empty and leaves the directory alone, as the one at the top does.
  server_.PushCurrentDirectory();
  ASSERT_TRUE(files->SetCurrentDirectory("/var/pool"));
  server_.PushCurrentDirectory();
  ASSERT_TRUE(files->SetCurrentDirectory("/tmp"));
  EXPECT_EQ(server_.GetDirectoryStackDepth(), 2u);

  server_.PopCurrentDirectory();
  files->GetCurrentDirectory(current, sizeof current);
  EXPECT_STREQ(current, "/var/pool");
  server_.PopCurrentDirectory();
  files->GetCurrentDirectory(current, sizeof current);
  EXPECT_STREQ(current, "/");
  server_.PopCurrentDirectory();
  files->GetCurrentDirectory(current, sizeof current);
  EXPECT_STREQ(current, "/");
  // The current directory belongs to the virtual file system; the working directory of the process
  // must not follow it.
  EXPECT_EQ(platform::currentDirectory(), processDirectory);
}

TEST_F(KernelStartUp, DirectoryStackKeepsLongDirectoriesWhole) {
  ASSERT_TRUE(server_.Initialize());
  q5VFS* files = server_.GetFileSystem();
  std::string deep;
  // Ten names of 8 bytes and thirty of 9, slashes included, make 350 bytes, so a fixed buffer of
  // 260 or 300 would cut the path.
  for (int i = 0; i < 40; ++i) deep += "/folder" + std::to_string(i);  // over 300 bytes
  ASSERT_TRUE(files->ForceCreateDir(deep.c_str()));
  ASSERT_TRUE(files->SetCurrentDirectory(deep.c_str()));
  server_.PushCurrentDirectory();
  ASSERT_TRUE(files->SetCurrentDirectory("/"));
  server_.PopCurrentDirectory();
  // Called without a buffer, the function answers the size to allocate. The comparison goes
  // through c_str() so that a closing zero counted in that size does not matter.
  std::string current(files->GetCurrentDirectory(nullptr, 0), '\0');
  files->GetCurrentDirectory(current.data(), static_cast<uint32_t>(current.size()));
  EXPECT_EQ(std::string(current.c_str()), deep);
}

}  // namespace
