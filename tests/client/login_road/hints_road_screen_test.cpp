// The buff bar, the game hint lines and the beginner guide through the
// real cv_clients on the sample world. The stand-in sends the user's VIP
// data (595: an HP reserve and an hour of double experience) and a player
// error whose string-table key shows as a game hint, and its world entry
// turns the guide's option on. The buff bar (gui/buffer.xml) shows the two
// VIP icons in type order, the hint's line stands in the top middle for
// its four seconds and goes, and the sample's first guide topic flies its
// button from the start icon to its place.
#include <gtest/gtest.h>

#include <string>

#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

// The buff bar's first two cells (24 x 24, 2 apart, down from 612, 40) and
// the sample's icon colours (manifest-buffs.txt): the HP reserve (type 0)
// first, then the double experience (type 2).
constexpr int kCellLeft = 612, kFirstCell = 40, kCellStep = 26, kCellSide = 24;
constexpr uint32_t kHpReserveIcon = 0xd02828, kDoubleExpIcon = 0xe0b020;
// The guide's first button at its place (gui/beginner_guide_hint.xml:
// the window at 440, 300, the button at 4, 4, 32 x 32) in the sample's
// colour (manifest-hints.txt).
constexpr int kGuideX = 440 + 4 + 16, kGuideY = 300 + 4 + 16;
constexpr uint32_t kGuideColour = 0x40c0f0;
// The hint's line: white ink in the band from y 60 round the window's
// middle.
constexpr int kHintTop = 60, kHintBottom = 80, kHintHalfWidth = 140;
constexpr int kLeastHintInk = 20;

int HintInk(const PixelAt& pixel, int width) {
  int ink = 0;
  for (int y = kHintTop; y < kHintBottom; ++y)
    for (int x = width / 2 + 20 - kHintHalfWidth; x < width / 2 + 20 + kHintHalfWidth; ++x)
      ink += NearColour(pixel(x, y), 0xffffff) ? 1 : 0;
  return ink;
}

std::string CellWrong(const PixelAt& pixel, int cell, uint32_t colour) {
  const int x = kCellLeft + kCellSide / 2, y = kFirstCell + cell * kCellStep + kCellSide / 2;
  if (NearColour(pixel(x, y), colour)) return {};
  char text[128];
  std::snprintf(text, sizeof text, "buff cell %d: %06x at %d, %d\n", cell, pixel(x, y) & 0xFFFFFF,
                x, y);
  return text;
}

class HintsRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  HintsRoadOnScreen() {
    configureStandIn = [](LoginRoadConfig& config) {
      config.vipData = true;
      config.hints = true;
    };
  }
};

TEST_F(HintsRoadOnScreen, TheBuffIconsTheHintLineAndTheGuideButtonShow) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  // The notice's line first: it stands for four seconds only.
  EXPECT_EQ(awaitPicture("hints_road_line", kScreenWithinMs,
                         [](const PixelAt& pixel, int width, int) {
                           const int ink = HintInk(pixel, width);
                           return ink >= kLeastHintInk ? std::string()
                                                       : "the hint line shows " +
                                                             std::to_string(ink) + " ink pixels\n";
                         }),
            "");
  EXPECT_EQ(awaitPicture("hints_road_icons", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return CellWrong(pixel, 0, kHpReserveIcon) +
                                  CellWrong(pixel, 1, kDoubleExpIcon);
                         }),
            "");
  EXPECT_EQ(awaitPicture("hints_road_guide", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           if (NearColour(pixel(kGuideX, kGuideY), kGuideColour))
                             return std::string();
                           char text[96];
                           std::snprintf(text, sizeof text, "the guide button: %06x\n",
                                         pixel(kGuideX, kGuideY) & 0xFFFFFF);
                           return std::string(text);
                         }),
            "");
  EXPECT_EQ(awaitPicture("hints_road_line_gone", kScreenWithinMs,
                         [](const PixelAt& pixel, int width, int) {
                           const int ink = HintInk(pixel, width);
                           return ink < kLeastHintInk ? std::string()
                                                      : "the hint line still shows " +
                                                            std::to_string(ink) + " ink pixels\n";
                         }),
            "");

  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  const std::string log = runLog();
  EXPECT_EQ(log.find("[TextOutputs]no game hint yet"), std::string::npos);
  for (const char* dialog :
       {"DlgBuffer", "DlgBugleChatLog", "DlgItemInfo", "CDlgBeginnerGuideHint", "CGameHint"})
    EXPECT_EQ(log.find(std::string("[GameDialogs] ") + dialog + " is not there yet"),
              std::string::npos)
        << dialog;
  EXPECT_EQ(log.find("DlgBuffer has no handler yet"), std::string::npos);
  EXPECT_EQ(HandlerErrors(log), "");
  if (HasFailure()) keep("hints_road_end");
}

}  // namespace
}  // namespace world_scripts_screen
