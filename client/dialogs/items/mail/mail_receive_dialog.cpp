// The reading dialog's window: creation and binding, showing beside the
// inbox, hiding with its clear, and the state queries of the inbox.
#include <string>

#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/dialogs/items/mail_services.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

namespace {

// Gives null when the control is missing or of another class, which is why the cells are tested
// before each use.
template <class Control>
Control* bound(orvix::engine::CDlgBase& dialog, const char* name) {
  return dynamic_cast<Control*>(dialog.findCtrl(name));
}

}  // namespace

CDlgMailReceive::~CDlgMailReceive() = default;

bool CDlgMailReceive::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgMailReceive::onInitDlg() {
  name_ = findCtrl("mail.receive.label.name");
  title_ = findCtrl("mail.receive.label.title");
  contentBox_ = findCtrl("mail.receive.editlog.content");
  forward_ = findCtrl("mail.receive.button.trans");
  reply_ = findCtrl("mail.receive.button.revert");
  back_ = findCtrl("mail.receive.button.back");
  close_ = findCtrl("mail.receive.button.close");
  items_ = bound<orvix::engine::GUI_cell>(*this, "mail.receive.cell.item");
  moneyCell_ = bound<orvix::engine::GUI_cell>(*this, "mail.receive.cell.money");
  const int32_t yellow[4] = {255, 255, 0, 255};
  if (items_) {
    items_->setItemCount(kPlaces);
    items_->setItemColor(orvix::engine::GUI_cell::kCornerRT, yellow, -1);
  }
  if (moneyCell_) moneyCell_->setItemCount(1);
  // Forwarding carries the attachments: only where items travel by mail.
  if (forward_) forward_->setEnable(MailItemsAllowed());
}

// Only hiding does more than the base class: it drops the inbox's selection and empties the
// dialog, so no request can name the closed mail.
void CDlgMailReceive::Show(bool show, bool withSound) {
  orvix::engine::CDlgBase::Show(show, withSound);
  if (show) return;
  if (CDlgMailInbox* inbox = CDlgMailInbox::existing()) inbox->clearSelection();
  clear();
}

// The inbox's records are not touched here. They count as gone because present_ is all false, and
// the next content reply overwrites them.
void CDlgMailReceive::clear() {
  paymentDue_ = 0;
  money_ = 0;
  moneyPresent_ = false;
  // Forgets the place that waits for a payment answer, so a late confirmation has nothing to take.
  waiting_ = -1;
  // Deleting a mail disables the button; this makes it usable for the next mail.
  enableBackButton();
  content_.clear();
  if (contentBox_) contentBox_->setCaptionString("");
  present_.fill(false);
  if (items_) items_->clearItems();
  if (moneyCell_) moneyCell_->clearItems();
}

bool CDlgMailReceive::attachmentsLeft() const {
  for (bool place : present_)
    if (place) return true;
  return false;
}

// A payment still due does not count, only what can be taken out.
bool CDlgMailReceive::nothingLeft() const { return !attachmentsLeft() && !moneyPresent_; }

void CDlgMailReceive::enableBackButton() {
  if (back_) back_->setEnable(true);
}

}  // namespace client::dialogs
