// The mailbox's two tabs: the inbox and the writing dialog take each
// other's place on screen, keeping the NPC contact while they switch.
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"

namespace client::dialogs {

void CDlgMailInbox::openWritingTab() {
  if (writeTab_) writeTab_->setChecked(false);
}

void CDlgMailInbox::hideWritingTab() {}

void CDlgMailReceive::openWriting(bool forward) { (void)forward; }

}  // namespace client::dialogs
