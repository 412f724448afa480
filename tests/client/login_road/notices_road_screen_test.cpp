// The stand-in's notices script through the real cv_clients on the sample
// world: after the map is loaded it sends a script message in two
// fragments (795), which the sample's "NMSG_Accept" logs once whole, a
// script buff of the user (1323), which the sample's "lua_buffer" logs,
// the new mails (699, three), which set the mini-map's new-mail button
// blinking, and the question whether to keep the saved instance (1310). The question's
// box shows the sample's text, read back from the window as the width of
// its message line; its first button keeps the record, and the stand-in
// records the client's answer (1311 with 1).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/game/messages/notice_messages.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The sample's "You have a saved instance. Keep it?" is about 195 columns
// wide; the string table's missing text or an empty box is far narrower.
constexpr int kQuestionLeastColumns = 180;
constexpr int kQuestionMostColumns = 215;

// The mini-map's new-mail button's middle and its second picture's colour
// (manifest-maps.txt's mail_button2.png).
constexpr int kMailButtonX = 17, kMailButtonY = 123;
constexpr uint32_t kSecondMailPicture = 0xf0f060;

class NoticesRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(NoticesRoadOnScreen, TheInstanceQuestionShowsItsTextAndItsFirstButtonKeepsTheRecord) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Notices}));
  int buttonsRow = -1, span = 0;
  ASSERT_EQ(awaitPicture("notices_road_question", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           buttonsRow = AnswerButtonsRow(pixel, height);
                           if (buttonsRow < 0) return std::string("no question box\n");
                           span = MessageSpan(pixel, buttonsRow);
                           if (span >= kQuestionLeastColumns && span <= kQuestionMostColumns)
                             return std::string();
                           return "the question is " + std::to_string(span) +
                                  " columns wide, not the sample's text\n";
                         }),
            "");
  ASSERT_TRUE(click(kAcceptX + kAnswerWidth / 2, buttonsRow + kAnswerHeight / 2));
  const bool answered = standIn->awaitCount(cvgame::msg::kKeepImplRecord, 1, kScreenWithinMs);
  if (!answered) keep("notices_road_answer");
  ASSERT_TRUE(answered);
  EXPECT_EQ(awaitPicture("notices_road_answered", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int height) {
                           return AnswerButtonsRow(pixel, height) >= 0
                                      ? std::string("the question box still shows\n")
                                      : std::string();
                         }),
            "");
  // The three new mails reached the mini-map: its new-mail button
  // (gui/smallmap.xml, 14 x 14 at 10, 116) blinks into its second picture.
  EXPECT_EQ(awaitPicture("notices_road_mail", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return NearColour(pixel(kMailButtonX, kMailButtonY), kSecondMailPicture)
                                      ? std::string()
                                      : std::string("the new-mail button does not blink\n");
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  std::vector<std::string> answers;
  for (const std::string& record : standIn->records())
    if (record.find("\"inner\":1311,") != std::string::npos) answers.push_back(record);
  // 1311 (1f 05), keep 1.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_NE(answers[0].find("\"hex\":\"1f0501\""), std::string::npos) << answers[0];
  const std::string log = runLog();
  EXPECT_EQ(log.find("CDlgSamllMap.setMailState is not there yet"), std::string::npos);
  // The two fragments made one table: its type and its first text's length.
  const std::string accepted = "AcceptMsg " + std::to_string(orvix::testpeer::kNoticeScriptType) +
                               " " + std::to_string(orvix::testpeer::kNoticeScriptText);
  const size_t acceptedAt = log.find(accepted);
  EXPECT_NE(acceptedAt, std::string::npos) << accepted;
  if (acceptedAt != std::string::npos)
    EXPECT_EQ(log.find("AcceptMsg ", acceptedAt + 1), std::string::npos) << "more than one payload";
  const std::string buff = "[sample] script buff " +
                           std::to_string(orvix::testpeer::kNoticeBuffId) + " gained, stack " +
                           std::to_string(orvix::testpeer::kNoticeBuffStack);
  EXPECT_NE(log.find(buff), std::string::npos) << buff;
  for (const char* unhandled : {"[CGame] message 795 ", "[CGame] message 1323 ",
                                "[CGame] message 699 ", "[CGame] message 1310 "})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(HandlerErrors(log), "");
  EXPECT_EQ(log.find("bad length"), std::string::npos);
  if (!HasFailure()) return;
  keep("notices_road_end");
  for (const std::string& record : standIn->records())
    std::fprintf(stderr, "the stand-in recorded %s\n", record.c_str());
}

}  // namespace
}  // namespace world_scripts_screen
