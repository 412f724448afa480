#include "orvix/kernel/logger.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "support/capture_appender.h"

namespace {

using namespace orvix::kernel;
using orvix::test::CaptureAppender;

TEST(Logger, LineHasTagTimeStampAndMessage) {
  CaptureAppender capture;
  LogInfo("[Test::line] value %d\r\n", 7);
  LogWarn("w\r\n");
  LogError("e\r\n");
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 3u);
  // "<Info>" MMDD "-" hhmmss " " mmm " " message
  const std::string shape = "<Info>####-###### ### [Test::line] value 7\r\n";
  ASSERT_EQ(lines[0].size(), shape.size()) << lines[0];
  for (size_t i = 0; i < shape.size(); ++i) {
    if (shape[i] == '#')
      EXPECT_TRUE(isdigit(static_cast<unsigned char>(lines[0][i]))) << lines[0];
    else
      EXPECT_EQ(lines[0][i], shape[i]) << lines[0];
  }
  EXPECT_EQ(lines[1].rfind("<Warn>", 0), 0u);
  EXPECT_EQ(lines[2].rfind("<Error>", 0), 0u);
}

TEST(Logger, MaskSelectsLevels) {
  CaptureAppender errorsOnly(LOG_ERROR);
  LogInfo("i\r\n");
  LogWarn("w\r\n");
  LogError("e\r\n");
  try {
    LogFatal("f\r\n");
  } catch (int) {
  }
  ASSERT_EQ(errorsOnly.lines().size(), 1u);
  EXPECT_EQ(errorsOnly.lines()[0].rfind("<Error>", 0), 0u);
}

TEST(Logger, FatalWritesBeforeThrowingZero) {
  CaptureAppender capture;
  int thrown = -1;
  try {
    LogFatal("[Test::fatal] stop %s\r\n", "now");
  } catch (int value) {
    thrown = value;
  }
  EXPECT_EQ(thrown, 0);
  EXPECT_TRUE(capture.contains("<Fatal>"));
  EXPECT_TRUE(capture.contains("stop now"));
}

TEST(Logger, RegistrationRules) {
  CaptureAppender capture(LOG_WARN);
  EXPECT_FALSE(LOGGER::instance().addAppender(nullptr, LOG_ALL, nullptr));
  EXPECT_FALSE(LOGGER::instance().addAppender(&capture, LOG_ALL, nullptr));
  LogInfo("not for a warn-only appender\r\n");
  EXPECT_TRUE(capture.lines().empty());  // the first mask stays
  EXPECT_TRUE(LOGGER::instance().removeAppender(&capture));
  EXPECT_FALSE(LOGGER::instance().removeAppender(&capture));
  EXPECT_TRUE(LOGGER::instance().addAppender(&capture, LOG_WARN, nullptr));
}

struct RefusingAppender : AppenderBase {
  bool open(void*) override { return false; }
  void write(const char*) override { ADD_FAILURE() << "refused appender got a line"; }
};

TEST(Logger, AppenderWhoseOpenFailsIsNotRegistered) {
  RefusingAppender refusing;
  EXPECT_FALSE(LOGGER::instance().addAppender(&refusing, LOG_ALL, nullptr));
  LogInfo("x\r\n");
  EXPECT_FALSE(LOGGER::instance().removeAppender(&refusing));
}

TEST(Logger, PercentInArgumentReachesAppenderUnchanged) {
  CaptureAppender capture;
  LogInfo("%s\r\n", "100% of %d and %s");
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].find(" 100% of %d and %s\r\n"), std::string::npos);
}

TEST(Logger, BufferGrowsWithLongFormatAndKeepsItsSize) {
  CaptureAppender capture;
  LogInfo("first\r\n");
  EXPECT_GE(LOGGER::instance().capacity(), 16384u);
  const std::string longFormat(20000, 'x');
  LogInfo("%s", longFormat.c_str());  // a short format does not grow it
  std::string format(20000, 'y');
  LogInfo(format.c_str(), 0);
  EXPECT_EQ(LOGGER::instance().capacity(), 21504u);
  LogInfo("short\r\n");
  EXPECT_EQ(LOGGER::instance().capacity(), 21504u);
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2].size(), std::string("<Info>0101-000000 000 ").size() + 20000);
}

TEST(Logger, LongArgumentIsCutAndTerminated) {
  CaptureAppender capture;
  const std::string huge(100000, 'z');
  LogInfo("%s", huge.c_str());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_LT(capture.lines()[0].size(), LOGGER::instance().capacity());
}

}  // namespace
