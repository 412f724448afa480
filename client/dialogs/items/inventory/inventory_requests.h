#pragma once
// The requests the inventory sends, packed little-endian with the 16-bit
// id first, and the way out through the game object's connection.
#include <cstdint>
#include <vector>

namespace client::dialogs {

inline constexpr uint16_t kRequestMoveItem = 312;
inline constexpr uint16_t kRequestDropItem = 314;
inline constexpr uint16_t kRequestRemoveFreeze = 757;
inline constexpr uint16_t kRequestCallBackMercenary = 1348;
inline constexpr uint16_t kRequestFetchToItem = 1387;

// 314, 1348, 1387: the id and one slot byte (3 bytes).
std::vector<uint8_t> encodeSlotRequest(uint16_t id, uint8_t slot);
// 757: the id, the location code and the slot (4 bytes).
std::vector<uint8_t> encodeRemoveFreeze(uint8_t location, uint8_t slot);
// 312: the id, from, to and the count, 0 for the whole record (6 bytes).
std::vector<uint8_t> encodeMoveItem(uint8_t from, uint8_t to, uint16_t count);

// Sends through the game object; false (nothing sent) without one.
bool sendInventoryRequest(const std::vector<uint8_t>& bytes);

}  // namespace client::dialogs
