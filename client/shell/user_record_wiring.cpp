// The local player's record through the user dialogs' rows.
#include "client/shell/user_record_wiring.h"

#include "client/game/world/game.h"

namespace client::shell {

zephrin::PlayerData* ClientUserDialogs::playerData() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->userRecord() : nullptr;
}

void WireUserRecord() {
  static ClientUserDialogs dialogs;
  client::characters::setUserDialogs(&dialogs);
}

}  // namespace client::shell
