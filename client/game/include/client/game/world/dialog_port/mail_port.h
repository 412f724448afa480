#pragma once
// The mail inbox's operations on the dialog port: the request of its list.
#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the mail inbox (CDlgMailInbox).
class MailPort : public DialogPortGroup {
 public:
  // Clears the inbox's pending flag and sends the list request (692, the
  // id alone).
  virtual void requestMailList() { absent("CDlgMailInbox", "requestMailList"); }
};

}  // namespace cvgame::world
