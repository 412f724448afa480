// The local player's token balance and money.
#include "user_balance.h"

#include "client/characters/client_char_user.h"
#include "client/data/goods.h"
#include "client/game/world/game.h"

namespace client::dialogs {

UserBalance CurrentUserBalance() {
  UserBalance balance;
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharUser* owner = game != nullptr ? game->getUser() : nullptr;
  if (owner == nullptr) return balance;
  balance.hasUser = true;
  int32_t tokens = 0;
  cvdata::getClassExtXValue(owner->_objUnit, "TOKEN", tokens);
  balance.tokens = tokens;
  if (const zephrin::PlayerData* record = game->userRecord())
    balance.money = static_cast<uint32_t>(record->dwGold);
  return balance;
}

}  // namespace client::dialogs
