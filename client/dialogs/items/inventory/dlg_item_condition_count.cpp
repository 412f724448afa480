// How many pieces of an item the inventory holds at a rare or quality
// level that the scripts keep for each item.
#include <luabind/luabind.hpp>

#include <cstdint>

#include "client/dialogs/items/dlg_item.h"
#include "item_kinds.h"
#include "item_manager_calls.h"

namespace client::dialogs {

namespace {

constexpr int32_t kRareMode = 1;
constexpr int32_t kQualityMode = 0;

int32_t scriptItemLevel(int32_t slot, int32_t mode) {
  const bool rare = mode == kRareMode;
  return itemExtraLevel(
      rare ? "[CDlgItem::getConditionItem_RareLevel]" : "[CDlgItem::getConditionItem_QualityLevel]",
      slot, rare);
}

}  // namespace

uint32_t CDlgItem::getConditionItemCount(uint32_t itemId, int32_t mode, int32_t level) const {
  if (itemId == 0) return 0;
  const bool byLevel = mode == kRareMode || mode == kQualityMode;
  uint32_t count = 0;
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot) {
    const zephrin::Item& item = items_[slot];
    if (item.nID != itemId) continue;
    if (byLevel && scriptItemLevel(slot, mode) != level) continue;
    count += pieceCount(item, *typeOf(item));
  }
  return count;
}

}  // namespace client::dialogs
