#pragma once
// The way out of the inventory's requests: the request's record encoded by
// its message family and sent through the game object's connection.
#include <cstdint>

#include "client/game/messages/inventory_messages.h"

namespace client::dialogs {

// Sends the bytes through the game object; false (nothing sent) without one.
bool sendInventoryBytes(const cvgame::msg::Bytes& bytes);

template <class Request>
bool sendInventoryRequest(const Request& request) {
  cvgame::msg::Bytes bytes;
  cvgame::msg::encode(request, bytes);
  return sendInventoryBytes(bytes);
}

}  // namespace client::dialogs
