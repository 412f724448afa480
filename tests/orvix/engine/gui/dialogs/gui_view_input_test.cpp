// The GUI manager and the dialog manager as the main view's input sink:
// a click reaches its dialog when the frame delivers the queued events,
// keys the widgets leave reach the dialogs, a press beside every widget is
// left to the scene and clears the focus, the clipboard finds the focused
// edit box, a new window size lays the dialogs out again, and a button
// release that no widget takes closes the context menu.
#include "orvix/engine/gui/gui_view_input.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialog_fixture.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/popup_menu_dialog.h"
#include "orvix/engine/view.h"
#include "support/recording_dialog.h"

namespace gui_view_input_tests {

using orvix::engine::CDlgPopMenu;
using orvix::engine::kButtonLeft;
using orvix::engine::kButtonRight;
using orvix::engine::ViewInputSink;
using orvix::test::LayoutControl;
using orvix::test::PlainRecordingDialog;
using orvix::test::WriteAttributeLayout;

class GuiViewInput : public orvix::test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    orvix::engine::InstallGuiViewInput();
    sink_ = orvix::engine::GetViewInputSink();
    ASSERT_NE(sink_, nullptr);
  }
  void TearDown() override {
    orvix::engine::SetViewInputSink(nullptr);
    DialogTest::TearDown();
  }

  // A window at (10, 10), 100 x 80, with a button at (20, 20) to (50, 40)
  // on screen and an edit box at (20, 50) to (100, 70).
  PlainRecordingDialog* makeDialog(const std::string& prefix, bool topMost) {
    LayoutControl window{"window", prefix + "Win", {10, 10, 100, 80}, {0, 0, 8, 8}};
    window.children.push_back({"button", prefix + "Btn", {10, 10, 30, 20}, {0, 0, 8, 8}});
    window.children.push_back({"edit", prefix + "Edit", {10, 40, 80, 20}, {0, 0, 8, 8}});
    const std::string file = writeLayout(prefix + ".xml", WriteAttributeLayout({window}));
    auto* dialog = new PlainRecordingDialog();
    dialog->setTopMostFlag(topMost);
    EXPECT_TRUE(dialog->Create(file.c_str(), true, topMost));
    return dialog;
  }

  static bool holds(const std::vector<std::string>& hooks, const std::string& hook) {
    return std::find(hooks.begin(), hooks.end(), hook) != hooks.end();
  }

  ViewInputSink* sink_ = nullptr;
};

TEST_F(GuiViewInput, AClickReachesItsDialogWhenTheFrameDeliversTheEvents) {
  PlainRecordingDialog* dialog = makeDialog("viClick", false);
  sink_->guiMouseMove(0, 35, 30);
  EXPECT_TRUE(sink_->guiButtonDown(kButtonLeft, 35, 30));
  EXPECT_TRUE(sink_->guiButtonUp(kButtonLeft, 35, 30));
  EXPECT_FALSE(holds(dialog->hooks, "ProcessMsg 3")) << "queued until the frame delivers";
  sink_->deliverGuiEvents();
  EXPECT_TRUE(holds(dialog->hooks, "ProcessMsg 3"));
  EXPECT_FALSE(root_->hasEvents()) << "every queued event delivered";

  // Beside every widget the press is the scene's, and no dialog is top-most.
  EXPECT_FALSE(sink_->guiButtonDown(kButtonLeft, 300, 200));
  EXPECT_FALSE(sink_->anyTopmostDialogShown());
}

TEST_F(GuiViewInput, KeysTheWidgetsLeaveReachTheDialogsAndATopMostOneKeepsThem) {
  PlainRecordingDialog* normal = makeDialog("viKeys", false);
  normal->keyAnswer = 1;
  EXPECT_FALSE(sink_->guiKeyDown(4)) << "no focus: no widget takes the key";
  EXPECT_EQ(sink_->dialogKeyDown(4), 1);
  EXPECT_TRUE(holds(normal->hooks, "KeyDown 4"));
  EXPECT_EQ(sink_->dialogKeyUp(5), 1);

  PlainRecordingDialog* top = makeDialog("viTop", true);
  EXPECT_TRUE(sink_->anyTopmostDialogShown());
  EXPECT_EQ(sink_->dialogKeyDown(9), 2) << "a shown top-most dialog swallows the key";
  EXPECT_TRUE(holds(top->hooks, "KeyDown 9"));

  // The press beside the widgets clears the popup dialog, as the view asks.
  orvix::engine::CDlgMgr::instance().setPopupDialog(normal);
  sink_->clearPopupDialog();
  EXPECT_FALSE(normal->isShow());
}

