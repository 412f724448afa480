#pragma once
// What the reading and the writing dialog draw alike in their attachment
// cells: an item type's icon with its count and the star text of
// equipment, a monster's icon, and the money icon. Main thread only.
#include <cstdint>

#include "orvix/engine/gui/gui_cell.h"

namespace client::dialogs::mail_cells {

// The item type's icon; the count shown when asked; the star text as the
// right-top text of equipment, an empty one otherwise.
void showItemType(orvix::engine::GUI_cell& cell, int32_t place, uint32_t itemId, int32_t count,
                  bool showCount);
// Whether the type stacks (type bits 0xE1000) with a maximum of 2 or more.
bool showsCount(uint32_t itemId);
// Whether the type stacks at all.
bool stacks(uint32_t itemId);
void showMonster(orvix::engine::GUI_cell& cell, int32_t place, uint32_t mobId);
// The icon of a string-table key's icon id.
void showKeyedIcon(orvix::engine::GUI_cell& cell, int32_t place, const char* key);

}  // namespace client::dialogs::mail_cells
