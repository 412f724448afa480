// The frame-rate hint on a real window: shown, its text (the statistics,
// the delays and the rate) is drawn as white ink in the hint's area; "FPS"
// hides it again and the ink goes. A failed check keeps the screen's
// picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "client/hud/common/fps_hint.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/gui_font_support.h"
#include "support/layout_writer.h"

namespace fps_hint_screen {

using namespace orvix::engine;
using orvix::test::LayoutControl;
using orvix::test::Rgba;

// Checks, by counting bright pixels, that the frame-rate hint appears when toggled on and leaves
// nothing behind when toggled off. The fixture supplies a layout with a white text control on a
// dark window. The test sets the statistics and the rate callback first, then toggles, updates and
// draws. Those two settings are static and don't go with the dialog, so the teardown clears them
// separately.
const Rgba kBody{40, 60, 90, 255};

class FpsHintOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "frame-rate hint test"; }
  const char* mountFolder() const override { return "/hudfps"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kBody, kBody});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    return {{"window",
             {{"default", "normal", "/hudfps/blocks.png", {StylePart("enable", "4,4,4,4")}}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 14));
    // The hint at (10, 10), 300 x 90, its text in white.
    LayoutControl window{"window", "fpshint", {10, 10, 300, 90}, {}, "", "default"};
    LayoutControl text{"editlog", client::hud::CFpsHit::kTextControl, {4, 4, 292, 82}, {}, "", ""};
    // ink() counts near-white pixels only, so it depends on this font colour.
    text.innerXml = "<font color=\"255,255,255,255\"/>";
    window.children.push_back(text);
    folder_.write("fpsHint.xml", orvix::test::WriteAttributeLayout({window}));
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
  }

  void TearDown() override {
    if (HasFailure() && screen_.savePng("fps_hint.png"))
      std::fprintf(stderr, "the screen's picture: %s\n",
                   (std::filesystem::current_path() / "fps_hint.png").c_str());
    client::hud::CFpsHit::destroy();
    client::hud::CFpsHit::setFrameStatistics({});
    client::hud::CFpsHit::setRateText({});
    CDlgMgr::instance().destroyAll();
    orvix::font::TextMapRegistry::instance().clearPages();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // Near-white pixels of the hint's text area.
  int ink() {
    int count = 0;
    // The bounds are the text control's: 10 + 4 = 14 at the left and top, 14 + 292 = 306 and 14 +
    // 82 = 96 as exclusive ends. The window's colour (40, 60, 90) stays below 150 in each channel.
    // A glyph edge half-way between it and white has red near 147, so it isn't counted either.
    for (int y = 14; y < 96; ++y)
      for (int x = 14; x < 306; ++x) {
        const Rgba p = pixelAt(x, y);
        count += p[0] > 150 && p[1] > 150 && p[2] > 150;
      }
    return count;
  }
};

TEST_F(FpsHintOnScreen, TheShownHintDrawsItsTextAndFpsHidesItAgain) {
  client::hud::CFpsHit::setFrameStatistics({60.0f, 5, 3, 8, 17});
  client::hud::CFpsHit::setRateText([] { return std::string("1.500 KBps"); });
  // The call flips the state, so the test relies on the hint being hidden at the start.
  client::hud::CFpsHit::toggle();
  ASSERT_TRUE(client::hud::CFpsHit::isShow());
  client::hud::CFpsHit::Instance()->update();
  drawFrame("fpshint");
  host_->pumpUntil([] { return true; });
  // Taken before the second toggle, so that the last check's message can still report it.
  const int shown = ink();
  EXPECT_GT(shown, 200) << "five lines of text";
  client::hud::CFpsHit::toggle();
  EXPECT_FALSE(client::hud::CFpsHit::isShow());
  drawFrame(nullptr);
  host_->pumpUntil([] { return true; });
  EXPECT_EQ(ink(), 0) << "the hidden hint leaves no text (" << shown << " pixels when shown)";
}

}  // namespace fps_hint_screen
