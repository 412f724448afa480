// The item dialog's experience store checks, by the game's user.
#include "client/shell/user_progress_wiring.h"

#include <cstdint>

#include "client/characters/client_char_user.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/world/game.h"

namespace client::shell {
namespace {

using Check = bool (client::characters::CClientCharUser::*)(int32_t& gain);

// The amount as the user's gain (at most the largest 32-bit gain); what
// is left over comes back, nothing when it all fits.
bool askUser(Check check, uint32_t& amount) {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
  if (user == nullptr) return false;
  int32_t gain =
      amount > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(amount);
  const bool fits = (user->*check)(gain);
  amount = gain > 0 ? static_cast<uint32_t>(gain) : 0;
  return fits;
}

}  // namespace

void WireUserProgress() {
  client::dialogs::DialogNeighbours::UserProgress& progress =
      client::dialogs::Neighbours().userProgress;
  progress.checkAddExp = [](uint32_t& amount) {
    return askUser(&client::characters::CClientCharUser::checkAddExp, amount);
  };
  progress.checkAddSoulExp = [](uint32_t& amount) {
    return askUser(&client::characters::CClientCharUser::checkAddSoulExp, amount);
  };
}

}  // namespace client::shell
