// The cells of the shown set drawn from their records, the switch of the
// shown set, and the once-a-second unfreeze and expiry of timed records
// (each call also steps the character view).
#include "../../items/inventory/inventory_message_steps.h"
#include "client/characters/client_char_user.h"
#include "client/data/icon_res.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/equip_dialog.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "equip_rules.h"
#include "equip_services.h"
#include "equip_world.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item_info.h"
#include "zephrin/server_clock.h"

namespace client::dialogs {

namespace {
// The equipment's location code of the unfreeze request.
constexpr uint8_t kLocationEquipment = 0;
const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }
}  // namespace

void CDlgEquip::flagPromptOfCell(uint32_t position) {
  const orvix::engine::Widget* cell = equipCell(position);
  // Without the null test, a missing cell would match the case of no tooltip being shown.
  if (cell != nullptr && getPromptWidget() == cell) setPromptDirty(true);
}

void CDlgEquip::clearCellSelections() {
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    if (orvix::engine::GUI_cell* cell = equipCell(position)) cell->setSelect(-1);
}

// For a single record: the view is refreshed at once. Code that draws several cells calls drawCell
// itself and refreshes once at the end.
void CDlgEquip::updateCell(uint8_t index, uint8_t flag, bool refreshEmbed) {
  if (drawCell(index, flag, refreshEmbed)) refreshCharView();
}

// The index counts records over both sets: with 14 positions, 17 is position 3 of set 1. A record
// of the hidden set is still applied to the player, but gives false, as the view needs no refresh
// for it. A true result obliges the caller to call refreshCharView.
bool CDlgEquip::drawCell(uint8_t index, uint8_t flag, bool refreshEmbed) {
  if (index >= kEquipRecords) return false;
  const uint32_t position = index % kEquipPositions;
  const bool shown = index / kEquipPositions == shownSet();
  if (shown) flagPromptOfCell(position);
  // The local player wears what the record now holds; the panel's view
  // copies the new look (the caller refreshes it).
  bool lookChanged = false;
  if (client::characters::CClientCharUser* user = inventory_steps::user()) {
    user->RefreshEquip(index, flag != 0, static_cast<uint32_t>(m_userProperty.nDBID));
    equip_world::refreshWorn(*user, refreshEmbed);
    lookChanged = shown;
  }
  const zephrin::Item& record = m_aEquip[index];
  orvix::engine::GUI_cell* cell = shown ? equipCell(position) : nullptr;
  if (record.nID != 0) {
    const zephrin::ItemInfoClient& type = equip_rules::typeOf(record.nID);
    // A record of the hidden set has no cell to draw on.
    if (cell != nullptr) {
      const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type.wIcon);
      const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
      const int32_t noImage[4] = {-1, -1, -1, -1};
      cell->setItem(icon.file.c_str(), iconRect, 1, false, 0, noImage, 0);
      // Both corner texts are set even when blank, so a star or damage mark of the cell's previous
      // item cannot stay behind. A count or endurance of 0 shows as damaged.
      cell->setItemTextRT(0, equip_rules::isEquipment(type.nType) ? text("STRING_STAR0") : "");
      cell->setItemTextRB(0, record.wCountOrEndure > 0 ? "" : text("STRING_DAMAGED"));
    }
    // Stands outside the cell test, so a weapon or holy item in the hidden set refreshes the
    // action bars as well.
    if ((type.nType & (equip_rules::kWeaponBit | equip_rules::kHolyBit)) != 0)
      equip_services::RefreshActionBars();
  } else if (cell != nullptr) {
    cell->clearItems();
  }
  clearCellSelections();
  return lookChanged;
}

void CDlgEquip::switchEquipSet(uint8_t set, bool flag) {
  // Anything other than 1 selects set 0. The value is stored first because the boxes and cells
  // below go by the shown set.
  m_userProperty.cEqp = set == 1 ? 1 : 0;
  for (uint32_t box = 0; box < 2; ++box)
    if (orvix::engine::GUI_checkbox* shown = setBox(box)) shown->setChecked(box == shownSet());
  const uint32_t first = shownSet() * kEquipPositions;
  // The view copies the new set's look once, after all its cells.
  bool lookChanged = false;
  // The |= does not short-circuit, so every position is drawn even after one has reported a
  // change. Only the last position asks for the embed refresh, which spares repeating it for the
  // whole set.
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    lookChanged |= drawCell(static_cast<uint8_t>(first + position), flag ? 1 : 0,
                            position == kEquipPositions - 1);
  if (lookChanged) refreshCharView();
  Neighbours().refreshEndurance();
  equip_world::postEvent(kEventSetSwitched, shownSet(), 0);
}

// Supplies the two clocks; the other overload does the work and can be driven with any times.
void CDlgEquip::updateFrame(bool force) {
  updateFrame(force, orvix::kernel::GetTickMs(), zephrin::getServerTime());
}

void CDlgEquip::updateFrame(bool force, uint32_t tickMs, uint32_t serverSeconds) {
  // Comes before the timer's test, since the view moves on each call while the records wait for
  // the interval.
  advanceCharView(tickMs);
  // A period of 0 means the timer has not been started, so the first call starts it.
  if (m_frameTimer.period() == 0) m_frameTimer.start(kFrameInterval, tickMs);
  const bool due = m_frameTimer.check(tickMs);
  if (!due && !force) return;
  // Without an inventory dialog only the unfreeze request is left out; the records are still
  // brought up to date.
  CDlgItem* items = CDlgItem::existing();
  // Runs over both sets, because a record in the hidden set can thaw or expire too.
  for (uint32_t index = 0; index < kEquipRecords; ++index) {
    zephrin::Item& record = m_aEquip[index];
    if (record.nID == 0) continue;
    if (record.bFreeze) {
      record.unfreeze(serverSeconds);
      if (items != nullptr) items->requestRemoveFreeze(kLocationEquipment, index);
      orvix::kernel::LogInfo(
          "[CDlgEquip::updateFrame]: Player(DBID:%d) equip(index:%d, UID:%d) not freeze! \r\n",
          m_userProperty.nDBID, index, record.nUID);
    }
    const bool shown = index / kEquipPositions == shownSet();
    // A timed item's tooltip is marked for rebuilding on each pass, so that it does not go stale
    // while it is open. The hidden set has no cell that could own it.
    if (record.nTime != 0 && shown) flagPromptOfCell(index % kEquipPositions);
    // A false result means the record has to be drawn again, along with the player's look.
    if (!record.updateExpiry(serverSeconds)) updateCell(static_cast<uint8_t>(index), 1, true);
  }
}

}  // namespace client::dialogs
