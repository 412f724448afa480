// The player trade's window: its clicks and drops, showing and hiding
// with the inventory and the pet dialog, the tooltips and the periodic
// work of the game update.
#include <lua.h>

#include <luabind/luabind.hpp>

#include "client/characters/client_char_user.h"
#include "client/data/item_db.h"
#include "client/data/su_prompt_lines.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_player.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/inventory_requests.h"
#include "items/inventory/item_manager_calls.h"
#include "orvix/engine/gui/gui_event.h"
#include "orvix/engine/gui/gui_prompt.h"
#include "orvix/engine/gui/gui_window.h"
#include "orvix/kernel/clock.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

namespace client::dialogs {

namespace {

// ItemManager.clearTradeItemDlg(), skipped when the table or the function
// is missing.
void clearTradeItemDialog() {
  constexpr const char* kLabel = "CDlgTradePlayer::OnA2CTradeEnd";
  orvix::script::ScriptCall(kLabel, [&](lua_State*) {
    LuaManager* manager = LuaManager::getInstance();
    const luabind::object owner = manager->getGlobals()["ItemManager"];
    // Both type tests must precede the use: indexing a global that is nil, or calling a nil
    // function, would raise a Lua error.
    if (luabind::type(owner) != LUA_TTABLE) return;
    const luabind::object function = owner["clearTradeItemDlg"];
    if (luabind::type(function) != LUA_TFUNCTION) return;
    luabind::call_function<void>(function);
  });
}

// The cell index of a right click (its first word) or of a drag that
// ended on nothing (its second word's low byte).
int32_t eventCell(const orvix::engine::GUIEvent& event) {
  // Only the low byte counts for a drag, so 0x0103 gives cell 3 and the result is never negative.
  // A right click passes its whole word and can come out negative, which ProcessMsg() turns away.
  if (event.type == orvix::engine::kEventDragNowhere)
    return static_cast<int32_t>(event.data2 & 0xFF);
  return static_cast<int32_t>(event.data1);
}

}  // namespace

// Answers 2 when one of the trade's controls took the event and 0 when it did not.
int32_t CDlgTradePlayer::ProcessMsg(orvix::engine::GUIEvent* event) {
  if (event == nullptr) return 0;
  orvix::engine::Widget* widget = event->widget.get();
  switch (event->type) {
    case orvix::engine::kEventClick: return onClick(*event);
    case orvix::engine::kEventRightClick:
    case orvix::engine::kEventDragNowhere: {
      const int32_t cell = eventCell(*event);
      // Tested before the casts to 8 bits below, which would turn -1 into 255.
      if (cell < 0) return 0;
      // The cell is tested for null before the comparison; otherwise an event without a widget
      // would match a cell that the layout lacks. The other handlers compare in the same way.
      if (selfItemCell_ && widget == selfItemCell_.get()) {
        removeItem(static_cast<uint8_t>(cell));
        return 2;
      }
      if (selfPetCell_ && widget == selfPetCell_.get()) {
        removePet(static_cast<uint8_t>(cell));
        return 2;
      }
      return 0;
    }
    case orvix::engine::kEventDrop: return onDrop(*event);
    default: return 0;
  }
}

int32_t CDlgTradePlayer::onClick(const orvix::engine::GUIEvent& event) {
  orvix::engine::Widget* widget = event.widget.get();
  const orvix::engine::GUI_window* window = getWindow();
  if (window != nullptr && widget != nullptr && widget == window->getCloseButton().get()) {
    // Show(false) already closes the inventory and the pet dialog and asks the server to end a
    // running trade; the script's own trade state is cleared separately afterwards.
    Show(false, true);
    clearTradeItemDialog();
    return 2;
  }
  if (okButton_ && widget == okButton_.get()) {
    sendConfirm();
    return 2;
  }
  if (selfGoodsCheckbox_ && widget == selfGoodsCheckbox_.get()) {
    // The click has already turned the box.
    sendGoodsConfirm(selfGoodsCheckbox_->isChecked());
    return 2;
  }
  return 0;
}

int32_t CDlgTradePlayer::onDrop(const orvix::engine::GUIEvent& event) {
  orvix::engine::Widget* target = event.widget.get();
  orvix::engine::Widget* source = event.data1Widget.get();
  if (selfItemCell_ && target == selfItemCell_.get()) {
    const CDlgItem* items = CDlgItem::existing();
    // Only a drag from the inventory's grid is accepted, because the event's low byte is read
    // below as a cell of the page now open there.
    if (items == nullptr || source == nullptr || source != items->getCellGrid()) return 0;
    // The inventory slot and the trade place, each computed in 8 bits.
    const auto slot =
        static_cast<uint8_t>(items->currentPage() * CDlgItem::kPageCells + (event.data2 & 0xFF));
    // Bits 16 to 23 hold the place dropped on, the low byte the cell dragged from. With data2 at
    // 0x00020005 on page 1, the slot is kPageCells + 5 and the place is 2.
    const auto place = static_cast<uint8_t>((event.data2 >> 16) & 0xFF);
    addItem(slot, place);
    return 2;
  }
  if (selfPetCell_ && target == selfPetCell_.get()) {
    DialogNeighbours& neighbours = Neighbours();
    // The drop only has to start from a row of the pet list. The offer then goes by that list's
    // own selection; neither the row nor the place dropped on is passed along.
    if (!neighbours.tradePetListRow(source)) return 0;
    neighbours.tradePetOfferSelected();
    return 2;
  }
  return 0;
}

void CDlgTradePlayer::Show(bool show, bool withSound) {
  // Keeps a repeated call from doing the work twice; a second hide during a running trade would
  // otherwise send another close request.
  if (show == isShow()) return;
  DialogNeighbours& neighbours = Neighbours();
  cvgame::world::CGame* game = cvgame::world::currentGame();
  if (show) {
    if (game != nullptr && neighbours.stallShown()) game->dialogPort().hideStall();
    neighbours.tradePetsShow(true);
    // Hiding does not undo this. The busy state ends in resetTrade(), and there only if the user's
    // trade flag is set.
    neighbours.tradePetsBusy(true);
    if (CDlgItem* items = CDlgItem::Instance()) items->Show(true, withSound);
    CDlgBase::Show(true, withSound);
    return;
  }
  neighbours.tradePetsShow(false);
  // Hiding touches the inventory only if it exists.
  if (CDlgItem* items = CDlgItem::existing()) items->Show(false, withSound);
  CDlgBase::Show(false, withSound);
  const client::characters::CClientCharUser* user = inventory_steps::user();
  // Hiding only asks for the close: the trade flag, the offered slots and their locks stay as they
  // are until resetTrade() runs. Once a reset has cleared the flag, nothing is sent.
  if (user != nullptr && user->_bTradeFlag != 0)
    sendInventoryRequest(cvgame::msg::TradePlayerCloseRequest{});
}

// ---- tooltips ----

bool CDlgTradePlayer::OnPrompt(orvix::engine::Widget* control, orvix::engine::SuPrompt* content) {
  return createPromptInfo(control, content);
}

// The base class gets the first chance. After that each cell's branch checks the range and that
// the place is filled before it touches the content, so an empty place returns false with the
// rectangle unchanged.
bool CDlgTradePlayer::createPromptInfo(orvix::engine::Widget* control,
                                       orvix::engine::SuPrompt* content) {
  if (CDlgBase::OnPrompt(control, content)) return true;
  if (control == nullptr || content == nullptr) return false;
  const int32_t index = promptData1();
  // Puts the tooltip at the hovered place, and leaves the rectangle alone if the cell has no item
  // there. It writes through content, so it may be called only after the null test above.
  auto anchor = [&](orvix::engine::GUI_cell& cell) {
    if (orvix::engine::GUI_cell_data* item = cell.getItemAt(index))
      item->getScreenRect(content->rect);
  };
  cvdata::SuPromptLines lines(*content);
  if (selfItemCell_ && control == selfItemCell_.get()) {
    // The range is checked before the cast, since an index of 256 would otherwise become place 0.
    if (index < 0 || index >= kItemSlots || !usableSelfSlot(static_cast<uint8_t>(index)))
      return false;
    const CDlgItem* items = CDlgItem::existing();
    const uint8_t slot = selfItemSlots_[index];
    const zephrin::Item* record = items != nullptr ? items->GetInvItem(slot) : nullptr;
    if (record == nullptr || record->nID == 0) return false;
    anchor(*selfItemCell_);
    if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->setItemExtraPrompt(slot);
    return cvdata::ItemDBClient::instance().createItemPrompt(record, &lines, 0, nullptr, 0);
  }
  if (targetItemCell_ && control == targetItemCell_.get()) {
    if (index < 0 || index >= kItemSlots) return false;
    const zephrin::Item& item = targetItems_[index];
    if (item.nID == 0 || item.nID == kNone) return false;
    anchor(*targetItemCell_);
    // The partner's item has no slot in the user's inventory, so the script is given the trade
    // place, where the user's own item above is named by its inventory slot.
    callItemManager("setTradTargetItemEnchantPrompt", "CDlgTradePlayer::createPromptInfo", index);
    return cvdata::ItemDBClient::instance().createItemPrompt(&item, &lines, 0, nullptr, 0);
  }
  if (selfPetCell_ && control == selfPetCell_.get()) {
    if (index < 0 || index >= kPetSlots || selfPetSlots_[index] == kNone) return false;
    anchor(*selfPetCell_);
    return Neighbours().tradePetPrompt(selfPetSlots_[index], *content);
  }
  if (targetPetCell_ && control == targetPetCell_.get()) {
    // The partner's pet is passed as a whole record from targetPets_, while the user's own pet
    // above needs only its index in the pet list.
    if (index < 0 || index >= kPetSlots || targetPets_[index].petData._cPos == kNone) return false;
    anchor(*targetPetCell_);
    return Neighbours().tradePartnerPetPrompt(targetPets_[index], *content);
  }
  return false;
}

// ---- the periodic work ----

bool CDlgTradePlayer::hoveredTimedItem() const {
  if (!isPromptShown()) return false;
  const orvix::engine::Widget* widget = getPromptWidget();
  const int32_t index = promptData1();
  // Guards both the 8-bit cast and the direct index into targetItems_ below.
  if (index < 0 || index >= kItemSlots) return false;
  const zephrin::Item* item = nullptr;
  if (selfItemCell_ && widget == selfItemCell_.get() &&
      usableSelfSlot(static_cast<uint8_t>(index))) {
    const CDlgItem* items = CDlgItem::existing();
    item = items != nullptr ? items->GetInvItem(selfItemSlots_[index]) : nullptr;
  } else if (targetItemCell_ && widget == targetItemCell_.get()) {
    item = &targetItems_[index];
  }
  // Only an item with nTime above 0 that is not frozen qualifies. Over a pet cell or another
  // control, item stays null and the answer is false.
  return item != nullptr && item->nTime > 0 && !item->bFreeze;
}

void CDlgTradePlayer::update() { update(orvix::kernel::GetTickMs()); }

void CDlgTradePlayer::update(uint32_t tickMs) {
  // A hidden window neither refreshes its tooltip nor sends gold.
  if (!isShow()) return;
  if (!promptTimer_.started()) promptTimer_.start(kPromptPeriodMs, tickMs);
  // The timer is checked first so that it is consulted at each update of the shown window,
  // whatever lies under the pointer. The tooltip is marked for rebuilding only when the period is
  // up and a timed item is hovered.
  if (promptTimer_.check(tickMs) && hoveredTimedItem()) setPromptDirty(true);
  // Stands outside the timer, so it runs at each update while the window is shown.
  sendGold();
}

}  // namespace client::dialogs
