// The stand-in's trade and item-use scripts through the real cv_clients on
// the sample world. The other role in view, whose detail gave its name,
// asks the user to trade (172): the question box asks in the role's name,
// and the XTest click on its first button makes the client answer 173
// with 1, which the stand-in records and answers by the trade's start
// (174) and the user's own timed use (316, 3 s): the wait bar widens
// from one read-back frame to a later one, the client's use-complete
// notice (773) arrives about 3 s after the answer, and the stand-in's use
// end (774) takes the bar away.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "client/game/messages/item_use_messages.h"
#include "client/game/messages/trade_messages.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

using Clock = std::chrono::steady_clock;

// The sample's question without a name (" asks to trade with you.") is
// about 140 columns wide; with the role's name ("Role 1") in front of it,
// about 180.
constexpr int kQuestionWithNameColumns = 165;

// How far the wait bar is filled along its row: up to its last gold column.
int WaitBarFill(const PixelAt& pixel) {
  int last = kWaitBarStart - 1;
  for (int x = kWaitBarStart; x <= kWaitBarEnd; ++x)
    if (NearColour(pixel(x, kWaitBarRow), kWaitBarGold)) last = x;
  return last - kWaitBarStart + 1;
}

class TradeRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(TradeRoadOnScreen, TheRolesRequestIsAcceptedByAClickAndTheUsersTimedUseFillsTheBar) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Trade, WorldScript::ItemUse}));
  // The question, in the role's name.
  int buttonsRow = -1, span = 0;
  ASSERT_EQ(awaitPicture("trade_road_question", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           buttonsRow = AnswerButtonsRow(pixel, height);
                           if (buttonsRow < 0) return std::string("no question box\n");
                           span = MessageSpan(pixel, buttonsRow);
                           return span >= kQuestionWithNameColumns
                                      ? std::string()
                                      : "the question is " + std::to_string(span) +
                                            " columns wide, too short for the role's name\n";
                         }),
            "");
  ASSERT_TRUE(click(kAcceptX + kAnswerWidth / 2, buttonsRow + kAnswerHeight / 2));
  const bool answered = standIn->awaitCount(cvgame::msg::kTradeAnswer, 1, kScreenWithinMs);
  const Clock::time_point useSent = Clock::now();
  if (!answered) keep("trade_road_answer");
  ASSERT_TRUE(answered);
  int firstFill = 0, laterFill = 0;
  ASSERT_EQ(awaitPicture("trade_road_bar_started", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           firstFill = WaitBarFill(pixel);
                           if (AnswerButtonsRow(pixel, height) >= 0)
                             return std::string("the question box still shows\n");
                           return firstFill > 0 ? std::string() : std::string("no wait bar\n");
                         }),
            "");
  EXPECT_EQ(awaitPicture("trade_road_bar_wider", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int) {
                           laterFill = WaitBarFill(pixel);
                           return laterFill > firstFill ? std::string()
                                                        : std::string("the bar is no wider\n");
                         }),
            "")
      << "first " << firstFill << ", later " << laterFill;
  const bool completed = standIn->awaitCount(cvgame::msg::kItemUseComplete, 1, kScreenWithinMs);
  const auto afterMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - useSent).count();
  if (!completed) keep("trade_road_complete");
  ASSERT_TRUE(completed);
  // Not before the use's time (the use went with the answer's arrival);
  // late only by the sanitizers' slow frames.
  EXPECT_GE(afterMs, static_cast<long>(orvix::testpeer::kUserCastMs) - 100);
  EXPECT_LE(afterMs, static_cast<long>(orvix::testpeer::kUserCastMs) + 6000);
  EXPECT_EQ(
      awaitPicture("trade_road_bar_gone", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int) { return WaitBarMismatch(pixel, false); }),
      "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  std::vector<std::string> answers;
  for (const std::string& record : standIn->records())
    if (record.find("\"inner\":173,") != std::string::npos) answers.push_back(record);
  // 173 (ad 00), answer 1, the role's MPID {43, 1}.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_NE(answers[0].find("\"hex\":\"ad00012b00000001000000\""), std::string::npos) << answers[0];
  EXPECT_EQ(standIn->countOf(cvgame::msg::kItemUseComplete), 1u);
  const std::string log = runLog();
  // The trade's start reached the game object, which prepared the trade
  // dialog.
  EXPECT_EQ(log.find("[GameDialogPort] CDlgTradePlayer."), std::string::npos);
  for (const char* unhandled : {"[CGame] message 172 ", "[CGame] message 174 ",
                                "[CGame] message 316 ", "[CGame] message 774 "})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(HandlerErrors(log), "");
  if (!HasFailure()) return;
  keep("trade_road_end");
  for (const std::string& record : standIn->records())
    std::fprintf(stderr, "the stand-in recorded %s\n", record.c_str());
}

}  // namespace
}  // namespace world_scripts_screen
