// The game view's mouse through the real cv_clients on the sample world,
// under the held camera: a left click on the ground walks the user's
// figure to the clicked point, so that the figure stands in the click's
// column, and the walk goes out as the run to a position (1145); the
// cursor tells a monster and a herb node apart from the ground; a right
// click on the monster's corpse opens its loot.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

#include "client/game/messages/movement_messages.h"
#include "support/sample_main_screen.h"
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

// The window row where a point shows under the held camera.
int HeldCameraRow(double x, double y, double z) {
  const double eyeX = 10 - 5.94, eyeY = 4.2, reach = std::hypot(5.94, 4.2);
  const double depth = ((x - eyeX) * 5.94 - (y - eyeY) * 4.2) / reach;
  const double up = ((x - eyeX) * 4.2 + (y - eyeY) * 5.94) / reach;
  return static_cast<int>(std::lround(240 - 240 / std::tan(std::acos(-1.0) / 8) * up / depth));
}

// The stand-in's herb node and monster (the world script GameViewInput),
// where their figures show: the monster's middle right of the user, the
// herb node's upper half above the user's head (its feet hide behind the
// user's figure).
struct GameViewPlaces {
  int monsterX = 0, monsterY = 0, herbX = 0, herbY = 0;
};
GameViewPlaces PlacesOnScreen() {
  const float spawn[3] = {10, 0, 10};
  float herb[3], monster[3];
  orvix::testpeer::GameViewInputPlaces(spawn, herb, monster);
  GameViewPlaces places;
  places.monsterX = FigureColumn(monster[0], monster[2]);
  places.monsterY = HeldCameraRow(monster[0], 0.9, monster[2]);
  places.herbX = FigureColumn(herb[0], herb[2]);
  places.herbY = HeldCameraRow(herb[0], 1.5, herb[2]);
  return places;
}

// The sample's game-view cursors (icon.xml): 32 x 32 squares of a colour
// of their own with the hot spot at (8, 8), which the client draws itself
// over the picture (the system's cursor is hidden over the window).
constexpr uint32_t kHostileCursor = 0xC02828;  // type 4
constexpr uint32_t kGatherCursor = 0x30B040;   // type 23
constexpr uint32_t kPlainCursor = 0xE0B040;    // type 1
constexpr int kCursorMiddle = 8;

class GameViewInputOnScreen : public WorldScriptsOnScreen {
 protected:
  // Rests the pointer on the window point and waits, bounded, until the
  // cursor drawn there has the colour (shown) or not; keeps the picture
  // under the name when it does not.
  std::string hoverWithCursor(int x, int y, uint32_t colour, bool shown, const std::string& name) {
    if (!pointAt(x, y)) return "the point is off the screen\n";
    return awaitPicture(name, kScreenWithinMs, [=](const PixelAt& pixel, int, int) {
      const bool there = NearColour(pixel(x + kCursorMiddle, y + kCursorMiddle), colour);
      if (there == shown) return std::string();
      return std::string(shown ? "no" : "a") + " cursor of the colour at the pointer\n";
    });
  }
  // Waits, bounded, until the client's log has the line (the picture
  // does not tell a corpse from the figure that fell).
  bool awaitLogLine(const std::string& line) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScreenWithinMs);
    do {
      if (runLog().find(line) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < end);
    keep("game_view_log_line");
    return false;
  }
  void rightClickHere() {
    input.button(3, true);
    input.button(3, false);
  }
};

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

TEST_F(GameViewInputOnScreen, TheCursorTellsTheMonsterAndTheHerbNodeFromTheGround) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::GameViewInput}));
  const GameViewPlaces places = PlacesOnScreen();
  EXPECT_EQ(hoverWithCursor(places.monsterX, places.monsterY, kHostileCursor, true,
                            "game_view_cursor_monster"),
            "");
  EXPECT_EQ(
      hoverWithCursor(places.herbX, places.herbY, kGatherCursor, true, "game_view_cursor_herb"),
      "");
  EXPECT_EQ(hoverWithCursor(120, 400, kGatherCursor, false, "game_view_cursor_ground"), "");
  EXPECT_EQ(hoverWithCursor(120, 400, kHostileCursor, false, "game_view_cursor_ground"), "");
  parkPointer();
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
}

TEST_F(GameViewInputOnScreen, ARightClickOnTheMonstersCorpseOpensItsLoot) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::GameViewInput}));
  const GameViewPlaces places = PlacesOnScreen();
  for (const cvgame::msg::Bytes& message : standIn->peer().monsterDeath()) standIn->post(message);
  // The monster's figure stays where it fell as its corpse.
  ASSERT_TRUE(awaitLogLine("[CGame::OnA2CCorpseAppear] corpse of npc[1003]"));
  // The corpse has the user's loot right: the plain cursor over it.
  EXPECT_EQ(hoverWithCursor(places.monsterX, places.monsterY, kPlainCursor, true,
                            "game_view_cursor_corpse"),
            "");
  rightClickHere();
  parkPointer();
  EXPECT_EQ(awaitPicture("game_view_loot_box", kScreenWithinMs,
                         [](const PixelAt& pixel, int width, int height) {
                           return orvix::test::SampleLootBoxMismatch(pixel, width, height);
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  if (HasFailure()) keep("game_view_loot_end");
}

}  // namespace
}  // namespace world_scripts_screen
