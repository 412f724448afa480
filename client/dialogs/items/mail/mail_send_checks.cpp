// The writing dialog's send: the twelve checks in their order, the
// confirmation boxes, the re-check of the lengths and request 693, the
// forward's 698, the send and forward results (701, 706), and the friend
// list pop-up.
#include <strings.h>

#include <cstdlib>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_send.h"
#include "client/game/messages/mail_messages.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using inventory_steps::hint;
using inventory_steps::hintWith;

namespace {

namespace msg = cvgame::msg;

// Takes a written mail from the send button to the server and handles the answer. send runs the
// checks and either sends a forward at once or opens a confirmation box, whose yes answer reaches
// doSendMail through onSendConfirmed. doSendMail reads the fields again and builds the request
// from them and from the slot tables. Both paths disable the send button, and the result handlers
// enable it again, resetting the dialog on success.
constexpr uint32_t kConfirmStyle = 3;
constexpr size_t kBoxRoom = 511;
constexpr int32_t kCoinIconSize = 14;
// The checks' limits (bytes) and the re-check's (below).
constexpr size_t kMostName = 30;
constexpr size_t kMostTitle = 31;
constexpr size_t kMostContent = 500;

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// A missing control reads as an empty string, so the checks treat it like a field left blank.
std::string fieldOf(orvix::engine::Widget* field) {
  if (field == nullptr) return std::string();
  field->prepareCaption();
  return field->getCaption();
}

void box(const std::string& line, uint32_t style, orvix::engine::CMsgBox::Callback onYes) {
  orvix::engine::CMsgBox::Show(line.c_str(), nullptr, style, onYes, nullptr, nullptr, nullptr,
                               false, 0);
}
std::string formatted(const char* key, std::initializer_list<cvdata::FormatArg> args) {
  std::string out;
  cvdata::FormatChecked(out, kBoxRoom, text(key), args);
  return out;
}
std::string coins(int64_t amount) {
  std::string out;
  cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(amount), out, kCoinIconSize);
  return out;
}

// Without a game or a player record the answer is 0, which makes the check in send refuse a
// positive sum.
uint32_t userMoney() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const zephrin::PlayerData* record = game != nullptr ? game->userRecord() : nullptr;
  return record != nullptr ? static_cast<uint32_t>(record->dwGold) : 0;
}

std::string userName() {
  const client::characters::CClientCharUser* user = inventory_steps::user();
  return user != nullptr ? user->Name : std::string();
}

// The typed money as a decimal number (its sign kept, 64 bits wide).
int64_t typedMoney(const std::string& typed) { return std::strtoll(typed.c_str(), nullptr, 10); }

// The dialog is looked up when the box is answered instead of being kept as a pointer, so an
// answer that finds no dialog does nothing.
void onSendConfirmed(void*) {
  if (CDlgMailSend* writer = CDlgMailSend::existing()) writer->doSendMail();
}

}  // namespace

