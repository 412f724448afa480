// A dialog on a real window under Xvfb: a press sent through XTest draws
// its button with the pressed part, the release reaches the dialog as a
// click with the click sound, and a right click on the dialog's window
// background hides it, so the next frame shows the desktop. The window's
// events reach the GUI manager as the main view hands them on; the queued
// GUI events go to the dialog manager once per frame.
#include "dialog_screen_fixture.h"

namespace dialog_input_screen {

using namespace orvix::engine;
using namespace orvix::test::dialog_screen;

using DialogInputScreen = DialogScreenTest;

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
