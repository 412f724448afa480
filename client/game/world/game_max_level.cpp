// The characters' question for the highest level a player can reach: the
// value of message 1386 (100 until it arrives).
#include <cstdint>

#include "client/game/world/game.h"

namespace cvgame::world {

int32_t CGame::maxPlayerLevel() {
  const uint32_t level = getMaxPlayerLevel();
  return level > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(level);
}

}  // namespace cvgame::world
