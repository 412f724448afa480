#pragma once
// The mailbox and the item mall inside the client: the message table's
// targets of the mail dialogs and the mall, the mail's neighbour parts, the
// mini-map's new-mail hint, the scripts' recharge point, and the game's calls
// to the three dialogs. Main thread only.
#include <cstdint>
#include <string_view>

namespace client::shell {

// The game's dialog point rows of "CDlgMailInbox", "CDlgMailSend" and
// "CItemMall"; false for any other name or operation.
bool MailMallDialogCall(std::string_view name, std::string_view operation, int64_t value,
                        int64_t& answer);

// The NPC contact's end closes the two mail dialogs ("mailInbox",
// "mailWrite") when they are shown; false for any other role.
bool CloseMailService(std::string_view role);

// The mail dialogs' and the mall's handlers, the mail's neighbour parts,
// the new-mail hint and the recharge point.
void WireMailAndMall();

}  // namespace client::shell
