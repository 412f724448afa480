// The appearance dialog's services: the installed functions, else the
// running game's connection, the string table, the inventory and the item
// table, the local player's look, the look table and the kernel's clock.
#include "appearance_services.h"

#include <utility>

#include "client/characters/char_model_config.h"
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "orvix/kernel/clock.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

namespace {

// Connects the appearance dialog to the game through a set of replaceable functions. The set lives
// in installed(), which builds it on first use; SetAppearanceServices swaps it, and withDefaults
// fills each function left empty with the game's own. The dialog fetches the set at each use, so a
// swap takes effect at its next call.
std::optional<uint32_t> inventoryItemKind(uint8_t slot) {
  if (!CDlgItem::isValidInvSlot(slot)) return std::nullopt;
  CDlgItem* items = CDlgItem::existing();
  const zephrin::Item* item = items != nullptr ? items->GetInvItem(slot) : nullptr;
  if (item == nullptr || item->nID == 0) return std::nullopt;
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(item->nID);
  if (type == nullptr) return std::nullopt;
  return type->nType;
}

// Copies the look at the time of the call; nothing is kept, so later changes to the player need a
// new call. No player gives nullopt, which is different from a look of zeros.
std::optional<PlayerLook> localPlayerLook() {
  const cvgame::world::CClientCharUser* user = cvgame::world::currentUser();
  if (user == nullptr) return std::nullopt;
  PlayerLook look;
  look.lookId = user->getLook();
  for (size_t i = 0; i < look.info.size(); ++i) look.info[i] = user->_lookInfo[i];
  return look;
}

// Fills only the empty members, so a caller may replace one function and keep the game's for the
// rest.
AppearanceServices withDefaults(AppearanceServices s) {
  if (!s.send) s.send = cvgame::world::sendToCurrentGame;
  if (!s.showHint)
    s.showHint = [](const char* key) { cvdata::StringRes::instance().ShowHint(key); };
  if (!s.itemKind) s.itemKind = inventoryItemKind;
  if (!s.playerLook) s.playerLook = localPlayerLook;
  if (!s.modelConfig) s.modelConfig = client::characters::GetModelConfig;
  if (!s.tickMs) s.tickMs = orvix::kernel::GetTickMs2;
  return s;
}

// Built on the first call, so its use does not depend on the order in which static objects are
// initialised.
AppearanceServices& installed() {
  static AppearanceServices services = withDefaults({});
  return services;
}

}  // namespace

// Replaces the whole set: a function left empty returns to the game's default, not to the one
// installed before.
void SetAppearanceServices(AppearanceServices services) {
  installed() = withDefaults(std::move(services));
}

const AppearanceServices& InstalledAppearanceServices() { return installed(); }

}  // namespace client::dialogs
