// Whole crashes: a child program crashes on purpose and the real crash
// reporter writes the report; and a dump on request while it goes on.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "crash_support.h"
#include "orvix/kernel/exception_handler.h"
#include "support/cannot_run.h"
#include "support/capture_appender.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

using orvix::test::TempDir;
namespace fs = std::filesystem;

std::string onlyFileIn(const fs::path& folder, const std::string& ending) {
  std::string found;
  std::error_code ignored;
  for (const auto& entry : fs::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    if (name.size() >= ending.size() &&
        name.compare(name.size() - ending.size(), ending.size(), ending) == 0) {
      if (!found.empty()) return "(more than one)";
      found = entry.path().string();
    }
  }
  return found;
}

// Where the report names the function as a frame's symbol, however the
// build type spelled it: qualified or not, with its parameters or without,
// or a part gcc split off ("main.cold"); npos when nowhere after from.
size_t frameInReport(const std::string& text, size_t from, const std::string& function) {
  const std::regex symbol("\n     ([^\n]*::)?" + function + "(\\.cold)?(\\(| \\+)");
  std::smatch found;
  if (!std::regex_search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), found,
                         symbol))
    return std::string::npos;
  return from + static_cast<size_t>(found.position(0));
}

// Whether gdb's backtrace has a frame of the function: "name (" with full
// debug information, "name()" with line tables only, "name[cold]" or
// "name.cold" for a part gcc split off.
bool gdbShowsFrame(const std::string& trace, const std::string& function) {
  return std::regex_search(trace, std::regex("[ :]" + function + "(\\.cold|\\[cold\\])? ?\\("));
}

class CrashChild : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!orvix::test::programOnPath("gdb"))
      ORVIX_TEST_CANNOT_RUN("gdb is missing (it writes the dumps)");
    const std::string refused = orvix::test::tracingOfParentRefused();
    if (!refused.empty()) ORVIX_TEST_CANNOT_RUN(refused);
  }
  orvix::test::RunResult run(const std::string& mode) {
    return orvix::test::runWithEnvironment(
        {ORVIX_CRASH_CHILD, mode, dir_.root(), ORVIX_CRASH_REPORTER},
        orvix::test::kCrashChildEnvironment);
  }
  // gdb's backtrace of the core.
  static std::string backtraceOf(const std::string& core) {
    return orvix::test::runWithEnvironment({"/usr/bin/gdb", "--batch", "--nx", "-c", core,
                                            ORVIX_CRASH_CHILD, "-ex", "thread apply all bt"},
                                           {})
        .output;
  }

  TempDir dir_;
};

struct CrashCase {
  const char* mode;
  const char* exception;  // name and detail as the report gives them
  const char* function;   // a frame of the program's own, its bare name
  bool faultingFrame;     // the function is the first frame
};

// One crash kind per test: each writes a core through gdb and reads it back,
// which takes tens of seconds on a busy machine, so each has a budget of its
// own.
class CrashKinds : public CrashChild, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CrashKinds, CrashesLeaveLogReportZipAndADumpGdbOpens) {
  const CrashCase& c = GetParam();
  const orvix::test::RunResult result = run(c.mode);
  EXPECT_EQ(result.exitCode, 254) << "exit code -2\n" << result.output;
  EXPECT_EQ(orvix::test::sanitizerReport(result.output), "");

  const std::string log = onlyFileIn(dir_.path() / "log", ".log");
  ASSERT_FALSE(log.empty()) << "no run log";
  const std::string text = TempDir::readFile(log);
  EXPECT_NE(text.find("Enable Expception handler.\r\n"), std::string::npos);
  const size_t report = text.find("Excpetion at: \r\n\r\nException Begin ====");
  ASSERT_NE(report, std::string::npos) << text;
  EXPECT_EQ(
      text.compare(text.find("====\r\n", report) + 6, std::string(c.exception).size(), c.exception),
      0)
      << text;
  // The stack starts at the faulting frame (the handler's frames are left
  // out) and has files and lines.
  const size_t first = text.find("\n 0\n", report);
  ASSERT_NE(first, std::string::npos) << text;
  const size_t function = frameInReport(text, report, c.function);
  EXPECT_NE(function, std::string::npos) << text;
  if (c.faultingFrame) {
    EXPECT_LT(function, text.find("\n 1\n", report)) << text;
  }
  EXPECT_NE(text.find("crash_child.cpp("), std::string::npos) << text;
  EXPECT_EQ(text.find("onFatalSignal"), std::string::npos) << "handler frames in the report";
  EXPECT_NE(text.find("Exception End   ===="), std::string::npos);

