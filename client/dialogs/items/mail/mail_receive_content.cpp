// The reading dialog's content: the content reply shown with its
// attachments in the inbox's records, and the take reply (703).
#include <cstring>
#include <string>

#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/dialogs/items/mail_services.h"
#include "client/game/messages/mail_messages.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/mail/mail_cells.h"
#include "zephrin/item_ex.h"

namespace client::dialogs {

using inventory_steps::hint;
using inventory_steps::hintWith;

namespace {

// An attachment of any other kind is read as an item.
constexpr uint8_t kPetKind = 1;

}  // namespace

// Runs in a fixed order: text, old records out, new records in, then the money and payment of the
// selected title, and last the window. A refused content returns 0 and leaves the dialog as it
// was; -1 means there is no inbox to hold the records.
int32_t CDlgMailReceive::showContent(const zephrin::GMA2C_Mail_GetMailContextResult& content) {
  switch (content.result) {
    case 0: break;
    case 1: hint("MAIL_INBOX_GETMALLCONTEXT_ERROR"); return 0;
    case 2: hint("MAIL_INBOX_GETMALLCONTEXT_NOT_EXIST"); return 0;
    default: return 0;
  }
  CDlgMailInbox* inbox = CDlgMailInbox::Instance();
  if (inbox == nullptr) return -1;
  content_ = content.text;
  // A text with a filtered keyword is dropped whole, not masked. The mail still opens, with an
  // empty text and its attachments.
  if (!content_.empty() &&
      cvdata::StringRes::instance().hasFilteredKeyword(content_, false, false, true, false))
    content_.clear();
  if (contentBox_) contentBox_->setCaptionString(content_);
  // The records belong to the inbox and outlast a mail. Without this reset, a mail with one
  // attachment would leave the previous mail's records in the places after the first.
  inbox->attachments().fill(MailAttachment{});
  present_.fill(false);
  if (items_) items_->clearItems();
  // Attachments beyond the dialog's places are ignored, which keeps the loop inside the fixed
  // arrays.
  const size_t count = std::min(content.attachments.size(), MailAttachment::kPlaces);
  for (size_t i = 0; i < count; ++i) {
    // The record must be filled before showAttachment reads it. The place is simply the order in
    // the reply; the server's own cell number is kept separately in the record.
    fillAttachment(static_cast<int32_t>(i), content.attachments[i]);
    present_[i] = true;
    showAttachment(static_cast<int32_t>(i));
  }
  // Money and payment come from the title in the inbox's list, not from the content reply, so
  // without a selected title both are 0.
  const zephrin::CMailTitleData* title = inbox->selectedTitle();
  money_ = title != nullptr ? title->money() : 0;
  paymentDue_ = title != nullptr ? title->paymentDue() : 0;
  moneyPresent_ = money_ != 0;
  // A mail that still holds something can be returned, an empty one deleted: a plain letter gives
  // false, a letter with one attachment true.
  setBackMode(money_ != 0 || count > 0);
  if (name_) name_->setCaptionString(title != nullptr ? title->sender : "");
  if (title_) title_->setCaptionString(title != nullptr ? title->title : "");
  if (moneyCell_) {
    moneyCell_->clearItems();
    if (moneyPresent_) mail_cells::showKeyedIcon(*moneyCell_, 0, "MAIL_MONEY_ICON");
  }
  orvix::engine::CDlgBase::Show(true, true);
  bringToFront();
  inbox->placeReader();
  if (title != nullptr && (title->flags & CDlgMailInbox::kUnread) != 0)
    inbox->markRead(cvgame::msg::MailIdOf(title->mailId));
  return 0;
}

// A whole pet needs its 110 bytes and a whole item a compact form that
// decodes; anything shorter stands as its ids alone.
void CDlgMailReceive::fillAttachment(int32_t place, const zephrin::CMailAttachData& data) {
  MailAttachment& record = CDlgMailInbox::Instance()->attachments()[static_cast<size_t>(place)];
  record = MailAttachment{};
  record.isPet = data.kind == kPetKind ? 1 : 0;
  record.number = data.cellIndex;
  const uint32_t kept = data.keptBlockLength();
  // The count is taken only when no block was sent. A block that is too short or does not decode
  // therefore leaves second at 0.
  const uint32_t second = data.blockLength == 0 ? data.count() : 0;
  if (record.isPet != 0) {
    if (data.blockLength != 0 && kept >= kPetBytes) {
      std::memcpy(&record.pet, data.block, sizeof record.pet);
      record.fullData = 1;
    } else {
      record.petId = data.itemTypeId;
      // For a pet known by its ids alone, the tooltip shows this number as its level.
      record.second = second;
    }
    return;
  }
  if (data.blockLength != 0 &&
      record.item.decode(data.block, static_cast<int32_t>(kept), false) > 0) {
    record.fullData = 1;
    if (data.keptExtraLength() > 0)
      record.extra = zephrin::buffer2ItemExt(data.extra, data.keptExtraLength());
    return;
  }
  // A failed decode may have written part of the item, so it is reset before the ids are stored.
  record.item = zephrin::Item{};
  record.itemId = data.itemTypeId;
  record.second = second;
}

void CDlgMailReceive::showAttachment(int32_t place) {
  const CDlgMailInbox* inbox = CDlgMailInbox::existing();
  if (!items_ || inbox == nullptr) return;
  const MailAttachment& record =
      const_cast<CDlgMailInbox*>(inbox)->attachments()[static_cast<size_t>(place)];
  if (record.isPet != 0) {
    const auto mob =
        record.fullData != 0 ? static_cast<uint32_t>(record.pet._nMobID) : record.petId;
    mail_cells::showMonster(*items_, place, mob);
    return;
  }
  if (record.fullData != 0) {
    mail_cells::showItemType(*items_, place, record.item.nID, record.item.wCountOrEndure,
                             mail_cells::showsCount(record.item.nID));
    return;
  }
  // Without the full item, a number is drawn only for stacking types and from 2 upwards: 5 is
  // shown, 1 is not.
  mail_cells::showItemType(*items_, place, record.itemId, static_cast<int32_t>(record.second),
                           mail_cells::stacks(record.itemId) && record.second > 1);
}

void CDlgMailReceive::setBackMode(bool back) {
  // onBack chooses between returning and deleting by this flag, so it has to change together with
  // the caption.
  backMode_ = back;
  if (back_)
    back_->setCaptionString(cvdata::StringRes::instance().getString(back ? "MAIL_RECEIVE_BACK"
                                                                         : "MAIL_RECEIVE_DELETE"));
}

int32_t CDlgMailReceive::OnA2CGetItemFromMail(const uint8_t* message, uint32_t length) {
  cvgame::msg::MailTakeResult result;
  if (!inventory_steps::readMessage(message, length, result)) return -1;
  if (result.result == 2) hint("MAIL_INBOX_GETITEM_FROM_MALL_NOT_EXIST");
  if (result.result == 5) hint("MAIL_INBOX_GETITEM_FROM_MALL_NO_MONEY");
  if (result.result != 0) return 0;
  CDlgMailInbox* inbox = CDlgMailInbox::Instance();
  if (inbox == nullptr) return -1;
  zephrin::CMailTitleData* title = inbox->selectedTitle();
  // The reply repeats the number of the request: 0 was the money, 1 and above an attachment's cell
  // number.
  if (result.number >= 1) {
    if (!takenAttachment(static_cast<uint32_t>(result.number), title)) return 0;
  } else {
    if (moneyCell_) moneyCell_->clearItems();
    if (title != nullptr) title->setMoney(0);
    moneyPresent_ = false;
    if (!attachmentsLeft()) setBackMode(false);
    std::string money;
    // The amount is still needed for the hint, which is why money_ is zeroed only afterwards.
    cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(money_), money,
                                                 kMoneyIconSize);
    hintWith("MAIL_INBOX_GET_MONEY_SUCCESS", money.c_str());
    money_ = 0;
  }
  // Redraws the page because the title's money, payment or item flag may just have changed.
  inbox->showPage(inbox->page());
  return 0;
}

