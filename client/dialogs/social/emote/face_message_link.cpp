// The action grid's message from the game's message table: a player's
// face or action (426).
#include <cstdint>

#include "client/dialogs/social/face_dialog.h"
#include "client/game/handlers/message_handlers.h"
#include "emote_wire.h"

namespace client::dialogs {

void LinkFaceMessages(bool link) {
  using cvgame::handlers::Target;
  if (!link) {
    cvgame::handlers::setTargetHandler(Target::CDlgFace, {});
    return;
  }
  cvgame::handlers::setTargetHandler(Target::CDlgFace, [](uint16_t id, orvix::netio::NetInfo*,
                                                          const uint8_t* message, uint32_t length) {
    if (id != emote_wire::kFaceAction) return -1;
    CDlgFace* grid = CDlgFace::Instance();
    return grid != nullptr ? grid->onA2CFaceAction(message, length) : -1;
  });
}

}  // namespace client::dialogs
