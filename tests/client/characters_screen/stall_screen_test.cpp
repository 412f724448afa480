// The characters' own looks through the real cv_clients on the sample
// world, with the stand-in's stall script and the camera held: the user
// wears the guise of look 4 for a while (a script of this test's, added to
// the served set, calls its Cosplay) and then its own figure again; the
// other role keeps a stall, showing the stall keeper's look 35000 with the
// stall's board over its head, and once the stall ends (posted by the
// test) its own figure wearing the hat's cap, the normal hat showing
// through its empty fashion head position. What the client shows is read
// back from its window; a failed check keeps its picture and the client's
// log beside the test log.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "held_camera_figures.h"
#include "login_road.h"
#include "support/login_dialog_places.h"
#include "support/window_picture.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

using login_road_figures::FigureColumnMismatch;

// The sample's colours (data/client-sample/manifest-guises.txt): the
// guise's and the stall keeper's; and the body of a button (the stall
// board's default style, button.png).
constexpr uint32_t kGuiseColour = 0x6A3CC8;
constexpr uint32_t kStallColour = 0x3CB4C8;
constexpr uint32_t kBoardBody = 0x305070;

// The hat's cap (0xFF8C1E) as it shows: drawn through the character's
// colour pass, it takes a little of what lies behind it (the ground, the
// figure's top), so its pixels are told by their orange: a strong red, a
// middle green and little blue, which none of the world's other colours
// near a head have (the PK icon's yellow has more green, the figure's red
// less).
bool CapPixel(uint32_t colour) {
  if (colour > 0xFFFFFF) return false;
  const uint32_t r = colour >> 16 & 0xFF, g = colour >> 8 & 0xFF, b = colour & 0xFF;
  return r >= 0xC0 && g >= 0x78 && g <= 0xA8 && b <= 0x60;
}

// Where the stand-in shows the stall keeper: right of the user and nearer
// the camera than the other tests' place, so that its board, over the
// name, guild and stall lines above its head, stays in the window.
constexpr float kStallAt[3] = {9.0f, 0.0f, 11.5f};

// The columns around a figure's middle in which the board (100 wide,
// centred on the head) and the cap show, and the rows above the figure's
// top in which the board stands and the cap sits.
constexpr int kBoardHalfWidth = 40;
constexpr int kCapHalfWidth = 16;
constexpr int kBoardRowsAbove = 110;
constexpr int kCapRowsAbove = 50;

// The guise's script, at the end of the sample's entry.lua: once the
// user's model has loaded, the user wears look 4 two seconds later and
// its own look two seconds after that, each noted in the log.
constexpr const char* kGuiseScript = R"(
SampleGuise = {started = false}
local sampleOnIdle = OnIdle
function OnIdle()
  sampleOnIdle()
  local actor = GetUser()
  local user = actor ~= nil and actor._pUnit or nil
  if SampleGuise.started or user == nil or not user:isModelLoaded() then
    return
  end
  SampleGuise.started = true
  AddTimer('SampleGuiseOn', 2.0, function()
    user:Cosplay(4, true)
    LogInfo('[sample] the user wears look 4\r\n')
    return true
  end)
  AddTimer('SampleGuiseOff', 4.0, function()
    user:Cosplay(0, true)
    LogInfo('[sample] the user wears its own look\r\n')
    return true
  end)
end
)";

// The top row of the colour in column x; -1 without one.
int TopRowOf(const PixelAt& pixel, int x, int height, uint32_t colour) {
  for (int y = 0; y < height; ++y)
    if (NearColour(pixel(x, y), colour)) return y;
  return -1;
}

// How many pixels of the box of columns x0..x1 and rows y0..y1 (clipped
// to the picture's top) the test takes.
int PixelsIn(const PixelAt& pixel, int x0, int x1, int y0, int y1,
             const std::function<bool(uint32_t)>& taken) {
  int count = 0;
  for (int y = std::max(0, y0); y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) count += taken(pixel(x, y)) ? 1 : 0;
  return count;
}

// The top row of the role in column x: of its stall look or its figure;
// -1 while neither shows.
int RoleTop(const PixelAt& pixel, int x, int height) {
  const int stall = TopRowOf(pixel, x, height, kStallColour);
  const int figure = TopRowOf(pixel, x, height, login_road_figures::kFigureColour);
  if (stall < 0 || figure < 0) return std::max(stall, figure);
  return std::min(stall, figure);
}

class StallOnScreen : public WorldScriptsOnScreen {
 protected:
  StallOnScreen()
      : WorldScriptsOnScreen([](const std::filesystem::path& templates) {
          std::ofstream(templates / "script" / "entry.lua", std::ios::app) << kGuiseScript;
        }) {
    configureStandIn = [](LoginRoadConfig& config) {
      std::memcpy(config.otherPosition, kStallAt, sizeof kStallAt);
    };
  }

