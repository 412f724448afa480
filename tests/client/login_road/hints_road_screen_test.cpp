// The buff bar, the game hint lines and the beginner guide through the
// real cv_clients on the sample world. The stand-in sends the user's VIP
// data (595: an HP reserve and an hour of double experience) and a player
// error whose string-table key shows as a game hint, and its world entry
// turns the guide's option on. The buff bar (gui/buffer.xml) shows the two
// VIP icons in type order, the hint's line stands in the top middle for
// its four seconds and goes, and the sample's first guide topic flies its
// button from the start icon to its place. Over the double experience's
// cell its tooltip counts the time left down; over an empty cell none
// shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/sample_main_screen.h"
#include "world_scripts_on_screen.h"

namespace world_scripts_screen {
namespace {

using orvix::test::ColourAt;
using orvix::test::SampleBuffCellMiddleX;
using orvix::test::SampleBuffCellMiddleY;

// The road's game frame: its width places the buff bar at its right edge.
constexpr int kFrameWidth = 640;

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

// What differs from the hint's line shown, or gone.
std::string HintLineWrong(const PixelAt& pixel, int width, bool shown) {
  const int ink = HintInk(pixel, width);
  if ((ink >= kLeastHintInk) == shown) return {};
  return std::string(shown ? "the hint line shows " : "the hint line still shows ") +
         std::to_string(ink) + " ink pixels\n";
}

// Cell 2, beyond the list of two, shows the ground behind the bar.
std::string EmptyCellWrong(const PixelAt& pixel) {
  const int x = SampleBuffCellMiddleX(kFrameWidth), y = SampleBuffCellMiddleY(2);
  if (NearColour(pixel(x, y), kGroundColour)) return {};
  return ColourAt("buff cell 2 is not empty", x, y, pixel(x, y));
}

// A cell's tooltip: a window in the sample's plain body colour, its text
// in light ink, standing left of the bar above the cell (the upper
// frame left of the bar, across the portrait and the mini-map, whose own
// pixels of that colour the picture without a tooltip tells).
constexpr uint32_t kTooltipBody = orvix::test::kSampleWindowBody;
struct Area {
  int left, top, right, bottom;
};
constexpr Area kTooltipArea{40, 0, kFrameWidth - orvix::test::kSampleBuffFromRight, 240};
// A shown tooltip brings at least this many pixels of its body; hidden,
// at most a few stay (a frame drawn while it goes).
constexpr int kLeastTooltipBody = 2000, kMostLeftOfTooltip = 200;
// Its line of text ("Experience x2, 00:59:58 left") brings at least this
// much ink.
constexpr int kLeastTooltipInk = 100;

std::vector<uint32_t> PixelsIn(const PixelAt& pixel, const Area& area) {
  std::vector<uint32_t> pixels;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) pixels.push_back(pixel(x, y));
  return pixels;
}

// The body pixels that the picture without a tooltip lacks: their count
// and the box round them.
struct TooltipBody {
  int count = 0;
  Area box{kTooltipArea.right, kTooltipArea.bottom, kTooltipArea.left, kTooltipArea.top};
};
TooltipBody NewBody(const std::vector<uint32_t>& without, const PixelAt& pixel) {
  TooltipBody body;
  size_t at = 0;
  for (int y = kTooltipArea.top; y < kTooltipArea.bottom; ++y)
    for (int x = kTooltipArea.left; x < kTooltipArea.right; ++x, ++at) {
      if (!NearColour(pixel(x, y), kTooltipBody) || NearColour(without[at], kTooltipBody)) continue;
      ++body.count;
      body.box = {std::min(body.box.left, x), std::min(body.box.top, y),
                  std::max(body.box.right, x + 1), std::max(body.box.bottom, y + 1)};
    }
  return body;
}

// The light ink inside a box, one flag a pixel.
std::vector<bool> InkIn(const PixelAt& pixel, const Area& box) {
  std::vector<bool> ink;
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) ink.push_back(NearColour(pixel(x, y), 0xe0e0e0, 40));
  return ink;
}

class HintsRoadOnScreen : public WorldScriptsOnScreen {
 protected:
  HintsRoadOnScreen() {
    configureStandIn = [](LoginRoadConfig& config) {
      config.vipData = true;
      config.hints = true;
    };
  }

  // The hint line's four seconds: it comes and goes.
  void awaitHintLineComeAndGone() {
    for (const bool shown : {true, false})
      ASSERT_EQ(awaitPicture(shown ? "hints_road_line" : "hints_road_line_gone", kScreenWithinMs,
                             [shown](const PixelAt& pixel, int width, int) {
                               return HintLineWrong(pixel, width, shown);
                             }),
                "");
  }
  // The pointer over a cell's middle (two moves, so that the window sees
  // it move there).
  bool hoverCell(int cell) {
    const int x = SampleBuffCellMiddleX(kFrameWidth), y = SampleBuffCellMiddleY(cell);
    return pointAt(x - 2, y - 2) && pointAt(x, y);
  }
};

