// The decoders of the game object's team messages and of the marriage and
// wedding messages at their least length: one byte less is refused with
// the message's line and leaves nothing, the length itself is read whole
// and encodes to the same bytes, one byte more is read as far as the
// fields go (refused where the length is exact); a team name ends at its
// 40 bytes, a giver's name at its 0, and an announcement of 257 bytes is
// refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/marriage_messages.h"
#include "client/game/messages/team_request_messages.h"
#include "least_length_check.h"
#include "support/capture_appender.h"

namespace cvgame::msg::team_marriage_test {
namespace {

using test::encoded;
using Sample = test::LeastLengthSample;

std::vector<Sample> samples() {
  const Mpid who{{7, 1}};
  const Mpid team{{70, 1}};
  return {
      {"GMA2C_PLAYER_TEAMREQUEST", encoded(TeamRequest{.requester = who}), 10, true},
      {"GMC2A_PLAYER_TEAMANSWER", encoded(TeamAnswer{.requester = who, .code = 44}), 12, true},
      {"GMA2C_PLAYER_TEAMCREATE", encoded(PlayerTeamCreate{.creator = who, .team = team}), 18,
       false},
      {"GMA2C_PLAYER_TEAMINFO", encoded(PlayerTeamInfo{.player = who, .team = team, .announce = 1}),
       20, false},
      {"GMA2C_PLAYER_TEAMADDPLAYER", encoded(TeamAddPlayer{.team = team, .member = who}), 20, true},
      {"GMA2C_PLAYER_TEAMLEAVE", encoded(TeamLeave{.team = team, .member = who, .kind = -1}), 20,
       false},
      {"GMA2C_PLAYER_TEAMNAME", encoded(TeamName{.team = team}), 10, false, true},
      {"GMA2C_PLAYER_TEAMMESSAGE", encoded(TeamMessage{.code = -3}), 4, true},
      {"GMA2C_PLAYER_OTHERSHP", encoded(OthersHp{.member = who, .hp = -1, .maxHp = 9}), 18, false},
      {"GMA2C_MARRIAGE_CONFIRM", encoded(MarriageConfirm{.proposer = who}), 10, false},
      {"GMC2A_MARRIAGE_ANSWER", encoded(MarriageAnswer{.proposer = who, .answer = 1}), 11, true},
      {"GMA2C_MARRIAGE_OTHER_DISAGREE", encoded(MarriageOtherDisagree{.other = who}), 10, false},
      {"GMA2C_MARRIAGE_OTHER_AGREE", encoded(MarriageOtherAgree{.other = who}), 10, false},
      {"GMA2C_WEDDING_REQUEST", encoded(WeddingRequest{.time = 5}), 68, false},
      {"GMA2C_WEDDING_GIFT", encoded(WeddingGift{.level = 2, .terminated = false}), 3, false, true},
      {"GMA2C_WEDDING_ENOUNCE", encoded(WeddingEnounce{}), 2, false},
      {"GMC2A_WEDDING_ENOUNCE", encoded(WeddingEnounceSend{}), 259, true},
      {"GMA2C_CHANGE_WEDDING_ENOUNCE", encoded(ChangeWeddingEnounce{.role = 1}), 5, false},
  };
}

TEST(TeamMarriageMessagesTest, EachDecoderAtItsLeastLengthAndOneByteEitherSide) {
  test::checkLeastLengths(samples());
}

TEST(TeamMarriageMessagesTest, NamesEndAtTheirFieldOrTheirZeroAndLongAnnouncementsAreRefused) {
  Bytes named = encoded(TeamName{.team = Mpid{{70, 1}}, .name = Bytes(45, 'n')});
  TeamName name;
  EXPECT_EQ(decode(named.data(), static_cast<uint32_t>(named.size()), name), 50);
  EXPECT_EQ(name.name, Bytes(40, 'n'));
  Bytes gift = encoded(WeddingGift{.level = 1, .giver = "bob"});
  gift.push_back('x');
  WeddingGift read;
  EXPECT_EQ(decode(gift.data(), static_cast<uint32_t>(gift.size()), read), 7);
  EXPECT_EQ(read.giver, "bob");
  EXPECT_TRUE(read.terminated);
  orvix::test::CaptureAppender log;
  const Bytes longest = encoded(ChangeWeddingEnounce{.role = 0, .text = Bytes(256, 'a')});
  ChangeWeddingEnounce shown;
  EXPECT_EQ(decode(longest.data(), static_cast<uint32_t>(longest.size()), shown), 261);
  const Bytes tooLong = encoded(ChangeWeddingEnounce{.role = 0, .text = Bytes(257, 'a')});
  EXPECT_EQ(decode(tooLong.data(), static_cast<uint32_t>(tooLong.size()), shown), -1);
  EXPECT_EQ(log.messages(),
            std::vector<std::string>{test::badLength("GMA2C_CHANGE_WEDDING_ENOUNCE", 262)});
}

}  // namespace
}  // namespace cvgame::msg::team_marriage_test
