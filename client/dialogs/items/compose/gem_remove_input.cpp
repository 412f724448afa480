// The gem removal's input: the clicks, right clicks and drops on its
// cells, the choice of a hole, the removal's check and request 496, the
// way back to the NPC dialog, and the tooltips.
#include <cstdint>
#include <optional>

#include "client/data/item_db.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/items/compose/gem_remove.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/npc_dialog.h"
#include "client/game/messages/item_messages.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "items/inventory/item_kinds.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"

namespace client::dialogs {

namespace {

// The highest rare level of each activator level 1..4.
constexpr int32_t kReach[] = {2, 3, 4, 6};

const zephrin::Item* heldRecord(uint8_t slot) {
  const CDlgItem* items = CDlgItem::existing();
  const zephrin::Item* record = items != nullptr ? items->GetInvItem(slot) : nullptr;
  return record != nullptr && record->nID != 0 ? record : nullptr;
}

}  // namespace

std::optional<int32_t> CDlgGemRemove::reachOfLevel(int64_t activatorLevel) {
  // Tested before kReach is indexed with level - 1: level 1 reads the first entry, 2, level 4 the
  // last, 6, and 0 or 5 give no reach.
  if (activatorLevel < 1 || activatorLevel > 4) return std::nullopt;
  return kReach[activatorLevel - 1];
}

// ---- the holes and the removal ----

void CDlgGemRemove::onGemSelect() {
  // The button follows the chosen hole: an empty one turns it off, one with a gem turns it on if
  // an activator is placed, and the cost is worked out anew for that gem.
  const int32_t hole = selectedHole();
  if (hole >= 0 && hole < kHoles && gems_[hole] != kNoGem) {
    enableOk(activatorSlot_ != kNone);
    showCostOf(hole);
    return;
  }
  enableOk(false);
}

bool CDlgGemRemove::removeGem() {
  // The state of the OK button is not relied on: the slots, the hole and both item types are
  // tested again before a request is built.
  const int32_t hole = selectedHole();
  if (hole < 0 || hole >= kHoles || equipmentSlot_ == kNone || activatorSlot_ == kNone)
    return false;
  const uint16_t gemType = gems_[hole];
  if (gemType == kNoGem || cvdata::ItemDBClient::instance().getItemInfo(gemType) == nullptr)
    return false;
  const std::optional<int32_t> rare = GemRareLevel(gemType, "CDlgGemRemove::removeGem");
  const zephrin::Item* activator = heldRecord(activatorSlot_);
  const zephrin::ItemInfoClient* activatorType =
      activator != nullptr ? cvdata::ItemDBClient::instance().getItemInfo(activator->nID) : nullptr;
  if (!rare || activatorType == nullptr) return false;
  // The activator's level stands in valueX at the index where its function was found. Level 3
  // reaches rare level 4, so a gem of rare level 4 passes and one of 5 is refused.
  const int32_t function = functionIndex(*activatorType, kActivatorFunction);
  const std::optional<int32_t> reach =
      function >= 0 ? reachOfLevel(activatorType->valueX[function]) : std::nullopt;
  if (!reach || *rare > *reach) {
    inventory_steps::hint("ERROR_GEMREMOVE_RARELEVEL");
    // The refused hole is deselected, so the button stays off until a new choice is made.
    if (gemCell_) gemCell_->setSelect(-1);
    enableOk(false);
    return false;
  }
  cvgame::msg::GemRemoveRequest request;
  request.equipmentSlot = equipmentSlot_;
  request.hole = static_cast<uint8_t>(hole);
  request.activatorSlot = activatorSlot_;
  const bool sent = sendInventoryRequest(request);
  // The shown cost goes to 0 whether or not the request was sent; the placed items and their locks
  // stay.
  showGold(0);
  return sent;
}

void CDlgGemRemove::onCancel() {
  Show(false, true);
  clearAll();
  clearActivator();
  if (CDlgNPC* npc = CDlgNPC::Instance()) {
    npc->restoreContent();
    npc->Show(true, true);
  }
}

// ---- input ----

bool CDlgGemRemove::clearSideOf(const orvix::engine::Widget* widget) {
  if (widget == nullptr) return false;
  if (equipCell_ && widget == equipCell_.get()) {
    clearAll();
    return true;
  }
  if (activatorCell_ && widget == activatorCell_.get()) {
    clearActivator();
    return true;
  }
  return false;
}

// Returns 2 for an event the dialog has handled and 0 for one it leaves alone. A right click on a
// cell and a drag let go over nothing both take that cell's item out.
int32_t CDlgGemRemove::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(*event);
    case orvix::engine::kEventRightClick:
    case orvix::engine::kEventDragNowhere: return clearSideOf(event->widget.get()) ? 2 : 0;
    case orvix::engine::kEventDrop: return onDrop(*event);
    default: return 0;
  }
}

