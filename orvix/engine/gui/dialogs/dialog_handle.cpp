// Weak handles on dialogs, answered by the dialog manager.
#include "orvix/engine/gui/dialog_handle.h"

#include "orvix/engine/gui/dialog.h"
#include "orvix/engine/gui/dialog_manager.h"

namespace orvix::engine {

// The serial is read while the dialog surely lives; later only the address
// is compared until the manager vouches for it.
DialogHandle::DialogHandle(CDlgBase* dialog)
    : dialog_(dialog), serial_(dialog != nullptr ? dialog->serial() : 0) {}

CDlgBase* DialogHandle::get() const { return CDlgMgr::instance().liveDialog(dialog_, serial_); }

void DialogHandle::reset() {
  dialog_ = nullptr;
  serial_ = 0;
}

void DialogHandle::destroy() {
  if (CDlgBase* dialog = get()) CDlgMgr::instance().destroyDialog(dialog);
  reset();
}

}  // namespace orvix::engine
