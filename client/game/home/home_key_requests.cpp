// The key requests' bytes.
#include "home_key_requests.h"

#include <initializer_list>

namespace cvgame::home {
namespace {

cvgame::msg::Bytes request(uint16_t id, std::initializer_list<uint8_t> slots) {
  cvgame::msg::Bytes bytes = {static_cast<uint8_t>(id & 0xFF), static_cast<uint8_t>(id >> 8)};
  bytes.insert(bytes.end(), slots);
  return bytes;
}

}  // namespace

cvgame::msg::Bytes PayRentalRequest(uint8_t keySlot, uint8_t weeks) {
  return request(kPayRentalRequest, {keySlot, weeks});
}
cvgame::msg::Bytes ChangeLockRequest(uint8_t keySlot) {
  return request(kChangeLockRequest, {keySlot});
}
cvgame::msg::Bytes CopyKeyRequest(uint8_t keySlot) { return request(kCopyKeyRequest, {keySlot}); }
cvgame::msg::Bytes UseVipRequest(uint8_t vipSlot, uint8_t keySlot) {
  return request(kUseVipRequest, {vipSlot, keySlot});
}

}  // namespace cvgame::home
