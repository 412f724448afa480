#include "orvix/kernel/logger.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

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

struct FlushCounter : AppenderBase {
  void write(const char*) override {}
  void flush() override { ++flushes; }
  int flushes = 0;
};

TEST(Logger, FlushReachesEveryRegisteredAppender) {
  FlushCounter errorsOnly, left;
  ASSERT_TRUE(LOGGER::instance().addAppender(&errorsOnly, LOG_ERROR, nullptr));
  ASSERT_TRUE(LOGGER::instance().addAppender(&left, LOG_ALL, nullptr));
  ASSERT_TRUE(LOGGER::instance().removeAppender(&left));
  LOGGER::instance().flush();
  EXPECT_EQ(errorsOnly.flushes, 1) << "whatever its levels";
  EXPECT_EQ(left.flushes, 0);
  EXPECT_TRUE(LOGGER::instance().removeAppender(&errorsOnly));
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

struct LogsAtThreadEnd {
  ~LogsAtThreadEnd() { LogInfo("thread end\r\n"); }
};

// A thread's objects go in the reverse order of their making: one made
// before the thread's first line is destroyed after the line buffer, as a
// static object that logs in its destructor is at the program's exit.
TEST(Logger, LineWrittenAfterTheThreadsBufferIsGoneStillArrives) {
  CaptureAppender capture;
  std::thread([] {
    thread_local LogsAtThreadEnd last;
    static_cast<void>(&last);
    LogInfo("thread start\r\n");
  }).join();
  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(" thread end\r\n"), std::string::npos) << lines[1];
}

TEST(Logger, LongArgumentIsCutAndTerminated) {
  CaptureAppender capture;
  const std::string huge(100000, 'z');
  LogInfo("%s", huge.c_str());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_LT(capture.lines()[0].size(), LOGGER::instance().capacity());
}

}  // namespace

namespace {

// A clock the test sets: the tick and the calendar seconds.
uint32_t loggerTick = 0;
int64_t fakeCalendar = 0;
uint32_t readFakeTick() { return loggerTick; }
int64_t readFakeCalendar() { return fakeCalendar; }

class LoggerClock : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    savedTz_ = tz ? tz : "";
    hadTz_ = tz != nullptr;
    setenv("TZ", "UTC0", 1);
    tzset();
  }
  void TearDown() override {
    LOGGER::instance().setClock(nullptr, nullptr);
    if (hadTz_)
      setenv("TZ", savedTz_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  // The time stamp of a line logged now: "MMDD-hhmmss mmm".
  std::string stampNow() {
    CaptureAppender capture;
    LogInfo("x\r\n");
    const std::string line = capture.lines().at(0);
    return line.substr(6, 15);
  }

  std::string savedTz_;
  bool hadTz_ = false;
};

TEST_F(LoggerClock, StampFollowsTheTickAcrossMidnightAndTheYear) {
  fakeCalendar = 1798761599;  // 2026-12-31 23:59:59 UTC
  loggerTick = 5000;
  LOGGER::instance().setClock(readFakeTick, readFakeCalendar);
  const struct {
    uint32_t tick;
    const char* stamp;
  } steps[] = {
      {5000, "1231-235959 000"}, {5999, "1231-235959 999"},  {6000, "0101-000000 000"},
      {6001, "0101-000000 001"}, {65000, "0101-000059 000"},
  };
  for (const auto& step : steps) {
    loggerTick = step.tick;
    EXPECT_EQ(stampNow(), step.stamp) << step.tick;
  }
}

TEST_F(LoggerClock, TickGoingBackTakesANewTimeBase) {
  fakeCalendar = 1781870400;  // 2026-06-19 12:00:00 UTC
  loggerTick = 0xFFFFFF00u;
  LOGGER::instance().setClock(readFakeTick, readFakeCalendar);
  loggerTick = 0xFFFFFFFFu;
  EXPECT_EQ(stampNow(), "0619-120000 255");
  // The counter wraps: the calendar is read again and the tick restarts.
  fakeCalendar = 1781870405;
  loggerTick = 10;
  EXPECT_EQ(stampNow(), "0619-120005 000");
  loggerTick = 1010;
  EXPECT_EQ(stampNow(), "0619-120006 000");
}

}  // namespace
