// The mail dialogs' ways in: the message table's targets of 700 to 706,
// the game's dialog-point rows of the inbox and the writing dialog, and
// the content reply handed from the inbox to the reading dialog.
#include <cstdint>
#include <string_view>

#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/mail_messages.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;

int handleInbox(uint16_t id, const uint8_t* message, uint32_t length) {
  CDlgMailInbox* inbox = CDlgMailInbox::Instance();
  if (inbox == nullptr) return -1;
  switch (id) {
    case msg::kMailListResult: return inbox->OnA2CGetMailTitleList(message, length);
    case msg::kMailContentResult: return inbox->OnA2CGetMailContext(message, length);
    case msg::kMailDeleteResult: return inbox->OnA2CDelMail(message, length);
    case msg::kMailReturnResult: return inbox->OnA2CBackToMail(message, length);
    default:
      orvix::kernel::LogInfo("[CDlgMailInbox] message %d is not the inbox's, not handled.\r\n", id);
      return -1;
  }
}

int handleReceive(uint16_t id, const uint8_t* message, uint32_t length) {
  CDlgMailReceive* reader = CDlgMailReceive::Instance();
  if (reader == nullptr) return -1;
  if (id == msg::kMailTakeResult) return reader->OnA2CGetItemFromMail(message, length);
  orvix::kernel::LogInfo("[CDlgMailReceive] message %d is not the reader's, not handled.\r\n", id);
  return -1;
}

}  // namespace

int32_t CDlgMailInbox::OnA2CGetMailContext(const uint8_t* message, uint32_t length) {
  zephrin::GMA2C_Mail_GetMailContextResult content;
  if (message == nullptr || content.SerializeFrom(message, length) == 0) return -1;
  CDlgMailReceive* reader = CDlgMailReceive::Instance();
  return reader != nullptr ? reader->showContent(content) : -1;
}

void LinkMailMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgMailInbox, {});
    cvgame::handlers::setTargetHandler(Target::CDlgMailReceive, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgMailInbox, [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message,
                                uint32_t length) { return handleInbox(id, message, length); });
  cvgame::handlers::setTargetHandler(
      Target::CDlgMailReceive, [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message,
                                  uint32_t length) { return handleReceive(id, message, length); });
}

bool MailDialogCall(std::string_view dialog, std::string_view operation, int64_t /*value*/,
                    int64_t& answer) {
  answer = 0;
  if (dialog != "CDlgMailInbox") return false;
  CDlgMailInbox* inbox = CDlgMailInbox::existing();
  if (operation == "update") {
    if (inbox != nullptr && CDlgMailInbox::isShow()) inbox->update(false);
  } else if (operation == "shown") {
    answer = CDlgMailInbox::isShow() ? 1 : 0;
  } else if (operation == "hide") {
    if (inbox != nullptr) inbox->Show(false, true);
  } else if (operation == "clearList") {
    if (inbox != nullptr) inbox->clearList();
  } else if (operation == "hideKeepingContact") {
    if (inbox != nullptr) inbox->hideKeepingContact();
  } else {
    return false;
  }
  return true;
}

}  // namespace client::dialogs
