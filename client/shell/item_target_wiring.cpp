// The relation test of an item's target, by the game's user.
#include "client/shell/item_target_wiring.h"

#include "client/characters/client_char_user.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/world/game.h"

namespace client::shell {

// Installs the relation test that the dialogs use for an item's target and hands it to the local
// user's isItemTarget. Game and user are looked up anew on each call, so the wiring may run before
// either exists; until then the answer is false.
void WireItemTargets() {
  client::dialogs::Neighbours().userRelation.test = [](client::characters::CClientCharBase& target,
                                                       uint32_t targetSort, uint32_t needed) {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
    return user != nullptr && user->isItemTarget(target, targetSort, needed);
  };
}

}  // namespace client::shell
