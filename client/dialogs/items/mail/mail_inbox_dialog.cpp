// The inbox window: creation and binding, its events, showing and hiding
// with the other tab and the reading dialog, and its tooltips.
#include <cstdlib>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "items/inventory/inventory_message_steps.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

namespace {

// Binds the inbox window's controls and steers the window. onInitDlg looks the controls up by
// layout name, ProcessMsg turns clicks into row selection, paging, tab changes or closing, and
// Show keeps the reading dialog and the NPC contact in step with the window. Hiding normally ends
// the contact; keepContact_ suspends that for a single hide.
template <class Control>
Control* bound(orvix::engine::CDlgBase& dialog, const std::string& name) {
  return dynamic_cast<Control*>(dialog.findCtrl(name.c_str()));
}

int32_t iconOf(const char* key) {
  return static_cast<int32_t>(
      std::strtol(cvdata::StringRes::instance().getString(key), nullptr, 10));
}

}  // namespace

CDlgMailInbox::CDlgMailInbox() = default;
CDlgMailInbox::~CDlgMailInbox() = default;

bool CDlgMailInbox::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgMailInbox::onInitDlg() {
  left_ = findCtrl("mail.inbox.button.leftpage");
  right_ = findCtrl("mail.inbox.button.rightpage");
  pageLabel_ = findCtrl("mail.inbox.label.page");
  // The dynamic cast gives null when the name is missing or belongs to another kind of control,
  // which is why later uses test the pointer.
  cell_ = bound<orvix::engine::GUI_cell>(*this, "mail.inbox.cell.left");
  inboxTab_ = bound<orvix::engine::GUI_checkbox>(*this, "mail.inbox.checkbox.0");
  writeTab_ = bound<orvix::engine::GUI_checkbox>(*this, "mail.inbox.checkbox.1");
  for (int32_t row = 0; row < kRows; ++row) {
    const std::string n = std::to_string(row);
    names_[row] = findCtrl(("mail.inbox.label.name" + n).c_str());
    subjects_[row] = findCtrl(("mail.inbox.label.title" + n).c_str());
    times_[row] = findCtrl(("mail.inbox.label.time" + n).c_str());
    payments_[row] = findCtrl(("mail.inbox.editlog.moneyneed" + n).c_str());
    paymentCaptions_[row] = findCtrl(("mail.inbox.label.moneyneed" + n).c_str());
  }
  // The order matters: showRow indexes this array with 0 for a plain mail, 1 for money and 2 for
  // items.
  icons_ = {iconOf("MAIL_NORMAL_ICON"), iconOf("MAIL_MONEY_ICON"), iconOf("MAIL_ITEM_ICON")};
  const int32_t yellow[4] = {255, 255, 0, 255};
  if (cell_) {
    cell_->setItemCount(kRows);
    cell_->setItemColor(orvix::engine::GUI_cell::kCornerRT, yellow, -1);
  }
  // Runs after the lookups because it blanks the row widgets that were just bound.
  clearList();
  if (left_) left_->setEnable(false);
  if (right_) right_->setEnable(false);
  if (inboxTab_) inboxTab_->setChecked(true);
}

int32_t CDlgMailInbox::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  const orvix::engine::Widget* control = event->widget.get();
  // Controls that the layout lacks are null members, so without this test an event without a
  // widget would match one of them below.
  if (control == nullptr) return 0;
  const bool leftClick = event->type == orvix::engine::kEventClick;
  if ((leftClick || event->type == orvix::engine::kEventRightClick) && control == cell_.get()) {
    const auto slot = static_cast<int32_t>(event->data1);
    // A negative slot selects nothing, but the event still counts as handled.
    if (slot >= 0) selectRow(slot);
    return 2;
  }
  if (!leftClick) return 0;
  const orvix::engine::GUI_window* window = getWindow();
  if (window != nullptr && control == window->getCloseButton().get()) {
    Show(false, true);
    return 2;
  }
  if (control == writeTab_.get()) {
    openWritingTab();
    return 2;
  }
  if (control == inboxTab_.get()) {
    // Checks the tab again so that clicking the active tab leaves it marked.
    inboxTab_->setChecked(true);
    return 2;
  }
  if (control == left_.get()) {
    if (page_ > 0) showPage(page_ - 1);
    return 2;
  }
  if (control == right_.get()) {
    // With three pages the last page_ is 2, and 2 + 1 < 3 fails, so the click is consumed without
    // a page change.
    if (page_ + 1 < pageCount()) showPage(page_ + 1);
    return 2;
  }
  return 0;
}

void CDlgMailInbox::Show(bool show, bool withSound) {
  if (show) {
    clearSelection();
    hideWritingTab();
    orvix::engine::CDlgBase::Show(true, withSound);
    if (inboxTab_) inboxTab_->setChecked(true);
    return;
  }
  // Read before the base class hides the window; afterwards it would be false and the contact
  // would never be ended. Hiding an already hidden inbox leaves the contact alone.
  const bool wasShown = isShow();
  orvix::engine::CDlgBase::Show(false, withSound);
  if (CDlgMailReceive::isShow()) CDlgMailReceive::existing()->Show(false, withSound);
  if (wasShown && !keepContact_) {
    if (client::characters::CClientCharUser* user = inventory_steps::user()) user->npcContactOver();
  }
  keepContact_ = false;
}

void CDlgMailInbox::hideKeepingContact() {
  // Show reads this flag while hiding and then clears it, so the next ordinary hide ends the
  // contact again.
  keepContact_ = true;
  Show(false, true);
  keepContact_ = false;
}

void CDlgMailInbox::moveTo(int32_t x, int32_t y) {
  // The position is set first because placeReader derives the reader's place from the window's
  // coordinates.
  SetPosition(x, y);
  Show(true, true);
  placeReader();
}

void CDlgMailInbox::placeReader() {
  CDlgMailReceive* reader = CDlgMailReceive::existing();
  const orvix::engine::GUI_window* window = getWindow();
  if (reader == nullptr || window == nullptr) return;
  // The reader sits flush against the right edge: an inbox at x 100 with width 300 puts it at x
  // 400.
  reader->SetPosition(window->getX() + window->getWidth(), window->getY());
}

void CDlgMailInbox::OnResize(bool applyPosition) {
  orvix::engine::CDlgBase::OnResize(applyPosition);
  if (CDlgMailReceive::isShow()) placeReader();
}

bool CDlgMailInbox::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (control == nullptr || content == nullptr) return false;
  for (int32_t row = 0; row < kRows; ++row) {
    // The control is not null here, so a payment field missing from the layout cannot match. Rows
    // without a mail fall through to the base class.
    if (control != payments_[row].get() || rowFlags_[row] == 0) continue;
    content->addString(control->getCaption().c_str());
    return true;
  }
  return orvix::engine::CDlgBase::OnPrompt(control, content);
}

}  // namespace client::dialogs
