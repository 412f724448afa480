// The characters' head texts and hit effects through the real cv_clients
// on the sample world, with the stand-in's fight and the camera held: the
// other role's name and guild lines over its figure, the damage number
// rising red over the user's head and gone again, the dodge's word in
// the bouncing style and the red flash of the user's figure. What the
// client shows is read back from its window; a failed check keeps its
// picture and the client's log beside the test log.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "held_camera_figures.h"
#include "login_road.h"
#include "support/login_dialog_places.h"
#include "support/window_picture.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

using login_road_figures::FigureColumn;

// The sample's colours (data/client-sample/config): the names' white
// (chartag.xml's definition 0) and the hit's red (magiceffect.xml's func 1
// and hit_modeleffect.xml's flash).
constexpr uint32_t kNameWhite = 0xFFFFFF;
constexpr uint32_t kHitRed = 0xFF0000;
constexpr int kTolerance = 24;

// The band of columns a head text spans around a figure's column, and
// the rows above the figure's top in which the head texts stand.
constexpr int kTextHalfWidth = 40;
constexpr int kRowsAboveHead = 90;

// The top row of the figure's colour in column x; -1 without one.
int FigureTop(const PixelAt& pixel, int x, int height) {
  for (int y = 0; y < height; ++y)
    if (NearColour(pixel(x, y), login_road_figures::kFigureColour)) return y;
  return -1;
}

// The rows above the figure in column x that hold a pixel of the colour
// in the text band, counted as separate runs of rows (text lines).
int TextLinesAbove(const PixelAt& pixel, int x, int height, uint32_t colour) {
  const int top = FigureTop(pixel, x, height);
  if (top < 0) return 0;
  int lines = 0;
  bool inLine = false;
  for (int y = std::max(0, top - kRowsAboveHead); y < top; ++y) {
    bool found = false;
    for (int dx = -kTextHalfWidth; dx <= kTextHalfWidth && !found; ++dx)
      found = NearColour(pixel(x + dx, y), colour, kTolerance);
    if (found && !inLine) ++lines;
    inLine = found;
  }
  return lines;
}

// How many of the figure's own rows in column x show the colour.
int FigureRowsOf(const PixelAt& pixel, int x, int height, uint32_t colour) {
  int rows = 0;
  const int top = FigureTop(pixel, x, height);
  for (int y = std::max(0, top); y < height && top >= 0; ++y)
    rows += NearColour(pixel(x, y), colour, kTolerance) ? 1 : 0;
  return rows;
}

class CharEffectsOnScreen : public WorldScriptsOnScreen {
 protected:
  int roleColumn() const { return FigureColumn(kAppearAt[0], kAppearAt[2]); }
};

// The world entry's option word shows the others' names: the role's name
// line and its guild line stand over its figure.
TEST_F(CharEffectsOnScreen, TheOtherRolesNameAndGuildShowAboveItsFigure) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Battle}));
  const int x = roleColumn();
  EXPECT_EQ(awaitPicture("char_effects_names", kScreenWithinMs,
                         [x](const PixelAt& pixel, int, int height) {
                           const int lines = TextLinesAbove(pixel, x, height, kNameWhite) +
                                             TextLinesAbove(pixel, x, height, 0xFFDC78);
                           return lines >= 2
                                      ? std::string()
                                      : "head text lines over the role: " + std::to_string(lines) +
                                            "\n";
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
}

// The hit of 12 (225, kind 1) rises as a red number over the user's head,
// gone 1.5 s later; the dodge (kind 151) shows its word in the bouncing
// style over the head; the user's figure flashes red for 200 ms.
TEST_F(CharEffectsOnScreen, TheHitRisesRedOverTheUserAndItsFigureFlashes) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Battle}));
  const auto redNumber = [](const PixelAt& pixel, int, int height) {
    return TextLinesAbove(pixel, 320, height, kHitRed) > 0 ? std::string()
                                                           : std::string("no red number\n");
  };
  ASSERT_EQ(awaitPicture("char_effects_number", kScreenWithinMs, redNumber), "");
  const auto shownAt = std::chrono::steady_clock::now();
  // The figure's flash: more than half of its rows red, within the 200 ms.
  EXPECT_EQ(awaitPicture("char_effects_flash", 200,
                         [](const PixelAt& pixel, int, int height) {
                           const int red = FigureRowsOf(pixel, 320, height, kHitRed);
                           const int top = FigureTop(pixel, 320, height);
                           return top >= 0 && red * 2 > height - top
                                      ? std::string()
                                      : std::string("the user's figure does not flash red\n");
                         }),
            "");
  // The dodge's word, white, over the head.
  EXPECT_EQ(awaitPicture("char_effects_dodge", 1000,
                         [](const PixelAt& pixel, int, int height) {
                           return TextLinesAbove(pixel, 320, height, kNameWhite) > 0
                                      ? std::string()
                                      : std::string("no dodge word\n");
                         }),
            "");
  // 1.5 s after it rose, the number is gone.
  const int left = 1500 - static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::steady_clock::now() - shownAt)
                                               .count());
  EXPECT_EQ(awaitPicture("char_effects_number_gone", std::max(left, 0) + 500,
                         [](const PixelAt& pixel, int, int height) {
                           return TextLinesAbove(pixel, 320, height, kHitRed) == 0
                                      ? std::string()
                                      : std::string("the red number still shows\n");
                         }),
            "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
}

}  // namespace
}  // namespace world_scripts_screen
