// A dialog on a real window under Xvfb: a press sent through XTest draws
// its button with the pressed part, the release reaches the dialog as a
// click with the click sound, and a right click on the dialog's window
// background hides it, so the next frame shows the desktop. The window's
// events reach the GUI manager as the main view hands them on; the queued
// GUI events go to the dialog manager once per frame.
#include "screen_gui_fixture.h"
#include "support/layout_writer.h"
#include "support/recording_dialog.h"

namespace dialog_input_screen {

using namespace orvix::engine;
using orvix::test::Rgba;

constexpr const char* kTitle = "dialog input screen test";
constexpr int kWidth = orvix::test::GuiTestHost::kWidth;
constexpr int kHeight = orvix::test::GuiTestHost::kHeight;

// The window's nine parts share the blue block; the button's enabled,
// mouse-over and pressed parts are yellow, magenta and cyan.
const Rgba kWindowBlue{0, 0, 255, 255};
const Rgba kEnabledYellow{255, 255, 0, 255};
const Rgba kOverMagenta{255, 0, 255, 255};
const Rgba kPressedCyan{0, 255, 255, 255};
const Rgba kDesktopBlack{0, 0, 0, 255};

std::vector<uint8_t> BlocksImage() {
  return orvix::test::SolidBlocksImage({kWindowBlue, kEnabledYellow, kOverMagenta, kPressedCyan});
}

std::vector<orvix::test::StyleGroupSpec> BlockStyles() {
  using orvix::test::StylePart;
  const std::vector<orvix::test::StyleChildSpec> nine = orvix::test::NineSameParts("4,4,4,4");
  std::vector<orvix::test::StyleChildSpec> three;
  const std::pair<const char*, const char*> states[] = {
      {"enable", "20,4,4,4"}, {"on", "36,4,4,4"}, {"down", "52,4,4,4"}, {"disable", "20,4,4,4"}};
  for (const auto& [state, part] : states)
    for (const char* side : {"left", "center", "right"})
      three.push_back(StylePart(std::string(side) + state, part));
  return {{"window", {{"default", "partition_nine", "/dlgscreen/blocks.png", nine}}},
          {"button", {{"default", "partition_three", "/dlgscreen/blocks.png", three}}}};
}

class DialogInputScreen : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return kTitle; }
  const char* mountFolder() const override { return "/dlgscreen"; }
  std::vector<uint8_t> styleImage() const override { return BlocksImage(); }
  std::vector<orvix::test::StyleGroupSpec> styles() const override { return BlockStyles(); }

  // The dialog: a window at (40, 40), 160 x 120, with a button at (20, 20),
  // 80 x 30, inside it: the button spans (60, 60) to (140, 90) on screen.
  orvix::test::PlainRecordingDialog* openDialog() {
    orvix::test::LayoutControl window{"window", "dlgScreenWin", {40, 40, 160, 120}};
    window.children.push_back({"button", "dlgScreenBtn", {20, 20, 80, 30}});
    folder_.write("dialog.xml", orvix::test::WriteAttributeLayout({window}));
    auto* dialog = new orvix::test::PlainRecordingDialog();
    EXPECT_TRUE(dialog->Create("/dlgscreen/dialog.xml", true, false));
    return dialog;
  }

  void drawFrame() { ScreenGuiTest::drawFrame("dlgScreenWin"); }
};

TEST_F(DialogInputScreen, PressDrawsThePressedPartReleaseClicksAndRightClickHides) {
  orvix::test::PlainRecordingDialog* dialog = openDialog();
  ASSERT_NE(named("dlgScreenBtn"), nullptr);
  orvix::test::RecordingSounds sounds;
  drawFrame();
  expectPixel(100, 75, kEnabledYellow, "the button before any input");
  expectPixel(120, 125, kWindowBlue, "the window's background");

  // The press: the pointer over the button, then the left button down.
  pointAt(100, 75);
  ASSERT_TRUE(pumpUntil([this] {
    return GUIManager::instance().getHover() == named("dlgScreenBtn");
  })) << "the pointer never reached the button";
  deliverEvents();
  drawFrame();
  expectPixel(100, 75, kOverMagenta, "the button under the pointer");
  screen_.button(true);
  ASSERT_TRUE(pumpUntil([] { return GUIManager::instance().getCapture() != nullptr; }))
      << "the press never arrived";
  deliverEvents();
  drawFrame();
  expectPixel(100, 75, kPressedCyan, "the button while pressed");
  // The dialog sees the press and the left button going down, no click.
  EXPECT_EQ(dialog->hooks, (std::vector<std::string>{"ProcessMsg 0", "ProcessMsg 11"}));

  // The release over the button: a click for the dialog, with its sound.
  screen_.button(false);
  ASSERT_TRUE(pumpUntil([] { return GUIManager::instance().getCapture() == nullptr; }))
      << "the release never arrived";
  sounds.played.clear();
  deliverEvents();
  EXPECT_EQ(dialog->hooks,
            (std::vector<std::string>{"ProcessMsg 0", "ProcessMsg 11", "ProcessMsg 3"}));
  EXPECT_EQ(sounds.played, (std::vector<int32_t>{8}));
  drawFrame();
  EXPECT_NE(pixelAt(100, 75), kPressedCyan) << "the button still drawn pressed after the release";

  // A right click on the window's background hides the dialog with its
  // sound; the next frame shows the desktop where it was.
  sounds.played.clear();
  pointAt(120, 125);
  ASSERT_TRUE(
      pumpUntil([this] { return GUIManager::instance().getHover() == named("dlgScreenWin"); }));
  screen_.button(3, true);
  screen_.button(3, false);
  ASSERT_TRUE(pumpUntil([this, dialog] {
    deliverEvents();
    return !dialog->isShow();
  })) << "the right click never hid the dialog";
  EXPECT_EQ(sounds.played, (std::vector<int32_t>{7}));
  drawFrame();
  expectPixel(100, 75, kDesktopBlack, "where the button was");
  expectPixel(120, 125, kDesktopBlack, "where the window was");
}

}  // namespace dialog_input_screen
