// The reading dialog's actions: taking the money and the attachments
// (with the payment box and the room checks), the back button's return or
// delete, the reply and forward refusals, its events and its tooltips.
#include <strings.h>

#include <string>

#include <lua.h>

#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/data/su_prompt_lines.h"
#include "client/data/text_format.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/game/messages/mail_messages.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/engine/gui/msgbox.h"
#include "script/script_call.h"

namespace client::dialogs {

using inventory_steps::hint;

namespace {

namespace msg = cvgame::msg;

constexpr uint32_t kConfirmStyle = 3;
constexpr size_t kBoxTextBytes = 511;

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// Without a game or a user record the result is 0, so any payment due then counts as more than the
// player has.
uint32_t userMoney() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const zephrin::PlayerData* record = game != nullptr ? game->userRecord() : nullptr;
  return record != nullptr ? static_cast<uint32_t>(record->dwGold) : 0;
}

std::string userName() {
  const client::characters::CClientCharUser* user = inventory_steps::user();
  return user != nullptr ? user->Name : std::string();
}

// Case is ignored, so a sender written "gm" is treated like "GM".
bool sameName(const char* a, const std::string& b) { return strcasecmp(a, b.c_str()) == 0; }

// Read at the moment a request is sent, not when a question was opened. Without an inbox it gives
// kNoMail.
uint64_t selectedMailId() {
  CDlgMailInbox* inbox = CDlgMailInbox::existing();
  return inbox != nullptr ? inbox->selected() : CDlgMailInbox::kNoMail;
}

// Number 0 asks for the money and any other value for the attachment with that cell number.
// OnA2CGetItemFromMail tells the two apart in the same way.
void sendTake(uint8_t number) {
  sendInventoryRequest(
      msg::MailTake{.padding = {}, .mailId = selectedMailId(), .number = number, .tail = {}});
}

std::string moneyText(uint32_t amount) {
  std::string money;
  cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(amount), money,
                                               CDlgMailReceive::kMoneyIconSize);
  return money;
}

// The box hands over no place, so the reader itself remembers in waiting_ which attachment was
// asked for.
void onPayConfirmed(void*) {
  if (CDlgMailReceive* reader = CDlgMailReceive::existing()) reader->takeConfirmed();
}
void onReturnConfirmed(void*) {
  sendInventoryRequest(msg::MailReturn{.padding = {}, .mailId = selectedMailId()});
}

}  // namespace

// ---- taking ----

void CDlgMailReceive::takeMoney() {
  if (!moneyPresent_) return;
  const int64_t most = CDlgEquip::Instance()->luaGetMaxMoneyOnBody();
  // The sum is made in 64 bits: 4,000,000,000 and 1,000,000,000 would wrap around in 32 bits and
  // pass the test. Reaching the limit exactly is allowed.
  if (int64_t{userMoney()} + money_ > most) {
    hint("MAIL_MAX_MENORY");
    return;
  }
  // Nothing is cleared here; the money stays on display until the take reply confirms it.
  sendTake(0);
}

// Clicks, drags and the neighbours' row all come in here. Without a payment the request goes out
// at once; otherwise the player must have enough money and confirm the box, which continues in
// takeConfirmed.
void CDlgMailReceive::takeAttachment(int32_t place) {
  if (!present(place)) return;
  // Stored before the question opens, since the confirmation reads the place from here. A later
  // click on another attachment replaces it.
  waiting_ = place;
  if (paymentDue_ == 0) {
    takeNow(place);
    return;
  }
  // Only compares; nothing is deducted on the client here. Having exactly the amount due is
  // enough.
  if (paymentDue_ > userMoney()) {
    orvix::engine::CMsgBox::Show(text("MAIL_INBOX_NOTENOUGH_MONEY"), nullptr, 0, nullptr, nullptr,
                                 nullptr, nullptr, false, 0);
    return;
  }
  // Counts all attachments still present because the payment is for the whole mail. With three
  // left the question says 3, although only the chosen one is requested.
  int32_t count = 0;
  for (bool shown : present_) count += shown ? 1 : 0;
  std::string question;
  // The text must take the count first and the money string second. The temporary string lives
  // until the call ends, so its pointer stays valid for the formatting.
  cvdata::FormatChecked(question, kBoxTextBytes, text("MAIL_INBOX_PAYMONEY_WARRRING"),
                        {count, moneyText(paymentDue_).c_str()});
  orvix::engine::CMsgBox::Show(question.c_str(), nullptr, kConfirmStyle, &onPayConfirmed, nullptr,
                               nullptr, nullptr, false, 0);
}

