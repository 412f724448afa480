// The message box and a script-driven dialog on a real window under Xvfb.
// A box with OK and Cancel opened by the script "MsgBox" is drawn; an XTest
// click on Cancel runs the script's cancel function, and the next frame no
// longer shows the box. A dialog loaded by "LoadGUI" from a generated
// layout with a lua element handles a click in its OnGUIEvent and destroys
// itself from that hook; the next frame shows the desktop.
#include "dialog_screen_fixture.h"
#include "orvix/engine/font/text_map.h"
#include "orvix/engine/gui/msgbox.h"
#include "support/gui_script_support.h"

namespace script_dialog_screen {

using namespace orvix::engine;
using namespace orvix::test::dialog_screen;

class ScriptDialogScreen : public ScriptScreenTest {
 protected:
  // A left click at the window point, delivered to the dialogs.
  void clickAt(int x, int y, Widget* target) {
    pointAt(x, y);
    ASSERT_TRUE(pumpUntil([&] { return GUIManager::instance().getHover() == target; }))
        << "the pointer never reached the control";
    deliverEvents();
    screen_.button(true);
    ASSERT_TRUE(pumpUntil([] { return GUIManager::instance().getCapture() != nullptr; }));
    screen_.button(false);
    ASSERT_TRUE(pumpUntil([] { return GUIManager::instance().getCapture() == nullptr; }));
    deliverEvents();
  }
};

TEST_F(ScriptDialogScreen, CancelOfAScriptMessageBoxRunsTheScriptAndTheBoxGoes) {
  run("cancelled = 0 "
      "MsgBox('Sure?', '', 2, function() cancelled = -1 end, nil, "
      "function(data) cancelled = data end, 7, false, 0)");
  ASSERT_EQ(CMsgBox::openBoxes().size(), 1u);
  CMsgBox* box = CMsgBox::openBoxes()[0];
  watched_ = box->getWindow()->GetObjectName();
  // 280 x 115 centred on 320 x 240: the box spans (20, 63) to (300, 178);
  // the buttons' row is 75 below its top, OK at x 50 and Cancel at x 160.
  const Widget* frame = box->getWindow();
  EXPECT_EQ(
      (std::vector<int32_t>{frame->getX(), frame->getY(), frame->getWidth(), frame->getHeight()}),
      (std::vector<int32_t>{20, 63, 280, 115}));
  drawFrame();
  expectPixel(160, 80, kWindowBlue, "the box's background");
  expectPixel(100, 150, kEnabledYellow, "the OK button");
  expectPixel(210, 150, kEnabledYellow, "the Cancel button");

  clickAt(210, 150, box->cancelButton());
  EXPECT_EQ(global("cancelled"), "7");
  EXPECT_TRUE(CMsgBox::openBoxes().empty());
  drawFrame();
  expectPixel(160, 80, kDesktopBlack, "where the box was");
  expectPixel(210, 150, kDesktopBlack, "where the Cancel button was");
}

TEST_F(ScriptDialogScreen, LoadedScriptDialogHandlesAClickAndDestroysItself) {
  folder_.write("clicked.lua",
                "local dialog = GetDlgLua('luaScreenWin')\n"
                "dialog:SetOnGUIEvent(function(event)\n"
                "  if event.Type == 3 and event:GetWidget():GetName() == 'luaScreenBtn' then\n"
                "    clicks = clicks + 1\n"
                "    DestroyDlg('luaScreenWin')\n"
                "    return 2\n"
                "  end\n"
                "  return 0\n"
                "end)\n"
                "dialog:SetOnDestroy(function() destroyed = true end)\n");
  orvix::test::LayoutControl window{"window", "luaScreenWin", {40, 40, 160, 120}};
  window.innerXml = "<lua file=\"/dlgscreen/clicked.lua\"/>";
  window.children.push_back({"button", "luaScreenBtn", {20, 20, 80, 30}});
  folder_.write("luadialog.xml", orvix::test::WriteAttributeLayout({window}));
  run("clicks = 0 destroyed = false dialog = LoadGUI('/dlgscreen/luadialog.xml') "
      "dialog:Show(true, false)");
  watched_ = "luaScreenWin";
  drawFrame();
  expectPixel(100, 75, kEnabledYellow, "the dialog's button");
  expectPixel(120, 125, kWindowBlue, "the dialog's window");

  clickAt(100, 75, named("luaScreenBtn"));
  EXPECT_EQ(global("clicks"), "1");
  EXPECT_EQ(global("destroyed"), "true");
  EXPECT_EQ(global("GetDlgLua('luaScreenWin')"), "nil");
  EXPECT_EQ(named("luaScreenBtn"), nullptr);
  run("dialog = nil collectgarbage('collect')");
  drawFrame();
  expectPixel(100, 75, kDesktopBlack, "where the button was");
  expectPixel(120, 125, kDesktopBlack, "where the window was");
}

}  // namespace script_dialog_screen
