// The mailbox's two tabs: the inbox and the writing dialog take each
// other's place on screen, keeping the NPC contact while they switch; the
// reader opens the writing dialog at its left for a reply or a forward.
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/dialogs/items/dlg_mail_send.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

void CDlgMailInbox::openWritingTab() {
  if (writeTab_) writeTab_->setChecked(false);
  if (inboxTab_) inboxTab_->setChecked(true);
  CDlgMailSend* writer = CDlgMailSend::Instance();
  const orvix::engine::GUI_window* window = getWindow();
  if (writer == nullptr) return;
  writer->moveTo(window != nullptr ? window->getX() : 0, window != nullptr ? window->getY() : 0);
  writer->bringToFront();
}

void CDlgMailInbox::hideWritingTab() {
  if (CDlgMailSend::isShow()) CDlgMailSend::existing()->hideSwitching();
}

// The mail's texts, money and attachments are taken first: hiding the
// inbox hides this dialog, which clears it and the inbox's selection.
void CDlgMailReceive::openWriting(bool forward) {
  CDlgMailInbox* inbox = CDlgMailInbox::Instance();
  CDlgMailSend* writer = CDlgMailSend::Instance();
  const zephrin::CMailTitleData* title = inbox != nullptr ? inbox->selectedTitle() : nullptr;
  if (writer == nullptr || title == nullptr) return;
  const std::string sender = title->sender;
  const std::string subject = title->title;
  const uint64_t mailId = inbox->selected();
  const uint32_t money = money_;
  const std::string content = content_;
  MailAttachments shown = inbox->attachments();
  for (int32_t place = 0; place < kPlaces; ++place)
    if (!present(place)) shown[static_cast<size_t>(place)] = MailAttachment{};
  const orvix::engine::GUI_window* window = getWindow();
  const int32_t x = window != nullptr ? window->getX() - window->getWidth() : 0;
  const int32_t y = window != nullptr ? window->getY() : 0;
  if (CDlgMailInbox::isShow()) inbox->hideKeepingContact();
  writer->moveTo(x, y);
  writer->bringToFront();
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  if (!forward) {
    writer->setReceiverName(sender);
    writer->setTitle(std::string(strings.getString("MAIL_RECEIVE_REVERT")) + subject);
    writer->setContent("");
    return;
  }
  writer->setForwardMode(true, mailId);
  writer->showForwardAttachments(shown);
  writer->setMoney(money);
  writer->setTitle(std::string(strings.getString("MAIL_RECEIVE_TRANS")) + subject);
  writer->setContent(content);
}

}  // namespace client::dialogs
