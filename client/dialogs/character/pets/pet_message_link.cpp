// The pet table's messages from the game's message table: the "CDlgPet"
// target reaches the handlers it was linked to.
#include "client/dialogs/character/pet_message_handlers.h"
#include "client/game/handlers/message_handlers.h"

namespace client::dialogs {

void LinkPetMessages(PetMessageHandlers* handlers) {
  using cvgame::handlers::Target;
  if (handlers == nullptr) {
    cvgame::handlers::setTargetHandler(Target::CDlgPet, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgPet,
      [handlers](uint16_t id, orvix::netio::NetInfo*, const uint8_t* message, uint32_t length) {
        return handlers->handle(id, message, length);
      });
}

}  // namespace client::dialogs
