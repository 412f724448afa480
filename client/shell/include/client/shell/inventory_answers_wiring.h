#pragma once
// The inventory's answers to the layers below the dialogs: the item
// functions' inventory points of the script bindings (counts, room, slot
// records, locks, the drop request), the shop goods' money test and item
// count, and the item texts' money of the user record and the game's
// clearing of the scripts' item extra data; and the equipment dialog's
// worn items for the item sets, its search for the scripts ("FindEquip")
// and the comparison lines of item tooltips. Each answer asks the dialog
// that holds what it needs once that dialog is made (the inventory, the
// equipment dialog's user record, the game object) and gives the point's
// neutral answer (0, false, null, nothing done) before; it never makes the
// dialog. Main thread only.

namespace client::shell {

// Fills the answers, once at start-up (filling them again changes
// nothing).
void WireInventoryAnswers();

}  // namespace client::shell
