// The team head icons' request and change: 24 and 12 bytes with their
// fields in place, the target's nine bytes little-endian; a byte short or
// long is refused.
#include <gtest/gtest.h>

#include <vector>

#include "client/game/messages/team_head_icon_messages.h"
#include "least_length_check.h"
#include "support/capture_appender.h"

namespace cvgame::msg::test {
namespace {

// The number of the target goes out as one eight-byte little-endian value with the MPID's second
// part in the low half: 0x11 fills bytes 16 to 19 and 0xAABBCCDD bytes 20 to 23, after the type at
// 15. Bytes 6 to 13 stay zero because the request leaves them unset.
TEST(TeamHeadIconMessagesTest, TheRequestIsTwentyFourBytesWithSlotAt14AndTargetAt15) {
  SetTeamHeadIconRequest request;
  request.databaseId = 0x01020304;
  request.slot = 3;
  request.target = zephrin::HeadIconTarget(2, orvix::kernel::bxMPID{0xAABBCCDD, 0x11});
  const Bytes bytes = encoded(request);
  const Bytes expected = {0xEC, 0x04, 0x04, 0x03, 0x02, 0x01, 0, 0, 0,    0,    0,    0,
                          0,    0,    3,    2,    0x11, 0,    0, 0, 0xDD, 0xCC, 0xBB, 0xAA};
  EXPECT_EQ(bytes, expected);
  SetTeamHeadIconRequest read;
  ASSERT_EQ(decode(bytes.data(), static_cast<uint32_t>(bytes.size()), read), 24);
  EXPECT_EQ(read.target, request.target);
  checkLeastLengths({{"GMC2T_SET_TEAM_HEAD_ICON", bytes, 24, true}}, &reencodeTeamHeadIcon);
}

// The change has no database id, so the slot lies at 2, the type at 3 and the number 42 (0x2A) at
// 4 to 11.
TEST(TeamHeadIconMessagesTest, TheChangeIsTwelveBytesAndTheRoadReencodesIt) {
  const Bytes bytes = {0xED, 0x04, 7, 1, 0x2A, 0, 0, 0, 0, 0, 0, 0};
  SetTeamHeadIcon change;
  ASSERT_EQ(decode(bytes.data(), 12, change), 12);
  EXPECT_EQ(change.slot, 7);
  EXPECT_EQ(change.target, zephrin::HeadIconTarget(1, 42u));
  checkLeastLengths({{"GMT2C_SET_TEAM_HEAD_ICON", bytes, 12, true}}, &reencodeTeamHeadIcon);
  Bytes again;
  int count = 0;
  bool known = false;
  // The general reencode is given only the bytes, so it has to recognise the message by its id.
  EXPECT_TRUE(reencode(bytes.data(), 12, again, count, known));
  EXPECT_TRUE(known);
  EXPECT_EQ(again, bytes);
}

}  // namespace
}  // namespace cvgame::msg::test
