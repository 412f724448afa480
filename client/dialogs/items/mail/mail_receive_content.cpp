// The reading dialog's content: the content reply shown with its
// attachments, the take reply (703), and its events and tooltips.
#include <string>

#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_receive.h"
#include "client/game/messages/mail_messages.h"
#include "items/inventory/inventory_message_steps.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

int32_t CDlgMailReceive::showContent(const zephrin::GMA2C_Mail_GetMailContextResult& content) {
  (void)content;
  return 0;
}

int32_t CDlgMailReceive::OnA2CGetItemFromMail(const uint8_t* message, uint32_t length) {
  cvgame::msg::MailTakeResult result;
  if (!inventory_steps::readMessage(message, length, result)) return -1;
  return 0;
}

int32_t CDlgMailReceive::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr || event->widget.get() == nullptr) return 0;
  const orvix::engine::GUI_window* window = getWindow();
  const orvix::engine::Widget* control = event->widget.get();
  if (event->type == orvix::engine::kEventClick &&
      (control == close_.get() ||
       (window != nullptr && control == window->getCloseButton().get()))) {
    Show(false, true);
    return 2;
  }
  return 0;
}

bool CDlgMailReceive::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  return orvix::engine::CDlgBase::OnPrompt(control, content);
}

}  // namespace client::dialogs
