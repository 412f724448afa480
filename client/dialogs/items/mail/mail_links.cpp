// The mail dialogs' ways in: the message table's targets of 700 to 706,
// the game's dialog-point rows of the inbox and the writing dialog, the
// content reply handed from the inbox to the reading dialog, and the
// scripts' sending rates kept by the writing dialog.
#include <cstdint>
#include <string_view>

#include "client/bindings/item_functions.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/dialogs/items/dlg_mail_send.h"
#include "client/game/handlers/message_handlers.h"
#include "client/game/messages/mail_messages.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

namespace {

namespace msg = cvgame::msg;

// The drag location codes of the writing and the reading dialog's cells.
constexpr uint8_t kMailWritingLocation = 16;
constexpr uint8_t kMailReadingLocation = 17;

// The return value says whether the operation's name is known, not whether a dialog acted on it.
// Without a writer, "hideSwitching" still returns true, and the answer stays at the 0 that
// MailDialogCall set.
bool sendDialogCall(std::string_view operation, int64_t& answer) {
  CDlgMailSend* writer = CDlgMailSend::existing();
  if (operation == "shown") {
    answer = CDlgMailSend::isShow() ? 1 : 0;
  } else if (operation == "hideSwitching") {
    if (writer != nullptr) writer->hideSwitching();
  } else if (operation == "setSwitching") {
    if (writer != nullptr) writer->setSwitching(true);
  } else if (operation == "reset") {
    // The world's clearing: a later hiding keeps the NPC contact.
    if (writer != nullptr) writer->setSwitching(true);
  } else {
    // An unknown name leaves the answer untouched, and MailDialogCall passes this false on to its
    // own caller.
    return false;
  }
  return true;
}

// Picks the inbox's handler by message id and passes its result through; -1 stands both for a
// missing inbox and for an id that does not belong here. The content reply also arrives on this
// path, although the reading dialog is what shows it.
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

// Only the take reply is expected at this target. The mail's content reaches the reader through
// handleInbox and OnA2CGetMailContext instead.
int handleReceive(uint16_t id, const uint8_t* message, uint32_t length) {
  CDlgMailReceive* reader = CDlgMailReceive::Instance();
  if (reader == nullptr) return -1;
  if (id == msg::kMailTakeResult) return reader->OnA2CGetItemFromMail(message, length);
  orvix::kernel::LogInfo("[CDlgMailReceive] message %d is not the reader's, not handled.\r\n", id);
  return -1;
}

// Sending and forwarding are both done from the writing dialog, so both of their replies end here.
int handleSend(uint16_t id, const uint8_t* message, uint32_t length) {
  CDlgMailSend* writer = CDlgMailSend::Instance();
  if (writer == nullptr) return -1;
  if (id == msg::kMailSendResult) return writer->OnA2CSendMail(message, length);
  if (id == msg::kMailForwardResult) return writer->OnA2CTransmitMail(message, length);
  orvix::kernel::LogInfo("[CDlgMailSend] message %d is not the writer's, not handled.\r\n", id);
  return -1;
}

// The writing and the reading dialog's attachment cells as drag places.
bool locateWriting(orvix::engine::Widget* widget, int32_t cell, uint8_t& code, int32_t& position) {
  const CDlgMailSend* writer = CDlgMailSend::existing();
  // The null test on the widget must stay beside the comparison: if the dialog has no cell
  // control, a null widget would otherwise compare equal to it. On false, code and position keep
  // the caller's values.
  if (writer == nullptr || widget == nullptr || widget != writer->itemCell()) return false;
  code = kMailWritingLocation;
  position = cell;
  return true;
}
// Works like locateWriting, but matches only the reader's own attachment cell and reports the
// reading location.
bool locateReading(orvix::engine::Widget* widget, int32_t cell, uint8_t& code, int32_t& position) {
  const CDlgMailReceive* reader = CDlgMailReceive::existing();
  if (reader == nullptr || widget == nullptr || widget != reader->itemCell()) return false;
  code = kMailReadingLocation;
  position = cell;
  return true;
}

// The callbacks look the dialog up at each call instead of keeping a pointer, so they may outlive
// it: with no writer present they do nothing.
void fillWriting(DialogNeighbours::MailWriting& part) {
  part.shown = [] { return CDlgMailSend::isShow(); };
  part.refreshAttachmentMoney = [] {
    if (CDlgMailSend* writer = CDlgMailSend::existing()) writer->refreshPlayerMoney();
  };
  part.locate = &locateWriting;
  part.addAttachment = [](uint8_t slot, int32_t place, uint8_t flag) {
    if (CDlgMailSend* writer = CDlgMailSend::existing())
      writer->addAttachment(slot, place, flag != 0);
  };
  part.removeAttachment = [](uint8_t place) {
    if (CDlgMailSend* writer = CDlgMailSend::existing()) writer->removeAttachment(place, true);
  };
  // Pets share addAttachment with the items: the pet's index takes the place of the bag slot and
  // the flag is fixed at false. Taking a pet out is likewise the same call as for an item.
  part.addPetAttachment = [](int32_t petIndex, int32_t place) {
    if (CDlgMailSend* writer = CDlgMailSend::existing())
      writer->addAttachment(petIndex, place, false);
  };
  part.removePetAttachment = [](uint8_t place) {
    if (CDlgMailSend* writer = CDlgMailSend::existing()) writer->removeAttachment(place, true);
  };
}

// A take that comes in through this row runs the reader's own takeAttachment, so the payment
// question and the room checks apply to it as they do to a click.
void fillReading(DialogNeighbours::MailReading& part) {
  part.takeAttachment = [](uint8_t place) {
    if (CDlgMailReceive* reader = CDlgMailReceive::existing()) reader->takeAttachment(place);
  };
  part.locate = &locateReading;
}

// The helper is captured by value in each callback, because the callbacks run after this function
// has returned and a reference to the local would dangle.
void fillNameList(DialogNeighbours::NameList& part) {
  auto list = [] {
    CDlgListboxName* names = CDlgListboxName::Instance();
    // A missing dialog and a missing list both come out as null, so the callbacks need a single
    // test.
    return names != nullptr ? names->list() : nullptr;
  };
  part.clear = [list] {
    if (orvix::engine::GUI_listbox* lines = list()) lines->clearItems();
  };
  part.addRow = [list](const std::string& name) {
    if (orvix::engine::GUI_listbox* lines = list()) lines->addItem(name.c_str());
  };
  part.colourRow = [list](int32_t row, int32_t r, int32_t g, int32_t b, int32_t a) {
    if (orvix::engine::GUI_listbox* lines = list()) lines->setItemColor(row, r, g, b, a);
  };
  part.select = [list](int32_t row) {
    if (orvix::engine::GUI_listbox* lines = list()) lines->setSelect(row, false);
  };
}

}  // namespace

