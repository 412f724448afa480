/*
 * Checks the counting of rounded seconds, the message totals with their minute report, and the
 * string formatter. SecondCounter and MessageStatistics take their tick as a function, so the
 * tests move time by writing fakeNow, which fakeTick returns. The tests share that variable, and
 * those that use it set it before they build their object. For the statistics, message builds the
 * bytes and count hands them over; a report is written only from within such a call, never by time
 * passing alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec_bytes.h"
#include "support/capture_appender.h"
#include "zephrin/message_stats.h"
#include "zephrin/server_clock.h"
#include "zephrin/string_format.h"

namespace zephrin::test {
namespace {

uint32_t fakeNow = 0;
uint32_t fakeTick() { return fakeNow; }

TEST(SecondCounterTest, CountsRoundedSecondsOnTopOfItsBase) {
  fakeNow = 5000;
  SecondCounter clock(&fakeTick);
  // Until start is called both answers are 0, even for an explicit tick.
  EXPECT_EQ(clock.totalSeconds(), 0u);
  EXPECT_EQ(clock.elapsedSeconds(9000), 0u);
  clock.start(1000);
  struct Case {
    uint32_t after;
    uint32_t seconds;
  } cases[] = {{0, 0}, {499, 0}, {500, 1}, {1499, 1}, {1500, 2}, {2500, 3}};
  // Half a second rounds up: 499 ms give (499 + 500) / 1000 = 0 and 500 ms give 1. The base of
  // 1000 is added to the total only.
  for (const Case& c : cases) {
    fakeNow = 5000 + c.after;
    EXPECT_EQ(clock.elapsedSeconds(), c.seconds) << c.after;
    EXPECT_EQ(clock.totalSeconds(), 1000 + c.seconds) << c.after;
  }
  // An explicit tick before the start gives the unsigned difference.
  EXPECT_EQ(clock.elapsedSeconds(4000), static_cast<uint32_t>((4294966296ull + 500) / 1000));
  // Across the tick's wrap.
  fakeNow = 0xFFFFFF00u;
  clock.start(7);
  // 256 ms before the wrap and 3840 after it make 4096 ms, which round to 4 seconds.
  fakeNow = 0x00000F00u;
  EXPECT_EQ(clock.totalSeconds(), 7u + 4u);
  // The largest difference neither overflows nor wraps to a small number.
  EXPECT_EQ(clock.elapsedSeconds(0xFFFFFEFFu), 4294967u);
}

TEST(SecondCounterTest, TheServerClockIsZeroUntilStarted) {
  // The server clock is one object for the whole process, so another test may have started it
  // already; the zero is checked only if it is not running.
  if (!serverClock().running()) EXPECT_EQ(getServerTime(), 0u);
  serverClock().start(4242);
  // Time may pass between the two calls, so only a lower bound holds.
  EXPECT_GE(getServerTime(), 4242u);
  EXPECT_EQ(&serverClock(), &serverClock());
}

// The id fills the first two bytes and zeros follow up to the size, which may also cut the text
// shorter than the id. A script id goes into bytes 8 and 9, low byte first, and is left out of a
// message under 10 bytes.
std::string message(uint16_t id, uint32_t size, int scriptId = -1) {
  CodecBytes bytes;
  bytes.u16(id);
  std::string text = bytes.str();
  text.resize(size, '\0');
  if (scriptId >= 0 && size >= 10) {
    text[8] = static_cast<char>(scriptId & 0xFF);
    text[9] = static_cast<char>(scriptId >> 8);
  }
  return text;
}

void count(MessageStatistics& stats, const std::string& bytes) {
  stats.count(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

TEST(MessageStatisticsTest, KeysTotalsAndTheMinuteReport) {
  orvix::test::CaptureAppender log;
  fakeNow = 0xFFFF0000u;  // the minute runs across the tick's wrap
  MessageStatistics stats(&fakeTick);
  count(stats, message(100, 40));
  // A message 795 that is long enough is counted by its script id, under 10000 + 7. The one of 9
  // bytes stays under 795, and the single byte below, too short for an id, goes under 0.
  count(stats, message(795, 20, 7));
  count(stats, message(795, 9));  // too short for its script id
  count(stats, message(100, 0 + 2));
  count(stats, std::string("\x05", 1));
  EXPECT_EQ(stats.total().count, 5u);
  EXPECT_EQ(stats.total().bytes, 40u + 20 + 9 + 2 + 1);
  EXPECT_EQ(stats.perKey().at(100).count, 2u);
  EXPECT_EQ(stats.perKey().at(100).bytes, 42u);
  EXPECT_EQ(stats.perKey().at(10007).bytes, 20u);
  EXPECT_EQ(stats.perKey().at(795).bytes, 9u);
  EXPECT_EQ(stats.perKey().at(0).count, 1u);
  EXPECT_TRUE(log.lines().empty());

  fakeNow += 60000;  // exactly a minute: no report yet
  count(stats, message(3, 2));
  EXPECT_TRUE(log.lines().empty());
  // The report needs more than 60000 ms. The message that sets it off is already in the figures:
  // 42 of 76 bytes are 55.263158 percent, and 2 of 7 messages 28.571429.
  fakeNow += 1;
  count(stats, message(3, 2));
  const std::vector<std::string> lines = log.messages();
  ASSERT_EQ(lines.size(), 5u);  // five keys, fewer than ten
  EXPECT_EQ(lines[0],
            "[statMsg]size rank <1> msg 100 size percent:55.263158, count:2 percent "
            "28.571429\r\n");
  EXPECT_EQ(lines[1].substr(0, 33), "[statMsg]size rank <2> msg 10007 ");
  // The next report waits another minute.
  log.clear();
  // This step crosses the tick's wrap, and exactly a minute after the last report there is still
  // no new one.
  fakeNow += 60000;
  count(stats, message(3, 0));
  EXPECT_TRUE(log.lines().empty());
}

TEST(MessageStatisticsTest, ReportsAtMostTenKeys) {
  orvix::test::CaptureAppender log;
  fakeNow = 1;
  MessageStatistics stats(&fakeTick);
  // Id n gets 2 + n bytes, so the sizes rank the ids from 12 down. The call that sets off the
  // report adds 2 bytes to id 12, which leads already. Ten lines then end at id 3, and ids 1 and 2
  // are left out.
  for (uint16_t id = 1; id <= 12; ++id) count(stats, message(id, 2 + id));
  fakeNow += 60001;
  count(stats, message(12, 2));
  const std::vector<std::string> lines = log.messages();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0].substr(0, 29), "[statMsg]size rank <1> msg 12");
  EXPECT_EQ(lines[9].substr(0, 29), "[statMsg]size rank <10> msg 3");
}

TEST(StringFormatTest, FormatsEmptiesAndRefusesNull) {
  std::string out = "old";
  // A null format returns false but still empties the output, so the old text does not survive a
  // failure. An empty result, as in the next call, counts as success.
  EXPECT_FALSE(StringFormat(out, nullptr));
  EXPECT_EQ(out, "");
  out = "old";
  EXPECT_TRUE(StringFormat(out, "%s", ""));
  EXPECT_EQ(out, "");
  // The result of more than 300 characters must come out whole, with the parts after the long one
  // intact.
  EXPECT_TRUE(StringFormat(out, "%d-%s-%.2f", 7, std::string(300, 'x').c_str(), 1.5));
  EXPECT_EQ(out, "7-" + std::string(300, 'x') + "-1.50");
}

}  // namespace
}  // namespace zephrin::test
