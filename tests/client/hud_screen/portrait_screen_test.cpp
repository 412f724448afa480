// The user portrait on a real window, from the unit tests' layout (the
// dialog at (8, 44), its HP bar at (72, 24) in it, 140 x 12): at 24 of 100
// the bar's fill is the red of the style below a quarter over the left
// 24 % of the bar, at 60 of 100 the green of the style above half over the
// left 60 %, the grey back beside either. The flat picture of a portrait
// id, a solid blue PNG of the configuration folder, covers the picture's
// 64 x 64 at (4, 4). A failed check keeps the screen's picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/hud/portrait_user_layout.h"
#include "client/hud/portraits/portrait_images.h"
#include "client/hud/portraits/portrait_user.h"
#include "screen_colour_match.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/data_config_mount.h"

namespace portrait_screen {

using client::hud::CDlgPortraitUser;
using namespace orvix::engine;
using orvix::test::Rgba;
using orvix::test::StylePart;

const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kBackGrey{128, 128, 128, 255};
const Rgba kQuarterRed{255, 0, 0, 255};
const Rgba kMoreGreen{0, 255, 0, 255};
const Rgba kPictureBlue{40, 90, 255, 255};

// On the screen: the HP bar's columns 80 to 219, its middle row 74; the
// picture from (12, 48), 64 x 64.
constexpr int kBarLeft = 80, kBarWidth = 140, kBarRow = 74;
constexpr int kPictureLeft = 12, kPictureTop = 48, kPictureSide = 64;

// A bar style of the grey back and a fill of the block at `fill`.
orvix::test::StylePlan BarStyle(const char* name, const char* image, const char* fill) {
  std::vector<orvix::test::StyleChildPlan> parts;
  for (const char* state : {"enable", "mouseon", "mousedown", "disable"})
    parts.push_back(StylePart(state, "20,4,4,4"));
  parts.push_back(StylePart("bar", fill));
  return {name, "normal", image, parts};
}

class PortraitOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "user portrait screen test"; }
  const char* mountFolder() const override { return "/portraitscreen"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kBackGrey, kQuarterRed, kMoreGreen});
  }
  // The three HP styles of the sample's guistyle.xml, each of one flat
  // colour here (the sample's styles name pictures the test's files lack); only the
  // two styles checked differ from the back. The picture's button over the
  // picture is clear (a part below the blocks): a button style another
  // test left in the style table would cover the picture.
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    const char* image = "/portraitscreen/blocks.png";
    std::vector<orvix::test::StyleChildPlan> clear;
    for (const char* state : {"enable", "on", "down", "disable"})
      for (const char* side : {"left", "center", "right"})
        clear.push_back(StylePart(std::string(side) + state, "4,20,4,4"));
    return {
        {"window", {{"default", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")}}},
        {"button", {{"default", "partition_three", image, clear}}},
        {"progressbar",
         {BarStyle("default", image, "20,4,4,4"),
          BarStyle("HPlessquarter_progressbar", image, "36,4,4,4"),
          BarStyle("HPlesshalf_progressbar", image, "20,4,4,4"),
          BarStyle("HPmorehalf_progressbar", image, "52,4,4,4")}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    if (HasFatalFailure()) return;
    // The bars' captions are text.
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    std::filesystem::create_directories(folder_.root() + "/config");
    std::filesystem::create_directories(folder_.root() + "/gui");
    mount_ = std::make_unique<orvix::test::DataConfigMount>(folder_.root() + "/config");
    ASSERT_TRUE(mount_->mounted());
    folder_.write("gui/portraituser.xml", hud_tests::PortraitUserLayout());
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS,
                                  (folder_.root() + "/gui").c_str()));
    client::hud::ForgetPortraitImages();
  }

  void TearDown() override {
    if (HasFailure() && saveDrawn("portrait_user.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "portrait_user.png").c_str());
    CDlgPortraitUser::destroy();
    CDlgMgr::instance().destroyAll();
    client::hud::ForgetPortraitImages();
    client::hud::g_portrait3D = true;
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    mount_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // Draws until the pixel shows the colour (the picture's texture reaches
  // the device a frame after its widget asks for it).
  void drawUntil(int x, int y, const Rgba& colour) {
    for (int attempt = 0; attempt < 10; ++attempt) {
      drawFrame("portraituser");
      if (NearColour(pixelAt(x, y), colour)) break;
    }
    host_->pumpUntil([] { return true; });
  }

  // The columns of the bar's middle row in the colour.
  int columnsOf(const Rgba& colour) {
    int found = 0;
    for (int x = kBarLeft; x < kBarLeft + kBarWidth; ++x)
      found += NearColour(pixelAt(x, kBarRow), colour);
    return found;
  }

  std::unique_ptr<orvix::test::DataConfigMount> mount_;
};

TEST_F(PortraitOnScreen, TheHpBarTakesItsStylesColourBelowAQuarterAndAboveHalf) {
  struct Case {
    int32_t hp;
    Rgba fill;
    const char* style;
  };
  CDlgPortraitUser* dialog = CDlgPortraitUser::Instance();
  ASSERT_NE(dialog->hpBar(), nullptr);
  // No numbers over the bar: its middle row shows the fill and the back.
  dialog->bloodDisplay = false;
  dialog->Show(true, false);
  for (const Case& c : {Case{24, kQuarterRed, "HPlessquarter_progressbar"},
                        Case{60, kMoreGreen, "HPmorehalf_progressbar"}}) {
    SCOPED_TRACE(c.style);
    dialog->setHP(c.hp, 100);
    ASSERT_EQ(dialog->hpBar()->getImageName(), c.style);
    drawUntil(kBarLeft + 2, kBarRow, c.fill);
    const int filled = kBarWidth * c.hp / 100;
    EXPECT_NEAR(columnsOf(c.fill), filled, 2) << "the filled columns";
    EXPECT_NEAR(columnsOf(kBackGrey), kBarWidth - filled, 2) << "the back beside the fill";
    EXPECT_TRUE(NearColour(pixelAt(kBarLeft + 2, kBarRow), c.fill)) << "the fill from the left end";
    EXPECT_TRUE(NearColour(pixelAt(kBarLeft + kBarWidth - 3, kBarRow), kBackGrey))
        << "the right end";
  }
}

TEST_F(PortraitOnScreen, TheFlatPictureShowsAtThePicturesPlace) {
  folder_.write("config/faces.png", orvix::test::WritePng(64, 64, PNG_COLOR_TYPE_RGB_ALPHA, 8, [] {
                  std::vector<uint8_t> rows;
                  for (int i = 0; i < 64 * 64; ++i)
                    rows.insert(rows.end(), kPictureBlue.begin(), kPictureBlue.end());
                  return rows;
                }()));
  folder_.write("config/portrait.xml",
                "<root><portrait id=\"7\" file=\"/data/config/faces.png\" left=\"8\" top=\"8\" "
                "width=\"40\" height=\"40\"/></root>");
  client::hud::g_portrait3D = false;
  CDlgPortraitUser* dialog = CDlgPortraitUser::Instance();
  ASSERT_NE(dialog->flatPicture(), nullptr);
  dialog->Show(true, false);
  dialog->setPortraitImage(7);
  ASSERT_EQ(dialog->flatPicture()->getImageName(), "/data/config/faces.png");
  ASSERT_TRUE(dialog->flatPicture()->isShown());
  const int middle = kPictureSide / 2;
  drawUntil(kPictureLeft + middle, kPictureTop + middle, kPictureBlue);
  int covered = 0;
  for (int y = kPictureTop + 1; y < kPictureTop + kPictureSide - 1; ++y)
    for (int x = kPictureLeft + 1; x < kPictureLeft + kPictureSide - 1; ++x)
      covered += NearColour(pixelAt(x, y), kPictureBlue);
  EXPECT_EQ(covered, (kPictureSide - 2) * (kPictureSide - 2)) << "the picture's place";
  // Beside it the window's navy.
  EXPECT_TRUE(NearColour(pixelAt(kPictureLeft - 2, kPictureTop + middle), kWindowNavy));
  EXPECT_TRUE(
      NearColour(pixelAt(kPictureLeft + middle, kPictureTop + kPictureSide + 2), kWindowNavy));
}

}  // namespace portrait_screen
