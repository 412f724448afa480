// The key requests' bytes, through the home messages' records.
#include "home_key_requests.h"

#include "client/game/messages/home_messages.h"

namespace cvgame::home {
namespace {

// Shared by the four requests below: the record's type selects the encoding, and the caller
// receives the finished bytes by value.
template <class Request>
cvgame::msg::Bytes encoded(const Request& request) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  return bytes;
}

}  // namespace

cvgame::msg::Bytes PayRentalRequest(uint8_t keySlot, uint8_t weeks) {
  return encoded(cvgame::msg::HomePayRental{.keySlot = keySlot, .weeks = weeks});
}
cvgame::msg::Bytes ChangeLockRequest(uint8_t keySlot) {
  return encoded(cvgame::msg::HomeChangeLock{.keySlot = keySlot});
}
cvgame::msg::Bytes CopyKeyRequest(uint8_t keySlot) {
  return encoded(cvgame::msg::HomeCopyKey{.keySlot = keySlot});
}
// Both slots have the same type, so the compiler would not notice them swapped; the named
// initializers keep each with its field.
cvgame::msg::Bytes UseVipRequest(uint8_t vipSlot, uint8_t keySlot) {
  return encoded(cvgame::msg::HomeUseVip{.vipSlot = vipSlot, .keySlot = keySlot});
}

}  // namespace cvgame::home
