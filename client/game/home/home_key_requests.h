#pragma once
// The bytes of the key requests: pay the rent (894), change the lock
// (899), copy a key (923) and use a VIP item on a home (941), each a u16 id
// followed by its slots, little-endian.
#include <cstdint>

#include "client/game/messages/login_messages.h"

namespace cvgame::home {

inline constexpr uint16_t kPayRentalRequest = 894;
inline constexpr uint16_t kChangeLockRequest = 899;
inline constexpr uint16_t kCopyKeyRequest = 923;
inline constexpr uint16_t kUseVipRequest = 941;

cvgame::msg::Bytes PayRentalRequest(uint8_t keySlot, uint8_t weeks);
cvgame::msg::Bytes ChangeLockRequest(uint8_t keySlot);
cvgame::msg::Bytes CopyKeyRequest(uint8_t keySlot);
cvgame::msg::Bytes UseVipRequest(uint8_t vipSlot, uint8_t keySlot);

}  // namespace cvgame::home
