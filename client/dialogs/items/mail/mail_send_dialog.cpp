// The writing dialog's window: creation and binding, the reset, the money
// texts and boxes, showing and hiding with the other tab, the fields the
// reader sets, its events and tooltips.
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/dialogs/items/dlg_mail_send.h"
#include "client/dialogs/items/mail_services.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "orvix/engine/gui/gui_edit.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/manager.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

// Runs the writing dialog's window, from binding its controls to answering clicks, drops and
// tooltips. reset is the common starting state: it runs at creation, on each showing and after a
// successful send, and it drops the locks, attachments and forward mode. Callers that fill in a
// reply or a forward must therefore do so after the dialog is shown. The switching_ flag travels
// from hideSwitching to Show, so that changing tabs does not end the NPC contact.
template <class Control>
Control* bound(orvix::engine::CDlgBase& dialog, const char* name) {
  return dynamic_cast<Control*>(dialog.findCtrl(name));
}

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// The cast gives null for a missing control or one of another type, and such a field gets no limit
// here.
void limit(orvix::engine::Widget* field, int32_t bytes) {
  if (auto* edit = dynamic_cast<orvix::engine::GUI_edit*>(field)) edit->setMaxBytes(bytes);
}
void setEnabled(orvix::engine::Widget* widget, bool enabled) {
  if (widget != nullptr) widget->setEnable(enabled);
}
void setChecked(orvix::engine::GUI_checkbox* box, bool checked) {
  if (box != nullptr) box->setChecked(checked);
}
// Money labels of this type are given the coin string, while other labels get plain digits.
bool isRichText(const orvix::engine::Widget* widget) {
  return dynamic_cast<const orvix::engine::GUI_editlog*>(widget) != nullptr;
}

uint32_t userMoney() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const zephrin::PlayerData* record = game != nullptr ? game->userRecord() : nullptr;
  return record != nullptr ? static_cast<uint32_t>(record->dwGold) : 0;
}

}  // namespace

// 0 is a valid source, so the table has to start with kNoSource; otherwise an untouched slot would
// look as if it held inventory place 0.
CDlgMailSend::CDlgMailSend() { sources_.fill(kNoSource); }
CDlgMailSend::~CDlgMailSend() = default;

bool CDlgMailSend::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgMailSend::onInitDlg() {
  // A control that is missing or of another type leaves its member null, which is why the members
  // are tested before use throughout the dialog.
  inboxTab_ = bound<orvix::engine::GUI_checkbox>(*this, "mail.send.checkbox.0");
  writeTab_ = bound<orvix::engine::GUI_checkbox>(*this, "mail.send.checkbox.1");
  sendButton_ = findCtrl("mail.send.button.send");
  cancel_ = findCtrl("mail.send.button.cancel");
  down_ = findCtrl("mail.send.button.down");
  name_ = findCtrl("mail.send.edit.name");
  title_ = findCtrl("mail.send.edit.title");
  money_ = findCtrl("mail.send.edit.money");
  content_ = findCtrl("mail.send.editlog.content");
  sendMoney_ = bound<orvix::engine::GUI_checkbox>(*this, "mail.send.checkbox.sendmoney");
  payMoney_ = bound<orvix::engine::GUI_checkbox>(*this, "mail.send.checkbox.paymoney");
  cell_ = bound<orvix::engine::GUI_cell>(*this, "mail.send.cell.item");
  need_ = findCtrl("mail.send.label.need.money");
  have_ = findCtrl("mail.send.label.have.money");
  moneyCaption_ = findCtrl("mail.send.label.text1");
  limit(name_.get(), kNameBytes);
  limit(title_.get(), kTitleBytes);
  limit(content_.get(), kContentBytes);
  if (cell_) {
    const int32_t yellow[4] = {255, 255, 0, 255};
    cell_->setItemCount(kSlots);
    cell_->setItemColor(orvix::engine::GUI_cell::kCornerRT, yellow, -1);
  }
  // The coin icons take the height of the postage label: a height of 16 gives icons of 16, while a
  // height of 0 or a missing label gives the default.
  const orvix::engine::DlgCtrlDetail* detail = need_ ? GetDlgCtrlDetail(need_.get()) : nullptr;
  if (detail == nullptr) {
    orvix::kernel::LogError(
        "[CDlgMailSend::onInitDlg] GetDlgCtrlDetail(_lpTextNeedMoney) return NULL\r\n");
    iconSize_ = kDefaultIconSize;
  } else {
    iconSize_ = detail->rect[3] > 0 ? detail->rect[3] : kDefaultIconSize;
  }
  // This comes last because it writes to the controls bound above and draws the postage with
  // iconSize_.
  reset();
}