// Everything is emptied before the choice is made, so false unlinks the mail dialogs and a
// repeated true simply replaces the earlier rows.
void FillMailNeighbours(bool fill) {
  DialogNeighbours& neighbours = Neighbours();
  neighbours.mailWriting = {};
  neighbours.mailReading = {};
  neighbours.nameList = {};
  cvbind::ItemScriptPoints& scripts = cvbind::itemScriptPoints();
  // The two script points are reset with the rows; otherwise rates could still reach the writing
  // dialog after an unlinking call.
  scripts.setMailItemRate = nullptr;
  scripts.setMailPetRate = nullptr;
  if (!fill) return;
  // The writing dialog keeps the rates (and refuses those out of range).
  scripts.setMailItemRate = [](int32_t rate) {
    // The rate is handed on unchecked, and it is dropped when there is no writer to keep it.
    if (CDlgMailSend* writer = CDlgMailSend::Instance()) writer->setItemRate(rate);
  };
  scripts.setMailPetRate = [](int32_t rate) {
    if (CDlgMailSend* writer = CDlgMailSend::Instance()) writer->setPetRate(rate);
  };
  fillWriting(neighbours.mailWriting);
  fillReading(neighbours.mailReading);
  fillNameList(neighbours.nameList);
}

// Only decodes the reply and hands it on; one that does not decode returns -1 before the reader is
// touched. The content is a local object, so showContent has to copy whatever it keeps, as it does
// with the text and the attachment blocks.
int32_t CDlgMailInbox::OnA2CGetMailContext(const uint8_t* message, uint32_t length) {
  zephrin::GMA2C_Mail_GetMailContextResult content;
  if (message == nullptr || content.SerializeFrom(message, length) == 0) return -1;
  CDlgMailReceive* reader = CDlgMailReceive::Instance();
  return reader != nullptr ? reader->showContent(content) : -1;
}

// Unlinking sets empty handlers for the same three targets, so a target added below needs its
// counterpart in this branch. The linked lambdas capture nothing and drop the network info.
void LinkMailMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgMailInbox, {});
    cvgame::handlers::setTargetHandler(Target::CDlgMailReceive, {});
    cvgame::handlers::setTargetHandler(Target::CDlgMailSend, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgMailInbox, [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message,
                                uint32_t length) { return handleInbox(id, message, length); });
  cvgame::handlers::setTargetHandler(
      Target::CDlgMailReceive, [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message,
                                  uint32_t length) { return handleReceive(id, message, length); });
  cvgame::handlers::setTargetHandler(
      Target::CDlgMailSend, [](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message,
                               uint32_t length) { return handleSend(id, message, length); });
}

bool MailDialogCall(std::string_view dialog, std::string_view operation, int64_t /*value*/,
                    int64_t& answer) {
  // Set before any branch, so operations that only act answer 0. For example, "hide" without an
  // inbox returns true with 0, while "shown" with an open inbox returns true with 1.
  answer = 0;
  if (dialog == "CDlgMailSend") return sendDialogCall(operation, answer);
  if (dialog != "CDlgMailInbox") return false;
  CDlgMailInbox* inbox = CDlgMailInbox::existing();
  if (operation == "update") {
    // A hidden inbox is not updated, even if it exists.
    if (inbox != nullptr && CDlgMailInbox::isShow()) inbox->update(false);
  } else if (operation == "shown") {
    answer = CDlgMailInbox::isShow() ? 1 : 0;
  } else if (operation == "hide") {
    if (inbox != nullptr) inbox->Show(false, true);
  } else if (operation == "clearList" || operation == "reset") {
    // For the inbox both names empty the list, whereas the writer's "reset" only sets its
    // switching mark.
    if (inbox != nullptr) inbox->clearList();
  } else if (operation == "hideKeepingContact") {
    if (inbox != nullptr) inbox->hideKeepingContact();
  } else {
    return false;
  }
  return true;
}

}  // namespace client::dialogs
