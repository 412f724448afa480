#pragma once
// The steps the inventory window's clicks, right clicks and drops share:
// the game's mouse operation, the user's stall state, the
// price box of the stall and the sale packet, the stall offer of an item
// and the script dialogs' item cells. Main thread only.
#include <cstdint>
#include <functional>

namespace client::dialogs {

class CDlgItem;

namespace input_steps {

// The game's mouse operation (0 without a game) and its change.
int32_t mouseOperation();
void setMouseOperation(int32_t mode, bool updateInterface);
// The user keeps an open stall; false without a user.
bool userInStallState();
// The number box of a price ("1" first, up to the most price), with the
// answer's callback; brought to the front.
void showPriceBox(const char* promptKey, std::function<void()> onOk);
// An inventory item offered to the own stall at the place (flag 1: any
// place): refused while the stall is open, for a missing record, an item
// that may not be traded and when the stall is full; else the price box.
void offerToStall(CDlgItem& items, uint8_t slot, int32_t place, uint8_t flag);
// table.setItemCell(slot) of a script dialog, logged under the label.
void setScriptItemCell(const char* label, const char* table, uint8_t slot);

}  // namespace input_steps
}  // namespace client::dialogs