int32_t CDlgGemRemove::onClick(orvix::engine::GUIEvent& event) {
  const orvix::engine::Widget* widget = event.widget.get();
  if (widget == nullptr) return 0;
  const orvix::engine::GUI_window* window = getWindow();
  if (window != nullptr && widget == window->getCloseButton().get()) {
    Show(false, true);
    clearAll();
    clearActivator();
    return 2;
  }
  if (ok_ && widget == ok_.get()) {
    removeGem();
    return 2;
  }
  if (cancel_ && widget == cancel_.get()) {
    onCancel();
    return 2;
  }
  // The cell selects the clicked hole itself; the click is left to it.
  if (gemCell_ && widget == gemCell_.get()) onGemSelect();
  return 0;
}

int32_t CDlgGemRemove::onDrop(const orvix::engine::GUIEvent& event) {
  const orvix::engine::Widget* target = event.widget.get();
  const bool onEquipment = equipCell_ && target == equipCell_.get();
  const bool onActivator = activatorCell_ && target == activatorCell_.get();
  if (!onEquipment && !onActivator) return 0;
  const CDlgItem* items = CDlgItem::existing();
  // Only a drag from the inventory grid can place an item; a drop from elsewhere empties the cell
  // it lands on.
  if (items == nullptr || items->getCellGrid() == nullptr ||
      event.data1Widget.get() != items->getCellGrid()) {
    clearSideOf(target);
    return 2;
  }
  // The drag carries the cell within the shown page, so the pages before it are added: cell 5 on
  // page 2, counted from 0, is slot 2 * kPageCells + 5. The mask keeps the low byte of data2.
  const int32_t slot = static_cast<int32_t>(items->currentPage()) * CDlgItem::kPageCells +
                       static_cast<int32_t>(event.data2 & 0xFF);
  // The cell dropped on fixes the kind, so a wrong item brings a hint instead of going to the
  // other cell.
  setItem(slot, onEquipment ? kEquipmentKind : kActivatorKind);
  return 2;
}

// ---- tooltips ----

bool CDlgGemRemove::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  const int32_t index = promptData1();
  cvdata::SuPromptLines lines(*content);
  // Moves the prompt's rectangle onto the item at the prompted index; without an item there the
  // rectangle is left as it was.
  auto anchor = [&](orvix::engine::GUI_cell& cell) {
    if (orvix::engine::GUI_cell_data* item = cell.getItemAt(index))
      item->getScreenRect(content->rect);
  };
  const bool onEquipment = equipCell_ && control == equipCell_.get();
  const bool onActivator = activatorCell_ && control == activatorCell_.get();
  if (onEquipment || onActivator) {
    const uint8_t slot = onEquipment ? equipmentSlot_ : activatorSlot_;
    // These two cells hold one item each, so an index other than 0 has no tooltip.
    const zephrin::Item* record = index == 0 && slot != kNone ? heldRecord(slot) : nullptr;
    if (record == nullptr) return false;
    anchor(onEquipment ? *equipCell_ : *activatorCell_);
    cvgame::world::CGame* game = cvgame::world::currentGame();
    // The slot is set on the game only while the tooltip is built; a return between the two calls
    // would skip the clearing.
    if (game != nullptr) game->setItemExtraPrompt(slot);
    const bool made =
        cvdata::ItemDBClient::instance().createItemPrompt(record, &lines, 0, nullptr, 0);
    if (game != nullptr) game->clearItemExtraPrompt();
    return made;
  }
  if (gemCell_ && control == gemCell_.get()) {
    if (index < 0 || index >= kHoles || gems_[index] == kNoGem) return false;
    const zephrin::ItemInfoClient* type =
        cvdata::ItemDBClient::instance().getItemInfo(gems_[index]);
    if (type == nullptr) return false;
    anchor(*gemCell_);
    // A gem in a hole has no item record of its own, so its tooltip is made from the item type
    // alone.
    cvdata::ItemDBClient::instance().createReciptPrompt(type, &lines, -1);
    return true;
  }
  return false;
}

}  // namespace client::dialogs
