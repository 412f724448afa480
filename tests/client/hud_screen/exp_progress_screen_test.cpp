// The experience bar on a real window: level 3 needs 1000 in the written
// "exp.xml", and at 250 the bar's white fill covers the left quarter of
// its 200 columns, the grey rest the other three. A failed check keeps the
// screen's picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/data/mob_db.h"
#include "client/hud/toolbars/exp_progress.h"
#include "screen_gui_fixture.h"
#include "screen_text_support.h"
#include "support/data_config_mount.h"
#include "support/layout_writer.h"

namespace exp_progress_screen {

using client::hud::CDlgExpProgress;
using namespace orvix::engine;
using orvix::test::LayoutControl;
using orvix::test::Rgba;

// Checks the width of the experience bar's fill by sorting drawn pixels by colour. The fixture
// writes a one-row level table and a small layout to its folder, mounts both, and gives the bar's
// fill and its background different flat colours. The test opens the dialog, hands it a level and
// an amount, and counts white and grey columns along one screen row. The table and the dialog are
// shared instances, so the teardown resets the one and destroys the other.
const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kBackGrey{128, 128, 128, 255};
const Rgba kFillWhite{255, 255, 255, 255};

// The dialog at (10, 180), its bar at (10, 10) in it, 200 x 10: on the
// screen columns 20 to 219, rows 190 to 199; the caption beside it.
constexpr int kBarLeft = 20, kBarWidth = 200, kBarRow = 195;

// Alpha is ignored and each colour channel may be off by 24. Grey and white lie 127 apart, more
// than twice that, so no pixel can count as both.
bool near(const Rgba& got, const Rgba& want) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > 24) return false;
  return true;
}

class ExpProgressOnScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "experience bar screen test"; }
  const char* mountFolder() const override { return "/expscreen"; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kBackGrey, kFillWhite});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    using orvix::test::StylePart;
    const char* image = "/expscreen/blocks.png";
    // Blocks stand 16 pixels apart in the image, so x 4 samples the navy one, 20 the grey and 36
    // the white. The four states share grey, so a pointer over the bar can't change the colour the
    // test counts.
    return {
        {"window", {{"default", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")}}},
        {"progressbar",
         {{"default",
           "normal",
           image,
           {StylePart("enable", "20,4,4,4"), StylePart("mouseon", "20,4,4,4"),
            StylePart("mousedown", "20,4,4,4"), StylePart("disable", "20,4,4,4"),
            StylePart("bar", "36,4,4,4")}}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so without this check the code
    // below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    // The caption "250/1000" is text.
    ASSERT_TRUE(orvix::test::StartScreenText(*device_, 10));
    std::filesystem::create_directories(folder_.root() + "/config");
    std::filesystem::create_directories(folder_.root() + "/gui");
    mount_ = std::make_unique<orvix::test::DataConfigMount>(folder_.root() + "/config");
    ASSERT_TRUE(mount_->mounted());
    loadLevelThree(1000, 1);
    LayoutControl window{"window", "expbar", {10, 180, 300, 40}, {}, "", "default"};
    window.children.push_back({"progressbar", "expbar.progressbar", {10, 10, 200, 10}, {}, "", ""});
    window.children.push_back({"label", "expbar.lable.info", {220, 8, 70, 14}, {}, "", ""});
    folder_.write("gui/expprogress.xml", orvix::test::WriteAttributeLayout({window}));
    q5Kernel_CreateDirectory("/data");
    q5Kernel_CreateDirectory("/data/gui");
    ASSERT_TRUE(q5Kernel_MountVFS("/data/gui", orvix::kernel::VFS_TYPE_PHYSICS,
                                  (folder_.root() + "/gui").c_str()));
  }

  void TearDown() override {
    if (HasFailure() && saveDrawn("exp_progress.png"))
      std::fprintf(stderr, "the drawn picture: %s\n",
                   (std::filesystem::current_path() / "exp_progress.png").c_str());
    CDlgExpProgress::destroy();
    CDlgMgr::instance().destroyAll();
    q5Kernel_GetKernelServer()->GetFileSystem()->UnmountVFS("/data/gui");
    // Level 3's row goes back to the empty one a later test meets.
    if (mount_) loadLevelThree(0, 0);
    // Goes after the reload above, which still needs the config folder mounted.
    mount_.reset();
    ScreenGuiTest::TearDown();
    orvix::test::StopGuiTestFont();
  }

  // An "exp.xml" of level 3's row alone, read into the table.
  void loadLevelThree(int exp, int pets) {
    folder_.write("config/exp.xml",
                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n"
                  "  <expinfo level=\"3\" exp=\"" +
                      std::to_string(exp) + "\" petnum=\"" + std::to_string(pets) +
                      "\"/>\n</root>\n");
    cvdata::SkillDBClient::instance().loadExpInfo();
  }

  // Null until SetUp gets that far, hence the teardown's test before it reloads the table.
  std::unique_ptr<orvix::test::DataConfigMount> mount_;
};

TEST_F(ExpProgressOnScreen, TheFillCoversAQuarterAtTwoHundredFiftyOfLevelThreesThousand) {
  CDlgExpProgress* dialog = CDlgExpProgress::Instance();
  ASSERT_NE(dialog->bar(), nullptr);
  dialog->Show(true, false);
  dialog->refresh(3, 250);
  // The bar counts in ten-thousandths: 250 * 10000 / 1000 = 2500.
  ASSERT_EQ(dialog->bar()->getValue(), 2500);
  drawFrame("expbar");
  host_->pumpUntil([] { return true; });
  // A column matching neither colour adds to neither count, so checking both also catches foreign
  // colours. Expected are 50 and 150, each give or take 2.
  int filled = 0, rest = 0;
  for (int x = kBarLeft; x < kBarLeft + kBarWidth; ++x) {
    const Rgba p = pixelAt(x, kBarRow);
    filled += near(p, kFillWhite);
    rest += near(p, kBackGrey);
  }
  EXPECT_NEAR(filled, kBarWidth / 4, 2) << "the filled columns";
  EXPECT_NEAR(rest, kBarWidth * 3 / 4, 2) << "the columns left";
  // A fill growing from the right would give the same counts; columns 22 and 217 settle the
  // direction.
  EXPECT_TRUE(near(pixelAt(kBarLeft + 2, kBarRow), kFillWhite)) << "the fill from the left end";
  EXPECT_TRUE(near(pixelAt(kBarLeft + kBarWidth - 3, kBarRow), kBackGrey)) << "the right end";
}

}  // namespace exp_progress_screen
