/*
 * Checks the log appender that writes to a file, mostly by sending lines through the process-wide
 * LOGGER and reading the file back. The fixture's add registers the appender, which opens its
 * file, and messages cuts the signature and time stamps from the content so that lines can be
 * compared exactly. The internal code page decides whether the file starts with a signature, so
 * tests that depend on it set it before the file is opened. Both the logger and that setting are
 * shared by the whole process, so the fixture's destructor undoes the changes to each.
 */
#include "orvix/kernel/appender_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "orvix/kernel/core_config.h"
#include "orvix/kernel/kernel_dir.h"
#include "own_server_guard.h"
#include "support/capture_appender.h"
#include "support/temp_dir.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;
using orvix::test::TempDir;

// The UTF-8 byte order mark.
const std::string kSignature = "\xEF\xBB\xBF";

// A file appender of its own (not the process-wide one) on a temporary
// folder, with "codepage_internal" put back afterwards.
class AppenderFileTest : public ::testing::Test {
 protected:
  AppenderFileTest() {
    CoreConfig::instance().tryGetIntegerVar("codepage_internal", &savedCodePage_);
  }
  ~AppenderFileTest() override {
    // The logger holds only a pointer to the appender, so the appender is taken out before the
    // members are destroyed. When a test has already removed it, the call just returns false.
    LOGGER::instance().removeAppender(&appender_);
    CoreConfig::instance().setIntegerVar("codepage_internal", savedCodePage_);
  }

  bool add(const std::string& path, uint32_t mask = LOG_ALL) {
    // The logger hands the path on to the appender's open. The cast is needed because that
    // parameter is not const.
    return LOGGER::instance().addAppender(&appender_, mask, const_cast<char*>(path.c_str()));
  }

  // The file's lines after the signature, each with its time stamp cut off.
  static std::string messages(std::string content) {
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // content begins with the signature.
    if (content.rfind(kSignature, 0) == 0) content.erase(0, kSignature.size());
    std::string result;
    size_t start = 0;
    while (start < content.size()) {
      size_t end = content.find('\n', start);
      // A last line without a line feed runs to the end of the content.
      end = end == std::string::npos ? content.size() : end + 1;
      const std::string line = content.substr(start, end - start);
      // The first '>' ends the tag, so one inside the message does no harm. The stamp after it is
      // 16 characters long: 4 for the date, a dash, 6 for the time, a space, 3 for the
      // milliseconds and a space.
      const size_t stamp = line.find('>');
      // "<Tag>MMDD-hhmmss mmm " is followed by the message
      result += line.substr(0, stamp + 1) + line.substr(stamp + 1 + 16);
      start = end;
    }
    return result;
  }

  // Declared before the appender, so it is destroyed after it and the folder outlives the appender
  // that writes into it.
  TempDir dir_;
  Appender_File appender_;
  int32_t savedCodePage_ = 0;
};

TEST_F(AppenderFileTest, LinesAreInTheFileWhileItIsStillOpen) {
  CoreConfig::instance().setIntegerVar("codepage_internal", 936);
  ASSERT_TRUE(add(dir_.file("run.log")));
  EXPECT_EQ(appender_.path(), dir_.file("run.log"));
  LogInfo("[Test::file] first %d\r\n", 1);
  // The percent signs come in through an argument and must reach the file unchanged, so the
  // finished text may not be used as a format again.
  LogWarn("%s\r\n", "100% sure, %d %s %n");
  LogError("old style\n");
  // Read with the appender still registered and its file open, so each line has to be written
  // through at once and not kept in a buffer until close.
  const std::string content = dir_.read("run.log");
  EXPECT_EQ(content.rfind("<Info>", 0), 0u) << "no signature expected";
  EXPECT_EQ(messages(content),
            "<Info>[Test::file] first 1\r\n"
            "<Warn>100% sure, %d %s %n\r\n"
            "<Error>old style\n");
}

