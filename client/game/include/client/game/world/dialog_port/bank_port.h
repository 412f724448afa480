#pragma once
// The bank's operations on the dialog port: its showing, item list, deposits and
// withdrawals.
#include <cstdint>
#include <span>

#include "client/game/world/dialog_port/dialog_port_group.h"
#include "zephrin/item.h"

namespace cvgame::world {

// The calls of the bank (CDlgBank).
class BankPort : public DialogPortGroup {
 public:
  // The bank's items as the server lists them (the span lives for the call).
  virtual bool SetBankItemList(std::span<const zephrin::Item> items) {
    (void)items;
    absent("CDlgBank", "SetBankItemList");
    return false;
  }
  // An item went from the inventory slot into the bank slot; and back.
  virtual bool onA2CDeposit(uint8_t inventorySlot, uint8_t bankSlot, uint32_t count) {
    (void)inventorySlot, (void)bankSlot, (void)count;
    absent("CDlgBank", "onA2CDeposit");
    return false;
  }
  virtual bool onA2CWithdraw(uint8_t bankSlot, uint8_t inventorySlot) {
    (void)bankSlot, (void)inventorySlot;
    absent("CDlgBank", "onA2CWithdraw");
    return false;
  }
  // Whether the bank is shown (false while no bank answers).
  virtual bool bankShown() {
    absent("CDlgBank", "isShow");
    return false;
  }
  // Shows the bank.
  virtual void showBank() { absent("CDlgBank", "show"); }
};

}  // namespace cvgame::world