// The first failing check ends the call and its step is returned, so the player sees one complaint
// at a time. kAsked means that a box was opened, not that the mail has left.
CDlgMailSend::SendStep CDlgMailSend::send() {
  const std::string receiver = fieldOf(name_.get());
  const std::string title = fieldOf(title_.get());
  const std::string content = fieldOf(content_.get());
  // Text without a leading number gives 0, and a number too large for 64 bits saturates instead of
  // wrapping, so the sign and limit checks below still see a large sum as large.
  const int64_t money = typedMoney(fieldOf(money_.get()));
  cvdata::StringRes& strings = cvdata::StringRes::instance();
  // Lengths count bytes, not characters: ten characters of three bytes each make 30 and pass,
  // eleven make 33 and are refused.
  if (receiver.empty() || receiver.size() > kMostName) {
    box(formatted("NAME_LEN_VALID", {text("MAIL_RECEIVE_NAME"), 30}), 0, nullptr);
    return SendStep::kName;
  }
  if (strings.hasFilteredKeyword(receiver, false, false, false, true)) {
    box(formatted("NEW_NAME_FIND_KEYWORD", {text("NAME"), 30}), 0, nullptr);
    return SendStep::kNameKeyword;
  }
  if (title.empty() || title.size() > kMostTitle) {
    box(formatted("NAME_LEN_VALID", {text("MAIL_TITLE"), 31}), 0, nullptr);
    return SendStep::kTitle;
  }
  // There is no test for empty content, so a mail without a text can be sent.
  if (content.size() > kMostContent) {
    box(formatted("NORMAL_MAIL_CONTEXT_MAX_LEN", {500}), 0, nullptr);
    return SendStep::kContent;
  }
  if (money < 0) {
    hint("MAIL_SEND_NEGATIVE_MONEY");
    return SendStep::kNegativeMoney;
  }
  if (money > CDlgEquip::Instance()->luaGetMaxMoneyOnBody()) {
    hint("MAIL_SEND_OVERFLOW_MONEY");
    return SendStep::kTooMuchMoney;
  }
  // The comparison ignores case, so "Anna" cannot write to "ANNA". Without a user the name is
  // empty and cannot match, as an empty receiver was refused earlier.
  if (strcasecmp(receiver.c_str(), userName().c_str()) == 0) {
    hint("MAIL_SEND_TO_SELF");
    return SendStep::kToSelf;
  }
  // One occurrence of either character is enough: a title such as "50% off" is refused.
  if (title.find_first_of("'%") != std::string::npos) {
    hint("STRING_TITLE_VALID");
    return SendStep::kQuoteOrPercent;
  }
  if (content.find_first_of("'%") != std::string::npos) {
    hint("STRING_CONTENT_VALID");
    return SendStep::kQuoteOrPercent;
  }
  if (strings.hasFilteredKeyword(title, true, false, true, false) ||
      strings.hasFilteredKeyword(content, true, false, true, false))
    return SendStep::kKeyword;
  // A forward names the mail by its id and carries a new receiver and title. The content, money
  // and postage are not part of the request, and no confirmation is asked, though the checks above
  // still apply to the fields.
  if (forward_) {
    msg::MailForward forward;
    forward.mailId = forwardMail_;
    forward.setReceiver(receiver);
    forward.setTitle(title);
    sendInventoryRequest(forward);
    if (sendButton_) sendButton_->setEnable(false);
    return SendStep::kForwarded;
  }
  // The cap is written back to the member, so the funds check here and the fee in doSendMail use
  // the same figure.
  if (postage_ > kMostPostage) postage_ = kMostPostage;
  const bool sending = sendMoney_ && sendMoney_->isChecked();
  // A zero amount gets its own question, whichever money box is checked.
  if (money == 0) {
    box(text("MAIL_SEND_NEEDNOTPAYMONEY_WARRING"), kConfirmStyle, &onSendConfirmed);
  } else if (sending) {
    // The sum is taken in 64 bits so that it cannot wrap. With postage 100 and money 1000, a
    // player holding 1099 is refused and one holding 1100 may go on.
    if (int64_t{postage_} + money > int64_t{userMoney()}) {
      hint("MAIL_SEND_NOTENOUGH_MONEY");
      return SendStep::kNotEnoughMoney;
    }
    // The text takes the coins first and the receiver second; the payment text below takes them
    // the other way round.
    box(formatted("MAIL_SEND_MONEY_WARRRING", {coins(money).c_str(), receiver.c_str()}),
        kConfirmStyle, &onSendConfirmed);
  } else {
    box(formatted("MAIL_SEND_PAYMONEY_WARRING", {receiver.c_str(), coins(money).c_str()}),
        kConfirmStyle, &onSendConfirmed);
  }
  return SendStep::kAsked;
}

