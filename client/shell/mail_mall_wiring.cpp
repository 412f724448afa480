// The mailbox's and the item mall's wiring: their messages, the mail's
// neighbour parts and services, the recharge point and their rows of the
// game's dialog point.
#include "client/shell/mail_mall_wiring.h"

#include <utility>

#include "client/dialogs/items/dlg_item_mall.h"
#include "client/dialogs/items/dlg_mail_inbox.h"
#include "client/dialogs/items/dlg_mail_send.h"
#include "client/dialogs/items/mail_services.h"
#include "client/hud/maps/small_map.h"
#include "orvix/kernel/points.h"

namespace client::shell {

namespace {

// The mini-map's mail button shows the inbox's unread mails.
void refreshMailHint() {
  // Either dialog may not have been created yet; then there is nothing to count or nowhere to show
  // it, and the hint stays as it is.
  client::hud::CDlgSamllMap* map = client::hud::CDlgSamllMap::existing();
  const client::dialogs::CDlgMailInbox* inbox = client::dialogs::CDlgMailInbox::existing();
  if (map == nullptr || inbox == nullptr) return;
  int32_t unread = 0;
  // Only the kUnread bit is tested, so a title with other flags set as well still counts: three
  // titles, two with the bit, give 2.
  for (const zephrin::CMailTitleData& title : inbox->titles())
    if ((title.flags & client::dialogs::CDlgMailInbox::kUnread) != 0) ++unread;
  map->setNewMailCount(unread);
}

}  // namespace

// The mail dialogs are asked first and the mall only when they do not take the row. The answer
// starts at 0, and false means that neither side knew the name and operation.
bool MailMallDialogCall(std::string_view name, std::string_view operation, int64_t value,
                        int64_t& answer) {
  answer = 0;
  if (client::dialogs::MailDialogCall(name, operation, value, answer)) return true;
  return client::dialogs::MallDialogCall(name, operation, value, answer);
}

// A known role gives true even when its dialog is already closed; false is kept for a role this
// function does not handle.
bool CloseMailService(std::string_view role) {
  if (role == "mailInbox") {
    if (client::dialogs::CDlgMailInbox::isShow())
      client::dialogs::CDlgMailInbox::existing()->Show(false, true);
    return true;
  }
  if (role == "mailWrite") {
    if (client::dialogs::CDlgMailSend::isShow())
      client::dialogs::CDlgMailSend::existing()->Show(false, true);
    return true;
  }
  return false;
}

// The points are marked filled last, once the messages, the neighbours, the services and the mall
// are linked.
void WireMailAndMall() {
  client::dialogs::LinkMailMessages(true);
  client::dialogs::FillMailNeighbours(true);
  client::dialogs::MailServices mail;
  mail.refreshMailHint = &refreshMailHint;
  client::dialogs::SetMailServices(std::move(mail));
  client::dialogs::LinkItemMall(true);
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgMailInbox");
  orvix::kernel::MarkPointFilled("GameDialogs.CDlgMailSend");
  orvix::kernel::MarkPointFilled("GameDialogs.CItemMall");
}

}  // namespace client::shell
