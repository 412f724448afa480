// The inventory's page boxes after a room change, the emptied inventory,
// and the cells of a page.
#include <algorithm>

#include "client/dialogs/items/dlg_item.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"

namespace client::dialogs {

// Page 0 and the full extra pages hold kPageCells cells; the last extra page holds the remainder.
// With room for kPageCells + 5 extra cells, lastPage rounds up to 2 and page 2 gets 5.
int32_t CDlgItem::cellsOnPage(uint32_t page) {
  const int32_t extra = getInvRoomCount() - kBaseRoom;
  const int32_t lastPage = (extra + kPageCells - 1) / kPageCells;
  const int32_t shown = static_cast<int32_t>(page);
  if (shown >= 1 && shown == lastPage) return extra - shown * kPageCells + kPageCells;
  return kPageCells;
}

// Enables the extra pages' boxes even when page_ is out of range; the checked box, the grid's
// count and the cells then stay as they were.
void CDlgItem::updatePages() {
  const int32_t extra = getInvRoomCount() - kBaseRoom;
  const int32_t extraPages = (extra + kPageCells - 1) / kPageCells;
  for (int32_t box = 1; box < kPageCount; ++box)
    if (pageBoxes_[box]) pageBoxes_[box]->setEnable(box <= extraPages);
  if (page_ >= static_cast<uint32_t>(kPageCount)) return;
  for (uint32_t box = 0; box < static_cast<uint32_t>(kPageCount); ++box)
    if (pageBoxes_[box]) pageBoxes_[box]->setChecked(box == page_);
  if (grid_) grid_->setItemCount(cellsOnPage(page_));
  for (int32_t cell = 0; cell < kPageCells; ++cell) updateCell(cell);
}

// Records and locks are emptied before the page is set back to 0.
void CDlgItem::clearItems() {
  items_.fill(zephrin::Item{});
  locks_.fill(0);
  if (grid_) grid_->clearItems();
  setPage(0);
}

}  // namespace client::dialogs
