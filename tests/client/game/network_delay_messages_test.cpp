// The delay check's decoder: exactly 18 bytes with its four fields in
// place; one byte short or long is refused with its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/network_delay_messages.h"
#include "least_length_check.h"
#include "support/capture_appender.h"

namespace cvgame::msg::test {
namespace {

TEST(NetworkDelayMessagesTest, TheCheckIsEighteenBytesWithItsFieldsInPlace) {
  const NetworkDelayCheck check{
      .tick = 0x11223344, .serverRoundTrip = 7, .serverFrame = 16, .gatewayFrame = 33};
  const Bytes bytes = encoded(check);
  const Bytes expected = {0x07, 0x05, 0x44, 0x33, 0x22, 0x11, 7, 0, 0, 0, 16, 0, 0, 0, 33, 0, 0, 0};
  EXPECT_EQ(bytes, expected);
  NetworkDelayCheck read;
  ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), read), 18);
  EXPECT_EQ(read.tick, 0x11223344u);
  EXPECT_EQ(read.serverRoundTrip, 7u);
  EXPECT_EQ(read.serverFrame, 16u);
  EXPECT_EQ(read.gatewayFrame, 33u);
  checkLeastLengths({{"GM_A2C_NETWORK_DELAY_CHECK", bytes, 18, true}}, &reencodeNetworkDelay);
  // The road's reencode knows it too.
  Bytes again;
  int count = 0;
  bool known = false;
  EXPECT_TRUE(reencode(bytes.data(), 18, again, count, known));
  EXPECT_TRUE(known);
  EXPECT_EQ(again, bytes);
}

}  // namespace
}  // namespace cvgame::msg::test
