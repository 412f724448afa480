// Marriage and weddings on the headless game: the proposal's box and its
// two answers, the other player's answers and the missing players, the
// wedding's date in the process's time zone, the gifts and their levels,
// and the announcement asked for, sent within its 256 bytes and shown by
// the role's key.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "client/game/messages/marriage_messages.h"
#include "team_marriage_fixture.h"

namespace cvgame::world::test::marriage {
namespace {

namespace msgs = cvgame::msg;
using orvix::engine::CMsgBox;
using Lines = std::vector<std::string>;

// Encodes into a fresh buffer, so an expected request can be compared byte for byte with the one
// the connection noted.
template <typename Message>
std::vector<uint8_t> wireOf(const Message& message) {
  msgs::Bytes bytes;
  msgs::encode(message, bytes);
  return bytes;
}

// The process's time zone for the test's length, restored afterwards.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    // The old value is copied into a string at once, because the pointer getenv returns may no
    // longer hold it after the setenv below.
    if (const char* was = std::getenv("TZ")) was_ = was;
    setenv("TZ", zone, 1);
    // The C library is made to read TZ again here; without it later local time conversions might
    // go on with the zone read before.
    tzset();
  }
  ~ScopedTimeZone() {
    // A TZ that was never set is removed again rather than set to an empty text, which the library
    // treats differently from an absent one.
    if (was_)
      setenv("TZ", was_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set at all, which the destructor tells apart from a TZ set to an empty
  // text.
  std::optional<std::string> was_;
};

class GameMarriageMessagesTest : public TeamMarriageGameTest {
 protected:
  // The user and ann enter the game before clearSeen, so anything noted while they are added
  // doesn't count in the tests' exact lists of hints, port calls and requests.
  void SetUp() override {
    TeamMarriageGameTest::SetUp();
    me_ = user(1);
    ann_ = player("ann", 7);
    clearSeen();
  }
  CClientCharUser* me_ = nullptr;
  CClientCharPlayer* ann_ = nullptr;
};

// A box's two buttons are pressed directly through onOk and onCancel. Both send an answer, 1 or 0,
// but just the refusal also hides the quest dialog. The proposal is handled a second time so that
// the no button has a newly asked box to act on.
TEST_F(GameMarriageMessagesTest, AProposalAsksAndEachButtonSendsItsAnswer) {
  notices_.texts["MARRIAGE_CONFIRM"] = "%s proposes to you.";
  port_.questShown = true;
  ASSERT_EQ(handle(msgs::MarriageConfirm{.proposer = wire(ann_->MPID)}), 0);
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  EXPECT_EQ(textOf(CMsgBox::openBoxes().front()), "ann proposes to you.");
  CMsgBox::openBoxes().front()->onOk();
  EXPECT_TRUE(portCalls().empty()) << "yes leaves the quest dialog";
  ASSERT_EQ(handle(msgs::MarriageConfirm{.proposer = wire(ann_->MPID)}), 0);
  CMsgBox::openBoxes().front()->onCancel();
  EXPECT_EQ(portCalls(), Lines{"port:hideQuestDialog"});
  EXPECT_EQ(requests(),
            (std::vector<std::vector<uint8_t>>{
                wireOf(msgs::MarriageAnswer{.proposer = wire(ann_->MPID), .answer = 1}),
                wireOf(msgs::MarriageAnswer{.proposer = wire(ann_->MPID), .answer = 0})}));
  // Two bytes of message id, eight for the proposer's key and index and one for the answer make
  // 11.
  EXPECT_EQ(requests()[0].size(), 11u);
}

// A refusal shows two hints and hides the quest dialog, while an agreement shows nothing. A
// message about a player the game doesn't hold still counts as handled (0), with a hint and a log
// line.
TEST_F(GameMarriageMessagesTest, TheOtherPlayersAnswersAndTheMissingPlayers) {
  port_.questShown = true;
  ASSERT_EQ(handle(msgs::MarriageOtherDisagree{.other = wire(ann_->MPID)}), 0);
  EXPECT_EQ(shown(), (Lines{"hintM MARRIAGE_OTHER_DISAGREE|ann|ann",
                            "hintM MARRIAGE_OTHER_DISAGREE_SYS|ann|ann"}));
  EXPECT_EQ(portCalls(), Lines{"port:hideQuestDialog"});
  clearSeen();
  ASSERT_EQ(handle(msgs::MarriageOtherAgree{.other = wire(ann_->MPID)}), 0);
  EXPECT_TRUE(shown().empty());
  const struct {
    const char* handler;
    msgs::Bytes message;
  } missing[] = {
      {"onA2CMarriageConfirm", wireOf(msgs::MarriageConfirm{.proposer = wire(bxMPID{99, 1})})},
      {"onA2CMarriageOtherDisagree",
       wireOf(msgs::MarriageOtherDisagree{.other = wire(bxMPID{99, 1})})},
      {"onA2CMarriageOtherAgree", wireOf(msgs::MarriageOtherAgree{.other = wire(bxMPID{99, 1})})},
  };
  for (const auto& c : missing) {
    SCOPED_TRACE(c.handler);
    clearSeen();
    EXPECT_EQ(handleBytes(c.message), 0);
    EXPECT_EQ(shown(), Lines{"hint MARRIAGE_PLAYER_NOT_FIND"});
    // The handler's name in the log line proves which of the three wrote it, as all three show the
    // same hint.
    EXPECT_EQ(
        loggedStartingWith(std::string("[CGame::") + c.handler + "] :Player(MPID: 99) not find!"),
        1u);
    EXPECT_TRUE(CMsgBox::openBoxes().empty());
    msgs::Bytes cut = c.message;
    // The id and the player's key and index take 2 + 8 = 10 bytes, so 9 leave the index one byte
    // short.
    cut.resize(9);
    EXPECT_EQ(handleBytes(cut), -1);
  }
}

TEST_F(GameMarriageMessagesTest, AWeddingsDateIsShownInTheLocalTimeZone) {
  // POSIX zones count west of Greenwich: "UTC-8" is eight hours east.
  ScopedTimeZone zone("UTC-8");
  // The three places take the date, the first name and the second name, in this order.
  notices_.texts["WEDDING_REQUEST"] = "%s: %s and %s";
  msgs::WeddingRequest request;
  msgs::setFieldText(request.first, sizeof request.first, "ann");
  // A name that fills its field ends there.
  std::memset(request.second, 'b', sizeof request.second);
  ASSERT_EQ(handle(request), 0);
  // The request's time is still zero, the start of 1970 in UTC, which is 8 o'clock in this zone.
  // The filled name shows one character less than its field holds, as the last byte is kept for
  // the end.
  EXPECT_EQ(shown(), Lines{"box 1970年1月1日8点: ann and " + std::string(31, 'b') + "|0|1|0"});
  clearSeen();
  // 365 days of 86400 seconds reach 1 January 1971, since 1970 has no leap day. 15 hours more
  // become 23 in this zone, the last hour before the local date would turn.
  request.time = 86400u * 365u + 15u * 3600u;  // 1971-01-01 15:00 UTC
  ASSERT_EQ(handle(request), 0);
  EXPECT_EQ(shown(), Lines{"box 1971年1月1日23点: ann and " + std::string(31, 'b') + "|0|1|0"});
  msgs::Bytes cut = wireOf(request);
  cut.resize(67);
  EXPECT_EQ(handleBytes(cut), -1);
}

// The hint is shown at whichever wedding the gift is given; the couple's table gets the gift just
// when the port's couple member is the user's own number, 42. A level without a text, such as 4 or
// 255, shows an empty one instead of being refused.
TEST_F(GameMarriageMessagesTest, AGiftShowsItsLevelsTextAndReachesTheCouplesTable) {
  notices_.texts = {{"WEDDING_GIFT_NULL", "none"},
                    {"WEDDING_GIFT_SMALL", "small"},
                    {"WEDDING_GIFT_MIDDLING", "middling"},
                    {"WEDDING_GIFT_BIG", "big"}};
  me_->setDBID(42);
  const struct {
    uint8_t level;
    const char* text;
  } cases[] = {{0, "none"}, {2, "middling"}, {3, "big"}, {4, ""}, {255, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    clearSeen();
    ASSERT_EQ(handle(msgs::WeddingGift{.level = c.level, .giver = "bob"}), 0);
    EXPECT_EQ(shown(), Lines{std::string("hintM WEDDING_GIFT_NOTIFY|bob|") + c.text});
    EXPECT_TRUE(portCalls().empty()) << "not the user's wedding";
  }
  clearSeen();
  port_.coupleMember = 42;
  // With terminated false the giver's name must still be read as "bob", bounded by the message
  // instead of an end mark.
  ASSERT_EQ(handle(msgs::WeddingGift{.level = 1, .giver = "bob", .terminated = false}), 0);
  EXPECT_EQ(portCalls(), Lines{"port:addWeddingGift bob,1"});
  // These are two id bytes and nothing after them (0x0213, low byte first), so there is no level
  // to read.
  EXPECT_EQ(handleBytes(msgs::Bytes{0x13, 0x02}), -1);
}

TEST_F(GameMarriageMessagesTest, TheAnnouncementIsAskedForAndSentWithinItsLimit) {
  notices_.texts["WEDDING_ENOUNCE"] = "Your words:";
  ASSERT_EQ(handle(msgs::WeddingEnounce{}), 0);
  EXPECT_EQ(portCalls(), Lines{"port:showTextInput Your words:,256"});
  // Calling an empty std::function throws, so the test stops here if the handler handed the port
  // no completion.
  ASSERT_TRUE(port_.typed);
  port_.typed(std::string(256, 'w'));
  ASSERT_EQ(requests().size(), 1u);
  msgs::WeddingEnounceSend sent;
  // The result 259 is the two id bytes, the 256 characters and one byte more.
  ASSERT_EQ(msgs::decode(requests()[0].data(), static_cast<uint32_t>(requests()[0].size()), sent),
            259);
  EXPECT_EQ(std::string(sent.text), std::string(256, 'w'));
  // The accepted request is dropped first, so that an empty list below proves that neither the 257
  // characters nor the empty text were sent.
  connection_.requests.clear();
  port_.typed(std::string(257, 'w'));
  port_.typed("");
  EXPECT_TRUE(connection_.requests.empty());
  EXPECT_TRUE(game_->sendWeddingEnounce("a"));
  EXPECT_EQ(requests().size(), 1u);
}

TEST_F(GameMarriageMessagesTest, TheAnnouncementIsShownByTheRolesKeyAsAGMHint) {
  notices_.texts = {{"WEDDING_BRIDEGROOM_ENOUNCE", "Groom: %s"},
                    {"WEDDING_BRIDE_ENOUNCE", "Bride: %s"}};
  // Just role 1 takes the groom's text; 0 and the unlisted 2 both fall to the bride's.
  const struct {
    uint8_t role;
    const char* shown;
  } cases[] = {{0, "Bride: hi"}, {1, "Groom: hi"}, {2, "Bride: hi"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.role);
    clearSeen();
    ASSERT_EQ(handle(msgs::ChangeWeddingEnounce{.role = c.role, .text = {'h', 'i'}}), 0);
    EXPECT_EQ(portCalls(), Lines{std::string("port:showGMHint ") + c.shown + "|16711935|120"});
  }
  // 256 bytes are shown; 257 are refused, as is a text past the end.
  clearSeen();
  ASSERT_EQ(handle(msgs::ChangeWeddingEnounce{.role = 1, .text = msgs::Bytes(256, 'x')}), 0);
  EXPECT_EQ(portCalls().size(), 1u);
  clearSeen();
  EXPECT_EQ(handle(msgs::ChangeWeddingEnounce{.role = 1, .text = msgs::Bytes(257, 'x')}), -1);
  msgs::Bytes cut = wireOf(msgs::ChangeWeddingEnounce{.role = 1, .text = {'h', 'i'}});
  // The text's last byte is missing while the message still announces the full length.
  cut.pop_back();
  EXPECT_EQ(handleBytes(cut), -1);
  EXPECT_TRUE(portCalls().empty());
}

}  // namespace
}  // namespace cvgame::world::test::marriage
