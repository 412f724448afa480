// The game view's mouse through the real cv_clients on the sample world,
// under the held camera: a left click on the ground walks the user's
// figure to the clicked point, so that the figure stands in the click's
// column; the walk goes out as the run to a position (1145).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "client/game/messages/movement_messages.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The ground point that a window point shows under the held camera (the
// inverse of login_road_figures::HeldCameraColumn on y = 0): the camera
// stands 5.94 behind and 4.2 above the spawn point's feet (10, 0, 10),
// looking at them, with a vertical field of 45 degrees in the 640 x 480
// window.
void HeldCameraGround(int column, int row, double& x, double& z) {
  const double reach = std::hypot(5.94, 4.2);
  const double f[2] = {5.94 / reach, -4.2 / reach};  // forward (x, y)
  const double u[2] = {4.2 / reach, 5.94 / reach};   // up (x, y)
  const double scale = 240 / std::tan(std::acos(-1.0) / 8);
  const double up = (240 - row) / scale, side = (column - 320) / scale;
  const double dx = f[0] + up * u[0], dy = f[1] + up * u[1];
  const double t = -4.2 / dy;
  x = 10 - 5.94 + t * dx;
  z = 10 + t * side;
}

class GameViewInputOnScreen : public WorldScriptsOnScreen {};

TEST_F(GameViewInputOnScreen, AGroundClickWalksTheFigureToTheClicksColumn) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  // Beyond the user and to its left: a point of the ground, clear of the
  // figure and of the other role (right of the user).
  constexpr int kClickX = 220, kClickY = 200;
  double x = 0, z = 0;
  HeldCameraGround(kClickX, kClickY, x, z);
  const int arrivedColumn = FigureColumn(static_cast<float>(x), static_cast<float>(z));
  ASSERT_LT(arrivedColumn, 320 - 40) << "the figure's new column is its own";
  const size_t runs = standIn->countOf(cvgame::msg::RunToPosReport::kId);
  ASSERT_TRUE(click(kClickX, kClickY));
  EXPECT_EQ(awaitPicture("game_view_click_walked", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           return FigureShownMismatch(pixel, arrivedColumn, height, true,
                                                      "the walked figure") +
                                  FigureShownMismatch(pixel, 320, height, false,
                                                      "the figure at its start");
                         }),
            "");
  EXPECT_GT(standIn->countOf(cvgame::msg::RunToPosReport::kId), runs) << "no run to the point";
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  if (HasFailure()) keep("game_view_click_end");
}

}  // namespace
}  // namespace world_scripts_screen