// The place is tested again because the dialog may have been closed or emptied while the box was
// open.
void CDlgMailReceive::takeConfirmed() {
  if (present(waiting_)) takeNow(waiting_);
}

// The last step of both ways, with and without payment: checks for room, then sends the request.
// The record and the cell stay until the reply arrives, so a refused take loses nothing.
void CDlgMailReceive::takeNow(int32_t place) {
  const CDlgMailInbox* inbox = CDlgMailInbox::existing();
  if (inbox == nullptr) return;
  const MailAttachment& record =
      const_cast<CDlgMailInbox*>(inbox)->attachments()[static_cast<size_t>(place)];
  if (record.isPet != 0) {
    // Pets need a free pet row, while items need an empty bag slot.
    if (Neighbours().freePetRows() <= 0) {
      hint("MAIL_INBOX_GETPET_FROM_MALL_BAG_FULL");
      return;
    }
  } else {
    const CDlgItem* items = CDlgItem::Instance();
    // A missing bag counts as a full one. At least one slot must be empty, even for an item that
    // might stack onto another.
    if (items == nullptr || items->getEmptyCount() == 0) {
      hint("MAIL_INBOX_GETITEM_FROM_MALL_BAG_FULL");
      return;
    }
  }
  // The request names the server's cell number, not the place in the dialog: place 0 with number 3
  // sends 3.
  sendTake(static_cast<uint8_t>(record.number));
}

// ---- the buttons ----

void CDlgMailReceive::onBack() {
  CDlgMailInbox* inbox = CDlgMailInbox::Instance();
  const zephrin::CMailTitleData* title = inbox != nullptr ? inbox->selectedTitle() : nullptr;
  if (title == nullptr) return;
  // Deleting asks no question. The button is disabled after the request, so a second click does
  // not send it again; clear() enables it later.
  if (!backMode_) {
    sendInventoryRequest(msg::MailDelete{.padding = {}, .mailId = selectedMailId()});
    if (back_) back_->setEnable(false);
    return;
  }
  // The refusals are tested in turn and only the first that fits gives its hint: GM, system mail,
  // then the player's own mail. Only a mail that passes all three gets the question.
  if (sameName(title->sender, "GM")) {
    hint("MAIL_RECEIVE_NOT_BACK_GM_MAIL");
  } else if ((title->flags & CDlgMailInbox::kSystemMail) != 0) {
    hint("MAIL_RECEIVE_NOT_BACK_SYSTEM_MAIL");
  } else if (sameName(title->sender, userName())) {
    hint("MAIL_RECEIVE_BACK_TO_SELF");
  } else {
    std::string question;
    cvdata::FormatChecked(question, kBoxTextBytes, text("MAIL_INBOX_TO_BAKC_WARRRING"),
                          {title->sender});
    orvix::engine::CMsgBox::Show(question.c_str(), nullptr, kConfirmStyle, &onReturnConfirmed,
                                 nullptr, nullptr, nullptr, false, 0);
  }
}

// Refuses GM and system mail as onBack does, but a reply to the player's own mail is allowed.
void CDlgMailReceive::onReply() {
  CDlgMailInbox* inbox = CDlgMailInbox::Instance();
  const zephrin::CMailTitleData* title = inbox != nullptr ? inbox->selectedTitle() : nullptr;
  if (title == nullptr) return;
  if (sameName(title->sender, "GM")) {
    hint("MAIL_RECEIVE_NOT_REVERT_GM_MAIL");
  } else if ((title->flags & CDlgMailInbox::kSystemMail) != 0) {
    hint("MAIL_RECEIVE_NOT_REVERT_SYSTEM_MAIL");
  } else {
    openWriting(false);
  }
}

