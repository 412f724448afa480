// The reward and account notices: the user's reward record and its resets,
// the daily base's day and week rules, the reward choice's answer, the new
// rewards' marks and the account values; short messages refused and script
// errors contained; nothing at all without a user.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "client/game/messages/reward_messages.h"
#include "script_notice_fixture.h"

namespace cvgame::world::test {
namespace {

using cvgame::msg::Bytes;

// Feeds encoded reward messages to the game object and checks the user's fields, the script
// callbacks, the notices shown and the log. The fixture adds one user with known values. `handle`
// takes a message and `handleBytes` its raw bytes, optionally with a shorter length to imitate a
// cut message. Callbacks pile up in the scripts' `calls` table during a test, so a loop that
// compares them exactly has to empty it first.
constexpr int16_t kBase = 10;

class RewardTest : public ScriptNoticeTest {
 protected:
  void SetUp() override {
    ScriptNoticeTest::SetUp();
    user_ = addUser(1);
    resetUser();
    // Emptied last, so that lines logged during setup don't count in `linesWith`.
    log_.clear();
  }
  // The user's reward values before each case.
  void resetUser() {
    // The values differ from 0, so a reset to 0 shows, and an untouched field can be told from a
    // cleared one.
    user_->_wDayBase = kBase;
    user_->_nWeeklyValue = 77;
    user_->_encourageRecord._nWeeklyLoginDays = 4;
    user_->_encourageRecord._nWeeklyOnlineTime = 500;
    user_->_encourageRecord._nCurrentOnlineTime = 300;
  }
  static Bytes dailyBase(int32_t day, int32_t week) {
    cvgame::msg::NormalDailyBaseReset reset;
    reset.day = day;
    reset.week = week;
    // No expectation depends on this value; it fills the field that brings the message to its 14
    // bytes.
    reset.unread = 0xABCD;
    return encoded(reset);
  }
  static Bytes selectAnswer(uint8_t index, uint8_t success) {
    cvgame::msg::SelectEncourageRet answer;
    answer.index = index;
    answer.success = success;
    return encoded(answer);
  }
  static Bytes accountPoints() {
    cvgame::msg::AccountPointsMessage points;
    points.values[0] = 11;
    points.values[1] = 22;
    points.values[2] = 33;
    // The top bit is set, so the flag has to be kept unsigned to compare equal later.
    points.values[3] = 0x80000001u;
    return encoded(points);
  }
  NotedUser* user_ = nullptr;
};

// One day and week pair with its outcome: `loginDays` is the count after handling, starting from
// 4, and the two flags say whether the online times went to 0.
struct DayCase {
  int32_t day;
  int32_t week;
  uint32_t loginDays;
  bool dayReset;
  bool weekReset;
};

// A week above the base clears the login days, the weekly time and the weekly value. A day one
// above the base adds a login day, a larger gap sets the count to 1, and a day at or below it
// changes nothing. The week comes first: with both at 11, the count goes from 4 to 0 to 1, whereas
// the other order would end at 0.
TEST_F(RewardTest, DailyBaseResetsTheDayAndTheWeekBelowTheirNumbers) {
  const DayCase cases[] = {
      {kBase, kBase, 4, false, false},          // nothing reset, still told
      {kBase + 1, kBase, 5, true, false},       // the next day counts on
      {kBase + 3, kBase, 1, true, false},       // a gap starts again at 1
      {kBase - 5, kBase - 1, 4, false, false},  // numbers below the base
      {kBase, kBase + 1, 0, false, true},       // the week alone
      {kBase + 1, kBase + 1, 1, true, true},    // the week, then the next day
      {kBase + 3, kBase + 2, 1, true, true},
  };
  for (const DayCase& one : cases) {
    SCOPED_TRACE(std::to_string(one.day) + " " + std::to_string(one.week));
    resetUser();
    ASSERT_TRUE(run("calls = {}"));
    EXPECT_EQ(handleBytes(dailyBase(one.day, one.week)), 0);
    const zephrin::EncourageRecord& record = user_->_encourageRecord;
    EXPECT_EQ(record._nWeeklyLoginDays, one.loginDays);
    // Compares two truth values: the time starts at 300, so it is 0 just when the day was reset.
    EXPECT_EQ(record._nCurrentOnlineTime == 0, one.dayReset);
    EXPECT_EQ(record._nWeeklyOnlineTime == 0, one.weekReset);
    EXPECT_EQ(user_->_nWeeklyValue, one.weekReset ? 0u : 77u);
    // The message is measured against the base but doesn't move it: it stays 10 even after day 13.
    EXPECT_EQ(user_->_wDayBase, kBase);
    // "honor" is called for a week reset and comes before "change -1", which is also sent when
    // nothing was reset.
    if (one.weekReset)
      EXPECT_EQ(calls(), (std::vector<std::string>{"honor", "change -1"}));
    else
      EXPECT_EQ(calls(), std::vector<std::string>{"change -1"});
  }
}

TEST_F(RewardTest, DailyBaseNeedsExactly14Bytes) {
  // Both numbers lie above the base, so a refused message that was partly applied would alter the
  // 4 or the 77 checked below.
  Bytes message = dailyBase(kBase + 1, kBase + 1);
  EXPECT_EQ(handleBytes(message, 13), -1);
  message.push_back(0);
  EXPECT_EQ(handleBytes(message), -1);
  EXPECT_EQ(linesWith("[CGame::onA2CNormalDailyBaseReset] message size error"), 2u);
  EXPECT_EQ(user_->_encourageRecord._nWeeklyLoginDays, 4u);
  EXPECT_EQ(user_->_nWeeklyValue, 77u);
  EXPECT_TRUE(calls().empty());
}

TEST_F(RewardTest, DailyBaseGoesOnAfterScriptErrors) {
  setMode("honor", "error");
  setMode("change", "error");
  EXPECT_EQ(handleBytes(dailyBase(kBase + 1, kBase + 1)), 0);
  // Two failures, one per callback: the error in "honor" doesn't keep "change" from being called,
  // nor the day from being counted.
  EXPECT_EQ(linesWith(failure("[CGame::onA2CNormalDailyBaseReset]")), 2u);
  EXPECT_EQ(user_->_encourageRecord._nWeeklyLoginDays, 1u);
  EXPECT_EQ(calls(), (std::vector<std::string>{"honor", "change -1"}));
}

TEST_F(RewardTest, SelectAnswerSetsTheFlagOrShowsTheFailure) {
  EXPECT_EQ(handleBytes(selectAnswer(5, 1)), 0);
  EXPECT_TRUE(user_->_encourageRecord.flags.checkFlag(5));
  EXPECT_TRUE(notices_.shown.empty());
  EXPECT_EQ(handleBytes(selectAnswer(6, 0)), 0);
  EXPECT_FALSE(user_->_encourageRecord.flags.checkFlag(6));
  EXPECT_EQ(notices_.shown, std::vector<std::string>{"hint GIVE_ENCOURAGE_FAILED"});
  // The scripts hear of both answers, the failed one included; the success byte decides between
  // flag and hint.
  EXPECT_EQ(calls(), (std::vector<std::string>{"select 5", "select 6"}));
}

TEST_F(RewardTest, ShortSelectAnswerIsRefused) {
  // The uncut answer would set flag 5, so the flag staying clear shows that nothing was applied.
  EXPECT_EQ(handleBytes(selectAnswer(5, 1), 3), -1);
  EXPECT_EQ(linesWith("[CGame::onA2CSelectEncourageRet] bad length 3"), 1u);
  EXPECT_FALSE(user_->_encourageRecord.flags.checkFlag(5));
  EXPECT_TRUE(notices_.shown.empty());
  EXPECT_TRUE(calls().empty());
}

TEST_F(RewardTest, NewRewardMarksNeedExactly6Bytes) {
  // Marks 3 and 4 are the ends of the range to clear, both included; mark 6 lies outside it and
  // has to survive.
  user_->_acNewEncourage[3] = user_->_acNewEncourage[4] = user_->_acNewEncourage[6] = 1;
  cvgame::msg::ResetNewEncourage reset;
  reset.first = 3;
  reset.last = 4;
  Bytes message = encoded(reset);
  // One buffer of 7 bytes now serves three lengths: 7 and 5 are refused, 6 is accepted.
  message.push_back(0);
  EXPECT_EQ(handleBytes(message), -1);
  EXPECT_EQ(handleBytes(message, 5), -1);
  EXPECT_EQ(linesWith("[CGame::onA2CRestNewEncourage]: pack length error! "), 2u);
  // Checked before the valid message, since afterwards a mark cleared by a refused one could no
  // longer be noticed.
  EXPECT_EQ(user_->_acNewEncourage[3], 1);
  EXPECT_EQ(handleBytes(message, 6), 0);
  EXPECT_EQ(user_->_acNewEncourage[3], 0);
  EXPECT_EQ(user_->_acNewEncourage[4], 0);
  EXPECT_EQ(user_->_acNewEncourage[6], 1);
}

TEST_F(RewardTest, AccountPointsAreStoredThenTheScriptsTold) {
  EXPECT_EQ(handleBytes(accountPoints()), 0);
  const zephrin::AccountPoints& points = user_->_accountPoints;
  EXPECT_EQ(points.nPoint, 11);
  EXPECT_EQ(points.nPhasePoint, 22);
  EXPECT_EQ(points.nTotalPoint, 33);
  EXPECT_EQ(points.nActivityFlag, 0x80000001u);
  EXPECT_EQ(calls(), std::vector<std::string>{"recharge"});
}

TEST_F(RewardTest, ShortAccountPointsAreRefused) {
  EXPECT_EQ(handleBytes(accountPoints(), 17), -1);
  EXPECT_EQ(linesWith("[CGame::onA2CAccountPoints] bad length 17"), 1u);
  // The first value would fit in the 17 bytes, yet it isn't stored: the length is checked before
  // anything is written.
  EXPECT_EQ(user_->_accountPoints.nPoint, 0);
  EXPECT_TRUE(calls().empty());
}

TEST_F(RewardTest, AccountPointsWithoutTheRechargeFunctionStayQuiet) {
  // The callback can be missing in two ways: the table lacks the function, or, further down,
  // `Encourage` is a number and can't be indexed. Both count as nothing to call, not as an error
  // to log.
  ASSERT_TRUE(run("Encourage.onRechargeDataChange = nil"));
  EXPECT_EQ(handleBytes(accountPoints()), 0);
  EXPECT_EQ(user_->_accountPoints.nTotalPoint, 33);
  EXPECT_TRUE(log_.messages().empty());
  ASSERT_TRUE(run("Encourage = 5"));
  EXPECT_EQ(handleBytes(accountPoints()), 0);
  EXPECT_TRUE(log_.messages().empty());
}

TEST_F(RewardTest, RecordAndResetsTellTheScripts) {
  Bytes payload(48, 0);
  // The login days are read from the start of the payload, so this byte gives the 9 expected
  // below, which the weekly reset then takes to 0.
  payload[0] = 9;
  cvgame::msg::EncourageRecordMessage record;
  record.payload = payload;
  EXPECT_EQ(handle(record), 0);
  EXPECT_EQ(user_->_encourageRecord._nWeeklyLoginDays, 9u);
  EXPECT_EQ(handle(cvgame::msg::ResetEncourageDaily{}), 0);
  EXPECT_EQ(user_->_encourageRecord._nCurrentOnlineTime, 0u);
  EXPECT_EQ(handle(cvgame::msg::ResetEncourageWeekly{}), 0);
  EXPECT_EQ(user_->_encourageRecord._nWeeklyLoginDays, 0u);
  EXPECT_EQ(calls(), (std::vector<std::string>{"change -1", "change -1", "change -1"}));
}

// Each callback's error is logged under its handler's name and the
// handler still answers 0.
TEST_F(RewardTest, CallbackErrorsAreContained) {
  // "change" serves three of the five messages, so the handler's label in the log is what tells
  // their failures apart.
  for (const char* name : {"change", "select", "recharge"}) setMode(name, "error");
  EXPECT_EQ(handle(cvgame::msg::EncourageRecordMessage{}), 0);
  EXPECT_EQ(handle(cvgame::msg::ResetEncourageDaily{}), 0);
  EXPECT_EQ(handle(cvgame::msg::ResetEncourageWeekly{}), 0);
  EXPECT_EQ(handleBytes(selectAnswer(5, 1)), 0);
  EXPECT_EQ(handleBytes(accountPoints()), 0);
  for (const char* label :
       {"[CGame::onA2CEncourageRecord]", "[CGame::onA2CResetEncourageDailyRecord]",
        "[CGame::onA2CResetEncourageWeeklyRecord]", "[CGame::onA2CSelectEncourageRet]",
        "[CGame::onA2CAccountPoints]"})
    EXPECT_EQ(linesWith(failure(label)), 1u) << label;
  // The flag and the points are kept although their callbacks raised.
  EXPECT_TRUE(user_->_encourageRecord.flags.checkFlag(5));
  EXPECT_EQ(user_->_accountPoints.nPoint, 11);
}

TEST_F(RewardTest, WithoutAUserNothingHappens) {
  // The game merely lets go of the user; `user_` has to stay valid, as its record is read at the
  // end.
  game_->setUser(nullptr);
  // The messages are chosen to leave a trace if handled: the failed answer would show a hint, and
  // the daily base would turn the 4 login days into 1.
  const Bytes messages[] = {encoded(cvgame::msg::EncourageRecordMessage{}),
                            encoded(cvgame::msg::ResetEncourageDaily{}),
                            encoded(cvgame::msg::ResetEncourageWeekly{}),
                            selectAnswer(5, 0),
                            encoded(cvgame::msg::ResetNewEncourage{}),
                            dailyBase(kBase + 1, kBase + 1),
                            accountPoints()};
  for (const Bytes& message : messages) {
    EXPECT_EQ(handleBytes(message), 0);
    // Short ones too: without a user nothing is read.
    EXPECT_EQ(handleBytes(message, 2), 0);
  }
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(notices_.shown.empty());
  EXPECT_EQ(user_->_encourageRecord._nWeeklyLoginDays, 4u);
}

}  // namespace
}  // namespace cvgame::world::test
