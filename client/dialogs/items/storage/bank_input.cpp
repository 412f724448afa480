// The bank window's input, showing and hiding, tooltips and periodic
// refresh.
#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/items/dlg_bank.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "items/inventory/item_manager_calls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/clock.h"
#include "zephrin/server_clock.h"

namespace client::dialogs {

// The result is 2 when the bank has dealt with the event and 0 when it has not.
int32_t CDlgBank::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  const bool onGrid = grid_ && event->widget.get() == grid_.get();
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(*event);
    case orvix::engine::kEventRightClick:
    case orvix::engine::kEventDoubleClick: {
      const auto cell = static_cast<int32_t>(event->data1);
      if (!onGrid || cell < 0 || cell >= kPageCells) return 0;
      const int32_t slot = static_cast<int32_t>(page_) * kPageCells + cell;
      // A locked slot sends no second request, yet the event still counts as dealt with.
      if (locks_[slot] == 0) requestWithdraw(static_cast<uint8_t>(slot), kNone);
      return 2;
    }
    case orvix::engine::kEventDrop: {
      // Drops go to the inventory's dispatcher, which handles them for both windows. Only its 2 is
      // passed on; any other result becomes 0.
      CDlgItem* items = CDlgItem::Instance();
      return items != nullptr && items->dispatchItemDrop(event) == 2 ? 2 : 0;
    }
    default: return 0;
  }
}

int32_t CDlgBank::onClick(const orvix::engine::GUIEvent& event) {
  orvix::engine::Widget* widget = event.widget.get();
  const orvix::engine::GUI_window* window = getWindow();
  if (window != nullptr && widget == window->getCloseButton().get()) {
    Show(false, true);
    return 2;
  }
  if (grid_ && widget == grid_.get()) {
    const auto cell = static_cast<int32_t>(event.data1);
    // A click on the grid that hits no cell leaves the selection alone.
    if (cell < 0) return 0;
    grid_->setSelect(cell);
    return 2;
  }
  for (int32_t page = 0; page < kPageCount; ++page) {
    if (!pageBoxes_[page] || widget != pageBoxes_[page].get()) continue;
    // showPage sets every box anew, so a click on the page already open leaves its box checked
    // instead of toggling it off.
    showPage(static_cast<uint32_t>(page));
    return 2;
  }
  return 0;
}

// Opening starts at page 0 and brings the inventory up too. Closing ends the contact with the NPC
// and closes the inventory, except while the game switches NPC services: then only the bank window
// goes.
void CDlgBank::Show(bool show, bool withSound) {
  if (show) {
    showPage(0);
    CDlgItem* items = CDlgItem::Instance();
    if (items != nullptr) items->Show(true, withSound);
    OnResize(true);
    CDlgBase::Show(true, withSound);
    return;
  }
  // Must be read before the base class hides the window. Hiding a bank that was not open still
  // ends the contact, but leaves the inventory as it is.
  const bool wasShown = isShow();
  cvgame::world::CGame* game = cvgame::world::currentGame();
  client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
  // While the game switches between NPC services the contact stays.
  if (game != nullptr && !game->npcSwitching() && user != nullptr) {
    user->npcContactOver();
    if (wasShown) {
      if (CDlgItem* items = CDlgItem::existing()) items->Show(false, withSound);
    }
  }
  CDlgBase::Show(false, withSound);
}

// ---- tooltips ----

bool CDlgBank::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  return createPromptInfo(control, content);
}

// The base class is asked first; after that only the item grid has a tooltip here.
bool CDlgBank::createPromptInfo(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr || !grid_ || control != grid_.get()) return false;
  const int32_t cell = promptData1();
  if (cell < 0 || cell >= getPageCellCount(static_cast<int32_t>(page_))) return false;
  const int32_t slot = cell + static_cast<int32_t>(page_) * kPageCells;
  // Needed besides the cell test, because page 0 reports a full page of cells even when the room
  // is smaller.
  if (!isUsableSlot(slot)) return false;
  if (orvix::engine::GUI_cell_data* item = grid_->getItemAt(cell))
    item->getScreenRect(content->rect);
  callItemManager("setBankItemEnchantPrompt", "CDlgBank::createPromptInfo", slot);
  cvdata::SuPromptLines lines(*content);
  // The price argument is 0, whereas the stall passes its asking price to the same call.
  return cvdata::ItemDBClient::instance().createItemPrompt(&items_[slot], &lines, 0, nullptr, 0);
}

// ---- the periodic refresh ----

int32_t CDlgBank::hoveredSlot() const {
  // Gives the slot in the whole bank, not the cell: cell 3 on page_ 2 is slot 2 * kPageCells + 3.
  // It is -1 when no tooltip is up or it belongs to another control.
  if (!grid_ || !isPromptShown() || getPromptWidget() != grid_.get() || promptData1() < 0)
    return -1;
  return promptData1() + static_cast<int32_t>(page_) * kPageCells;
}

void CDlgBank::updateFrame(bool force) {
  updateFrame(force, orvix::kernel::GetTickMs(), zephrin::getServerTime());
}

void CDlgBank::updateFrame(bool force, uint32_t tickMs, uint32_t serverSeconds) {
  if (!isShow() && !force) return;
  // The timers start at the first pass that gets past the visibility test, not at creation.
  if (!timersStarted_) {
    frameTimer_.start(kFramePeriodMs, tickMs);
    idleTimer_.start(kIdlePeriodMs, tickMs);
    timersStarted_ = true;
  }
  // The timer is asked before force is looked at, so a forced pass checks it as well.
  if (!frameTimer_.check(tickMs) && !force) return;
  cvgame::world::CGame* game = cvgame::world::currentGame();
  const int32_t first = static_cast<int32_t>(page_) * kPageCells;
  // Only the open page is visited, and the loop stops where the room ends. Items on other pages
  // are not tested for expiry until their page is open.
  for (int32_t slot = first; slot < first + kPageCells && isUsableSlot(slot); ++slot) {
    zephrin::Item& item = items_[slot];
    if (item.nID == 0) continue;
    const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(item.nID);
    const bool cooling =
        game != nullptr && game->getCDRemain(static_cast<int32_t>(type->cooldownId)) > 0;
    // The tooltip is renewed only while something in it can change: time that is running, or a
    // cooldown that is not over.
    if (hoveredSlot() == slot && ((!item.bFreeze && item.nTime != 0) || cooling))
      setPromptDirty(true);
    // An item that has run out keeps its slot; only its cell is redrawn.
    if (!item.updateExpiry(serverSeconds)) refreshSlotCell(slot);
  }
}

}  // namespace client::dialogs