void CDlgMailReceive::onForward() {
  CDlgMailInbox* inbox = CDlgMailInbox::Instance();
  const zephrin::CMailTitleData* title = inbox != nullptr ? inbox->selectedTitle() : nullptr;
  if (title == nullptr) return;
  // Tested first, since forwarding carries the attachments: with even 1 still due, the mail cannot
  // be passed on.
  if (paymentDue_ >= 1) {
    hint("MAIL_RECEIVE_NOT_TRANS_NEED_MONEY");
  } else if (sameName(title->sender, "GM")) {
    hint("MAIL_RECEIVE_NOT_TRANS_GM_MAIL");
  } else if ((title->flags & CDlgMailInbox::kSystemMail) != 0) {
    hint("MAIL_RECEIVE_NOT_TRANS_SYSTEM_MAIL");
  } else {
    openWriting(true);
  }
}

// ---- events ----

int32_t CDlgMailReceive::ProcessMsg(orvix::engine::GUIEvent* event) {
  // An event without a widget must leave here. A missing cell is a null pointer, so a null control
  // would otherwise seem to lie on it. onClick relies on this test for its buttons too.
  if (event == nullptr || event->widget.get() == nullptr) return 0;
  const orvix::engine::Widget* control = event->widget.get();
  const bool onItems = control == items_.get();
  const bool onMoney = control == moneyCell_.get();
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(*event);
    case orvix::engine::kEventRightClick:
    case orvix::engine::kEventDoubleClick:
    case orvix::engine::kEventDragNowhere: {
      // A drag carries the place in the low byte of data2, the clicks carry it in data1. A data2
      // of 0x0203, for example, means place 3.
      const auto place = static_cast<int32_t>(
          event->type == orvix::engine::kEventDragNowhere ? (event->data2 & 0xFF) : event->data1);
      if (onItems) takeAttachment(place);
      if (onMoney) takeMoney();
      // The result is 2 for any such event on one of the two cells, even when the take itself was
      // refused.
      return onItems || onMoney ? 2 : 0;
    }
    default: return 0;
  }
}

int32_t CDlgMailReceive::onClick(const orvix::engine::GUIEvent& event) {
  const orvix::engine::Widget* control = event.widget.get();
  const orvix::engine::GUI_window* window = getWindow();
  if (control == close_.get() || (window != nullptr && control == window->getCloseButton().get())) {
    Show(false, true);
  } else if (control == back_.get()) {
    onBack();
  } else if (control == reply_.get()) {
    onReply();
  } else if (control == forward_.get()) {
    onForward();
  } else {
    return 0;
  }
  return 2;
}

// ---- tooltips ----

bool CDlgMailReceive::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (control == nullptr || content == nullptr) return false;
  if (control == items_.get()) {
    const orvix::engine::GUI_cell* cell = items_.get();
    // The hovered slot is passed on as it is; createCellUnitIndexInfo turns down a place that
    // holds nothing.
    return createCellUnitIndexInfo(cell->getHoverSlot(), *content);
  }
  // Once the money is taken, its cell falls through to the base class's tooltip.
  if (control == moneyCell_.get() && moneyPresent_) {
    std::string line;
    cvdata::FormatChecked(line, kBoxTextBytes, text("MAIL_INBOX_PROMPT_MONEY"),
                          {moneyText(money_).c_str()});
    content->addString(line.c_str());
    return true;
  }
  return orvix::engine::CDlgBase::OnPrompt(control, content);
}