void CDlgMailSend::setMoneyCaption(bool sending) {
  if (moneyCaption_)
    moneyCaption_->setCaptionString(
        text(sending ? "MAIL_INBOX_SEND_MONEY_TITLE" : "MAIL_INBOX_PAY_MONEY_TITLE"));
}

// The slots are blanked directly instead of through releaseSlot, since unlockAll drops the locks
// in one go and the postage is set outright.
void CDlgMailSend::reset() {
  setForwardMode(false);
  setEnabled(title_.get(), true);
  setEnabled(content_.get(), true);
  setEnabled(sendButton_.get(), true);
  if (name_) name_->setCaptionString("");
  if (title_) title_->setCaptionString("");
  if (money_) money_->setCaptionString("0");
  if (content_) content_->setCaptionString("");
  setMoneyCaption(true);
  setChecked(sendMoney_.get(), true);
  // A checked money box is kept disabled so that a click cannot clear it. The payment box is
  // disabled too, until addAttachment enables it.
  setEnabled(sendMoney_.get(), false);
  unlockAll();
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    sources_[static_cast<size_t>(slot)] = kNoSource;
    pets_[static_cast<size_t>(slot)] = false;
  }
  if (cell_) cell_->clearItems();
  setChecked(payMoney_.get(), false);
  setEnabled(payMoney_.get(), false);
  // The mail itself costs one share and each attachment adds another, so three attachments make
  // four times kPostage.
  postage_ = kPostage;
  showPostage();
  // Where attachments are not allowed, the money field and both boxes are switched off, overriding
  // the states set above.
  if (!MailItemsAllowed()) {
    setEnabled(money_.get(), false);
    setEnabled(sendMoney_.get(), false);
    setEnabled(payMoney_.get(), false);
    setChecked(sendMoney_.get(), false);
    setChecked(payMoney_.get(), false);
  }
}

// The locks are cleared without looking at sources_, so this works whether or not the slots are
// already blank. Using existing() avoids creating the item or pet dialog just to unlock it.
void CDlgMailSend::unlockAll() {
  if (CDlgItem* items = CDlgItem::existing()) items->clearAllLocks();
  if (CDlgPet* pets = CDlgPet::existing()) pets->table().clearMailLocks();
}

void CDlgMailSend::showPostage() {
  if (!need_) return;
  if (isRichText(need_.get())) {
    std::string coins;
    cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(postage_), coins, iconSize_);
    need_->setCaptionString(coins);
  } else {
    need_->setCaptionString(std::to_string(postage_));
  }
}

// The figure is read from the player record when Show calls this; typing an amount or adding
// attachments does not change it.
void CDlgMailSend::refreshPlayerMoney() {
  if (!have_) return;
  const uint32_t money = userMoney();
  if (isRichText(have_.get())) {
    std::string coins;
    cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(money), coins, iconSize_);
    have_->setCaptionString("[^a=1]" + coins + "[^]");
  } else {
    have_->setCaptionString(std::to_string(money));
  }
}

// The two boxes act as a pair: the chosen one is checked and disabled, the other cleared and
// enabled. Both states are set outright, whatever the click did to the box.
void CDlgMailSend::onSendMoneyBox() {
  if (!MailItemsAllowed()) return;
  setChecked(sendMoney_.get(), true);
  setEnabled(sendMoney_.get(), false);
  setChecked(payMoney_.get(), false);
  setEnabled(payMoney_.get(), true);
  setMoneyCaption(true);
}

