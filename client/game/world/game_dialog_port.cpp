// The game object's dialog port: the services' own, or one whose operations
// answer neutrally.
#include "client/game/world/game.h"

namespace cvgame::world {

GameDialogPort& CGame::dialogPort() const {
  if (services_.dialogPort != nullptr) return *services_.dialogPort;
  if (!ownDialogPort_) ownDialogPort_ = std::make_unique<GameDialogPort>();
  return *ownDialogPort_;
}

}  // namespace cvgame::world
