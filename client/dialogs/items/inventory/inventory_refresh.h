#pragma once
// What follows a change of the inventory's contents: the shown dialogs that
// count or show inventory items refreshed, in a fixed order.
#include <cstdint>

namespace client::dialogs {

// The manufacture materials, the disenchant cells of the two slots (255 for
// none), the skill book's item counts, the pet skill lists, the action bars
// and the scripts' fetch dialog ("Pray.refreshFetchDlg").
void refreshDependentDialogs(uint8_t first, uint8_t second);

}  // namespace client::dialogs