TEST_F(AppenderFileTest, Utf8InternalCodePageWritesTheSignatureFirst) {
  CoreConfig::instance().setIntegerVar("codepage_internal", 65001);
  ASSERT_TRUE(add(dir_.file("utf8.log")));
  // The signature is written when the file is opened, before there is any line.
  EXPECT_EQ(dir_.read("utf8.log"), kSignature);
  LogInfo("\xE4\xB8\xAD\r\n");
  const std::string content = dir_.read("utf8.log");
  EXPECT_EQ(content.rfind(kSignature + "<Info>", 0), 0u);
  EXPECT_EQ(messages(content), "<Info>\xE4\xB8\xAD\r\n");
}

TEST_F(AppenderFileTest, FatalLineIsInTheFileBeforeTheThrow) {
  ASSERT_TRUE(add(dir_.file("fatal.log")));
  // Lives outside the try block and is filled only in the handler. If LogFatal did not throw its
  // int, it would stay empty and the comparison would fail.
  std::string seenInCatch;
  try {
    LogFatal("[Test::fatal] giving up %d\r\n", 3);
  } catch (int) {
    seenInCatch = dir_.read("fatal.log");
  }
  EXPECT_EQ(messages(seenInCatch), "<Fatal>[Test::fatal] giving up 3\r\n");
}

TEST_F(AppenderFileTest, MaskSelectsTheLinesOfTheFile) {
  // The mask is a set of level bits, so a file can take several levels. Info and warning lines are
  // skipped without a trace.
  ASSERT_TRUE(add(dir_.file("errors.log"), LOG_ERROR | LOG_FATAL));
  LogInfo("info\r\n");
  LogWarn("warn\r\n");
  LogError("error\r\n");
  EXPECT_EQ(messages(dir_.read("errors.log")), "<Error>error\r\n");
}

TEST_F(AppenderFileTest, PathRules) {
  // Backslashes are separators; "." and ".." of a rooted path are resolved.
  std::string windowsStyle = dir_.file("a.log");
  std::replace(windowsStyle.begin(), windowsStyle.end(), '/', '\\');
  ASSERT_TRUE(add(windowsStyle));
  EXPECT_EQ(appender_.path(), dir_.file("a.log"));
  LOGGER::instance().removeAppender(&appender_);

  // The folder "x" does not exist, so "x/.." has to be resolved in the text of the path and not on
  // the disk.
  ASSERT_TRUE(add(dir_.path().string() + "/./x/../b.log"));
  EXPECT_EQ(appender_.path(), dir_.file("b.log"));
  LOGGER::instance().removeAppender(&appender_);

  // Any other path lies in the kernel directory.
  const std::string relative =
      std::filesystem::relative(dir_.file("c.log"), q5Kernel_GetKernelDir()).string();
  ASSERT_TRUE(add(relative));
  // The relative path is joined to the kernel directory as it was given, with any ".." in it left
  // standing. Reading the file through the temporary folder below shows that both names lead to
  // the same place.
  EXPECT_EQ(appender_.path(), std::string(q5Kernel_GetKernelDir()) + "/" + relative);
  LogInfo("in c\r\n");
  EXPECT_EQ(messages(dir_.read("c.log")), "<Info>in c\r\n");
}

TEST_F(AppenderFileTest, ReopeningEmptiesTheFile) {
  ASSERT_TRUE(add(dir_.file("again.log")));
  LogInfo("before\r\n");
  LOGGER::instance().removeAppender(&appender_);
  // Opening the same path again starts with an empty file, so the line from before is gone.
  ASSERT_TRUE(add(dir_.file("again.log")));
  LogInfo("after\r\n");
  EXPECT_EQ(messages(dir_.read("again.log")), "<Info>after\r\n");
}