// The mirror of onSendMoneyBox. The box can be clicked once addAttachment has enabled it, so
// payment is asked for a mail with attachments.
void CDlgMailSend::onPayMoneyBox() {
  if (!MailItemsAllowed()) return;
  setChecked(payMoney_.get(), true);
  setEnabled(payMoney_.get(), false);
  setChecked(sendMoney_.get(), false);
  setEnabled(sendMoney_.get(), true);
  setMoneyCaption(false);
}

void CDlgMailSend::Show(bool show, bool withSound) {
  if (show) {
    // The inbox gives up its place without ending the NPC contact, which this dialog goes on
    // using.
    if (CDlgMailInbox::isShow()) CDlgMailInbox::existing()->hideKeepingContact();
    orvix::engine::CDlgBase::Show(true, withSound);
    refreshPlayerMoney();
    // This wipes the fields on each showing, so texts set before the call are lost.
    reset();
    setChecked(writeTab_.get(), true);
    setChecked(inboxTab_.get(), false);
    return;
  }
  // The state is taken before the base class hides the window; afterwards it could no longer tell
  // a real closing from a repeated hide.
  const bool wasShown = isShow();
  orvix::engine::CDlgBase::Show(false, withSound);
  if (CDlgListboxName::isShow()) CDlgListboxName::existing()->Show(false, withSound);
  // The contact ends when a visible dialog is closed for good, not when the inbox takes its place.
  if (wasShown && !switching_) {
    if (client::characters::CClientCharUser* user = inventory_steps::user()) user->npcContactOver();
  }
  // The flag serves one hide and is cleared here, so the next ordinary close ends the contact
  // again.
  switching_ = false;
  unlockAll();
}

void CDlgMailSend::hideSwitching() {
  // The flag must be set before Show, which reads and clears it.
  switching_ = true;
  Show(false, true);
}

// Showing resets the dialog, so openWriting calls this first and then sets the receiver, title,
// content and forward mode.
void CDlgMailSend::moveTo(int32_t x, int32_t y) {
  SetPosition(x, y);
  Show(true, true);
  if (name_) orvix::engine::DialogGuiRoot().setFocus(name_.get());
}

void CDlgMailSend::setReceiverName(const std::string& value) {
  if (name_) name_->setCaptionString(value);
}
void CDlgMailSend::setTitle(const std::string& value) {
  if (title_) title_->setCaptionString(value);
}
void CDlgMailSend::setContent(const std::string& value) {
  if (content_) content_->setCaptionString(value);
}
void CDlgMailSend::setMoney(uint32_t money) {
  if (money_) money_->setCaptionString(std::to_string(money));
}

std::string CDlgMailSend::fieldText(orvix::engine::Widget* field) const {
  if (field == nullptr) return std::string();
  field->prepareCaption();
  return field->getCaption();
}

bool CDlgMailSend::setItemRate(int32_t rate) {
  // A rate outside 2 to kMostItemRate is logged and refused, and the previous rate stays in force.
  if (rate < 2 || rate > kMostItemRate) {
    orvix::kernel::LogError(
        "[luaSetRateOfSendingMail]: the RateOfItem is not integer or out of range\r\n");
    return false;
  }
  itemRate_ = rate;
  return true;
}

bool CDlgMailSend::setPetRate(int32_t rate) {
  // The same rule as for items, with the pets' own upper limit.
  if (rate < 2 || rate > kMostPetRate) {
    orvix::kernel::LogError(
        "[luaSetRateOfSendingMail]: the RateOfItem is not integer or out of range\r\n");
    return false;
  }
  petRate_ = rate;
  return true;
}

// ---- events ----

