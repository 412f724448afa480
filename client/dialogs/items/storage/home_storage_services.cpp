// The home storage windows' services: the installed functions, else the
// one home object and the pet store's own grids; the home's key looked up
// in the inventory.
#include "client/dialogs/items/home_storage_services.h"

#include <utility>

#include "client/dialogs/items/dlg_home_pet.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/home/client_home.h"
#include "client/game/home/home_keys.h"

namespace client::dialogs {

namespace {

HomeStorageServices withDefaults(HomeStorageServices s) {
  if (!s.home) s.home = [] { return &cvgame::home::ClientHome::Instance(); };
  if (!s.classifyDropWidget) s.classifyDropWidget = &CDlgHomePet::locateCell;
  return s;
}

HomeStorageServices& installed() {
  static HomeStorageServices services = withDefaults({});
  return services;
}

}  // namespace

void SetHomeStorageServices(HomeStorageServices services) {
  installed() = withDefaults(std::move(services));
}

const HomeStorageServices& InstalledHomeStorageServices() { return installed(); }

cvgame::home::ClientHome* StorageHome() { return installed().home(); }

bool HomeDataPresent() {
  const cvgame::home::ClientHome* home = StorageHome();
  return home != nullptr && home->hasHomeData();
}

int32_t FindHomeKeySlot() {
  const cvgame::home::ClientHome* home = StorageHome();
  const CDlgItem* items = CDlgItem::Instance();
  if (home == nullptr || items == nullptr) return -1;
  for (const uint32_t flag : {cvgame::home::kChiefKeyFunction, cvgame::home::kSubKeyFunction}) {
    const int32_t slot = items->findKeyItem(home->_nZone, home->_nAddress, 0, flag);
    if (slot >= 0) return slot;
  }
  return -1;
}

}  // namespace client::dialogs
