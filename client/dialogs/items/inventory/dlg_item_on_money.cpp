// The server's money message (357): the user's money, the sound and hint
// of the difference, and the dialogs that show prices or depend on money.
#include <algorithm>
#include <limits>

#include "client/characters/client_char_user.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "inventory_message_steps.h"

namespace client::dialogs {

using namespace inventory_steps;

namespace {

// A user in this state is not updated each frame; its money changes
// without a sound or a hint.
constexpr int32_t kQuietState = 1;
constexpr int32_t kCoinLossSound = 13;

}  // namespace

// Money is an unsigned count; its difference is taken in 64 bits so that
// neither a large gain nor a large loss wraps into the other.
int32_t CDlgItem::OnA2CItemGold(const uint8_t* message, uint32_t length) {
  cvgame::msg::ItemGold gold;
  if (!readMessage(message, length, gold)) return -1;
  client::characters::CClientCharUser* owner = user();
  const bool quiet = owner != nullptr && owner->_eState == kQuietState;
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const uint32_t old = game != nullptr ? static_cast<uint32_t>(game->userRecord()->dwGold) : 0;
  const int64_t diff = int64_t{static_cast<uint32_t>(gold.money)} - old;
  if (!quiet && diff < 0) playSound(kCoinLossSound);
  setMoney(gold.money);
  refreshNpcQuestMarks();
  refreshNpcShop();
  const bool suppressed = game != nullptr && game->coinHintSuppressed();
  if (!quiet && !suppressed) {
    // The coin text counts in 32 bits; a difference past that shows its
    // largest amount.
    const int64_t amount =
        std::min<int64_t>(diff < 0 ? -diff : diff, std::numeric_limits<int32_t>::max());
    hintWith(diff < 0 ? "PLAYER_HINT_LOSE_COIN" : "PLAYER_HINT_GET_COIN",
             moneyText(static_cast<int32_t>(amount)));
  }
  Neighbours().rebuildTeachLists();
  return 0;
}

}  // namespace client::dialogs
