// The keyboard through the real cv_clients on the sample world, under the
// held camera: W held runs the user's figure forward, away from the camera,
// so that its feet rise in the window, and the stand-in records the run's
// report (1144); A held then turns it, which is no run: no further run
// report goes out.
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <string>

#include "client/game/messages/movement_messages.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

class KeyboardRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  // The lowest row of the figure's colour in the user's column; -1 when
  // the column shows none.
  static int feetRow(const PixelAt& pixel, int height) {
    int lowest = -1;
    for (int y = 0; y < height; ++y)
      if (NearColour(pixel(320, y), kFigureColour)) lowest = y;
    return lowest;
  }
};

TEST_F(KeyboardRoadOnScreen, WRunsTheFigureAwayAndItsReportGoesOut) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  int before = -1;
  ASSERT_EQ(awaitPicture("keyboard_road_start", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int height) {
                           before = feetRow(pixel, height);
                           return before < 0 ? std::string("no figure in the user's column\n")
                                             : std::string();
                         }),
            "");
  ASSERT_TRUE(pointAt(320, 240));
  ASSERT_TRUE(input.key(XK_w, true));
  const bool reported = standIn->awaitCount(cvgame::msg::RunReport::kId, 1, kScreenWithinMs);
  const std::string moved = awaitPicture(
      "keyboard_road_moved", kScreenWithinMs, [&](const PixelAt& pixel, int, int height) {
        const int feet = feetRow(pixel, height);
        return feet >= 0 && feet < before - 4 ? std::string()
                                              : "the feet at row " + std::to_string(feet) +
                                                    ", from " + std::to_string(before) + "\n";
      });
  ASSERT_TRUE(input.key(XK_w, false));
  parkPointer();
  EXPECT_TRUE(reported) << "no run report";
  EXPECT_EQ(moved, "");
  // A turn of a few keep-alives' time (200 ms apart) reports no run.
  ASSERT_TRUE(awaitKeepAlives(2, "keyboard_road_stopped"));
  const size_t runs = standIn->countOf(cvgame::msg::RunReport::kId);
  ASSERT_TRUE(pointAt(320, 240));
  ASSERT_TRUE(input.key(XK_a, true));
  const bool turned = awaitKeepAlives(4, "keyboard_road_turning");
  ASSERT_TRUE(input.key(XK_a, false));
  parkPointer();
  EXPECT_TRUE(turned);
  EXPECT_EQ(standIn->countOf(cvgame::msg::RunReport::kId), runs) << "a turn is no run";
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  if (HasFailure()) keep("keyboard_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