TEST_F(AppenderFileTest, FileThatCannotBeOpenedIsNotRegistered) {
  // A second appender on the same logger. It catches the error lines that the failing open writes,
  // and shows at the end that the others keep working.
  CaptureAppender capture;
  EXPECT_FALSE(add(dir_.file("missing/folder/x.log")));
  EXPECT_TRUE(capture.contains("<Error>"));
  EXPECT_TRUE(
      capture.contains("[Appender_File::open] cannot open " + dir_.file("missing/folder/x.log")));
  // False means that the appender was not in the logger: addAppender must not keep one whose open
  // failed.
  EXPECT_FALSE(LOGGER::instance().removeAppender(&appender_));
  EXPECT_FALSE(LOGGER::instance().addAppender(&appender_, LOG_ALL, nullptr));
  EXPECT_TRUE(capture.contains("[Appender_File::open] no log path.\r\n"));
  LogInfo("others still get lines\r\n");
  EXPECT_TRUE(capture.contains("others still get lines"));
}

// An open that fails, on a fresh appender or on one with a file, leaves it
// without a file and without a path: nothing is written, close finds nothing.
TEST_F(AppenderFileTest, FailedOpenForgetsThePath) {
  CaptureAppender capture;
  const std::string missing = dir_.file("missing/folder/x.log");
  // The first pass uses the fresh appender, the second opens a real file first. The order matters,
  // as the appender is the same one in both.
  for (const bool openBefore : {false, true}) {
    SCOPED_TRACE(openBefore);
    if (openBefore) {
      ASSERT_TRUE(appender_.open(const_cast<char*>(dir_.file("before.log").c_str())));
      ASSERT_EQ(appender_.path(), dir_.file("before.log"));
    }
    EXPECT_FALSE(appender_.open(const_cast<char*>(missing.c_str())));
    EXPECT_EQ(appender_.path(), "");
    EXPECT_TRUE(capture.contains("[Appender_File::open] cannot open " + missing));
    appender_.write("lost\r\n");
    EXPECT_FALSE(appender_.close());
  }
  // "before.log" was created by the second pass, and the lost line must not be in it. Going
  // through messages drops a signature, so the check holds under any internal code page.
  EXPECT_EQ(messages(dir_.read("before.log")), "");
  // A failing open does not create the folders that its path lacks.
  EXPECT_FALSE(std::filesystem::exists(dir_.file("missing")));
}

TEST_F(AppenderFileTest, CloseNeedsAnOpenFile) {
  EXPECT_FALSE(appender_.close());
  ASSERT_TRUE(add(dir_.file("close.log")));
  // Closing does not take the appender out of the logger. The line logged below still goes to it
  // and is dropped.
  EXPECT_TRUE(appender_.close());
  EXPECT_FALSE(appender_.close());
  LogInfo("not written\r\n");  // still registered, but without a file
  EXPECT_EQ(dir_.read("close.log"), "");
}

TEST_F(AppenderFileTest, DestroyedAppenderLeavesTheLogger) {
  // On the heap, so that it can be destroyed in the middle of the test. The fixture removes only
  // its own appender, so this one has to leave the logger in its destructor.
  auto temporary = std::make_unique<Appender_File>();
  ASSERT_TRUE(LOGGER::instance().addAppender(temporary.get(), LOG_ALL,
                                             const_cast<char*>(dir_.file("t.log").c_str())));
  LogInfo("kept\r\n");
  temporary.reset();
  LogInfo("after the appender is gone\r\n");  // must not reach freed memory
  EXPECT_EQ(messages(dir_.read("t.log")), "<Info>kept\r\n");
}

TEST(AppenderFileInstance, IsOneObjectWithoutAFile) {
  orvix::test::OwnServerGuard processLogFileOut;  // whoever opened it before
  EXPECT_EQ(&Appender_File::instance(), &Appender_File::instance());
  EXPECT_TRUE(Appender_File::instance().path().empty());
  EXPECT_FALSE(Appender_File::instance().close());
}

}  // namespace
