// The game hint lines and the beginner guide's buttons on a real window,
// read back from the window system (XGetImage) once the window shows the
// frame drawn:
// - a red hint and a green one below it: the red ink is centred 20 pixels
//   right of the window's middle with its line's top at y 60, and the green
//   line's ink stands the line height and 3 pixels lower;
// - a guide button in a flat colour, half the flight time after it
//   started, stands half-way between the start icon's place and its own.
// A failed check keeps the screen's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/hud/hints/beginner_guide_hint.h"
#include "client/hud/hints/game_hint.h"
#include "client/scripts/script_values.h"
#include "screen_colour_match.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/layout_writer.h"
#include "support/text_segment_class.h"

namespace hints_screen {

using client::hud::CDlgBeginnerGuideHint;
using namespace orvix::engine;
using orvix::test::LayoutControl;
using orvix::test::Rgba;

const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kButtonYellow{255, 255, 0, 255};

// The window and the flight: the start icon at (250, 190) and button 0 at
// (10, 10), 300 pixels apart; half-way is (130, 100).
constexpr int kStartX = 250, kStartY = 190, kPlaceX = 10, kPlaceY = 10, kSide = 32;

// A 64 x 64 picture of cells of 16, cell k at (16 (k % 4), 16 (k / 4)),
// each a solid 12 x 12 block whose middle 4 x 4 reads its colour alone.
std::vector<uint8_t> CellsImage(const std::vector<Rgba>& colours) {
  std::vector<uint8_t> rows(64 * 64 * 4, 0);
  for (size_t k = 0; k < colours.size() && k < 16; ++k)
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        for (int c = 0; c < 4; ++c)
          rows[((16 * (k / 4) + y) * 64 + 16 * (k % 4) + x) * 4 + c] =
              static_cast<uint8_t>(colours[k][c]);
  return orvix::test::WritePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

std::string CellPart(size_t k) {
  return std::to_string(16 * (k % 4) + 4) + "," + std::to_string(16 * (k / 4) + 4) + ",4,4";
}

std::string GuideLayout() {
  LayoutControl window{"window", "beginner_guide_hint", {0, 0, 320, 240}, {}, "", "default"};
  for (int i = 0; i < CDlgBeginnerGuideHint::kButtons; ++i)
    window.children.push_back({"button",
                               "beginner_guide_hint.btn." + std::to_string(i),
                               {kPlaceX + 40 * i, kPlaceY, kSide, kSide},
                               {},
                               "",
                               "flat"});
  window.children.push_back({"button",
                             CDlgBeginnerGuideHint::kStartIconName,
                             {kStartX, kStartY, kSide, kSide},
                             {},
                             "",
                             "flat"});
  return orvix::test::WriteAttributeLayout({window});
}

// The window's pixels as 0xRRGGBB, row by row.
struct ShownFrame {
  std::vector<uint32_t> pixels;
  Rgba at(int x, int y) const {
    const uint32_t p = pixels[static_cast<size_t>(y) * orvix::test::kScreenWidth + x];
    return {static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
            static_cast<int>(p & 0xFF), 255};
  }
};

// The box of the pixels that pass a test: left, top, right, bottom
// (inclusive); left -1 when none does.
struct InkBox {
  int left = -1, top = -1, right = -1, bottom = -1;
};

template <class Test>
InkBox FindInk(const ShownFrame& frame, Test passes) {
  InkBox box;
  for (int y = 0; y < orvix::test::kScreenHeight; ++y)
    for (int x = 0; x < orvix::test::kScreenWidth; ++x) {
      if (!passes(frame.at(x, y))) continue;
      if (box.left < 0) {
        box = {x, y, x, y};
        continue;
      }
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.top = std::min(box.top, y);
      box.bottom = std::max(box.bottom, y);
    }
  return box;
}

class HintsOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "game hints screen test"; }
  const char* mountFolder() const override { return "/hintsscreen"; }
  std::vector<uint8_t> styleImage() const override {
    return CellsImage({kWindowNavy, kButtonYellow});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    const char* image = "/hintsscreen/blocks.png";
    std::vector<orvix::test::StyleChildPlan> three;
    for (const char* state : {"enable", "on", "down", "disable"})
      for (const char* side : {"left", "center", "right"})
        three.push_back(orvix::test::StylePart(std::string(side) + state, CellPart(1)));
    return {
        {"window",
         {{"default", "partition_nine", image, orvix::test::NineSameParts(CellPart(0).c_str())}}},
        {"button", {{"flat", "partition_three", image, three}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 16));
    // Presented frames go to the host's window, where the reader sees them.
    device_->SetWindow(&host_->window());
    orvix::test::registerTextSegmentClass();
    folder_.write("beginner_guide_hint.xml", GuideLayout());
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
  }

  void TearDown() override {
    if (HasFailure() && screen_.savePng("hints_screen.png"))
      std::fprintf(stderr, "the screen's picture: %s\n",
                   (std::filesystem::current_path() / "hints_screen.png").c_str());
    hints_.reset();
    client::hud::SetBeginnerGuideWorld({});
    client::scripts::scriptConfigValues().beginnerButtonSpeed = 0.02f;
    CDlgBeginnerGuideHint::destroy();
    CDlgMgr::instance().destroyAll();
    if (device_) device_->SetWindow(nullptr);
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  client::hud::CGameHint& hints() {
    if (!hints_) {
      client::hud::GameHintPlace place;
      place.windowWidth = [] { return orvix::test::kScreenWidth; };
      hints_ = std::make_unique<client::hud::CGameHint>(std::move(place));
    }
    return *hints_;
  }

  // The frame with the desktop and the hint lines, drawn until two in a
  // row match (glyph pages and pictures reach the device on passes of
  // their own), presented, and read back once the window shows it.
  ShownFrame showFrame() {
    ShownFrame shown;
    shown.pixels = showDrawnFrame([this] { drawWithLines(); });
    return shown;
  }

 private:
  void drawWithLines() {
    collectFrame();
    if (hints_)
      for (const auto& entry : hints_->hints())
        for (const auto& line : entry.lines)
          line->collectRenderDatas(device_.get(), collector_.get());
    device_->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    device_->Clear(true, true, false);
    collector_->sortQueue();
    RenderQueue::updatePendingRenderDatas(device_.get());
    collector_->draw(device_.get());
  }

  std::unique_ptr<client::hud::CGameHint> hints_;
};

TEST_F(HintsOnScreen, ARedHintStandsCentred20PixelsRightOfTheMiddleAtY60AndTheNextBelow) {
  hints().addHint("Hint", 0xFF0000FFu);
  hints().addHint("Hint", 0x00FF00FFu);
  const auto& entries = hints().hints();
  ASSERT_EQ(entries.size(), 2u);
  Ntextsegment& red = *entries.front().lines.at(0);
  Ntextsegment& green = *entries.back().lines.at(0);
  int32_t width = 0, height = 0;
  red.getTextExtent(nullptr, nullptr, &width, &height);
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  EXPECT_EQ(red.getY(), 60);
  EXPECT_EQ(green.getY(), 60 + height + 3);

  const ShownFrame frame = showFrame();
  const InkBox redInk = FindInk(frame, [](const Rgba& p) { return p[0] > 128 && p[1] < 80; });
  const InkBox greenInk = FindInk(frame, [](const Rgba& p) { return p[1] > 128 && p[0] < 80; });
  ASSERT_GE(redInk.left, 0) << "no red ink";
  ASSERT_GE(greenInk.left, 0) << "no green ink";
  const int middle = orvix::test::kScreenWidth / 2 + 20;
  EXPECT_NEAR((redInk.left + redInk.right) / 2.0, middle, 3.0);
  EXPECT_GE(redInk.top, 60);
  EXPECT_LT(redInk.bottom, 60 + height);
  // The same text a line lower: its ink the line height and 3 pixels down.
  EXPECT_EQ(greenInk.top - redInk.top, height + 3);
  EXPECT_EQ(greenInk.left, redInk.left);
}

TEST_F(HintsOnScreen, AGuideButtonIsHalfWayAlongItsFlightAfterHalfTheTime) {
  client::hud::SetBeginnerGuideWorld({[] { return true; }});
  client::scripts::scriptConfigValues().beginnerButtonSpeed = 0.02f;
  CDlgBeginnerGuideHint* guide = CDlgBeginnerGuideHint::Instance();
  guide->addNewHint(1);
  ASSERT_TRUE(CDlgBeginnerGuideHint::isShow());
  // 300 pixels at 20 a second: 15 s; half of it in 16 ms frames and a rest.
  for (int frame = 0; frame < 468; ++frame) guide->update(0.016f);
  guide->update(0.012f);
  ASSERT_GE(guide->moveTimer(0), 0.0f) << "still flying";

  const ShownFrame frame = showFrame();
  const InkBox yellow = FindInk(frame, [](const Rgba& p) { return NearColour(p, kButtonYellow); });
  ASSERT_GE(yellow.left, 0) << "no button drawn";
  const int halfX = (kStartX + kPlaceX) / 2, halfY = (kStartY + kPlaceY) / 2;
  EXPECT_NEAR(yellow.left, halfX, 1);
  EXPECT_NEAR(yellow.top, halfY, 1);
  EXPECT_NEAR(yellow.right, halfX + kSide - 1, 1);
  EXPECT_NEAR(yellow.bottom, halfY + kSide - 1, 1);
}

}  // namespace hints_screen
