// The local player's NPC shop rows: selling and buying back through the
// shop, the repair of every worn record or of one inventory slot, the
// price to repair all and the buy-back record. Before the shop is made
// the rows give the empty rows' answers.
#include <cstdint>

#include "client/dialogs/items/dlg_trade_npc.h"
#include "client/shell/user_record_wiring.h"

namespace client::shell {

using client::dialogs::CDlgTradeNPC;
namespace repair = client::dialogs::CDlgTradeNPCFix;

bool ClientUserDialogs::sellItem(uint8_t slot) {
  CDlgTradeNPC* shop = CDlgTradeNPC::existing();
  return shop != nullptr ? shop->sellItem(slot) : UserDialogs::sellItem(slot);
}

void ClientUserDialogs::restoreItem() {
  if (CDlgTradeNPC* shop = CDlgTradeNPC::existing())
    shop->restoreItem(CDlgTradeNPC::kNone);
  else
    UserDialogs::restoreItem();
}

// The sum is held at the 32 bits the scripts are given.
uint32_t ClientUserDialogs::priceToFixAllEquip() {
  const uint64_t price = repair::getPriceToFixAllEquip();
  return price > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(price);
}

void ClientUserDialogs::fixAllEquip() { repair::fixAllEquip(); }

zephrin::Item* ClientUserDialogs::lastSellGood() {
  CDlgTradeNPC* shop = CDlgTradeNPC::existing();
  return shop != nullptr ? shop->getLastSellGood() : UserDialogs::lastSellGood();
}

// A slot outside 0..255 names no inventory slot.
void ClientUserDialogs::fixItem(int32_t slot) {
  if (slot >= 0 && slot <= 255) repair::fixItem(static_cast<uint8_t>(slot));
}

}  // namespace client::shell
