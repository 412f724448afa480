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

// The home's key: an inventory item of the key kinds (chief keys first,
// then sub keys) whose use block names the home's address and zone and
// whose lock is set. A key with lock 0 is one the home took out of use (its
// lock was changed), which the home's key lists leave out too; asking the
// inventory for lock 0, as the lookup was first written, found only those
// and never a key that opens the home.
int32_t FindHomeKeySlot() {
  const cvgame::home::ClientHome* home = StorageHome();
  const CDlgItem* items = CDlgItem::Instance();
  if (home == nullptr || items == nullptr) return -1;
  for (const uint32_t flag : {cvgame::home::kChiefKeyFunction, cvgame::home::kSubKeyFunction}) {
    for (int32_t slot = items->findNextFlaggedItem(flag, -1); slot >= 0;
         slot = items->findNextFlaggedItem(flag, slot)) {
      const zephrin::Item* key = items->GetInvItem(static_cast<uint8_t>(slot));
      if (key == nullptr) continue;
      const uint16_t address = static_cast<uint16_t>(key->use[0] | key->use[1] << 8);
      if (key->use[2] == home->_nZone && address == home->_nAddress) return slot;
    }
  }
  return -1;
}

}  // namespace client::dialogs