  static int roleColumn() { return login_road_figures::FigureColumn(kStallAt[0], kStallAt[2]); }

  // The user's column in the colour of its look: the figure's or the
  // guise's, and not the other.
  static std::string userLookMismatch(const PixelAt& pixel, int height, bool guise) {
    const uint32_t shown = guise ? kGuiseColour : login_road_figures::kFigureColour;
    const uint32_t gone = guise ? login_road_figures::kFigureColour : kGuiseColour;
    std::string wrong = FigureColumnMismatch(pixel, 320, height, shown);
    if (FigureColumnMismatch(pixel, 320, height, gone).empty())
      wrong += std::string("the user still shows ") + (guise ? "its figure" : "the guise") + "\n";
    return wrong.empty() ? wrong : "the user's column: " + wrong;
  }

  // Whether the board's body shows over the role's head (its top row).
  static bool boardShown(const PixelAt& pixel, int x, int top) {
    const auto body = [](uint32_t colour) { return NearColour(colour, kBoardBody); };
    return top >= 0 && PixelsIn(pixel, x - kBoardHalfWidth, x + kBoardHalfWidth,
                                top - kBoardRowsAbove, top - 1, body) >= 100;
  }

  // The stall keeper: the role's column in the stall's colour, the
  // board's body over its head.
  static std::string stallKeeperMismatch(const PixelAt& pixel, int height) {
    const int x = roleColumn();
    std::string wrong = FigureColumnMismatch(pixel, x, height, kStallColour);
    if (!wrong.empty()) wrong = "the role's stall look: " + wrong;
    if (!boardShown(pixel, x, RoleTop(pixel, x, height)))
      wrong += "no stall board over the role's head\n";
    return wrong;
  }

  // The role's own figure again, with the hat's cap on the top of its
  // head; no stall look and no board.
  static std::string hatMismatch(const PixelAt& pixel, int height) {
    const int x = roleColumn();
    std::string wrong = FigureColumnMismatch(pixel, x, height);
    if (!wrong.empty()) wrong = "the role's own figure: " + wrong;
    if (FigureColumnMismatch(pixel, x, height, kStallColour).empty())
      wrong += "the role still shows the stall look\n";
    const int top = RoleTop(pixel, x, height);
    if (boardShown(pixel, x, top)) wrong += "the stall board still shows\n";
    if (top < 0 || PixelsIn(pixel, x - kCapHalfWidth, x + kCapHalfWidth, top - kCapRowsAbove,
                            top - 1, CapPixel) < 50)
      wrong += "no cap above the role's head\n";
    return wrong;
  }
};

// The guise comes and goes on the user; the role keeps its stall with its
// board, and once the stall ends wears its own figure with the hat's cap.
// Every check waits, bounded, for its picture.
TEST_F(StallOnScreen, TheGuiseAndTheStallLookShowAndTheHatShowsOnceTheStallEnds) {
  // The guise may come before the entry's picture.
  ASSERT_NO_FATAL_FAILURE(
      enterWith({WorldScript::Stall}, [](const PixelAt& pixel, int, int height) {
        if (!NearColour(pixel(120, 240), login_road_figures::kGroundColour))
          return std::string("no ground beside the user\n");
        if (userLookMismatch(pixel, height, false).empty() ||
            userLookMismatch(pixel, height, true).empty())
          return std::string();
        return std::string("no user in the window's middle\n");
      }));
  EXPECT_EQ(awaitPicture("stall_guise_on", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int height) {
                           return userLookMismatch(pixel, height, true);
                         }),
            "");
  EXPECT_EQ(awaitPicture("stall_guise_off", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int height) {
                           return userLookMismatch(pixel, height, false);
                         }),
            "");
  EXPECT_EQ(awaitPicture("stall_keeper", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int height) {
                           return stallKeeperMismatch(pixel, height);
                         }),
            "");
  standIn->post(standIn->peer().stallCancel());
  EXPECT_EQ(awaitPicture(
                "stall_hat", kScreenWithinMs,
                [](const PixelAt& pixel, int, int height) { return hatMismatch(pixel, height); }),
            "");
  const std::string log = runLog();
  EXPECT_NE(log.find("[sample] the user wears look 4"), std::string::npos);
  EXPECT_NE(log.find("[sample] the user wears its own look"), std::string::npos);
  EXPECT_EQ(HandlerErrors(log), "");
  ASSERT_NO_FATAL_FAILURE(closeTheClient());
}

}  // namespace
}  // namespace world_scripts_screen