// The fields are read anew, so the mail carries what they hold when the box is answered, not what
// send had checked.
void CDlgMailSend::doSendMail() {
  const std::string receiver = fieldOf(name_.get());
  const std::string title = fieldOf(title_.get());
  const std::string content = fieldOf(content_.get());
  // With >= the bound of 31 lets 30 bytes through and stops 31, the same limit that kMostName sets
  // in send.
  if (receiver.size() >= kMostTitle) {
    orvix::kernel::LogError("[CDlgMailSend::doSendMail] iEditNameLength = %d.\r\n",
                            static_cast<int>(receiver.size()));
    hint("SEND_MAIL_NAME_OVER_LENGTH");
    return;
  }
  if (title.size() >= kMostTitle) {
    hint("SEND_MAIL_TITLE_OVER_LENGTH");
    return;
  }
  if (content.size() >= kMostContent) {
    hint("SEND_MAIL_CONTENT_OVER_LENGTH");
    return;
  }
  zephrin::GMC2A_Mail_SendMail mail;
  // memcpy checks no room and adds no terminating zero; the length tests above are what bound
  // these three copies.
  std::memcpy(mail.receiver, receiver.data(), receiver.size());
  std::memcpy(mail.title, title.data(), title.size());
  std::memcpy(mail.text, content.data(), content.size());
  const auto money = static_cast<uint32_t>(typedMoney(fieldOf(money_.get())));
  const bool sending = sendMoney_ && sendMoney_->isChecked();
  // The amount goes into one of the two fields and the other is 0: 500 typed while sending gives
  // money 500 and codMoney 0, and the reverse when payment is asked.
  mail.money = sending ? money : 0;
  mail.codMoney = sending ? 0 : money;
  mail.fee = postage_;
  // Empty slots are skipped, so the list is packed and slot numbers are not sent. An item goes as
  // its own number and a pet as its number plus kPetByteOffset, which tells the two apart in one
  // list.
  for (int32_t slot = 0; slot < kSlots; ++slot) {
    const int32_t from = sources_[static_cast<size_t>(slot)];
    if (from == kNoSource) continue;
    mail.cells.push_back(
        static_cast<uint8_t>(pets_[static_cast<size_t>(slot)] ? from + kPetByteOffset : from));
  }
  sendInventoryBytes(msg::EncodeMailSend(mail));
  if (sendButton_) sendButton_->setEnable(false);
}

int32_t CDlgMailSend::OnA2CSendMail(const uint8_t* message, uint32_t length) {
  msg::MailSendResult result;
  if (!inventory_steps::readMessage(message, length, result)) return -1;
  // Every answer that can be read frees the button. After a failure the fields, attachments and
  // locks stay as they are, so the player can correct the mail and send again.
  if (sendButton_) sendButton_->setEnable(true);
  switch (result.result) {
    case 0:
      hintWith("MAIL_SEND_OK", result.name.c_str());
      reset();
      break;
    case 1: hint("MAIL_SEND_UNKNOW_ERROR"); break;
    case 2: hint("MAIL_SEND_NAME_NOT_EXIST"); break;
    case 3: hint("MAIL_SEND_NO_MONEY"); break;
    case 4: hint("MAIL_SEND_NO_ITEM"); break;
    case 5: hint("MAIL_SEND_RECVBOX_FULLL"); break;
    default: break;
  }
  return 0;
}

// The codes are numbered differently from those of OnA2CSendMail: 1 means too little money here
// and an unknown error there, so the two switches cannot be merged.
int32_t CDlgMailSend::OnA2CTransmitMail(const uint8_t* message, uint32_t length) {
  msg::MailForwardResult result;
  if (!inventory_steps::readMessage(message, length, result)) return -1;
  if (sendButton_) sendButton_->setEnable(true);
  switch (result.result) {
    case 0: {
      if (CDlgMailInbox* inbox = CDlgMailInbox::existing()) inbox->removeMail(result.mailId);
      // The name is taken from the field, and must be read before reset empties it.
      const std::string receiver = fieldOf(name_.get());
      hintWith("MAIL_SEND_OK", receiver.c_str());
      reset();
      break;
    }
    case 1: hint("MAIL_SEND_NO_MONEY"); break;
    case 2: hint("MAIL_SEND_NAME_NOT_EXIST"); break;
    case 3: hint("MAIL_SEND_RECVBOX_FULLL"); break;
    case 4: hint("MAIL_SEND_UNKNOW_ERROR"); break;
    default: break;
  }
  return 0;
}

void CDlgMailSend::openFriendList() {
  CDlgListboxName* names = CDlgListboxName::Instance();
  if (names == nullptr || names->lineCount() == 0) {
    hint("FRIEND_LIST_EMPTY");
    return;
  }
  int32_t rect[4] = {0, 0, 0, 0};
  if (name_) name_->getScreenRect(rect);
  // The list opens just under the name field: a field at 100, 50 with height 20 puts it at 98, 70.
  names->popupAt(rect[0] - 2, rect[1] + rect[3]);
}

}  // namespace client::dialogs
