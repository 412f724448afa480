// The release that the script's question confirmed: request 201 with the
// pending index, for a pet (below 20) that is not on the stall.
#include "client/dialogs/character/pet_dialog.h"
#include "client/game/messages/pet_messages.h"

namespace client::dialogs {

void CDlgPet::doDiscardPet() {
  const int32_t index = table_.pendingRelease();
  if (index < 0 || index >= kPetGroupSize || table_.stallLocked(index)) return;
  cvgame::msg::PetFreeRequest request;
  request.index = static_cast<uint8_t>(index);
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  pet_services::Send(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

}  // namespace client::dialogs
