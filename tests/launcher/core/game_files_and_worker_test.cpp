// The game-file update and the worker of a game start.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

#include "game_files_fixture.h"
#include "launcher/core/game_file_update.h"
#include "launcher/core/launch_worker.h"
#include "platform/files.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace launcher::core {
namespace {

// Covers four cases in one list: two files not on disk, one present and current, and one of size
// 0. Only the first two may reach the server.
TEST_F(GameFilesTest, StaleFilesAreFetchedWithTheirTimesAndCurrentOnesLeftAlone) {
  server_.folder.write("pv_1.0.0.1/cv_clients", "client!");
  server_.folder.write("pv_1.0.0.1/data/a b.pak", "pak");
  cache_.write("system/same.dat", "12345");
  // Two seconds past the listed time still counts as current. The checks further down show that a
  // listed time three seconds past the file's makes it stale.
  platform::setFileTime(cache_.file("system/same.dat").c_str(), 1356608806 + 2);
  GameFileUpdate work = update();
  ASSERT_TRUE(
      ParseGameFileList("cv_clients;7;2012-12-27 19:46:46;data\\a b.pak;3;2012-12-27 19:46:46;"
                        "same.dat;5;2012-12-27 19:46:46;nothing;0;2012-12-27 19:46:46",
                        28800, work.files));
  EXPECT_EQ(UpdateGameFiles(work), GameFilesResult::kDone);
  // The version folder is put in front, the list's backslash has become a slash, and the space is
  // escaped. On disk the file keeps its plain name.
  EXPECT_EQ(server_.fetched,
            (std::vector<std::string>{"pv_1.0.0.1/cv_clients", "pv_1.0.0.1/data/a%20b.pak"}));
  EXPECT_EQ(cache_.read("system/data/a b.pak"), "pak");
  // The download hook sets the file's time from the list, which is why a file just fetched is
  // current. Without that time it would be fetched again at the next start.
  EXPECT_FALSE(GameFileNeedsUpdate(cache_.file("system/cv_clients"), 7, 1356608806));
  EXPECT_TRUE(GameFileNeedsUpdate(cache_.file("system/cv_clients"), 7, 1356608806 + 3));
  EXPECT_TRUE(GameFileNeedsUpdate(cache_.file("system/cv_clients"), 8, 1356608806));
  EXPECT_EQ(hints_[0], "check " + cache_.file("system/cv_clients") + " for update");
  EXPECT_EQ(hints_[1], "downloading " + cache_.file("system/cv_clients"));
  EXPECT_EQ(hints_.back(), cache_.file("system/nothing") + " is up to date")
      << "size 0: no look at the disk";
  EXPECT_EQ(reports_, (std::vector<std::string>{"ReportBIN1", "ReportBIN2", "ReportBIN2"}));
  // Pauses come only after a failed attempt, and none failed here.
  EXPECT_TRUE(pauses_.empty());
}

// Five attempts have four waits between them, doubling from 1000 to 8000 ms, with no wait after
// the last. The five requests all belong to the first file: once it has failed for good, the
// second is not tried.
TEST_F(GameFilesTest, AFileGetsFiveAttemptsThenTheUpdateEnds) {
  orvix::test::CaptureAppender log;
  GameFileUpdate work = update();
  work.files = {{"missing.exe", 9, 1356608806, ""}, {"after.dat", 9, 1356608806, ""}};
  EXPECT_EQ(UpdateGameFiles(work), GameFilesResult::kFailed);
  EXPECT_EQ(server_.fetched.size(), 5u);
  EXPECT_EQ(pauses_, (std::vector<uint32_t>{1000, 2000, 4000, 8000}));
  EXPECT_EQ(hints_.back(), "download " + cache_.file("system/missing.exe") + " failed.");
  EXPECT_TRUE(log.contains("<Error>"));
}

// The flag is raised inside the pause after the first failure, so the update must look at it again
// before the second attempt. The work holds just a pointer, so the flag has to outlive the update.
TEST_F(GameFilesTest, TheCancelFlagStopsBetweenAttempts) {
  std::atomic<bool> cancel{false};
  GameFileUpdate work = update();
  work.cancel = &cancel;
  work.files = {{"missing.exe", 9, 1356608806, ""}};
  work.pause = [&](uint32_t) { cancel = true; };
  EXPECT_EQ(UpdateGameFiles(work), GameFilesResult::kCancelled);
  EXPECT_EQ(server_.fetched.size(), 1u);
}

// The list is split at semicolons, empty parts are dropped, and what remains is joined again
// without a semicolon at the end.
TEST(GameFiles, OnlyHttpMirrorsAreUsed) {
  orvix::test::CaptureAppender log;
  EXPECT_EQ(UsableMirrors("http://a/;file:///etc/;;https://b/;ftp://c/"), "http://a/;https://b/");
  EXPECT_TRUE(log.contains("file:///etc/"));
  // A refused mirror's line shows no secrets of its address.
  EXPECT_EQ(UsableMirrors("ftp://user:pw1@c/?key=k2#t=3"), "");
  EXPECT_TRUE(log.contains("mirror ftp://***@c/?key=***#t=*** is not an http address"));
  for (const char* secret : {"pw1", "k2", "=3"}) EXPECT_FALSE(log.contains(secret)) << secret;
}

// Follows a whole start: cache folder, record file, download, then the program. The cache lies at
// gencache/<product id>/ below the root, so product "p1" gives gencache/p1/, and the program runs
// from its system folder.
TEST_F(WorkerTest, PreparesRecordsFilesAndStartsTheConfiguredProgram) {
  server_.folder.write("pv_1.0.0.1/cv_clients", "client!");
  const LaunchWorkerResult result = RunLaunchWorker(task());
  const std::string cache = home_.file("cache") + "/gencache/p1/";
  EXPECT_EQ(result.cacheFolder, cache);
  EXPECT_TRUE(result.clientStarted);
  // The environment "account=a" gains "not_embed=1;" because the fixture sets notEmbedded. The
  // fixture's hook builds this line and puts the cache folder last.
  EXPECT_EQ(started_, (std::vector<std::string>{cache + "system/cv_clients in " + cache +
                                                "system/ with account=a;not_embed=1; " + cache}));
  EXPECT_NE(home_.read("config/ov_launcher/config.xml").find(cache), std::string::npos);
  EXPECT_NE(std::filesystem::status(cache + "system/cv_clients").permissions() &
                std::filesystem::perms::owner_exec,
            std::filesystem::perms::none)
      << "the downloaded program may run";
  EXPECT_EQ(hints_.front(), "check cache dir.");
  EXPECT_EQ(hints_.back(), "start app ok.");
  EXPECT_EQ(reports_.back(), "launchBIN6");
}

// The first entry is valid and waiting on the server, yet it is not fetched. The list must be read
// in full before the first download, or a refused list would leave files behind.
TEST_F(WorkerTest, ABadNameInTheListStartsNothing) {
  orvix::test::CaptureAppender log;
  LaunchWorkerTask work = task();
  work.settings.fileList = "cv_clients;7;2012-12-27 19:46:46;../../.bashrc;1;2012-12-27 19:46:46";
  server_.folder.write("pv_1.0.0.1/cv_clients", "client!");
  const LaunchWorkerResult result = RunLaunchWorker(work);
  EXPECT_FALSE(result.clientStarted);
  EXPECT_TRUE(started_.empty());
  EXPECT_TRUE(server_.fetched.empty()) << "nothing is downloaded either";
}

TEST_F(WorkerTest, NoUrlsOrAFailedStartStopTheWay) {
  LaunchWorkerTask work = task();
  work.settings.haveDownloadUrls = false;
  EXPECT_FALSE(RunLaunchWorker(work).clientStarted);
  EXPECT_EQ(hints_.back(), "server urls not available.");

  // With the patch skipped the start is still tried, although nothing was downloaded. The hook
  // answers false and sets the error to 2, and that number must come through into the hint.
  work = task();
  work.settings.skipPatch = true;
  startWorks_ = false;
  EXPECT_FALSE(RunLaunchWorker(work).clientStarted);
  EXPECT_TRUE(server_.fetched.empty()) << "skippatch";
  const std::string program = home_.file("cache") + "/gencache/p1/system/cv_clients";
  EXPECT_EQ(hints_.back(), "start(" + program + ") failed, last error=2");
  EXPECT_EQ(reports_.back(), "CreateProcess9");

  // A program name that climbs out of the folder must not reach the start hook. The hook would
  // return false here anyway, so the empty record is what proves it, and the record is cleared
  // first for that reason.
  work.clientProgram = "../bin/sh";
  started_.clear();
  EXPECT_FALSE(RunLaunchWorker(work).clientStarted);
  EXPECT_TRUE(started_.empty());
}

}  // namespace
}  // namespace launcher::core
