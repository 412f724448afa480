// The disenchant window's input and tooltips: the close and ok buttons, an
// inventory item dropped on the window, and the tooltips of its cells.
#include "client/data/item_db.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/disenchant_dialog.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

namespace {
// Takes the disenchant window's clicks, the inventory items dropped on it and the tooltip requests
// of its cells. A drop is passed to selectEquip, which decides whether the item is accepted.
// Tooltips are answered from the remembered slots and the current recipe, so they follow what the
// last redraw stored.
constexpr int32_t kHandled = 2;
}  // namespace

int32_t CDlgDisenchant::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  if (event->type == orvix::engine::kEventClick && event->widget) {
    orvix::engine::Widget* widget = event->widget.get();
    if (getWindow() != nullptr && widget == getWindow()->getCloseButton().get()) {
      Show(false, true);
      return kHandled;
    }
    return widget == ok_.get() ? kHandled : 0;
  }
  if (event->type == orvix::engine::kEventDrop) {
    const CDlgItem* items = CDlgItem::existing();
    // Only a drag from the inventory's own grid is taken. The grid is tested for null before the
    // comparison, as a drop without a source widget would otherwise match a missing grid.
    if (items == nullptr || items->getCellGrid() == nullptr ||
        event->data1Widget.get() != items->getCellGrid())
      return 0;
    // The range is tested on the full number, before the cast to a byte could turn 256 into slot
    // 0. A drop with a number out of range still counts as handled but selects nothing.
    if (event->data2 < CDlgItem::kSlotCount) selectEquip(static_cast<uint8_t>(event->data2));
    return kHandled;
  }
  return 0;
}

// A tool cell whose slot is kNone is passed over like a foreign control, so it ends with false and
// no tooltip.
bool CDlgDisenchant::toolPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt& content) {
  for (int32_t i = 0; i < kTools; ++i)
    if (control == tools_[i].get() && toolSlots_[i] != kNone)
      return CDlgItem::Instance()->getItemPrompt(toolSlots_[i], content);
  return false;
}

bool CDlgDisenchant::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (CDlgSingleton::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  // The equipment is an item the player holds, so its tooltip comes from the inventory slot.
  // Materials and product are known only by the recipe's ids, so theirs come from the item table
  // and need a recipe and an id other than 0.
  if (control == equip_.get())
    return equipSlot_ != kNone && CDlgItem::Instance()->getItemPrompt(equipSlot_, *content);
  cvdata::ItemDBClient& table = cvdata::ItemDBClient::instance();
  // An adapter over content: the item table writes its lines through it into the same tooltip.
  cvdata::SuPromptLines lines(*content);
  for (int32_t i = 0; i < kMaterials; ++i)
    if (control == materials_[i].get() && hasRecipe_ && recipe_.materials[i] != 0)
      return table.createCommonItemPrompt(recipe_.materials[i], &lines);
  if (control == product_.get())
    return hasRecipe_ && recipe_.products[0] != 0 &&
           table.createCommonItemPrompt(recipe_.products[0], &lines);
  return toolPrompt(control, *content);
}

}  // namespace client::dialogs