namespace {

void petLines(cvdata::IPromptLines& lines, orvix::engine::SuPrompt& content, const char* name,
              uint32_t mobId, uint32_t level) {
  const cvdata::MobInfoClient& mob = cvdata::CMobDB::instance().getMobInfo(mobId);
  // A pet without a name of its own is listed under its type's name. Pets known only by their ids
  // pass an empty name for this reason.
  content.addString(name[0] != '\0' ? name : mob.name);
  (void)lines;
  content.addString(cvdata::FormatText(text("PET_SHOW_LEVEL"), {level}).c_str());
  content.addString(cvdata::FormatText(text("PET_SHOW_RACE"),
                                       {cvdata::StringRes::instance().getRaceString(mob.Race)})
                        .c_str());
}

// "ItemManager.setItemPrompt" with the item's script data, when both
// exist.
void setItemPrompt(const luabind::adl::object& extra) {
  orvix::script::ScriptCall("CDlgMailReceive::createCellUnitIndexInfo - ItemManager.setItemPrompt",
                            [&](lua_State* L) {
                              // Each way out pops exactly what it pushed: one value when the table
                              // is missing, two when the function is. After a successful call the
                              // function and its argument are already gone, so only the table is
                              // left to pop.
                              lua_getglobal(L, "ItemManager");
                              if (!lua_istable(L, -1)) {
                                lua_pop(L, 1);
                                return;
                              }
                              lua_getfield(L, -1, "setItemPrompt");
                              if (!lua_isfunction(L, -1)) {
                                lua_pop(L, 2);
                                return;
                              }
                              extra.push(L);
                              if (lua_pcall(L, 1, 0, 0) != 0) throw luabind::error(L);
                              lua_pop(L, 1);
                            });
}

// The shop's mouse operation is on (its item tooltips name the price).
bool repairingAtShop() {
  const cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr && game->getMouseOperation() == CDlgMailReceive::kSellOperation;
}

// The shop's price line of the item, as the inventory's tooltips add it.
void fixPriceLine(cvdata::SuPromptLines& lines, const zephrin::Item& item) {
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  std::string price;
  strings.getTokenMoneyString(static_cast<int32_t>(Neighbours().npcShopFixPrice(item)), price,
                              CDlgMailReceive::kMoneyIconSize);
  const std::string format = strings.getString("PRICE_TO_FIX");
  lines.AddLine(format.c_str(), price.c_str());
}

}  // namespace

// Returns false when there is nothing to describe. Whole records are described from their own
// data, the others from their type and the one number sent with them.
bool CDlgMailReceive::createCellUnitIndexInfo(int32_t place, orvix::engine::SuPrompt& content) {
  CDlgMailInbox* inbox = CDlgMailInbox::existing();
  if (inbox == nullptr || !present(place)) return false;
  const MailAttachment& record = inbox->attachments()[static_cast<size_t>(place)];
  cvdata::SuPromptLines lines(content);
  cvdata::ItemDBClient& items = cvdata::ItemDBClient::instance();
  if (record.isPet != 0) {
    if (record.fullData != 0)
      petLines(lines, content, record.pet.name, static_cast<uint32_t>(record.pet._nMobID),
               record.pet._cLevel);
    else
      petLines(lines, content, "", record.petId, record.second);
    return true;
  }
  const uint32_t id = record.fullData != 0 ? record.item.nID : record.itemId;
  if (id == 0) return false;
  if (record.fullData != 0) {
    // The script gets the item's extra data before the prompt is built, so that it does not work
    // with the data of the item shown before.
    setItemPrompt(record.extra);
    if (!items.createItemPrompt(&record.item, &lines, 0, nullptr, 0)) return false;
    // The price is worked out from the item itself, so an item known only by its id gets no such
    // line.
    if (repairingAtShop()) fixPriceLine(lines, record.item);
  } else if (!items.createItemPromptBase(items.getItemInfo(id), &lines, nullptr, nullptr,
                                         static_cast<uint16_t>(record.second), -1)) {
    return false;
  }
  // The comparison with worn equipment comes after the item's own lines, for whole items and for
  // those known by id alike.
  CDlgEquip::Instance()->addEquipComparePrompt(id, -1, lines);
  return true;
}

}  // namespace client::dialogs
