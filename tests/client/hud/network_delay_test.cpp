// The network delays: the delay check's ping against the injected tick
// (with the unsigned wrap), the samples of its fields, the refusals that
// change nothing, the gateway delay, the averages and the real 0-ms ping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/network_delay_messages.h"
#include "client/hud/common/network_delay.h"
#include "client/hud/common/network_delay_scripts.h"
#include "support/capture_appender.h"

namespace hud_tests {
namespace {

using client::hud::NetworkDelay;
using cvgame::msg::Bytes;

// The delays live in one shared object, so it is reset before and after each test, and its clock
// is replaced by the member "now", which a test moves by hand.
class NetworkDelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    delay().resetForTest();
    delay().setTick([this] { return now; });
  }
  void TearDown() override {
    // The tick function holds the fixture's address and must be gone before the fixture is.
    delay().setTick({});
    delay().resetForTest();
  }
  static NetworkDelay& delay() { return NetworkDelay::Instance(); }
  // Builds a whole check message of 18 bytes. The defaults 7, 16 and 33 all differ, so a field
  // read from the wrong place shows up as a wrong value.
  static Bytes check(uint32_t tick, uint32_t roundTrip = 7, uint32_t serverFrame = 16,
                     uint32_t gatewayFrame = 33) {
    Bytes bytes;
    cvgame::msg::encode(cvgame::msg::NetworkDelayCheck{.tick = tick,
                                                       .serverRoundTrip = roundTrip,
                                                       .serverFrame = serverFrame,
                                                       .gatewayFrame = gatewayFrame},
                        bytes);
    return bytes;
  }
  int32_t take(const Bytes& bytes) {
    return delay().resiveCheckMessage(bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  uint32_t now = 0;
};

TEST_F(NetworkDelayTest, ACheckGivesThePingAndTakesItsFieldsFromOffsetsTenFourteenAndSix) {
  EXPECT_EQ(delay().getAverageDelay(), 0) << "before any check";
  now = 5120;
  ASSERT_EQ(take(check(5000)), 0);
  // The ping is the current tick less the echoed one: 5120 - 5000 = 120.
  EXPECT_EQ(delay().ping(), 120u);
  EXPECT_EQ(delay().serverRoundTrip(), 7u);
  EXPECT_EQ(delay().serverFrame(), 16u);
  EXPECT_EQ(delay().gatewayFrame(), 33u);
  EXPECT_EQ(delay().getAverageDelay(), 120);
  EXPECT_EQ(delay().averageServerRoundTrip(), 7);
  EXPECT_EQ(delay().averageServerFrame(), 16);
  EXPECT_EQ(delay().averageGatewayFrame(), 33);
  // The second check replaces every value of the first.
  now = 9000;
  ASSERT_EQ(take(check(8950, 11, 12, 13)), 0);
  EXPECT_EQ(delay().ping(), 50u);
  // The average follows the latest check alone: the mean of 120 and 50 would be 85, not 50.
  EXPECT_EQ(delay().getAverageDelay(), 50);
  EXPECT_EQ(delay().averageServerRoundTrip(), 11);
  EXPECT_EQ(delay().averageServerFrame(), 12);
  EXPECT_EQ(delay().averageGatewayFrame(), 13);
}

TEST_F(NetworkDelayTest, TheTicksDifferenceWrapsAsUnsigned32Bits) {
  // The tick passed the 32-bit end between the echo and now.
  now = 5;
  // From 0xFFFFFFFB it takes 5 steps to reach the wrap to 0 and 5 more to reach now, so the
  // unsigned difference is 10.
  ASSERT_EQ(take(check(0xFFFFFFFBu)), 0);
  EXPECT_EQ(delay().ping(), 10u);
  EXPECT_EQ(delay().getAverageDelay(), 10);
  // An echoed tick later than now.
  now = 100;
  ASSERT_EQ(take(check(110)), 0);
  // 100 - 110 is -10, which as an unsigned 32-bit value is 0xFFFFFFF6. It is neither refused nor
  // limited to zero.
  EXPECT_EQ(delay().ping(), 0xFFFFFFF6u);
}

TEST_F(NetworkDelayTest, ARealZeroMsPingIsASampleNotTheAbsenceOfOne) {
  now = 0;
  EXPECT_EQ(delay().getAverageDelay(), 0);
  now = 1120;
  ASSERT_EQ(take(check(1000)), 0);
  ASSERT_EQ(delay().getAverageDelay(), 120);
  now = 2000;
  ASSERT_EQ(take(check(2000, 1, 2, 3)), 0);
  EXPECT_EQ(delay().ping(), 0u);
  // A 0 could be mistaken for "no sample", which would leave the earlier average of 120. The
  // server round trip of 1 confirms that this check was taken.
  EXPECT_EQ(delay().getAverageDelay(), 0);
  EXPECT_EQ(delay().averageServerRoundTrip(), 1);
}

TEST_F(NetworkDelayTest, AShortLongOrMissingCheckIsRefusedAndChangesNothing) {
  now = 1120;
  ASSERT_EQ(take(check(1000)), 0);
  ASSERT_EQ(delay().getAverageDelay(), 120);
  now = 5000;
  const Bytes whole = check(4000, 70, 80, 90);
  // The extra byte makes the buffer 19 long, so both wrong lengths, one below and one above 18,
  // stay inside it.
  Bytes longer = whole;
  longer.push_back(0);
  for (uint32_t length : {17u, 19u}) {
    SCOPED_TRACE(length);
    // A new appender for each length makes the comparison demand exactly one error line per
    // refusal.
    orvix::test::CaptureAppender log;
    EXPECT_EQ(delay().resiveCheckMessage(longer.data(), length), -1);
    EXPECT_EQ(
        log.errorMessages(),
        std::vector<std::string>{"[NetworkDelay::resiveCheckMessage] Message Length Error!\r\n"});
  }
  // The length is right here, so only the null pointer can be the reason for the refusal.
  EXPECT_EQ(delay().resiveCheckMessage(nullptr, 18), -1);
  // The refused message carried 70, 80 and 90 and would have given a ping of 1000; everything
  // still comes from the first check.
  EXPECT_EQ(delay().ping(), 120u);
  EXPECT_EQ(delay().serverRoundTrip(), 7u);
  EXPECT_EQ(delay().serverFrame(), 16u);
  EXPECT_EQ(delay().gatewayFrame(), 33u);
  EXPECT_EQ(delay().getAverageDelay(), 120);
}

TEST_F(NetworkDelayTest, TheGatewaysEchoGivesTheGatewayDelayAndLeavesThePing) {
  now = 700;
  delay().onGatewayConnect(650);
  EXPECT_EQ(delay().gatewayDelay(), 50u);
  EXPECT_EQ(delay().ping(), 0u);
  EXPECT_EQ(delay().getAverageDelay(), 0);
  // The gateway delay of 700 - 650 = 50 is known already, but its average stays 0 until a check
  // has given a ping.
  EXPECT_EQ(delay().averageGatewayDelay(), 0) << "no ping sample yet";
  now = 1100;
  ASSERT_EQ(take(check(1000)), 0);
  EXPECT_EQ(delay().getAverageDelay(), 100);
  EXPECT_EQ(delay().averageGatewayDelay(), 50);
  // A later echo is read into the average on the next read.
  delay().onGatewayConnect(1090);
  EXPECT_EQ(delay().gatewayDelay(), 10u);
  EXPECT_EQ(delay().getAverageDelay(), 100);
  // The new echo gives 1100 - 1090 = 10 and replaces the 50, without another check and without
  // touching the ping average.
  EXPECT_EQ(delay().averageGatewayDelay(), 10);
}

TEST_F(NetworkDelayTest, TheMessageTablesRowReachesTheDelaysOnceLinked) {
  const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(1287);
  ASSERT_NE(row, nullptr);
  // The link is global state of the message table: while it is on, row 1287 passes its message to
  // the delays, here with a ping of 300 - 180 = 120.
  client::hud::linkNetworkDelayMessages(true);
  now = 300;
  const Bytes bytes = check(180);
  EXPECT_TRUE(cvgame::handlers::processRow(*row, nullptr, bytes.data(), 18));
  EXPECT_EQ(delay().getAverageDelay(), 120);
  {
    orvix::test::CaptureAppender log;
    // The refusal of a wrong length comes back through the row as false. The block ends this
    // capture before the next one starts.
    EXPECT_FALSE(cvgame::handlers::processRow(*row, nullptr, bytes.data(), 17));
  }
  client::hud::linkNetworkDelayMessages(false);
  orvix::test::CaptureAppender log;
  // The same valid message is refused once the link is off, and the last average stays as it was.
  EXPECT_FALSE(cvgame::handlers::processRow(*row, nullptr, bytes.data(), 18));
  EXPECT_EQ(delay().getAverageDelay(), 120);
}

}  // namespace
}  // namespace hud_tests
