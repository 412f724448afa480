#pragma once
// What follows a change of the inventory's contents: the shown dialogs that
// count or show inventory items refreshed, in a fixed order.
#include <cstdint>

namespace client::dialogs {

// The whole refresh, in order: the crafting dialogs, the counting
// dialogs, then the fetch dialog.
void refreshDependentDialogs(uint8_t first, uint8_t second);
// The manufacture materials and the disenchant cells of the two slots (255
// for none).
void refreshCraftingDialogs(uint8_t first, uint8_t second);
// The skill book's item counts, the pet skill lists and the action bars.
void refreshCountingDialogs();
// The scripts' fetch dialog ("Pray.refreshFetchDlg", skipped when the
// scripts have none).
void refreshFetchDialog();

}  // namespace client::dialogs
