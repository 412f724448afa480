// The stand-in's vehicle and duel scripts through the real cv_clients on
// the sample world, under the held camera. The sample's cart comes into
// view beside the spawn point with the other role on its back seat and
// the user is seated on its front seat: the cart's box and the user's
// figure on the seat's bone show in their columns. The other role
// challenges the user: the question box asks in the role's name, and the
// XTest click on its first button makes the client answer 277 with 1,
// which the stand-in records and answers by moving the cart 2 along z
// (1207): the cart's box and the user's figure show 2 further along z, and
// the figure has left its old column.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "client/game/messages/duel_messages.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

using login_road_figures::HeldCameraColumn;

// The cart of the stand-in's Vehicle script (vehicle.xml's 500) stands at
// (12, 0, 12) facing +z; its box is 1 high, and the front seat's bone
// ("seat0") lies 0.75 behind its middle along z, 0.2 above the box, where
// the user's figure stands. The move takes both 2 along z.
constexpr float kCartX = 12.0f, kCartZ = 12.0f, kMoveZ = 2.0f;
constexpr float kBoxMiddle = 0.5f;
constexpr float kSeatZ = kCartZ - 0.75f, kFigureMiddle = 1.2f + 0.9f;

int CartColumn(float alongZ) {
  return static_cast<int>(HeldCameraColumn(kCartX, kBoxMiddle, kCartZ + alongZ) + 0.5);
}
int SeatColumn(float alongZ) {
  return static_cast<int>(HeldCameraColumn(kCartX, kFigureMiddle, kSeatZ + alongZ) + 0.5);
}

// The cart's brown, lit or in shade: red above green above blue, neither
// the figure's red nor the ground's green.
bool CartBrown(uint32_t pixel) {
  const int r = static_cast<int>(pixel >> 16 & 0xFF), g = static_cast<int>(pixel >> 8 & 0xFF),
            b = static_cast<int>(pixel & 0xFF);
  return r > g + 12 && g > b + 12 && r >= 0x40 && r <= 0xB0 && g >= 0x30 && b <= 0x50;
}

// The rows of the cart's brown in the column, as a mismatch when fewer
// than ten.
std::string CartColumnMismatch(const PixelAt& pixel, int x, int height) {
  int rows = 0;
  for (int y = 0; y < height; ++y) rows += CartBrown(pixel(x, y)) ? 1 : 0;
  if (rows >= 10) return std::string();
  return "the cart's brown on " + std::to_string(rows) + " rows of column " + std::to_string(x) +
         "\n";
}

// The cart and the user's figure on its front seat, moved along z.
std::string SeatedMismatch(const PixelAt& pixel, int height, float alongZ) {
  return CartColumnMismatch(pixel, CartColumn(alongZ), height) +
         login_road_figures::FigureColumnMismatch(pixel, SeatColumn(alongZ), height);
}

// The role's name in front of the sample's " challenges you to a duel."
// makes the question's line wider than the sample's text alone.
constexpr int kDuelQuestionWithNameColumns = 165;

class VehicleRoadOnScreen : public WorldScriptsOnScreen {};

TEST_F(VehicleRoadOnScreen, TheUserRidesTheCartAndAnAcceptedDuelMovesIt) {
  // Seated at once: the entry shows the user on the cart, not on the
  // ground.
  ASSERT_NO_FATAL_FAILURE(enterWith(
      {WorldScript::Vehicle, WorldScript::Duel},
      [](const PixelAt& pixel, int, int height) { return SeatedMismatch(pixel, height, 0.0f); }));
  int buttonsRow = -1, span = 0;
  ASSERT_EQ(awaitPicture("vehicle_road_question", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           buttonsRow = AnswerButtonsRow(pixel, height);
                           if (buttonsRow < 0) return std::string("no question box\n");
                           span = MessageSpan(pixel, buttonsRow);
                           std::string wrong = SeatedMismatch(pixel, height, 0.0f);
                           if (span < kDuelQuestionWithNameColumns)
                             wrong += "the question is " + std::to_string(span) +
                                      " columns wide, too short for the role's name\n";
                           return wrong;
                         }),
            "");
  ASSERT_TRUE(click(kAcceptX + kAnswerWidth / 2, buttonsRow + kAnswerHeight / 2));
  const bool answered = standIn->awaitCount(cvgame::msg::kDuelAnswer, 1, kScreenWithinMs);
  if (!answered) keep("vehicle_road_answer");
  ASSERT_TRUE(answered);
  EXPECT_EQ(
      awaitPicture(
          "vehicle_road_moved", kScreenWithinMs,
          [](const PixelAt& pixel, int, int height) {
            std::string wrong = SeatedMismatch(pixel, height, kMoveZ);
            if (AnswerButtonsRow(pixel, height) >= 0) wrong += "the question box still shows\n";
            // The figure has left its first seat column.
            if (login_road_figures::FigureColumnMismatch(pixel, SeatColumn(0.0f), height).empty())
              wrong += "the user's figure still shows in its first column\n";
            return wrong;
          }),
      "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  std::vector<std::string> answers;
  for (const std::string& record : standIn->records())
    if (record.find("\"inner\":277,") != std::string::npos) answers.push_back(record);
  // 277, the role's MPID {43, 1}, answer 1.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_NE(answers[0].find("\"fields\":{\"challenger\":[43,1],\"answer\":1}"), std::string::npos)
      << answers[0];
  const std::string log = runLog();
  for (const char* unhandled :
       {"[CGame] message 1197 ", "[CGame] message 1203 ", "[CGame] message 1207 ",
        "[CGame] message 1208 ", "[CGame] message 1209 ", "[CGame] message 1210 ",
        "[CGame] message 1211 ", "[CGame] message 1284 ", "[CGame] message 276 "})
    EXPECT_EQ(log.find(unhandled), std::string::npos) << unhandled;
  EXPECT_EQ(HandlerErrors(log), "");
  if (!HasFailure()) return;
  keep("vehicle_road_end");
  for (const std::string& record : standIn->records())
    std::fprintf(stderr, "the stand-in recorded %s\n", record.c_str());
}

}  // namespace
}  // namespace world_scripts_screen
