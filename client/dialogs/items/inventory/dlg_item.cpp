// The inventory's model: creation and binding, room and pages, the cells
// and the periodic refresh, and the money and stall labels.
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/paged_slots.h"

#include <luabind/luabind.hpp>

#include <algorithm>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/game/world/game.h"
#include "client/hud/actionbar/speed_bar.h"
#include "item_kinds.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/kernel/clock.h"
#include "script/script_call.h"
#include "script_numbers.h"
#include "zephrin/server_clock.h"

namespace client::dialogs {

using orvix::engine::GUI_cell;
using orvix::engine::GUI_checkbox;

namespace {

// Holds the item records by slot and draws one page of them at a time into a cell grid. A slot is
// page_ * kPageCells + cell, so each conversion between slots and cells depends on the page shown.
// setPage changes page_ and redraws the page through updateCell, while other changes reach the
// grid through refreshSlotCell, which skips slots that are not on the page. update walks the
// usable slots once per period, or at once when forced, and redraws what has expired. Widgets may
// be absent, so each one is tested before use.
constexpr uint32_t kUpdatePeriodMs = 1000;
// The state value of a user keeping a stall.
constexpr int32_t kStallState = 10;
constexpr int32_t kYellow[4] = {255, 255, 0, 255};
constexpr int32_t kRed[4] = {255, 0, 0, 255};

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// The integer answer of object:method(); 0 when it is no function or gives
// no number. Runs inside a script call scope.
int64_t integerOfMethod(const luabind::object& object, const char* method) {
  // Only tables and userdata are indexed; other kinds answer 0 before the lookup.
  if (luabind::type(object) != LUA_TTABLE && luabind::type(object) != LUA_TUSERDATA) return 0;
  const luabind::object function = object[method];
  if (luabind::type(function) != LUA_TFUNCTION) return 0;
  // The object is passed as the first argument, as the colon call in Lua would do.
  const luabind::object answer = luabind::call_function<luabind::object>(function, object);
  if (luabind::type(answer) != LUA_TNUMBER) return 0;
  return ScriptInteger(luabind::object_cast<double>(answer));
}

client::characters::CClientCharUser* user() {
  cvgame::world::CGame* game = cvgame::world::currentGame();
  return game != nullptr ? game->getUser() : nullptr;
}

}  // namespace

CDlgItem::~CDlgItem() = default;

bool CDlgItem::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgItem::onInitDlg() {
  for (int32_t page = 0; page < kPageCount; ++page) {
    const std::string name = "item.checkbox." + std::to_string(page);
    // A missing control or one of another class leaves a null entry, which the loops over the
    // boxes skip.
    pageBoxes_[page] = dynamic_cast<GUI_checkbox*>(findCtrl(name.c_str()));
    if (!pageBoxes_[page]) continue;
    pageBoxes_[page]->setChecked(page == 0);
    if (page == 0) pageBoxes_[page]->bringToFront();
  }
  grid_ = dynamic_cast<GUI_cell*>(findCtrl("item.cell.item"));
  if (grid_) {
    grid_->setCanDrag(true);
    grid_->setShowSelect(true);
    grid_->setManualSelect(true);
    grid_->setSelect(-1);
    grid_->setItemColor(GUI_cell::kCornerRT, kYellow, -1);
  }
  money_ = findCtrl("item.statictext.money");
  token_ = findCtrl("item.statictext.token");
  stall_ = dynamic_cast<orvix::engine::GUI_button*>(findCtrl("item.button.stall"));
  give_ = dynamic_cast<orvix::engine::GUI_button*>(findCtrl("item.button.give"));
  split_ = dynamic_cast<orvix::engine::GUI_button*>(findCtrl("item.button.split"));
  orvix::engine::CDlgMgr::instance().registerName(this);
}

// ---- room and pages ----

int32_t CDlgItem::getInvRoomCount() {
  // The room is worked out anew from the VIP value on each call, so the number of usable slots can
  // change while the dialog lives.
  return PagedRoom(static_cast<uint32_t>(Neighbours().vipValue(kVipInventoryRoom)), kBaseRoom,
                   kSlotCount);
}

bool CDlgItem::isValidInvSlot(int32_t slot) {
  // kSlotCount bounds the array whatever the room says, and the room bounds what the user may use.
  // The int32_t parameter lets loops and cell sums run past the end without wrapping to a low
  // slot.
  return slot >= 0 && slot < kSlotCount && slot < getInvRoomCount();
}

// Null means the slot is outside the room. An empty slot inside it still gives a record, with nID
// 0, so callers have to test both.
zephrin::Item* CDlgItem::GetInvItem(uint8_t slot) {
  return isValidInvSlot(slot) ? &items_[slot] : nullptr;
}

const zephrin::Item* CDlgItem::GetInvItem(uint8_t slot) const {
  return isValidInvSlot(slot) ? &items_[slot] : nullptr;
}

// slotToPageCell passes on the helper's result while its callers compare with kNone, so the two
// constants must stay equal.
static_assert(CDlgItem::kNone == kNoPageCell);

uint8_t CDlgItem::slotToPageCell(int32_t slot) const {
  return SlotToPageCell(slot, page_, kPageCells);
}

uint8_t CDlgItem::getSlotByCellPos(int32_t cell) const {
  // Without this bound, cell kPageCells on page 0 would name the first slot of page 1.
  if (cell < 0 || cell >= kPageCells) return kNone;
  return static_cast<uint8_t>(cell + static_cast<int32_t>(page_) * kPageCells);
}

uint8_t CDlgItem::getSelectedSlot() const {
  if (!grid_ || grid_->getSelect() < 0) return kNone;
  return static_cast<uint8_t>(grid_->getSelect() + static_cast<int32_t>(page_) * kPageCells);
}

void CDlgItem::setPage(uint32_t page) {
  if (page >= static_cast<uint32_t>(kPageCount)) return;
  // Set before any drawing, because updateCell and getSelectedSlot work out their slots from
  // page_.
  page_ = page;
  if (grid_) grid_->clearItems();
  for (uint32_t box = 0; box < static_cast<uint32_t>(kPageCount); ++box) {
    if (!pageBoxes_[box]) continue;
    pageBoxes_[box]->setChecked(box == page);
    if (box == page) pageBoxes_[box]->bringToFront();
  }
  if (grid_) {
    // updateCell returns early for cells beyond the room, so it would not remove locks left there
    // by the page shown before. The locks of the new page are set again in the loop below.
    grid_->unlockAll();
    grid_->setItemCount(cellsOnPage(page));
  }
  for (int32_t cell = 0; cell < kPageCells; ++cell) updateCell(cell);
  // The selection is a cell index, and kept over a page change it would name a different slot.
  if (grid_) grid_->setSelect(-1);
  // Forced, so that expired items are handled now and not at the next period.
  update(true);
}

void CDlgItem::refreshSlotCell(int32_t slot) {
  const uint8_t cell = slotToPageCell(slot);
  if (cell != kNone) updateCell(cell);
}

void CDlgItem::updateCell(int32_t cell) {
  if (cell < 0 || cell >= kPageCells || !grid_) return;
  const int32_t slot = cell + static_cast<int32_t>(page_) * kPageCells;
  // Cells beyond the room are left as they are.
  if (!isValidInvSlot(slot)) return;
  const zephrin::Item& item = items_[slot];
  if (item.nID == 0) {
    grid_->removeItem(cell);
    // The remainder turns the selected slot back into its cell; an emptied cell must not stay
    // selected.
    if (getSelectedSlot() != kNone && getSelectedSlot() % kPageCells == cell) grid_->setSelect(-1);
    return;
  }
  const zephrin::ItemInfoClient* type = typeOf(item);
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type->wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  const ItemNumber number = shownNumber(item, *type);
  grid_->setItem(icon.file.c_str(), iconRect, number.value, number.shown, cell, noImage, 0);
  // The right-bottom label carries the number, or the damage of equipment.
  const int32_t* numberColour = grid_->getLabelColor(GUI_cell::kCornerRB);
  // The grid's own label colour is kept so that a cell turned red for a damaged piece can be given
  // the normal colour again.
  const int32_t defaultColour[4] = {numberColour[0], numberColour[1], numberColour[2],
                                    numberColour[3]};
  if (isEquipmentKind(*type)) {
    grid_->setItemTextRT(cell, text("STRING_STAR0"));
    // For equipment wCountOrEndure is endurance, so 0 means damaged and not an empty stack.
    const bool damaged = item.wCountOrEndure == 0;
    grid_->setItemColor(GUI_cell::kCornerRB, damaged ? kRed : defaultColour, cell);
    grid_->setItemTextRB(cell, damaged ? text("STRING_DAMAGED") : "");
  } else {
    grid_->setItemTextRT(cell, "");
    // Undoes the red that a damaged piece may have left in this cell.
    grid_->setItemColor(GUI_cell::kCornerRB, defaultColour, cell);
  }
  // Locks are kept by slot but shown by cell, so each redraw has to apply them again.
  if (locks_[slot] != 0)
    grid_->lockItem(cell, true);
  else
    grid_->unlockItem(cell);
  showCooldown(cell, *type);
}

// The cool-down of the type's id in the user's cool-down table.
void CDlgItem::showCooldown(int32_t cell, const zephrin::ItemInfoBase& type) {
  client::characters::CClientCharUser* owner = user();
  if (owner == nullptr) return;
  showCellCooldown(owner->getCDManagerValue(static_cast<int32_t>(type.cooldownId)), cell);
}

// The cell shows how much of the cool-down object's time has run: its
// "getTime" is the whole time and its "check" what remains, in ms.
void CDlgItem::showCellCooldown(const luabind::object& cooldown, int32_t cell) {
  if (!grid_) return;
  int64_t total = 0;
  int64_t remaining = 0;
  const bool valid =
      orvix::script::ScriptCallResult("CDlgItem::showCellCooldown", false, [&](lua_State*) {
        const int kind = luabind::type(cooldown);
        // Nil, none and false all mean that there is no cool-down. Any other value counts as one,
        // and a missing method then gives 0.
        if (kind == LUA_TNIL || kind == LUA_TNONE ||
            (kind == LUA_TBOOLEAN && !luabind::object_cast<bool>(cooldown)))
          return false;
        total = integerOfMethod(cooldown, "getTime");
        remaining = integerOfMethod(cooldown, "check");
        return true;
      });
  if (!valid) return;
  // The division is done on integers, so part seconds are dropped: a total of 10000 with 4500
  // remaining starts the cell at 5 of 10 seconds.
  grid_->cooldownStart(cell, static_cast<float>(total / 1000),
                       static_cast<float>((total - remaining) / 1000));
}

// The slot of the hovered cell while the tooltip shows this dialog's grid.
int32_t CDlgItem::hoveredSlot() const {
  // The -1 returned here matches no slot, since the loop in update starts at 0.
  if (!grid_ || !isPromptShown() || getPromptWidget() != grid_.get() || promptData1() < 0)
    return -1;
  return promptData1() + static_cast<int32_t>(page_) * kPageCells;
}

// ---- the periodic refresh ----

void CDlgItem::update(bool force) {
  update(force, orvix::kernel::GetTickMs(), zephrin::getServerTime());
}

void CDlgItem::update(bool force, uint32_t tickMs, uint32_t serverSeconds) {
  if (!updateTimer_.started()) updateTimer_.start(kUpdatePeriodMs, tickMs);
  // check stands first, so the timer also sees the tick of a forced call.
  if (!updateTimer_.check(tickMs) && !force) return;
  cvgame::world::CGame* game = cvgame::world::currentGame();
  // Ends at the first slot outside the room.
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot) {
    zephrin::Item& item = items_[slot];
    if (item.nID == 0) continue;
    const zephrin::ItemInfoClient* type = typeOf(item);
    const bool cooling =
        game != nullptr && game->getCDRemain(static_cast<int32_t>(type->cooldownId)) > 0;
    // The tooltip is rebuilt only for the hovered item, when it has a running time limit or is
    // cooling down.
    if (hoveredSlot() == slot && ((item.nTime != 0 && !item.bFreeze) || cooling))
      setPromptDirty(true);
    if (item.updateExpiry(serverSeconds)) continue;  // still alive
    if (hud::CDlgSpeedBar::hasInstance()) hud::CDlgSpeedBar::updateAll();
    refreshSlotCell(slot);
  }
}

// ---- money and stall labels ----

void CDlgItem::setMoney(int32_t value) {
  // The record is written before the neighbours refresh below. Without a game only the label and
  // the dialogs are brought up to date.
  if (cvgame::world::CGame* game = cvgame::world::currentGame()) game->userRecord()->dwGold = value;
  if (money_) {
    std::string shown;
    // An edit log gets the formatted money string; any other control gets plain digits.
    if (dynamic_cast<orvix::engine::GUI_editlog*>(money_.get()) != nullptr)
      cvdata::StringRes::instance().getMoneyString(value, shown, 14);
    else
      shown = std::to_string(value);
    money_->setCaption(shown.c_str());
  }
  DialogNeighbours& neighbours = Neighbours();
  if (neighbours.mailWritingShown()) neighbours.mailWritingRefreshMoney();
  if (neighbours.npcShopShown()) neighbours.npcShopRefreshPrompt();
}

void CDlgItem::updateStallButton() {
  client::characters::CClientCharUser* owner = user();
  if (owner == nullptr || !stall_) return;
  stall_->setCaption(
      text(owner->_eState == kStallState ? "STRING_STALL_BTN_LOOK" : "STRING_STALL_BTN_BEGIN"));
}

}  // namespace client::dialogs