TEST_F(HintsRoadOnScreen, TheBuffIconsTheHintLineAndTheGuideButtonShow) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  // The notice's line first: it stands for four seconds only.
  EXPECT_EQ(awaitPicture("hints_road_line", kScreenWithinMs,
                         [](const PixelAt& pixel, int width, int) {
                           return HintLineWrong(pixel, width, true);
                         }),
            "");
  EXPECT_EQ(awaitPicture("hints_road_icons", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return orvix::test::SampleBuffBarMismatch(pixel, kFrameWidth);
                         }),
            "");
  EXPECT_EQ(awaitPicture("hints_road_guide", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return orvix::test::SampleGuideButtonMismatch(pixel);
                         }),
            "");
  EXPECT_EQ(awaitPicture("hints_road_line_gone", kScreenWithinMs,
                         [](const PixelAt& pixel, int width, int) {
                           return HintLineWrong(pixel, width, false);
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

// Over the double experience's cell the tooltip shows above the bar and
// its time left counts down (the bar rebuilds a shown tooltip once a
// second: its text changes inside the same box); over the empty cell
// beside it, none shows.
TEST_F(HintsRoadOnScreen, TheDoubleExperienceTooltipCountsDownAndAnEmptyCellHasNone) {
  ASSERT_NO_FATAL_FAILURE(enterWith({}));
  ASSERT_EQ(awaitPicture("hints_road_tooltip_icons", kScreenWithinMs,
                         [](const PixelAt& pixel, int, int) {
                           return orvix::test::SampleBuffBarMismatch(pixel, kFrameWidth) +
                                  EmptyCellWrong(pixel);
                         }),
            "");
  // The hint line crosses the tooltip's rows: it goes first.
  ASSERT_NO_FATAL_FAILURE(awaitHintLineComeAndGone());
  std::vector<uint32_t> without;
  ASSERT_EQ(awaitPicture("hints_road_tooltip_before", kScreenWithinMs,
                         [&](const PixelAt& pixel, int, int) {
                           without = PixelsIn(pixel, kTooltipArea);
                           return std::string();
                         }),
            "");

  ASSERT_TRUE(hoverCell(1));
  Area box{};
  std::vector<bool> firstInk;
  ASSERT_EQ(awaitPicture(
                "hints_road_tooltip_shown", kScreenWithinMs,
                [&](const PixelAt& pixel, int, int) {
                  const TooltipBody body = NewBody(without, pixel);
                  if (body.count < kLeastTooltipBody)
                    return "the tooltip shows " + std::to_string(body.count) + " body pixels\n";
                  box = body.box;
                  firstInk = InkIn(pixel, box);
                  const auto ink = std::count(firstInk.begin(), firstInk.end(), true);
                  return ink >= kLeastTooltipInk
                             ? std::string()
                             : "the tooltip's text shows " + std::to_string(ink) + " ink pixels\n";
                }),
            "");
  // Beside the bar's left edge, above the pointer's row.
  const int row = SampleBuffCellMiddleY(1),
            barLeft = kFrameWidth - orvix::test::kSampleBuffFromRight;
  const std::string where = std::to_string(box.left) + "," + std::to_string(box.top) + " to " +
                            std::to_string(box.right) + "," + std::to_string(box.bottom);
  EXPECT_LE(box.right, barLeft) << where;
  EXPECT_GE(box.right, barLeft - 40) << where;
  EXPECT_LE(box.bottom, row) << where;
  EXPECT_EQ(awaitPicture(
                "hints_road_tooltip_counted", kScreenWithinMs,
                [&](const PixelAt& pixel, int, int) {
                  const TooltipBody body = NewBody(without, pixel);
                  if (body.count < kLeastTooltipBody || std::abs(body.box.left - box.left) > 2 ||
                      std::abs(body.box.right - box.right) > 2)
                    return std::string("the tooltip moved or went\n");
                  const std::vector<bool> ink = InkIn(pixel, box);
                  size_t changed = 0;
                  for (size_t i = 0; i < ink.size(); ++i) changed += ink[i] != firstInk[i] ? 1 : 0;
                  return changed >= 4 ? std::string() : std::string("the time left stands still\n");
                }),
            "");

  ASSERT_TRUE(hoverCell(2));
  const auto noTooltip = [&](const PixelAt& pixel, int, int) {
    const int count = NewBody(without, pixel).count;
    return count <= kMostLeftOfTooltip
               ? std::string()
               : "a tooltip over the empty cell: " + std::to_string(count) + " body pixels\n";
  };
  EXPECT_EQ(awaitPicture("hints_road_tooltip_gone", kScreenWithinMs, noTooltip), "");
  // A second of the client's own time, four times the tooltip's delay.
  ASSERT_TRUE(awaitKeepAlives(5, "hints_road_tooltip_alive"));
  EXPECT_EQ(awaitPicture("hints_road_tooltip_none", 0, noTooltip), "");
  parkPointer();

  ASSERT_NO_FATAL_FAILURE(closeTheClient());
  EXPECT_EQ(HandlerErrors(runLog()), "");
  if (HasFailure()) keep("hints_road_tooltip_end");
}

}  // namespace
}  // namespace world_scripts_screen
