#pragma once
// The NPC shop's steps that its files share: where a purchase or a
// buy-back lands, and the scripts' per-item calls without arguments.
#include <cstdint>

namespace zephrin {
struct ItemInfoBase;
}

namespace client::dialogs {

class CDlgItem;

// The given slot when it is a usable empty one, else the inventory's
// search for the type and count; 255 for none below the room.
uint8_t shopTargetSlot(const CDlgItem& items, uint8_t slot, const zephrin::ItemInfoBase& type,
                       int32_t count);

// ItemManager.<function>(), skipped without the table or the function; a
// failure logged with the label.
void callShopItemManager(const char* function, const char* label);

}  // namespace client::dialogs
