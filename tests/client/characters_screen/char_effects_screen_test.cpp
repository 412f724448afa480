// The characters' head texts and hit effects through the real cv_clients
// on the sample world, with the stand-in's fight and the camera held: the
// other role's name and guild lines over its figure, the damage number
// rising red over the user's head and gone again, and the dodge's word in
// the bouncing style. What the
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

// The sample's colours (data/client-sample/config): a player's name and the
// dodge word in white (chartag.xml's definition 1, magiceffect.xml's
// default colour), the guild line's blue (chartag.xml's definition 19) and
// the hit's red (magiceffect.xml's func 1).
constexpr uint32_t kWordWhite = 0xFFFFFF;
constexpr uint32_t kGuildBlue = 0x78C8FF;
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

class CharEffectsOnScreen : public WorldScriptsOnScreen {
 protected:
  int roleColumn() const { return login_road_figures::FigureColumn(kAppearAt[0], kAppearAt[2]); }
};

// The world entry's option word shows the others' names: the role's name
// line (white) and its guild line stand over its figure.
TEST_F(CharEffectsOnScreen, TheOtherRolesNameAndGuildShowAboveItsFigure) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Battle}));
  const int x = roleColumn();
  EXPECT_EQ(awaitPicture("char_effects_names", kScreenWithinMs,
                         [x](const PixelAt& pixel, int, int height) {
                           const int lines = TextLinesAbove(pixel, x, height, kWordWhite) +
                                             TextLinesAbove(pixel, x, height, kGuildBlue);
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
// style over the head.
TEST_F(CharEffectsOnScreen, TheHitRisesRedOverTheUserAndTheDodgeShowsItsWord) {
  ASSERT_NO_FATAL_FAILURE(enterWith({WorldScript::Battle}));
  const auto redNumber = [](const PixelAt& pixel, int, int height) {
    return TextLinesAbove(pixel, 320, height, kHitRed) > 0 ? std::string()
                                                           : std::string("no red number\n");
  };
  ASSERT_EQ(awaitPicture("char_effects_number", kScreenWithinMs, redNumber), "");
  const auto shownAt = std::chrono::steady_clock::now();
  // The dodge's word, white, over the head.
  EXPECT_EQ(awaitPicture("char_effects_dodge", 1000,
                         [](const PixelAt& pixel, int, int height) {
                           return TextLinesAbove(pixel, 320, height, kWordWhite) > 0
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
