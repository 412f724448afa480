/*
 * Has gdb dump a live child process and checks the core, the log lines and the zipped report made
 * from it. The fixture starts the child before each test and afterwards ends its input, expecting
 * a normal exit. Dumps are written to one temporary folder while the child is given another, so a
 * listing of the first shows just what the dump code and the test put there.
 */
#include "orvix/crash/dump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "crash_support.h"
#include "support/cannot_run.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

using orvix::test::TempDir;
namespace fs = std::filesystem;

// An ELF file of type core (read from its head only: cores are large).
bool isCore(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char head[18] = {};
  in.read(head, sizeof head);
  // A missing file or one under 18 bytes fails the count first. Byte 16 is the low byte of the ELF
  // type field on a little-endian machine, where 4 means core.
  return in.gcount() == sizeof head &&
         std::string(head, 4) ==
             "\x7f"
             "ELF" &&
         head[16] == 4;
}

std::vector<std::string> namesIn(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  // A directory iterator gives no fixed order, so the names are sorted to compare with a literal
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// A small program that waits until its input ends. gdb is this test's
// child too, not the target's ancestor: where the system limits tracing to
// ancestors, the target allows any tracer.
class DumpTarget : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!orvix::test::programOnPath("gdb"))
      ORVIX_TEST_CANNOT_RUN("gdb is missing (it writes the dumps)");
    child_ = std::make_unique<orvix::test::WaitingProgram>(
        std::vector<std::string>{ORVIX_CRASH_CHILD, "wait", childDir_.root(), "/nonexistent"});
    // A dump must not begin before the child has reported that it is up.
    ASSERT_TRUE(child_->awaitLine("ready"));
  }
  void TearDown() override {
    // TearDown also runs when SetUp stopped early, and then there is no child. An exit code of 0
    // shows that the process was let go after the dump and not killed by it.
    if (child_) EXPECT_EQ(child_->finish(), 0) << "the dumped process must go on";
  }
  int target() const { return child_->pid(); }

  TempDir dir_;
  TempDir childDir_;
  orvix::test::CaptureAppender log_;
  // Declared last and so destroyed first: the child is gone before the log capture and its folder
  // are.
  std::unique_ptr<orvix::test::WaitingProgram> child_;
};

TEST_F(DumpTarget, WritesACoreAndTheProcessGoesOn) {
  const std::string path = dir_.file("pool.dmp");
  ASSERT_TRUE(orvix::crash::Dump::writeDump(path, target(), false));
  EXPECT_TRUE(isCore(path));
  // Full memory ignores the process's core filter, which leaves out e.g.
  // its shared file mappings: the core is at least as large.
  const std::string full = dir_.file("full.dmp");
  ASSERT_TRUE(orvix::crash::Dump::writeDump(full, target(), true));
  EXPECT_TRUE(isCore(full));
  EXPECT_GE(fs::file_size(full), fs::file_size(path));
}

TEST_F(DumpTarget, FailuresAreLoggedAndLeaveNoFile) {
  EXPECT_FALSE(orvix::crash::Dump::writeDump(dir_.file("no/folder/x.dmp"), target(), false));
  EXPECT_TRUE(log_.contains("[Dump::intialize]: Failed to create dump file '" +
                            dir_.file("no/folder/x.dmp")));
  const std::string path = dir_.file("x.dmp");
  // The number is 1,073,741,823, far above the highest process id Linux gives out (4,194,304).
  EXPECT_FALSE(orvix::crash::Dump::writeDump(path, 0x3fffffff, false));  // no such process
  EXPECT_TRUE(
      log_.contains("[Dump::intialize]: Failed to save dump file to '" + path + "' (error "));
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(DumpTarget, ReportZipsItsPartsAndDeletesThem) {
  dir_.write("system/log/run.log", "the run's log\n");
  dir_.write("orvix.log", "older log\n");
  orvix::crash::Dump dump("SMTP:someone@example.invalid", "Ver0000", "cv_clients", dir_.root());
  dump.setSystemReportTimeout(20000);
  dump.addFile(dir_.file("system/log/run.log"));
  dump.addFile("orvix.log");            // found in the kernel directory
  dump.addFile(dir_.file("gone.log"));  // dropped with its line
  // An empty name adds nothing, as the count of zip entries below shows.
  dump.addFile("");
  dump.setUserComment(u"it froze while loading");
  ASSERT_TRUE(dump.saveFiles(target(), false));
  EXPECT_TRUE(
      log_.contains("[Dump::saveFiles]: GetFullPathName <" + dir_.file("gone.log") + "> failed."));
  EXPECT_TRUE(log_.contains("UserComment: it froze while loading.\r\n"));

  ASSERT_EQ(dump.uploadFiles().size(), 1u);
  const std::string zip = dump.uploadFiles()[0];
  const std::string zipName = fs::path(zip).filename().string();
  // Cutting the 14 characters of "cv_clients.zip" off a name such as
  // "Ver0000-2026-3-5-7-8-9-cv_clients.zip" leaves "Ver0000-2026-3-5-7-8-9-", the stamp that the
  // other parts of the report carry too.
  const std::string prefix =
      zipName.substr(0, zipName.size() - std::string("cv_clients.zip").size());
  EXPECT_EQ(fs::path(zip).parent_path(), dir_.path());
  EXPECT_EQ(fs::path(zip).filename().string().rfind("Ver0000-", 0), 0u);
  EXPECT_EQ(namesIn(dir_),
            (std::vector<std::string>{fs::path(zip).filename().string(), "orvix.log", "system"}))
      << "copies, dump and env.txt are gone; the logs themselves stay";
  EXPECT_EQ(dir_.read("system/log/run.log"), "the run's log\n");

  const auto entries = orvix::test::readZip(zip);
  // Two logs, env.txt and the core; the file that was not found and the empty name have no entry.
  ASSERT_EQ(entries.size(), 4u);
  // Entry names are full paths without the leading slash, and the stamp is part of the file name:
  // "tmp/x/Ver0000-...-run.log".
  const std::string folder = dir_.root().substr(1) + "/" + prefix;
  EXPECT_EQ(entries.at(folder + "run.log"), "the run's log\n");
  EXPECT_EQ(entries.at(folder + "orvix.log"), "older log\n");
  const std::string env = entries.at(folder + "env.txt");
  EXPECT_NE(env.find("Kernel: Linux"), std::string::npos) << env;
  EXPECT_NE(env.find("Memory: "), std::string::npos) << env;
  EXPECT_NE(env.find("\r\nUserComment: it froze while loading\r\n"), std::string::npos) << env;
  const std::string core = entries.at(folder + "cv_clients.dmp");
  EXPECT_EQ(core.compare(0, 4,
                         "\x7f"
                         "ELF"),
            0);
}

TEST(Dump, MissingRecipientOrVersionSetsNothingUp) {
  orvix::test::CaptureAppender log;
  orvix::crash::Dump dump(nullptr, "Ver0000", "cv_clients", "/nonexistent");
  EXPECT_TRUE(log.contains("[Dump::Dump]: Invalid parameters."));
  // The constructor only logs the bad parameters, so the object exists and saveFiles has to refuse
  // by itself.
  EXPECT_FALSE(dump.saveFiles(1, false));
}

}  // namespace