int32_t CDlgMailSend::ProcessMsg(orvix::engine::GUIEvent* event) {
  // Past this line the event has a widget, so in onClick a control that was never bound, being
  // null, cannot match it. Returning 2 marks an event as handled here and 0 as not.
  if (event == nullptr || event->widget.get() == nullptr) return 0;
  const bool onCell = event->widget.get() == cell_.get();
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(*event);
    case orvix::engine::kEventRightClick:
      if (!onCell) return 0;
      removeAttachment(static_cast<int32_t>(event->data1));
      return 2;
    case orvix::engine::kEventDragNowhere:
      if (!onCell) return 0;
      // A drag out carries the slot in the low byte of data2, unlike the right click, which has it
      // in data1. Passing true lets it clear a cell in forward mode too.
      removeAttachment(static_cast<int32_t>(event->data2 & 0xFF), true);
      return 2;
    case orvix::engine::kEventDrop: return onDrop(*event);
    default: return 0;
  }
}

int32_t CDlgMailSend::onClick(const orvix::engine::GUIEvent& event) {
  const orvix::engine::Widget* control = event.widget.get();
  const orvix::engine::GUI_window* window = getWindow();
  if (control == cancel_.get() ||
      (window != nullptr && control == window->getCloseButton().get())) {
    Show(false, true);
  } else if (control == sendButton_.get()) {
    send();
  } else if (control == down_.get()) {
    openFriendList();
  } else if (control == sendMoney_.get()) {
    onSendMoneyBox();
  } else if (control == payMoney_.get()) {
    onPayMoneyBox();
  } else if (control == inboxTab_.get()) {
    CDlgMailInbox* inbox = CDlgMailInbox::Instance();
    const int32_t x = window != nullptr ? window->getX() : 0;
    const int32_t y = window != nullptr ? window->getY() : 0;
    if (inbox != nullptr) {
      inbox->moveTo(x, y);
      inbox->bringToFront();
    }
  } else if (control == writeTab_.get()) {
    // A click on the tab already open may have cleared its box, so it is checked again.
    writeTab_->setChecked(true);
  } else {
    return 0;
  }
  return 2;
}

// A drop from the inventory grid adds the item; a pet row's drop is the
// pet dialog's, which adds the pet itself.
int32_t CDlgMailSend::onDrop(const orvix::engine::GUIEvent& event) {
  // The drop is reported as handled although nothing is added, and the hint tells the player why.
  if (!MailItemsAllowed()) {
    inventory_steps::hint("MAIL_DISABLE_SEND_ITEM");
    return 2;
  }
  CDlgItem* items = CDlgItem::existing();
  const orvix::engine::Widget* source = event.data1Widget.get();
  if (items != nullptr && source != nullptr && source == items->getCellGrid()) {
    // data2 packs both ends of the drag: 0x00030007 means from grid cell 7 to slot 3. The grid
    // cell is then turned into an inventory slot, and a target outside the slots is left to
    // addAttachment.
    const uint32_t from = event.data2 & 0xFF;
    const uint32_t target = (event.data2 >> 16) & 0xFF;
    addAttachment(items->getSlotByCellPos(static_cast<int32_t>(from)), static_cast<int32_t>(target),
                  true);
    return 2;
  }
  return 0;
}

bool CDlgMailSend::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (control == nullptr || content == nullptr) return false;
  // Tooltips of other controls go to the base class. Past this line cell_ equals a control that is
  // not null, so it can be used without a test.
  if (control != cell_.get()) return orvix::engine::CDlgBase::OnPrompt(control, content);
  const int32_t slot = cell_->getHoverSlot();
  if (slot < 0 || slot >= kSlots) return false;
  // A forwarded mail has no entries in sources_, so the reading dialog describes the attachment;
  // without that dialog there is no tooltip.
  if (forward_) {
    CDlgMailReceive* reader = CDlgMailReceive::existing();
    return reader != nullptr && reader->createCellUnitIndexInfo(slot, *content);
  }
  const int32_t from = sources_[static_cast<size_t>(slot)];
  if (from == kNoSource) return false;
  // The source number means a pet or an inventory place depending on pets_, so the flag must be
  // read before the number is used.
  if (pets_[static_cast<size_t>(slot)])
    return Neighbours().tradePetPrompt(static_cast<uint8_t>(from), *content);
  CDlgItem* items = CDlgItem::existing();
  return items != nullptr && items->createSlotPrompt(static_cast<uint8_t>(from), *content);
}

}  // namespace client::dialogs