bool CDlgMailReceive::takenAttachment(uint32_t number, zephrin::CMailTitleData* title) {
  MailAttachments& records = CDlgMailInbox::Instance()->attachments();
  int32_t place = -1;
  // The search goes by cell number, not by place: a record with number 3 may stand at place 0. A
  // taken record keeps its number, so present_ must be tested too; a repeated reply then finds
  // nothing.
  for (int32_t i = 0; i < kPlaces && place < 0; ++i)
    if (present_[i] && records[i].number == number) place = i;
  if (place < 0) return false;
  const MailAttachment taken = records[static_cast<size_t>(place)];
  if (items_) items_->removeItem(place);
  // One payment covers the whole mail, so after the first attachment the remaining ones are taken
  // without a question.
  if (title != nullptr) title->setPaymentDue(0);
  paymentDue_ = 0;
  present_[place] = false;
  if (!attachmentsLeft()) {
    // The flag goes only with the last attachment, and the title's other flags stay. Money still
    // in the mail keeps the button on returning.
    if (title != nullptr)
      title->flags = static_cast<uint8_t>(title->flags & ~CDlgMailInbox::kHasItems);
    if (!moneyPresent_) setBackMode(false);
  }
  if (taken.isPet != 0) {
    const auto mob = taken.fullData != 0 ? static_cast<uint32_t>(taken.pet._nMobID) : taken.petId;
    hintWith("MAIL_INBOX_GET_PET_SUCCESS", cvdata::CMobDB::instance().getMobInfo(mob).name);
  } else {
    const uint32_t id = taken.fullData != 0 ? taken.item.nID : taken.itemId;
    const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(id);
    hintWith("MAIL_INBOX_GET_ITEM_SUCCESS", type != nullptr ? type->sName.c_str() : "");
  }
  return true;
}

}  // namespace client::dialogs