TEST_F(GuiViewInput, TheClipboardFindsTheFocusedEditBoxOnly) {
  makeDialog("viEdit", false);
  EXPECT_EQ(sink_->focusEdit(), nullptr) << "no focus";
  EXPECT_FALSE(sink_->guiHasFocusWidget());
  sink_->guiButtonDown(kButtonLeft, 60, 60);
  sink_->guiButtonUp(kButtonLeft, 60, 60);
  ASSERT_TRUE(sink_->guiHasFocusWidget());
  orvix::engine::ClipboardEdit* edit = sink_->focusEdit();
  ASSERT_NE(edit, nullptr) << "the clicked edit box has the focus";
  edit->insertText(u"pasted");
  edit->refreshText();
  EXPECT_EQ(edit->text(), u"pasted");
  EXPECT_TRUE(sink_->guiChar(0, u'!'));
  edit->refreshText();
  EXPECT_EQ(edit->text(), u"pasted!") << "typed characters reach the focus";

  // A press beside every widget clears the focus.
  EXPECT_FALSE(sink_->guiButtonDown(kButtonLeft, 300, 200));
  EXPECT_EQ(sink_->focusEdit(), nullptr);
  EXPECT_FALSE(sink_->guiHasFocusWidget());
}

// A resized window: the desktop takes the new size and a centred dialog
// moves to the new middle when the dialogs lay themselves out again.
TEST_F(GuiViewInput, ANewWindowSizeReachesTheDesktopAndTheDialogs) {
  LayoutControl window{"window", "viResizeWin", {-50, -40, 100, 80}, {2, 2, 8, 8}};
  const std::string file = writeLayout("viResize.xml", WriteAttributeLayout({window}));
  auto* dialog = new PlainRecordingDialog();
  ASSERT_TRUE(dialog->Create(file.c_str(), true, false));
  ASSERT_NE(dialog->getWindow(), nullptr);
  EXPECT_EQ(dialog->getWindow()->getX(), 110);
  EXPECT_EQ(dialog->getWindow()->getY(), 80);
  sink_->setGuiDesktop(640, 480);
  EXPECT_EQ(root_->getWidth(), 640);
  EXPECT_EQ(root_->getHeight(), 480);
  EXPECT_EQ(root_->getX(), 0);
  sink_->relayoutDialogs();
  EXPECT_EQ(dialog->getWindow()->getX(), 270);
  EXPECT_EQ(dialog->getWindow()->getY(), 200);
}

// The main view's release: a click on a widget is the widget's and leaves
// the context menu up; a release that no widget takes (the menu opened
// while the button was held) closes it, whichever button.
TEST_F(GuiViewInput, AReleaseNoWidgetTakesClosesTheContextMenu) {
  makeDialog("viMenu", false);
  orvix::engine::View view;
  CDlgPopMenu::Reset();
  CDlgPopMenu::AddMenuItem("Trade", 1, true, false, nullptr);
  CDlgPopMenu::AddMenuItem("Invite", 2, true, false, nullptr);
  CDlgPopMenu::Popup(200, 100);
  ASSERT_TRUE(CDlgPopMenu::isShown());
  EXPECT_TRUE(view.onButtonDown(kButtonLeft, 35, 30));
  EXPECT_TRUE(view.onButtonUp(kButtonLeft, 35, 30)) << "the dialog's button takes the click";
  EXPECT_TRUE(CDlgPopMenu::isShown());
  for (uint32_t button : {kButtonLeft, kButtonRight}) {
    SCOPED_TRACE(button);
    CDlgPopMenu::Popup(200, 100);
    ASSERT_TRUE(CDlgPopMenu::isShown());
    EXPECT_FALSE(view.onButtonUp(button, 300, 220)) << "beside every widget: the scene's";
    EXPECT_FALSE(CDlgPopMenu::isShown());
    EXPECT_EQ(orvix::engine::CDlgMgr::instance().getPopupDialog(), nullptr);
  }
  // Hidden, the menu stays hidden and keeps its entries for the next use.
  EXPECT_FALSE(view.onButtonUp(kButtonLeft, 300, 220));
  EXPECT_FALSE(CDlgPopMenu::isShown());
  EXPECT_EQ(CDlgPopMenu::instance()->items().size(), 2u);
}

}  // namespace gui_view_input_tests
