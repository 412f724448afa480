#pragma once
// The NPC shop's operations on the dialog port: its title, list, shop
// flag, open forms and page.
#include <cstdint>
#include <string>

#include "client/game/world/dialog_port/dialog_port_group.h"

namespace cvgame::world {

// The calls of the NPC shop (CDlgTradeNPC). The names carry "shop" so
// that they stay apart from the other groups' on the one port.
class NpcShopPort : public DialogPortGroup {
 public:
  // The shop's title: the NPC's name, or the VIP shop's text.
  virtual void setTitle(const std::string& /*title*/) { absent("CDlgTradeNPC", "setTitle"); }
  // Whether the shop is shown (false while no shop answers).
  virtual bool shopShown() {
    absent("CDlgTradeNPC", "shown");
    return false;
  }
  // The goods list the shop shows (0 while no shop answers).
  virtual uint32_t shopListId() {
    absent("CDlgTradeNPC", "getListID");
    return 0;
  }
  // Whether the shop waits for a goods page it asked the server for.
  virtual bool shopWaitingPage() {
    absent("CDlgTradeNPC", "waitingPage");
    return false;
  }
  // Makes the shop if it is not there yet.
  virtual void createShop() { absent("CDlgTradeNPC", "create"); }
  // The shop flag of the opening's message.
  virtual void setShopFlag(uint8_t /*flag*/) { absent("CDlgTradeNPC", "setShopFlag"); }
  // The goods list the shop shows from now on.
  virtual void setShopListId(uint32_t /*listId*/) { absent("CDlgTradeNPC", "setListID"); }
  // Shows the VIP shop in front of the other dialogs; the opening's mode
  // says whether with its repair buttons.
  virtual void showShopToFront(uint8_t /*openMode*/) { absent("CDlgTradeNPC", "showToFront"); }
  // Opens the shop with its repair buttons.
  virtual void openShopWithRepair() { absent("CDlgTradeNPC", "openWithRepair"); }
  // Opens the shop without its repair buttons.
  virtual void openShopWithoutRepair() { absent("CDlgTradeNPC", "openWithoutRepair"); }
  // Draws the shown page again from the goods list.
  virtual void refreshShopPage() { absent("CDlgTradeNPC", "refreshPage"); }
};

}  // namespace cvgame::world