  const std::string zip = onlyFileIn(dir_.path(), "-crash_child.zip");
  ASSERT_FALSE(zip.empty()) << text;
  ASSERT_NE(zip, "(more than one)");
  EXPECT_TRUE(onlyFileIn(dir_.path(), ".dmp").empty()) << "the dump went into the zip";
  const auto entries = orvix::test::readZip(zip);
  std::string core;
  for (const auto& [name, bytes] : entries)
    if (name.size() > 16 && name.compare(name.size() - 16, 16, "-crash_child.dmp") == 0)
      core = bytes;
  ASSERT_FALSE(core.empty()) << "no dump in the zip";
  EXPECT_EQ(entries.size(), 3u) << "dump, env.txt and the log copy";
  const std::string corePath = dir_.write("extracted.core", core);
  const std::string trace = backtraceOf(corePath);
  EXPECT_TRUE(gdbShowsFrame(trace, c.function)) << trace;
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, CrashKinds,
    ::testing::Values(CrashCase{"main", "ACCESS VIOLATION  write attempt to address 0x00000010 ",
                                "crashInMainThread", true},
                      CrashCase{"worker", "ACCESS VIOLATION  read attempt to address 0x00000018 ",
                                "crashInWorkerThread", true},
                      CrashCase{"abort", "Assert ", "main", false},
                      // Only an alternate signal stack lets the handler run at all here.
                      CrashCase{"overflow", "STACK OVERFLOW \n", "overflowTheStack", true}),
    [](const ::testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.mode); });

// The C++ runtime's pure virtual call goes through the kernel's handler:
// logged, thrown, and (as nothing catches it) ended by an abort whose report
// follows the line.
TEST_F(CrashChild, APureVirtualCallIsLoggedBeforeItsReport) {
  const orvix::test::RunResult result = run("purecall");
  EXPECT_EQ(result.exitCode, 254) << "exit code -2\n" << result.output;
  EXPECT_EQ(orvix::test::sanitizerReport(result.output), "");
  const std::string log = onlyFileIn(dir_.path() / "log", ".log");
  ASSERT_FALSE(log.empty()) << "no run log";
  const std::string text = TempDir::readFile(log);
  const size_t line = text.find("Pure virtual call detected!\n");
  const size_t report = text.find("Excpetion at: \r\n\r\nException Begin ====");
  ASSERT_NE(line, std::string::npos) << text;
  ASSERT_NE(report, std::string::npos) << text;
  EXPECT_LT(line, report);
  EXPECT_NE(text.find("====\r\nAssert \n 0\n", report), std::string::npos) << text;
  EXPECT_NE(frameInReport(text, report, "cornersOf"), std::string::npos) << "the call's frame\n"
                                                                         << text;
}

TEST_F(CrashChild, SaveADumpWritesItsFileAndTheProgramGoesOn) {
  const orvix::test::RunResult result = run("dump");
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("dump written"), std::string::npos);
  const std::string core = onlyFileIn(dir_.path(), ".dmp");
  ASSERT_FALSE(core.empty());
  ASSERT_NE(core, "(more than one)");
  EXPECT_EQ(fs::path(core).filename().string().rfind("pool20", 0), 0u) << core;
  const std::string trace = backtraceOf(core);
  EXPECT_NE(trace.find("dumpAndGoOn"), std::string::npos) << trace;
  EXPECT_TRUE(onlyFileIn(dir_.path(), ".zip").empty()) << "a dump on request is not zipped";
}

TEST(SaveADump, WithoutTheReporterFailsWithAnErrorLine) {
  orvix::test::CaptureAppender log;
  orvix::kernel::SetCrashReporterPath("/nonexistent/orvix-crash-reporter");
  EXPECT_FALSE(SaveADump("pool"));
  EXPECT_TRUE(log.contains(
      "[SaveADump] Cannot start the crash reporter /nonexistent/orvix-crash-reporter.\r\n"));
  orvix::kernel::SetCrashReporterPath(nullptr);
}

}  // namespace

namespace {

TEST(ExceptionHandler, SwitchedOffItInstallsNothingAndLogsNothing) {
  orvix::test::CaptureAppender log;
  struct sigaction before {};
  sigaction(SIGSEGV, nullptr, &before);
  orvix::kernel::EnableExceptionHandler();  // "SEH" is not set in this program
  struct sigaction after {};
  sigaction(SIGSEGV, nullptr, &after);
  EXPECT_FALSE(orvix::kernel::GetCrashSwitches().handlerOn);
  EXPECT_EQ(after.sa_sigaction, before.sa_sigaction);
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
