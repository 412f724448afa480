// The friend messages from the game's message table: the "CDlgSoce_Friend"
// target reaches the list it was linked to.
#include "client/dialogs/social/friend_list.h"
#include "client/game/handlers/message_handlers.h"

namespace client::dialogs {

void LinkFriendMessages(FriendList* list) {
  using cvgame::handlers::Target;
  if (list == nullptr) {
    cvgame::handlers::setTargetHandler(Target::CDlgSoce_Friend, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgSoce_Friend,
      [list](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        return list->handle(id, message, length);
      });
}

}  // namespace client::dialogs
