// The stand-in's team script through the real cv_clients on the sample
// world. The other role in view, whose detail gave its name, asks to join
// the user's team (88): the client's question box shows; the XTest click
// on its first button (accept) makes the client answer 89 with 44, which
// the stand-in records and answers with the team (1082, 1098, 1099 with
// the user and the role, 1100 and 1136). The team manager reports the
// joining and both members to the sample's scripts, which log each call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "client/game/messages/chat_messages.h"
#include "client/game/messages/team_messages.h"
#include "client/game/messages/team_request_messages.h"
#include "support/tolerated_error_lines.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The question box (280 wide from column 180) in the sample's window
// body (gui/window.png, manifest.txt), left of its first button.
constexpr uint32_t kBoxBody = 0x203040;
constexpr int kBodyX = 190;

// The question's first line ("Role 1 asks to join your team.", white)
// stands in the box's rows above its buttons, its level and number on
// the line below. Its near-white columns span about 160 with the role's
// name, about 125 without it.
constexpr int kQuestionRowsAboveButtons = 100;
constexpr int kFirstLineRows = 10;
constexpr int kTeamQuestionColumns = 145;

// The columns from the first to the last near-white pixel of the
// question's first line; 0 without one.
int FirstLineSpan(const PixelAt& pixel, int buttonsRow) {
  int top = -1;
  for (int y = std::max(0, buttonsRow - kQuestionRowsAboveButtons); y < buttonsRow && top < 0; ++y)
    for (int x = kBoxLeft; x < kBoxRight && top < 0; ++x)
      if (NearColour(pixel(x, y), 0xFFFFFF)) top = y;
  if (top < 0) return 0;
  int first = -1, last = -1;
  for (int x = kBoxLeft; x < kBoxRight; ++x)
    for (int y = top; y < top + kFirstLineRows; ++y)
      if (NearColour(pixel(x, y), 0xFFFFFF)) {
        if (first < 0) first = x;
        last = x;
        break;
      }
  return first < 0 ? 0 : last - first + 1;
}

std::string QuestionBoxMismatch(const PixelAt& pixel, int height, int& buttonsRow) {
  buttonsRow = AnswerButtonsRow(pixel, height);
  if (buttonsRow < 0) return "no question box\n";
  if (!NearColour(pixel(kBodyX, buttonsRow + kAnswerHeight / 2), kBoxBody))
    return "the buttons stand outside the box's body\n";
  const int span = FirstLineSpan(pixel, buttonsRow);
  if (span < kTeamQuestionColumns)
    return "the question's first line is " + std::to_string(span) +
           " columns wide, too short for the role's name\n";
  return std::string();
}

constexpr const char* kRoleMember = "[sample] TeamManager.addMemberInfo(member Role 1)";

class TeamRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(TeamRoadOnScreen, TheRolesRequestIsAcceptedByAClickAndBothMembersReachTheScripts) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Team}));
  int buttonsRow = -1;
  ASSERT_EQ(awaitPicture("team_road_question", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           return QuestionBoxMismatch(pixel, height, buttonsRow);
                         }),
            "");
  ASSERT_TRUE(click(kAcceptX + kAnswerWidth / 2, buttonsRow + kAnswerHeight / 2));
  const bool answered = standIn->awaitCount(cvgame::msg::kTeamAnswer, 1, kScreenWithinMs);
  if (!answered) keep("team_road_answer");
  ASSERT_TRUE(answered);
  // The box goes with the answer.
  EXPECT_EQ(awaitPicture("team_road_box_gone", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int height) {
                           return AnswerButtonsRow(pixel, height) < 0
                                      ? std::string()
                                      : std::string("the question box still shows\n");
                         }),
            "");
  // The team's messages went right after the answer; the client has read
  // them once the scripts logged the second member (or, at the most, half
  // a minute of keep-alives later).
  for (int round = 0; round < 150 && TimesIn(runLog(), kRoleMember) == 0; ++round)
    ASSERT_TRUE(awaitKeepAlives(1, "team_road_after"));
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  std::vector<std::string> answers;
  for (const std::string& record : standIn->records())
    if (record.find("\"inner\":89,") != std::string::npos) answers.push_back(record);
  ASSERT_EQ(answers.size(), 1u);
  // 89 (59 00), the role's MPID {43, 1}, code 44 (2c 00).
  EXPECT_NE(answers[0].find("\"hex\":\"59002b000000010000002c00\","
                            "\"fields\":{\"requester\":[43,1],\"code\":44}"),
            std::string::npos)
      << answers[0];
  const std::string log = runLog();
  EXPECT_GE(TimesIn(log, "[sample] TeamManager.onJoinTeam()"), 1u);
  EXPECT_EQ(TimesIn(log, "[sample] TeamManager.addMemberInfo(member Sample)"), 1u);
  EXPECT_EQ(TimesIn(log, kRoleMember), 1u);
  for (const char* unhandled :
       {"[CGame] message 88 ", "[CGame] message 1136 ", "TeamManager_Client has no handler yet"})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  std::vector<std::string> teamErrors;
  for (const std::string& line : orvix::test::ErrorMessages(log))
    if (line.find("Team") != std::string::npos) teamErrors.push_back(line);
  EXPECT_EQ(teamErrors, std::vector<std::string>{});
  // The manager's calls of the scripts all found their functions.
  std::smatch absent;
  EXPECT_FALSE(std::regex_search(log, absent, std::regex("TeamManager[^\\n]* is not there yet")))
      << absent.str();
  EXPECT_EQ(HandlerErrors(log), "");
  if (!HasFailure()) return;
  keep("team_road_end");
  for (const std::string& record : standIn->records())
    std::fprintf(stderr, "the stand-in recorded %s\n", record.c_str());
}

}  // namespace
}  // namespace world_scripts_screen
