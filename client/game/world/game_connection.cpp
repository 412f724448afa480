// The game object when its connection closes.
#include "client/game/net/client_net_io.h"
#include "client/game/world/game.h"
#include "client/game/world/game_view_port.h"

namespace cvgame::world {

void CGame::onConnectError() {
  if (services_.connection != nullptr) services_.connection->Disconnect();
  if (services_.view != nullptr) services_.view->boxBackToLogin("ERROR_CONNECT");
}

}  // namespace cvgame::world
