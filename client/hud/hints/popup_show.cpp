// The pop-up menus' shared showing.
#include "client/hud/hints/popup_show.h"

#include "orvix/engine/gui/dialog_manager.h"

namespace client::hud {

void ShowAsPopup(orvix::engine::CDlgBase& dialog, bool show, bool withSound) {
  dialog.orvix::engine::CDlgBase::Show(show, withSound);
  orvix::engine::CDlgMgr& manager = orvix::engine::CDlgMgr::instance();
  if (show)
    manager.setPopupDialog(&dialog);
  else if (manager.getPopupDialog() == &dialog)
    // Only this dialog's own turn ends: hiding it leaves another open
    // pop-up alone.
    manager.setPopupDialog(nullptr);
}

}  // namespace client::hud
