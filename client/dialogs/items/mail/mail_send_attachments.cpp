// The writing dialog's attachments: inventory items and pets added to and
// removed from the twelve slots with their locks and the postage, and the
// forwarded mail's whole attachments shown locked.
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_mail_send.h"
#include "client/dialogs/items/mail_services.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/item_kinds.h"
#include "items/inventory/item_use_scripts.h"
#include "items/mail/mail_cells.h"

namespace client::dialogs {

namespace {

// Keeps the cell pictures, the source table, the locks and the postage in step while attachments
// change. addAttachment picks the slot, addItem or addPet checks the source and locks it, and
// releaseSlot undoes what the slot held before. The sources_ and pets_ entries are written after
// the add succeeds, because releaseSlot still needs the old pair. A forwarded mail bypasses this
// bookkeeping and has its attachments drawn straight into the cells.
constexpr size_t kTitleRoom = 255;

std::string fieldOf(orvix::engine::Widget* field) {
  if (field == nullptr) return std::string();
  field->prepareCaption();
  return field->getCaption();
}

}  // namespace

bool CDlgMailSend::addAttachment(int32_t source, int32_t slot, bool isItem) {
  if (!MailItemsAllowed() || forward_) return false;
  // A slot outside the grid asks for the first free one: with slots 0 to 2 taken, -1 becomes 3. If
  // none is free, the last slot stays chosen and its attachment is replaced.
  if (slot < 0 || slot >= kSlots) {
    slot = kSlots - 1;
    for (int32_t i = 0; i < kSlots; ++i) {
      if (sources_[static_cast<size_t>(i)] == kNoSource) {
        slot = i;
        break;
      }
    }
  }
  if (!(isItem ? addItem(source, slot) : addPet(source, slot))) return false;
  sources_[static_cast<size_t>(slot)] = source;
  pets_[static_cast<size_t>(slot)] = !isItem;
  // The checked box stays disabled.
  if (payMoney_ && !payMoney_->isChecked()) payMoney_->setEnable(true);
  showPostage();
  return true;
}

bool CDlgMailSend::addItem(int32_t source, int32_t slot) {
  CDlgItem* items = CDlgItem::Instance();
  // A negative source must not reach the cast, which would turn -1 into 255. A found record also
  // proves that items is not null, which the lock at the end relies on.
  const zephrin::Item* record =
      items != nullptr && source >= 0 ? items->GetInvItem(static_cast<uint8_t>(source)) : nullptr;
  const zephrin::ItemInfoClient* type =
      record != nullptr && record->nID != 0
          ? cvdata::ItemDBClient::instance().getItemInfo(record->nID)
          : nullptr;
  client::characters::CClientCharUser* user = inventory_steps::user();
  const bool accepted = type != nullptr && (type->flags & kTradeableFlag) != 0 &&
                        (user == nullptr || user->canItemTrade(source)) &&
                        use_scripts::itemExtraBind(static_cast<uint8_t>(source)) != kBoundState;
  if (!accepted) {
    inventory_steps::hint("GIVE_ITEM_NOTMAILSEND");
    return false;
  }
  const bool counted = mail_cells::showsCount(record->nID);
  if (cell_) mail_cells::showItemType(*cell_, slot, record->nID, record->wCountOrEndure, counted);
  // The release below takes one share back if the slot was occupied, so a replacement leaves the
  // total unchanged and a free slot raises it by kPostage.
  postage_ += kPostage;
  releaseSlot(slot);
  // An empty title takes the attachment's name, with the count added for stackable kinds; text
  // already in the field is kept.
  if (title_ && fieldOf(title_.get()).empty()) {
    std::string name = type->sName;
    if (isStackableKind(*type))
      cvdata::FormatChecked(name, kTitleRoom, "%s\xEF\xBC\x88%d\xEF\xBC\x89",
                            {type->sName.c_str(), int32_t{record->wCountOrEndure}});
    title_->setCaptionString(name);
  }
  items->setInvItemIsLock(source, true);
  return true;
}

bool CDlgMailSend::addPet(int32_t source, int32_t slot) {
  CDlgPet* pets = CDlgPet::existing();
  const client::characters::ClientPetData* pet =
      pets != nullptr ? pets->table().pet(source) : nullptr;
  if (pet == nullptr) return false;
  if (cell_) mail_cells::showMonster(*cell_, slot, static_cast<uint32_t>(pet->petData._nMobID));
  // The release comes before the new lock: a pet dropped again on its own slot is first unlocked,
  // then locked, and ends up locked.
  releaseSlot(slot);
  if (title_ && fieldOf(title_.get()).empty()) title_->setCaptionString(pet->petData.name);
  pets->table().setMailLock(source, true);
  postage_ += kPostage;
  return true;
}

// The slot's previous source unlocked and its postage taken back.
void CDlgMailSend::releaseSlot(int32_t slot) {
  int32_t& from = sources_[static_cast<size_t>(slot)];
  // An empty slot returns here, so a repeated call cannot take the postage back twice.
  if (from == kNoSource) return;
  if (pets_[static_cast<size_t>(slot)]) {
    if (CDlgPet* pets = CDlgPet::existing()) pets->table().setMailLock(from, false);
  } else if (CDlgItem* items = CDlgItem::existing()) {
    items->setInvItemIsLock(from, false);
  }
  from = kNoSource;
  postage_ -= kPostage;
}

void CDlgMailSend::removeAttachment(int32_t slot, bool dragOut) {
  if (slot < 0 || slot >= kSlots) return;
  // Forwarded attachments have no local source, so there is no lock to open and no postage to
  // return; a drag out just clears the picture.
  if (forward_) {
    if (dragOut && cell_) cell_->removeItem(slot);
    return;
  }
  if (sources_[static_cast<size_t>(slot)] == kNoSource) return;
  if (cell_) cell_->removeItem(slot);
  releaseSlot(slot);
  pets_[static_cast<size_t>(slot)] = false;
  showPostage();
  // While another attachment remains, the money mode is kept. Once the last one is gone the dialog
  // falls back to sending money, as asking for payment needs an attachment.
  for (int32_t from : sources_)
    if (from != kNoSource) return;
  setMoneyCaption(true);
  if (sendMoney_) sendMoney_->setChecked(true);
  if (payMoney_) {
    payMoney_->setChecked(false);
    payMoney_->setEnable(false);
  }
}

void CDlgMailSend::setForwardMode(bool on, uint64_t mailId) {
  forward_ = on;
  forwardMail_ = on ? mailId : UINT64_MAX;
}

void CDlgMailSend::showForwardAttachments(const MailAttachments& attachments) {
  if (!cell_) return;
  cell_->clearItems();
  for (int32_t place = 0; place < kSlots; ++place) {
    const MailAttachment& record = attachments[static_cast<size_t>(place)];
    if (record.fullData == 0) continue;
    if (record.isPet != 0)
      mail_cells::showMonster(*cell_, place, static_cast<uint32_t>(record.pet._nMobID));
    else
      mail_cells::showItemType(*cell_, place, record.item.nID, record.item.wCountOrEndure,
                               mail_cells::showsCount(record.item.nID));
    cell_->lockItem(place, false);
  }
}

}  // namespace client::dialogs
