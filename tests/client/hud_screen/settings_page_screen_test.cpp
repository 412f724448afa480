// The system menu's display page on a real window: shown with its kept
// values, an XTest click on its "bloom" box checks the box as it is drawn
// and switches bloom on at once, and "back" hides the page and puts the
// kept value back. A failed check keeps the screen's picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "client/hud/recording_display_sinks.h"
#include "client/hud/settings/display_config.h"
#include "orvix/engine/gui/gui_services.h"
#include "screen_gui_fixture.h"
#include "support/layout_writer.h"

namespace settings_page_screen {

using client::hud::CDlgSystem_DisplayConfig;
using namespace orvix::engine;
using orvix::test::Rgba;

const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kUncheckedGrey{128, 128, 128, 255};
const Rgba kCheckedYellow{255, 255, 0, 255};
const Rgba kButtonOlive{128, 128, 0, 255};

// The page at (20, 20) on the 320 x 240 screen; its "bloom" box at (100,
// 100) and "back" at (200, 160) inside it.
constexpr int kBloomX = 20 + 100 + 8, kBloomY = 20 + 100 + 8;
// The middle of the 60 x 24 button in screen coordinates, (250, 192): the page's corner, the
// button's place in the page, then half its size. It has to follow any change of the places in
// PageLayout.
constexpr int kBackX = 20 + 200 + 30, kBackY = 20 + 160 + 12;

// The children's places count from the window's corner, so the box at (100, 100) is drawn at (120,
// 120). The window's name is the one drawScreen asks for.
std::string PageLayout() {
  orvix::test::LayoutControl window{"window", "disconfig", {20, 20, 280, 200}, {}, "", "default"};
  window.children.push_back(
      {"checkbox", "disconfig.checkbox.bloom", {100, 100, 16, 16}, {}, "", "default"});
  window.children.push_back(
      {"button", "disconfig.button.back", {200, 160, 60, 24}, {}, "", "default"});
  return orvix::test::WriteAttributeLayout({window});
}

class SettingsPageOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "settings page screen test"; }
  const char* mountFolder() const override { return "/pagescreen"; }
  std::vector<uint8_t> styleImage() const override {
    // The order here fixes the parts in styles(): block k is read at x = 16 k + 4, so the yellow,
    // k = 2, is "36,4,4,4".
    return orvix::test::SolidBlocksImage(
        {kWindowNavy, kUncheckedGrey, kCheckedYellow, kButtonOlive});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    const char* image = "/pagescreen/blocks.png";
    std::vector<orvix::test::StyleChildPlan> three;
    // All twelve parts are the same olive, so the button looks alike in every state.
    for (const char* state : {"enable", "on", "down", "disable"})
      for (const char* side : {"left", "center", "right"})
        three.push_back(StylePart(std::string(side) + state, "52,4,4,4"));
    // The checkbox's enabled and disabled parts share their colours, so a pixel of it tells only
    // checked from unchecked.
    return {
        {"window", {{"default", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")}}},
        {"checkbox",
         {{"default",
           "normal",
           image,
           {StylePart("uncheckenable", "20,4,4,4"), StylePart("checkenable", "36,4,4,4"),
            StylePart("uncheckdisable", "20,4,4,4"), StylePart("checkdisable", "36,4,4,4")}}}},
        {"button", {{"default", "partition_three", image, three}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    // A fatal failure in the base's SetUp returns from that function alone; without this check the
    // steps below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    folder_.write("systemDisplayConfig.xml", PageLayout());
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(
        q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS, folder_.root().c_str()));
    // With an empty mode list and no desktop mode, the page does not depend on the machine's
    // display; the launcher's file is placed in the test's folder.
    client::hud::DisplayModeServices modes;
    modes.enumerateModes = [] { return std::vector<platform::window::DisplayMode>{}; };
    modes.desktopMode = [](platform::window::DisplayMode*) { return false; };
    modes.launcherFile = folder_.file("launcher_config.xml");
    // Set before the test first calls Instance(). The page's services point at this fixture's own
    // sinks_, so TearDown has to take the pointer back.
    CDlgSystem_DisplayConfig::setServices(&sinks_, modes);
  }

  void TearDown() override {
    // The picture is saved first, while the page and the window still exist.
    if (HasFailure() && saveDrawn("settings_page.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "settings_page.png").c_str());
    // The page goes while its sinks are still set; only then is the pointer to them cleared.
    CDlgSystem_DisplayConfig::destroy();
    CDlgMgr::instance().destroyAll();
    CDlgSystem_DisplayConfig::setServices(nullptr, {});
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    ScreenGuiTest::TearDown();
  }

  void drawScreen() {
    drawFrame("disconfig");
    host_->pumpUntil([] { return true; });
  }

  void clickAt(int x, int y) { clickAndDeliver(x, y); }

  hud_tests::RecordingDisplaySinks sinks_;
};

TEST_F(SettingsPageOnScreen, AClickOnTheBloomBoxChecksItAndBackPutsTheKeptValueBack) {
  CDlgSystem_DisplayConfig* page = CDlgSystem_DisplayConfig::Instance();
  page->Show(true, false);
  drawScreen();
  expectPixel(kBloomX, kBloomY, kUncheckedGrey, "the bloom box unchecked (kept 0)");
  // Showing the page may have recorded calls of its own, and the exact comparison after the click
  // allows only "bloom on".
  sinks_.calls.clear();

  clickAt(kBloomX, kBloomY);
  drawScreen();
  expectPixel(kBloomX, kBloomY, kCheckedYellow, "the bloom box checked after the click");
  EXPECT_EQ(sinks_.calls, std::vector<std::string>{"bloom on"});
  EXPECT_EQ(page->settingValue(13), 0) << "kept only on save";

  // Emptied again so that "bloom off" can come only from the click on "back".
  sinks_.calls.clear();
  clickAt(kBackX, kBackY);
  EXPECT_FALSE(CDlgSystem_DisplayConfig::isShow());
  EXPECT_TRUE(sinks_.has("bloom off"));
  EXPECT_FALSE(sinks_.has("save config"));
  // A new frame is needed, as the last one still holds the page. Black rather than navy at this
  // point shows that the window went too, not just its box.
  drawScreen();
  expectPixel(kBloomX, kBloomY, {0, 0, 0, 255}, "nothing where the hidden page was");
}

}  // namespace settings_page_screen
