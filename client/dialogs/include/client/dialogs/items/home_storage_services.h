#pragma once
// What the two home storage windows (the item store and the pet store)
// reach outside themselves: the player's home record with its storage
// slots, and the pet dialog's classifier of the widgets a pet is dragged
// from or dropped on. Each empty function falls back to the running
// client: the one home object, and a classifier that knows the pet
// store's own two grids only. Tests install their own. Main thread only.
#include <cstdint>
#include <functional>

namespace cvgame::home {
class ClientHome;
}
namespace orvix::engine {
class Widget;
}

namespace client::dialogs {

// The kinds of the widgets of a pet drag: a row of the pet list, the
// stall's goods cell, the mail's attachment cell, a home pet cell and a
// home feed cell.
enum HomePetDropKind : uint8_t {
  kDropPetRow = 10,
  kDropStallPet = 12,
  kDropMailPet = 16,
  kDropHomePet = 23,
  kDropHomeFeed = 24,
};

struct HomeStorageServices {
  std::function<cvgame::home::ClientHome*()> home;
  // True with the kind and the slot (for a pet row the list position,
  // the scroll offset plus the row) of the widget and its cell.
  std::function<bool(orvix::engine::Widget* widget, int32_t cell, uint8_t& kind, int32_t& slot)>
      classifyDropWidget;
};
void SetHomeStorageServices(HomeStorageServices services);
const HomeStorageServices& InstalledHomeStorageServices();

// The player's home as the services give it; null when there is none.
cvgame::home::ClientHome* StorageHome();
// Whether the home's record came from the server.
bool HomeDataPresent();
// The inventory slot of the key of the current home: the items whose type
// flags hold 16 (the chief keys) searched first, then those with 32 (the
// sub keys); -1 when the inventory holds neither.
int32_t FindHomeKeySlot();

}  // namespace client::dialogs
