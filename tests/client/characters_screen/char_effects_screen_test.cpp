// The characters' head texts and hit effects through the real cv_clients
// on the sample world, with the stand-in's fight and the camera held: the
// other role's name and guild lines over its figure, the damage number
// rising red over the user's head and gone again, and the dodge's word in
// the bouncing style, and the user's figure flashed red by the hit. What the
// client shows is read back from its window; a failed check keeps its
// picture and the client's log beside the test log.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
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

// The blow's flash (hit_modeleffect.xml's func 16: full red, 200 ms) held
// for the run, so that a picture can catch it however slowly the frames
// come: its fading is the tint's own to keep.
class HeldFlashOnScreen : public WorldScriptsOnScreen {
 protected:
  HeldFlashOnScreen()
      : WorldScriptsOnScreen([](const std::filesystem::path& templates) {
          std::ofstream(templates / "config" / "hit_modeleffect.xml", std::ios::trunc)
              << "<effects>\n"
                 "  <effect func=\"16\" r=\"1\" g=\"0\" b=\"0\" blend=\"1\" "
                 "time=\"600000\"/>\n"
                 "</effects>\n";
        }) {}
};

// Rows of column x in the flash's colour: the figure's skin (0xC83C3C)
// with the green and blue of its light gone.
int FlashedRows(const PixelAt& pixel, int x, int height) {
  int rows = 0;
  for (int y = 0; y < height; ++y) {
    const uint32_t colour = pixel(x, y);
    if (colour > 0xFFFFFF) continue;
    const int r = static_cast<int>(colour >> 16 & 0xFF), g = static_cast<int>(colour >> 8 & 0xFF),
              b = static_cast<int>(colour & 0xFF);
    rows += r >= 120 && g <= 24 && b <= 24 ? 1 : 0;
  }
  return rows;
}

// The stand-in's blow of kind 16 flashes the user's figure red: its column
// shows the flash's colour on the figure's rows and the skin's own on none.
TEST_F(HeldFlashOnScreen, TheHitFlashesTheUsersFigureRed) {
  // The fight may come before the entry's picture: the figure stands in
  // the window's middle in its own colour or already flashed.
  ASSERT_NO_FATAL_FAILURE(
      enterWith({WorldScript::Battle}, [](const PixelAt& pixel, int, int height) {
        const std::string own = login_road_figures::FigureColumnMismatch(pixel, 320, height);
        return own.empty() || FlashedRows(pixel, 320, height) >= 10 ? std::string() : own;
      }));
  EXPECT_EQ(
      awaitPicture("char_effects_flash", kScreenWithinMs,
                   [](const PixelAt& pixel, int, int height) {
                     const int flashed = FlashedRows(pixel, 320, height);
                     if (flashed < 10)
                       return "the flash's colour on " + std::to_string(flashed) +
                              " rows of column 320\n";
                     return login_road_figures::FigureColumnMismatch(pixel, 320, height).empty()
                                ? std::string("the figure's own colour still shows\n")
                                : std::string();
                   }),
      "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
}

}  // namespace
}  // namespace world_scripts_screen
