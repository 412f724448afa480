// The inventory window's input (placeholder until the input lands).
#include "client/dialogs/items/dlg_item.h"

namespace client::dialogs {

void CDlgItem::Show(bool show, bool withSound) { CDlgBase::Show(show, withSound); }
int32_t CDlgItem::ProcessMsg(orvix::engine::GUIEvent*) { return 0; }
int32_t CDlgItem::dispatchItemDrop(orvix::engine::GUIEvent*) { return 0; }
int32_t CDlgItem::checkContainerDrag(int32_t, int32_t, int32_t, int32_t) { return 0; }
void CDlgItem::DropItem(int32_t) {}
void CDlgItem::updatePages() {}
void CDlgItem::clearItems() {}
bool CDlgItem::createSlotPrompt(int32_t, orvix::engine::SuPrompt&) { return false; }

}  // namespace client::dialogs
