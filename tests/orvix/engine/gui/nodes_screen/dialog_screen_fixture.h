#pragma once
// Fixture of the dialog screen tests: the screen fixture with a style image
// of solid blocks (the window's nine parts blue; the button's enabled,
// mouse-over and pressed parts yellow, magenta and cyan) for the styles
// "default" of windows and buttons and "sysprompt" of windows, and a dialog
// of one window with one button.
#include <string>
#include <vector>

#include "orvix/engine/font/text_map.h"
#include "screen_gui_fixture.h"
#include "support/gui_script_support.h"
#include "support/layout_writer.h"
#include "support/recording_dialog.h"

namespace orvix::test::dialog_screen {

using namespace orvix::engine;
using orvix::test::Rgba;

constexpr int kWidth = orvix::test::kScreenWidth;
constexpr int kHeight = orvix::test::kScreenHeight;
constexpr const char* kTitle = "dialog screen test";

const Rgba kWindowBlue{0, 0, 255, 255};
const Rgba kEnabledYellow{255, 255, 0, 255};
const Rgba kOverMagenta{255, 0, 255, 255};
const Rgba kPressedCyan{0, 255, 255, 255};
const Rgba kDesktopBlack{0, 0, 0, 255};

inline std::vector<uint8_t> BlocksImage() {
  return orvix::test::SolidBlocksImage({kWindowBlue, kEnabledYellow, kOverMagenta, kPressedCyan});
}

inline std::vector<orvix::test::StyleGroupPlan> BlockStyles() {
  using orvix::test::StylePart;
  const std::vector<orvix::test::StyleChildPlan> nine = orvix::test::NineSameParts("4,4,4,4");
  std::vector<orvix::test::StyleChildPlan> three;
  const std::pair<const char*, const char*> states[] = {
      {"enable", "20,4,4,4"}, {"on", "36,4,4,4"}, {"down", "52,4,4,4"}, {"disable", "20,4,4,4"}};
  for (const auto& [state, part] : states)
    for (const char* side : {"left", "center", "right"})
      three.push_back(StylePart(std::string(side) + state, part));
  return {{"window",
           {{"default", "partition_nine", "/dlgscreen/blocks.png", nine},
            {"sysprompt", "partition_nine", "/dlgscreen/blocks.png", nine}}},
          {"button", {{"default", "partition_three", "/dlgscreen/blocks.png", three}}}};
}

class DialogScreenTest : public orvix::test::ScreenGuiTest {
 protected:
  const char* title() const override { return kTitle; }
  const char* mountFolder() const override { return "/dlgscreen"; }
  std::vector<uint8_t> styleImage() const override { return BlocksImage(); }
  std::vector<orvix::test::StyleGroupPlan> styles() const override { return BlockStyles(); }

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

  // Collects and draws a frame, after the watched window's style image
  // reached the device.
  void drawFrame() { ScreenGuiTest::drawFrame(watched_.c_str()); }

  // The window whose style image the next frame waits for.
  std::string watched_ = "dlgScreenWin";
};

// The dialog screen fixture with the toolkit's scripts registered, and
// script text run and script values read as text.
class ScriptScreenTest : public DialogScreenTest {
 protected:
  void SetUp() override {
    DialogScreenTest::SetUp();
    ASSERT_NE(orvix::test::GuiScriptState(), nullptr);
  }

  // The captions' glyph pages hold textures of this test's device: they go
  // with it, as the view empties them before its device goes.
  void TearDown() override {
    CDlgMgr::instance().destroyAll();
    orvix::font::TextMapRegistry::instance().clearPages();
    DialogScreenTest::TearDown();
  }

  void run(const std::string& text) { orvix::test::RunGuiScript(text); }
  std::string global(const std::string& expression) {
    return orvix::test::GuiScriptValue(expression);
  }
};

}  // namespace orvix::test::dialog_screen
