// The pet table's messages from the game's message table: the "CDlgPet"
// target reaches the handlers it was linked to.
#include "client/dialogs/character/pet_message_handlers.h"

#include <functional>
#include <utility>

#include "client/game/handlers/message_handlers.h"

namespace client::dialogs {

void LinkPetMessages(std::function<PetMessageHandlers*()> handlers) {
  using cvgame::handlers::Target;
  if (!handlers) {
    cvgame::handlers::setTargetHandler(Target::CDlgPet, {});
    return;
  }
  cvgame::handlers::setTargetHandler(
      Target::CDlgPet, [handlers = std::move(handlers)](uint16_t id, orvix::netio::NetInfo*,
                                                        const uint8_t* message, uint32_t length) {
        return handlers()->handle(id, message, length);
      });
}

void LinkPetMessages(PetMessageHandlers* handlers) {
  if (handlers == nullptr)
    LinkPetMessages(std::function<PetMessageHandlers*()>());
  else
    LinkPetMessages([handlers] { return handlers; });
}

}  // namespace client::dialogs
