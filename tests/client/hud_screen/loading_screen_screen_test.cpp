// The loading screen on a real window: the bar's fill grows from the left
// as the frames step it towards the end, over the track's colour, and the
// tip's ink shows on the screen's picture. A failed check keeps the
// screen's picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/hud/common/loading_screen.h"
#include "client/hud/common/res_load_status.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/data_config_mount.h"
#include "support/gui_font_support.h"
#include "support/layout_writer.h"

namespace loading_screen_screen {

using client::hud::CLoading;
using namespace orvix::engine;
using orvix::test::Rgba;

const Rgba kTrackGrey{128, 128, 128, 255};
const Rgba kBarGold{224, 176, 64, 255};
const Rgba kWindowDark{16, 32, 48, 255};

// The bar at (20, 200), 200 x 12 on the 320 x 240 screen; the tip's label
// at (20, 160), 280 x 24.
constexpr int kBarLeft = 20, kBarTop = 200, kBarWidth = 200, kBarHeight = 12;
constexpr int kTipLeft = 20, kTipTop = 160, kTipWidth = 280, kTipHeight = 24;

class LoadingOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "loading screen test"; }
  const char* mountFolder() const override { return "/hudscreen"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kTrackGrey, kBarGold, kWindowDark});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    return {{"window",
             {{"default", "normal", "/hudscreen/blocks.png", {StylePart("enable", "36,4,4,4")}}}},
            {"progressbar",
             {{"default",
               "normal",
               "/hudscreen/blocks.png",
               {StylePart("enable", "4,4,4,4"), StylePart("bar", "20,4,4,4")}}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 14));
    orvix::test::LayoutControl window{"window", "loading", {0, 0, 320, 240}, {}, "", "default"};
    orvix::test::LayoutControl tip{
        "label", "loading.text", {kTipLeft, kTipTop, kTipWidth, kTipHeight}, {}, "", ""};
    tip.innerXml = "<font color=\"255,255,255,255\"/>";
    window.children.push_back(tip);
    window.children.push_back({"progressbar",
                               "loading.process",
                               {kBarLeft, kBarTop, kBarWidth, kBarHeight},
                               {},
                               "",
                               "default"});
    folder_.write("loading.xml", orvix::test::WriteAttributeLayout({window}));
    folder_.write("config/tips.xml", "<root><tip str=\"Rest to heal.\"/></root>");
    config_ = std::make_unique<orvix::test::DataConfigMount>(folder_.root() + "/config");
    ASSERT_TRUE(config_->mounted());
    // The layout is read from the engine's GUI folder.
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    client::hud::LoadingServices services;
    services.random = [](uint32_t) { return 0u; };
    client::hud::SetLoadingServices(std::move(services));
    // One background load still out: the screen stays its minimum time.
    client::hud::DlgResLoadStatus::setCounts([](uint32_t& requested, uint32_t& finished) {
      requested = 1;
      finished = 0;
    });
    client::hud::DlgResLoadStatus::Instance()->update(0.1f);
  }

  void TearDown() override {
    if (HasFailure() && screen_.savePng("loading_screen.png"))
      std::fprintf(stderr, "the screen's picture: %s\n",
                   (std::filesystem::current_path() / "loading_screen.png").c_str());
    client::hud::CLoading::destroy();
    client::hud::DlgResLoadStatus::destroy();
    CDlgMgr::instance().destroyAll();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    client::hud::SetLoadingServices({});
    client::hud::DlgResLoadStatus::setCounts(nullptr);
    client::hud::ClearLoadingTips();
    config_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  void drawScreen() {
    drawFrame("loading");
    host_->pumpUntil([] { return true; });
  }

  // The columns of the bar's middle row that show the bar's colour, and
  // whether every other column shows the track.
  int goldColumns(bool& restIsTrack) {
    int gold = 0;
    restIsTrack = true;
    const int y = kBarTop + kBarHeight / 2;
    for (int x = kBarLeft + 1; x < kBarLeft + kBarWidth - 1; ++x) {
      const Rgba got = pixelAt(x, y);
      const auto near = [&got](const Rgba& want) {
        for (int i = 0; i < 3; ++i)
          if (std::abs(got[i] - want[i]) > 8) return false;
        return true;
      };
      if (near(kBarGold)) {
        // The fill is one piece from the left.
        if (gold != x - kBarLeft - 1) restIsTrack = false;
        ++gold;
      } else if (!near(kTrackGrey)) {
        restIsTrack = false;
      }
    }
    return gold;
  }

  // Pixels of the tip's label that are not the window's colour.
  int tipInk() {
    int ink = 0;
    for (int y = kTipTop; y < kTipTop + kTipHeight; ++y)
      for (int x = kTipLeft; x < kTipLeft + kTipWidth; x += 1) {
        const Rgba got = pixelAt(x, y);
        if (std::abs(got[0] - kWindowDark[0]) + std::abs(got[1] - kWindowDark[1]) +
                std::abs(got[2] - kWindowDark[2]) >
            96)
          ++ink;
      }
    return ink;
  }

  std::unique_ptr<orvix::test::DataConfigMount> config_;
};

TEST_F(LoadingOnScreen, TheBarFillsFromTheLeftAsTheFramesStepItAndTheTipIsDrawn) {
  CLoading* screen = CLoading::Instance();
  screen->Show(true, false);
  screen->begin(1);
  screen->addProgress(30);
  drawScreen();
  bool rest = false;
  // min 1, max 100: the fill is value / 99 of the width.
  const auto expected = [](int value) { return kBarWidth * value / 99; };
  int gold = goldColumns(rest);
  EXPECT_TRUE(rest) << "one fill from the left over the track";
  EXPECT_NEAR(gold, expected(30), 3);
  EXPECT_GT(tipInk(), 20) << "the tip's letters";
  // The end: the frames step the bar 30 -> 80 -> 82 ... -> 100.
  screen->setFinished(true);
  int last = gold;
  for (const int value : {80, 82, 84, 90, 100}) {
    while (screen->barValue() < value) CLoading::frameUpdate(0.2f);
    drawScreen();
    gold = goldColumns(rest);
    EXPECT_TRUE(rest) << value;
    EXPECT_NEAR(gold, std::min(expected(value), kBarWidth - 2), 3) << value;
    EXPECT_GT(gold, last) << value;
    last = gold;
  }
}

TEST_F(LoadingOnScreen, WithoutTipsTheLabelStaysEmpty) {
  std::filesystem::remove(folder_.root() + "/config/tips.xml");
  CLoading* screen = CLoading::Instance();
  screen->Show(true, false);
  screen->begin(1);
  drawScreen();
  EXPECT_EQ(tipInk(), 0);
  bool rest = false;
  EXPECT_NEAR(goldColumns(rest), kBarWidth * 5 / 99, 3) << "the bar starts at 5";
  EXPECT_TRUE(rest);
}

}  // namespace loading_screen_screen
