// The inventory's requests.
#include "inventory_requests.h"

#include "client/game/world/game.h"

namespace client::dialogs {
namespace {

void putU16(std::vector<uint8_t>& bytes, uint16_t value) {
  bytes.push_back(static_cast<uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

std::vector<uint8_t> encodeSlotRequest(uint16_t id, uint8_t slot) {
  std::vector<uint8_t> bytes;
  putU16(bytes, id);
  bytes.push_back(slot);
  return bytes;
}

std::vector<uint8_t> encodeRemoveFreeze(uint8_t location, uint8_t slot) {
  std::vector<uint8_t> bytes;
  putU16(bytes, kRequestRemoveFreeze);
  bytes.push_back(location);
  bytes.push_back(slot);
  return bytes;
}

std::vector<uint8_t> encodeMoveItem(uint8_t from, uint8_t to, uint16_t count) {
  std::vector<uint8_t> bytes;
  putU16(bytes, kRequestMoveItem);
  bytes.push_back(from);
  bytes.push_back(to);
  putU16(bytes, count);
  return bytes;
}

bool sendInventoryRequest(const std::vector<uint8_t>& bytes) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) return false;
  game->sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return true;
}

}  // namespace client::dialogs
