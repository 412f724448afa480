// The player-trade and NPC-shop groups of the dialog port.
#include "client/dialogs/items/trade_port.h"

#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/dialogs/items/dlg_trade_player.h"

namespace client::dialogs {

// Forwards the dialog port's trade and shop calls to free functions of the player trade and the
// NPC shop, and passes back what they answer. It keeps no state and checks nothing itself, so any
// precondition is that of the function called. A new call needs its counterpart there as well.
bool TradePort::setRequestBox(orvix::engine::CMsgBox* box) {
  return TradePlayerPortSetRequestBox(box);
}

bool TradePort::prepareTrade(const std::string& userName, const std::string& partnerName,
                             const orvix::kernel::bxMPID& partner) {
  return TradePlayerPortPrepare(userName, partnerName, partner);
}

void TradePort::showPlayerTrade() { TradePlayerPortShow(); }

void TradePort::setTitle(const std::string& title) { NpcShopPortSetTitle(title); }
bool TradePort::shopShown() { return NpcShopPortShown(); }
uint32_t TradePort::shopListId() { return NpcShopPortListId(); }
bool TradePort::shopWaitingPage() { return NpcShopPortWaitingPage(); }
void TradePort::createShop() { NpcShopPortCreate(); }
void TradePort::setShopFlag(uint8_t flag) { NpcShopPortSetFlag(flag); }
void TradePort::setShopListId(uint32_t listId) { NpcShopPortSetListId(listId); }
void TradePort::showShopToFront(uint8_t openMode) { NpcShopPortShowToFront(openMode); }
// This and the next method share one function; its argument alone decides whether the shop opens
// with repair.
void TradePort::openShopWithRepair() { NpcShopPortOpen(true); }
void TradePort::openShopWithoutRepair() { NpcShopPortOpen(false); }
void TradePort::refreshShopPage() { NpcShopPortRefreshPage(); }

}  // namespace client::dialogs
