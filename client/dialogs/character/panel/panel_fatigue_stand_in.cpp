// The fatigue check as the panel's property updates reach it, until the
// fatigue notices join the dialog: the record and the clock are kept by
// the updates, and the check only says once that no notice is given.
#include "client/dialogs/character/equip_dialog.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

void CDlgEquip::checkFatigue(bool /*force*/) {
  static bool said = false;
  if (said) return;
  said = true;
  orvix::kernel::LogInfo("[CDlgEquip::checkFatigue] no fatigue notices in this client yet.\r\n");
}

}  // namespace client::dialogs
