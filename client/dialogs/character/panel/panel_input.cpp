// The character panel's events and showing: holding a turn button turns
// the character view (button down sets its turn flag, the pointer leaving
// or the click's release clears it), the window's close button hides the
// dialog; showing refreshes the attributes with the points cancelled and
// makes the character view the first time.
#include "client/dialogs/character/equip_dialog.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

namespace {
constexpr int32_t kNotPanels = -1;
constexpr int32_t kHandled = 2;
}  // namespace

int32_t CDlgEquip::processPanelEvent(const orvix::engine::GUIEvent& event) {
  const orvix::engine::Widget* widget = event.widget.get();
  if (widget == nullptr) return kNotPanels;
  const bool left = widget == m_turnLeftButton.get();
  const bool right = widget == m_turnRightButton.get();
  switch (event.type) {
    case orvix::engine::kEventMouseLeave:
    case orvix::engine::kEventLeftDown: {
      if (!left && !right) return kNotPanels;
      const bool held = event.type == orvix::engine::kEventLeftDown;
      setTurn(left ? held : turningLeft(), right ? held : turningRight());
      return kHandled;
    }
    case orvix::engine::kEventClick:
      if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
        Show(false, true);
        return kHandled;
      }
      if (!left && !right) return kNotPanels;
      setTurn(left ? false : turningLeft(), right ? false : turningRight());
      return kHandled;
    default: return kNotPanels;
  }
}

void CDlgEquip::Show(bool show, bool withSound) {
  if (show) {
    refreshAttributes(true);
    if (!m_pCharView) makeCharView();
  } else {
    // The scripts' title list goes with the dialog.
    hideTitleListOnHide();
  }
  client::hud::CGroupDialog::Show(show, withSound);
}

}  // namespace client::dialogs
