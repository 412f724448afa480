// The dialog reset flag that the NPC dialogs read when they hide.
#include "client/game/world/game.h"

namespace cvgame::world {

bool CGame::isDialogReset() const { return m_bLayoutSaved != 0; }

}  // namespace cvgame::world
