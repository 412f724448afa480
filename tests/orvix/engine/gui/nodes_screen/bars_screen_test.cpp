// The scroll bar's and the check box's nodes on a real window under Xvfb,
// in a dialog read from an attribute-form layout: the scroll bar's thumb
// stands where its position puts it, a click sent through XTest draws the
// check box checked, and the progress bar's fill covers its share.
#include <string>
#include <vector>

#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_scrollbar.h"
#include "screen_gui_fixture.h"
#include "support/layout_writer.h"
#include "support/recording_dialog.h"

namespace bars_screen {

using namespace orvix::engine;
using orvix::test::Rgba;
using orvix::test::StylePart;

const Rgba kWindowBlue{0, 0, 255, 255};
const Rgba kArrowGreen{0, 255, 0, 255};
const Rgba kTrackGrey{128, 128, 128, 255};
const Rgba kThumbWhite{255, 255, 255, 255};
const Rgba kUncheckedRed{255, 0, 0, 255};
const Rgba kCheckedYellow{255, 255, 0, 255};

// A 64x64 image of solid 12x12 blocks on a grid of 16: row 0 the window,
// the arrows, the track and the thumb; row 1 the unchecked and the checked
// box.
std::vector<uint8_t> BarBlocksImage() {
  const std::vector<std::vector<Rgba>> grid = {{kWindowBlue, kArrowGreen, kTrackGrey, kThumbWhite},
                                               {kUncheckedRed, kCheckedYellow}};
  std::vector<uint8_t> rows(64 * 64 * 4, 0);
  for (size_t r = 0; r < grid.size(); ++r)
    for (size_t c = 0; c < grid[r].size(); ++c)
      for (size_t y = 16 * r; y < 16 * r + 12; ++y)
        for (size_t x = 16 * c; x < 16 * c + 12; ++x)
          for (size_t k = 0; k < 4; ++k)
            rows[(y * 64 + x) * 4 + k] = static_cast<uint8_t>(grid[r][c][k]);
  return orvix::test::WritePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

class BarsScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "bars screen test"; }
  const char* mountFolder() const override { return "/barscreen"; }
  std::vector<uint8_t> styleImage() const override { return BarBlocksImage(); }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    const char* image = "/barscreen/blocks.png";
    return {
        {"window", {{"default", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")}}},
        // Arrows 3 columns of 4 by 2 rows of 4; a thumb 8 high.
        {"scrollbar",
         {{"default",
           "normal",
           image,
           {StylePart("verallow", "16,0,12,8"), StylePart("verbody", "36,4,4,4"),
            StylePart("vercursor", "52,2,4,8")}}}},
        // Background grey, fill white.
        {"progressbar",
         {{"default",
           "normal",
           image,
           {StylePart("enable", "36,4,4,4"), StylePart("mouseon", "36,4,4,4"),
            StylePart("mousedown", "36,4,4,4"), StylePart("disable", "36,4,4,4"),
            StylePart("bar", "52,4,4,4")}}}},
        {"checkbox",
         {{"default",
           "normal",
           image,
           {StylePart("uncheckenable", "4,20,4,4"), StylePart("checkenable", "20,20,4,4"),
            StylePart("uncheckdisable", "4,20,4,4"), StylePart("checkdisable", "20,20,4,4")}}}}};
  }

  // The window at (40, 40), 200 x 160; the bar at (10, 10), 12 x 120; the
  // box at (60, 20), 20 x 20; the progress bar at (40, 120), 100 x 12: on
  // screen the bar spans (50, 50) to (62, 170), the box (100, 60) to
  // (120, 80) and the progress bar (80, 160) to (180, 172).
  orvix::test::PlainRecordingDialog* openDialog() {
    orvix::test::LayoutControl window{"window", "barScrWin", {40, 40, 200, 160}};
    orvix::test::LayoutControl bar{"scrollbar", "barScrBar", {10, 10, 12, 120}};
    bar.attributes = {{"kind", "vertical"}};
    orvix::test::LayoutControl box{"checkbox", "barScrChk", {60, 20, 20, 20}};
    box.attributes = {{"drop", "0"}};
    orvix::test::LayoutControl progress{"progressbar", "barScrProg", {40, 120, 100, 12}};
    window.children = {bar, box, progress};
    folder_.write("bars.xml", orvix::test::WriteAttributeLayout({window}));
    auto* dialog = new orvix::test::PlainRecordingDialog();
    EXPECT_TRUE(dialog->Create("/barscreen/bars.xml", true, false));
    return dialog;
  }
};

TEST_F(BarsScreen, TheThumbStandsAtItsPositionAndAClickChecksTheBox) {
  openDialog();
  auto* bar = dynamic_cast<GUI_scrollbar*>(named("barScrBar"));
  auto* box = dynamic_cast<GUI_checkbox*>(named("barScrChk"));
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(box, nullptr);
  EXPECT_FALSE(box->acceptsDrag()) << "the layout's drop 0";
  // Arrows 4 high, the track 112 high from y 4; a thumb 8 high at
  // 4 + (112 - 8) * 5 / 10 = 56, on screen rows 106 to 113.
  bar->setMax(10);
  bar->setPosition(5, false, false);
  drawFrame("barScrWin");
  expectPixel(56, 52, kArrowGreen, "the first arrow");
  expectPixel(56, 168, kArrowGreen, "the second arrow");
  expectPixel(56, 80, kTrackGrey, "the track above the thumb");
  expectPixel(56, 110, kThumbWhite, "the thumb at position 5 of 10");
  expectPixel(56, 140, kTrackGrey, "the track below the thumb");
  // At the end of the range the thumb sits at the bottom of the track.
  bar->setPosition(10, false, false);
  drawFrame("barScrWin");
  expectPixel(56, 110, kTrackGrey, "where the thumb was");
  expectPixel(56, 162, kThumbWhite, "the thumb at the end");
  expectPixel(110, 70, kUncheckedRed, "the box before the click");
  expectPixel(130, 70, kWindowBlue, "the window beside the box");

  pointAt(110, 70);
  ASSERT_TRUE(pumpUntil([this] {
    if (GUIManager::instance().getHover() == named("barScrChk")) return true;
    pointAt(111, 70);
    pointAt(110, 70);
    return false;
  })) << "the pointer never reached the box";
  screen_.button(true);
  ASSERT_TRUE(pumpUntil([] { return GUIManager::instance().getCapture() != nullptr; }))
      << "the press never arrived";
  screen_.button(false);
  ASSERT_TRUE(pumpUntil([] { return GUIManager::instance().getCapture() == nullptr; }))
      << "the release never arrived";
  deliverEvents();
  EXPECT_TRUE(box->isChecked());
  drawFrame("barScrWin");
  expectPixel(110, 70, kCheckedYellow, "the box after the click");
}

TEST_F(BarsScreen, TheProgressBarsFillCoversItsShare) {
  openDialog();
  auto* progress = dynamic_cast<GUI_progressbar*>(named("barScrProg"));
  ASSERT_NE(progress, nullptr);
  // 128 of 0..256: the left 50 pixels.
  progress->setRange(0, 256, 128);
  drawFrame("barScrWin");
  expectPixel(82, 166, kThumbWhite, "the fill at the left end");
  expectPixel(127, 166, kThumbWhite, "the fill just before half");
  expectPixel(133, 166, kTrackGrey, "the background just after half");
  expectPixel(177, 166, kTrackGrey, "the background at the right end");
  progress->setRange(0, 256, 256);
  drawFrame("barScrWin");
  expectPixel(177, 166, kThumbWhite, "the whole bar filled");
}

}  // namespace bars_screen
