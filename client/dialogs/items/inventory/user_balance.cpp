// The local player's token balance and money.
#include "user_balance.h"

#include "client/characters/client_char_user.h"
#include "client/game/world/game.h"

namespace client::dialogs {

UserBalance CurrentUserBalance() {
  UserBalance balance;
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharUser* owner = game != nullptr ? game->getUser() : nullptr;
  if (owner == nullptr) return balance;
  balance.hasUser = true;
  // The balance is the actor's class extension value, as the user's own
  // query reads it.
  balance.tokens = owner->getToken();
  if (const zephrin::PlayerData* record = game->userRecord())
    balance.money = static_cast<uint32_t>(record->dwGold);
  return balance;
}

}  // namespace client::dialogs
