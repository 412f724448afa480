/*
 * Connects the view's input handling to the interface through one sink object. Mouse, key and
 * character input goes to the GUI manager, whose widgets may queue events; deliverGuiEvents then
 * takes these out and passes them to the dialog manager. Dialog keys, relayout and popup handling
 * go to the dialog manager or the context menu directly. The sink keeps no state and looks the
 * managers up on each call, so InstallGuiViewInput only has to run before the view needs the sink.
 */
#include "orvix/engine/gui/gui_view_input.h"

#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_edit_clipboard.h"
#include "orvix/engine/gui/gui_manager.h"
#include "orvix/engine/gui/gui_tooltip.h"
#include "orvix/engine/gui/popup_menu_dialog.h"
#include "orvix/engine/view.h"

namespace orvix::engine {

namespace {

class GuiViewInput final : public ViewInputSink {
 public:
  bool guiKeyDown(uint32_t key) override { return gui().inputKeyDown(key); }
  bool guiChar(uint16_t code, uint16_t unit) override { return gui().inputChar(code, unit); }
  bool guiButtonDown(uint32_t button, int32_t x, int32_t y) override {
    return gui().inputButtonDown(button, x, y);
  }
  bool guiButtonUp(uint32_t button, int32_t x, int32_t y) override {
    return gui().inputButtonUp(button, x, y);
  }
  bool guiMouseMove(uint32_t buttons, int32_t x, int32_t y) override {
    return gui().inputMouseMove(buttons, x, y);
  }
  bool guiMouseWheel(int32_t steps, int32_t x, int32_t y) override {
    return gui().inputMouseWheel(steps, x, y);
  }
  bool guiHasFocusWidget() override { return gui().getFocus() != nullptr; }
  ClipboardEdit* focusEdit() override { return GUIEditClipboard::forFocus(&gui()); }
  int dialogKeyDown(uint32_t key) override { return CDlgMgr::instance().onKeyDown(key); }
  int dialogKeyUp(uint32_t key) override { return CDlgMgr::instance().onKeyUp(key); }
  void clearPopupDialog() override { CDlgMgr::instance().setPopupDialog(nullptr); }
  void setGuiDesktop(int32_t width, int32_t height) override {
    // The desktop always starts at the origin; only its size follows the view.
    const int32_t rect[4] = {0, 0, width, height};
    gui().setRect(rect);
  }
  void relayoutDialogs() override { CDlgMgr::instance().relayoutAll(); }
  bool anyTopmostDialogShown() override { return CDlgMgr::instance().isTopMostShown(); }
  // A release that no widget takes closes the context menu.
  bool popupMenuShown() override { return CDlgPopMenu::isShown(); }
  void hidePopupMenu() override { CDlgPopMenu::hide(); }
  void deliverGuiEvents() override {
    // One object is reused for the whole queue, so a handler must not keep the pointer beyond its
    // call.
    GUIEvent event;
    while (gui().takeEvent(&event)) CDlgMgr::instance().onGUIEvent(&event);
  }
  void updatePrompt(float interval) override { CDlgPrompt::update(interval); }

 private:
  static GUIManager& gui() { return GUIManager::instance(); }
};

}  // namespace

void InstallGuiViewInput() {
  // Static because the view keeps using the pointer after this function returns. A repeated call
  // installs the same object again.
  static GuiViewInput sink;
  SetViewInputSink(&sink);
}

}  // namespace orvix::engine
