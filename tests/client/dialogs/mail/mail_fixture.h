#pragma once
// The headless mailbox beside the headless inventory: the inbox's, the
// reading and the writing dialog's and the friend list's layouts in the
// GUI folder, the string table's formats of the texts the tests read, the
// user "Writer" {1, 1} in the game, the mail messages linked into the
// message table, a settable millisecond tick for the inbox's timer and the
// mini-map's hint counted. Title lists and contents are built from the
// library's records and encoded by the shared writers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "client/characters/client_char_user.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/dialogs/items/dlg_mail_send.h"
#include "client/dialogs/items/inventory_fixture.h"
#include "client/dialogs/items/mail_services.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/mail_messages.h"
#include "mail_layouts.h"
#include "orvix/engine/gui/gui_event.h"

namespace client::dialogs::test {

namespace mail_msg = cvgame::msg;

inline constexpr const char* kMailUserName = "Writer";

// The string table: formats where the tests read texts, the key itself
// for hints.
inline std::string MailStrings() {
  std::string strings =
      "<root><string id=\"MAIL_INBOX_REDAY\" str=\"%d days\"/>"
      "<string id=\"MAIL_INBOX_REDAY_HOUR\" str=\"%d days %d hours\"/>"
      "<string id=\"MAIL_INBOX_REDAY_MINUTE\" str=\"%d hours %d minutes\"/>"
      "<string id=\"MAIL_NORMAL_ICON\" str=\"3\"/>"
      "<string id=\"MAIL_MONEY_ICON\" str=\"4\"/>"
      "<string id=\"MAIL_ITEM_ICON\" str=\"5\"/>"
      "<string id=\"MAIL_RECEIVE_REVERT\" str=\"Re: \"/>"
      "<string id=\"MAIL_RECEIVE_TRANS\" str=\"Fw: \"/>"
      "<string id=\"PRICE_TO_FIX\" str=\"PRICE_TO_FIX %s\"/>";
  for (const char* key :
       {"MAIL_INBOX_BACKTOMAIL_OK", "MAIL_INBOX_BACKTOMAIL_MAIL_FULL", "MAIL_SEND_OK"})
    strings += std::string("<string id=\"") + key + "\" str=\"" + key + " %s\"/>";
  return strings + "</root>";
}

// A title of the list: id, flags, order value, seconds left, money and
// payment due.
inline zephrin::CMailTitleData MailTitle(uint64_t id, uint8_t flags = 0, int32_t order = 0,
                                         int32_t seconds = 86400 * 3, uint32_t money = 0,
                                         uint32_t payment = 0, const char* sender = "Ann") {
  zephrin::CMailTitleData title;
  mail_msg::SetMailId(title.mailId, id);
  title.flags = flags;
  title.setOrderValue(order);
  title.setSecondsLeft(seconds);
  title.setMoney(money);
  title.setPaymentDue(payment);
  std::strncpy(title.sender, sender, sizeof title.sender - 1);
  const std::string subject = "Mail " + std::to_string(id);
  std::strncpy(title.title, subject.c_str(), sizeof title.title - 1);
  return title;
}

class MailTest : public InventoryTest {
 protected:
  void SetUp() override {
    InventoryTest::SetUp();
    writeLayout("mail_inbox.xml", MailInboxLayout());
    writeLayout("mail_receive.xml", MailReceiveLayout());
    writeLayout("mail_send.xml", MailSendLayout());
    writeLayout("ListboxNameWnd.xml", NameListLayout());
    writeData("stringres.xml", MailStrings());
    cvdata::StringRes::instance().load();
    user_ = new cvgame::world::test::NotedUser(recorder_, kMailUserName, {1, 1});
    game_->setUser(user_);
    LinkMailMessages(true);
    SetMailServices({.refreshMailHint = [this] { ++mailHints; },
                     .tick = [this] { return tick; },
                     .mailItems = [this] { return mailItems; }});
    FillMailNeighbours(true);
    log_.clear();
  }

  void TearDown() override {
    LinkMailMessages(false);
    SetMailServices({});
    FillMailNeighbours(false);
    CDlgListboxName::destroy();
    CDlgMailSend::destroy();
    CDlgMailReceive::destroy();
    CDlgMailInbox::destroy();
    writeData("stringres.xml", "<root/>");
    cvdata::StringRes::instance().load();
    InventoryTest::TearDown();
  }

  // A message through its row of the message table; 0 when handled.
  int handle(const mail_msg::Bytes& bytes) {
    const auto id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
    const cvgame::handlers::MessageRow* row = cvgame::handlers::findRow(id);
    if (row == nullptr) return -1;
    return cvgame::handlers::processRow(*row, nullptr, bytes.data(),
                                        static_cast<uint32_t>(bytes.size()))
               ? 0
               : -1;
  }
  template <class Message>
  int deliver(const Message& message, size_t keep = SIZE_MAX) {
    mail_msg::Bytes bytes;
    mail_msg::encode(message, bytes);
    if (keep < bytes.size()) bytes.resize(keep);
    return handle(bytes);
  }
  // The list arrives (result 0 unless given); requests and hints cleared.
  CDlgMailInbox& receiveList(const std::vector<zephrin::CMailTitleData>& titles, uint8_t more = 0,
                             uint8_t result = 0) {
    zephrin::GMA2C_Mail_GetMailTitleListResult list;
    list.result = result;
    list.more = more;
    list.titles = titles;
    EXPECT_EQ(handle(mail_msg::EncodeMailTitleList(list)), 0);
    connection_.requests.clear();
    return *CDlgMailInbox::Instance();
  }
  // The ids of the list in order.
  static std::vector<uint64_t> listedIds(const CDlgMailInbox& inbox) {
    std::vector<uint64_t> ids;
    for (const zephrin::CMailTitleData& title : inbox.titles())
      ids.push_back(mail_msg::MailIdOf(title.mailId));
    return ids;
  }
  static std::string caption(const orvix::engine::Widget* widget) {
    return widget != nullptr ? widget->getCaption() : "(none)";
  }
  // The id-carrying requests of a kind sent so far, by mail id.
  std::vector<uint64_t> requestedIds(uint16_t id) const {
    std::vector<uint64_t> ids;
    for (const auto& request : connection_.requests) {
      if (request.bytes.size() < 16 || (request.bytes[0] | request.bytes[1] << 8) != id) continue;
      uint64_t mail = 0;
      std::memcpy(&mail, request.bytes.data() + 8, 8);
      ids.push_back(mail);
    }
    return ids;
  }
  int32_t click(orvix::engine::CDlgBase& dialog, orvix::engine::Widget* control,
                uint32_t type = orvix::engine::kEventClick, uint32_t data1 = 0) {
    orvix::engine::GUIEvent record = event(type, control, data1);
    return dialog.ProcessMsg(&record);
  }

  uint32_t tick = 1000;
  bool mailItems = true;
  int mailHints = 0;
  cvgame::world::test::NotedUser* user_ = nullptr;
};

}  // namespace client::dialogs::test
