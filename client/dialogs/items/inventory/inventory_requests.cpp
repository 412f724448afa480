// The inventory's requests.
#include "inventory_requests.h"

#include "client/game/world/game.h"

namespace client::dialogs {

// True means only that the bytes were handed to the game object, not that the server accepted the
// request.
bool sendInventoryBytes(const cvgame::msg::Bytes& bytes) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (game == nullptr) return false;
  game->sendRequest(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return true;
}

}  // namespace client::dialogs
