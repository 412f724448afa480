// The icon and cursor table on a real window under Xvfb. The table reads a
// generated icon.xml; its cursors are solid 32 x 32 pictures. A cursor type
// asked for shows its picture at the pointer, which the window system
// placed, in the next presented frame as the window shows it; a type whose
// hideflag is 2 shows cursor 1 instead. An interface cell given icon 3
// through the dialog manager's lookup shows block 3 of a four-colour sheet.
#include <X11/Xlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "client/data/data_files.h"
#include "client/data/icon_res.h"
#include "data_screen_styles.h"
#include "orvix/engine/gui/gui_cell.h"
#include "screen_gui_fixture.h"
#include "support/layout_writer.h"
#include "support/recording_dialog.h"

namespace icon_cursor_screen {

using namespace orvix::engine;
using cvdata::CIconRes;
using orvix::test::PackedRgb;
using orvix::test::Rgba;

const Rgba kWindowNavy{0, 0, 128, 255};
const Rgba kCellGrey{128, 128, 128, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kMagenta{255, 0, 255, 255};
const Rgba kYellow{255, 255, 0, 255};

constexpr const char* kFolder = "/iconscreen";

std::vector<uint8_t> SolidPicture(int side, const Rgba& colour) {
  std::vector<uint8_t> rows;
  for (int i = 0; i < side * side; ++i)
    for (int c = 0; c < 4; ++c) rows.push_back(static_cast<uint8_t>(colour[c]));
  return orvix::test::WritePng(side, side, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

class IconCursorScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return "icon cursor screen test"; }
  const char* mountFolder() const override { return kFolder; }
  std::vector<uint8_t> styleImage() const override {
    return orvix::test::SolidBlocksImage({kWindowNavy, kCellGrey, kYellow, kYellow});
  }
  std::vector<orvix::test::StyleGroupPlan> styles() const override {
    const std::string image = std::string(kFolder) + "/blocks.png";
    return {
        {"window", {{"default", "partition_nine", image, orvix::test::NineSameParts("4,4,4,4")}}},
        {"cell", {{"default", "", image, orvix::test::PlainCellStyle("20,4,4,4", "36,4,4,4")}}}};
  }

  void SetUp() override {
    ScreenGuiTest::SetUp();
    folder_.write("icons.png", orvix::test::SolidBlocksImage({kRed, kGreen, kBlue, kMagenta}));
    folder_.write("red.png", SolidPicture(32, kRed));
    folder_.write("green.png", SolidPicture(32, kGreen));
    folder_.write("blue.png", SolidPicture(32, kBlue));
    // Icon 3 is the middle of block 3; cursor 1 is green; type 4 is red,
    // type 5 (blue) shows as cursor 1.
    folder_.write("icon.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<icons>\n"
                  "<icon id=\"3\" file=\"/iconscreen/icons.png\" rect=\"51,3,6,6\"/>\n"
                  "<cursor type=\"1\" file=\"/iconscreen/green.png\"/>\n"
                  "<cursor type=\"4\" file=\"/iconscreen/red.png\"/>\n"
                  "<cursor type=\"5\" file=\"/iconscreen/blue.png\" hideflag=\"2\"/>\n"
                  "</icons>\n");
    cvdata::SetDataDirectory(std::string(kFolder) + "/");
    device_->SetWindow(&host_->window());
    CIconRes::setRenderDevice(device_.get());
    table_ = std::make_unique<CIconRes>();
  }

  void TearDown() override {
    // A failed check keeps the screen as it was beside the test log.
    if (HasFailure()) {
      const std::string name =
          std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png";
      if (screen_.savePng(name)) std::fprintf(stderr, "the screen as it was: %s\n", name.c_str());
    }
    device_->SetCursorTexture(nullptr, 0, 0);
    cvdata::ReleaseIconDeviceImages();
    table_.reset();
    for (auto& widget : created_) GUIManager::instance().destroyWidget(widget.get());
    created_.clear();
    device_->SetWindow(nullptr);
    ScreenGuiTest::TearDown();
  }

  // The window system puts the pointer at (x, y) of the window; pumped
  // until the window has seen it there.
  void warpPointer(int x, int y) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, where_.x + x, where_.y + y);
    XSync(display, False);
    XCloseDisplay(display);
    ASSERT_TRUE(pumpUntil([this, x, y] {
      int32_t cx = 0, cy = 0;
      host_->window().GetCursorPos(&cx, &cy);
      return cx == x && cy == y;
    })) << "the pointer never reached "
        << x << "," << y;
  }

  // A frame drawn and presented: its cursor is drawn at the pointer.
  void presentFrame() {
    drawFrame("");
    device_->Present();
  }

  // 0xRRGGBB of the window's pixel as the window system shows it, waited
  // for (bounded) until it is the colour; the last one read.
  uint32_t shownPixel(int x, int y, uint32_t colour) {
    int64_t value = -1;
    pumpUntil([&]() -> bool {
      value = screen_.pixel(where_.x + x, where_.y + y);
      return value == static_cast<int64_t>(colour);
    });
    return static_cast<uint32_t>(value);
  }

  std::unique_ptr<CIconRes> table_;
  std::vector<orvix::utils::AutoRef<Widget>> created_;
};

TEST_F(IconCursorScreen, TheAskedCursorShowsAtThePointerAndAHiddenTypeShowsCursorOne) {
  warpPointer(200, 150);
  const struct {
    int32_t type;
    Rgba colour;
    const char* what;
  } steps[] = {{4, kRed, "cursor 4"}, {5, kGreen, "type 5 shown as cursor 1"}};
  for (const auto& step : steps) {
    ASSERT_TRUE(table_->setCursorType(step.type)) << step.what;
    presentFrame();
    // The hot spot is the picture's top left corner.
    EXPECT_EQ(shownPixel(210, 160, PackedRgb(step.colour)), PackedRgb(step.colour)) << step.what;
    EXPECT_NE(screen_.pixel(where_.x + 190, where_.y + 140), PackedRgb(step.colour))
        << step.what << ": above and left of the pointer";
  }
  EXPECT_EQ(table_->appliedType(), 1);
  EXPECT_FALSE(table_->cursors()[5].image);
}

TEST_F(IconCursorScreen, ACellShowsTheIconThroughTheTable) {
  orvix::test::LayoutControl window{"window", "iconWin", {20, 20, 110, 50}};
  orvix::test::LayoutControl cell{"cell", "iconGrid", {5, 5, 96, 32}};
  cell.attributes = {{"cellwidth", "32"}, {"cellheight", "32"}, {"count", "3"}};
  window.children.push_back(cell);
  folder_.write("icons_dialog.xml", orvix::test::WriteAttributeLayout({window}));
  auto* dialog = new orvix::test::PlainRecordingDialog();
  ASSERT_TRUE(dialog->Create((std::string(kFolder) + "/icons_dialog.xml").c_str(), true, false));
  auto* grid = dynamic_cast<GUI_cell*>(named("iconGrid"));
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(SetCellItemIcon(grid, 0, 3));
  drawFrame("iconWin");
  expectPixel(41, 41, kMagenta, "icon 3 in slot 0");
  expectPixel(73, 41, kCellGrey, "slot 1, empty");
}

}  // namespace icon_cursor_screen
