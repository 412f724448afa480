// The equipment dialog's object: its layout and controls, the cells of the
// shown set with their locks, drag source and selection, enabling and
// disabling the equipment, and the reset before a login.
#include "client/dialogs/character/equip_dialog.h"

#include <cstring>

#include "equip_services.h"
#include "orvix/engine/gui/gui_basic_controls.h"
#include "orvix/engine/gui/gui_cell.h"

namespace client::dialogs {

// Ties the equipment records to the cells on screen. The names stand in position order, and
// onInitDlg looks up one cell for each, so a position means the same in this list, in m_cells and
// in m_aCellLocks. Records are numbered over both sets, a set's first record being the set times
// kEquipPositions. Two kinds of lock work together: one flag for each position, and
// m_bEquipEnabled for the equipment as a whole; a cell is unlocked only when both allow it.
const std::array<const char*, kEquipPositions> kEquipCellNames = {
    "equip.cell.helm",    "equip.cell.mask",     "equip.cell.body", "equip.cell.hand",
    "equip.cell.leg",     "equip.cell.back",     "equip.cell.foot", "equip.cell.weapon",
    "equip.cell.offhand", "equip.cell.necklace", "equip.cell.ring", "equip.cell.ride",
    "equip.cell.holy1",   "equip.cell.holy2",
};

namespace {
constexpr const char* kSetBoxNames[2] = {"equip.checkbox.equip0", "equip.checkbox.equip1"};
// The display record's float at offset 215 starts at 1.
constexpr size_t kDisplayPointAt = 215;
}  // namespace

CDlgEquip::CDlgEquip() {
  const float one = 1.0f;
  // Copied as bytes because offset 215 is not a multiple of 4, so the float cannot be relied on to
  // be aligned there.
  std::memcpy(reinterpret_cast<uint8_t*>(&m_displayProperty) + kDisplayPointAt, &one, sizeof one);
}

CDlgEquip::~CDlgEquip() = default;

bool CDlgEquip::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgEquip::onInitDlg() {
  for (uint32_t position = 0; position < kEquipPositions; ++position) {
    // A control that is missing or of another type is stored as null. This check is what allows
    // equipCell and setBox to use a plain static_cast later.
    m_cells[position] = dynamic_cast<orvix::engine::GUI_cell*>(findCtrl(kEquipCellNames[position]));
    // Each cell holds a single item, number 0, which is the number that drawing and selecting use.
    if (orvix::engine::GUI_cell* cell = equipCell(position)) cell->setItemCount(1);
  }
  for (uint32_t set = 0; set < 2; ++set)
    m_setBoxes[set] = dynamic_cast<orvix::engine::GUI_checkbox*>(findCtrl(kSetBoxNames[set]));
  if (orvix::engine::GUI_checkbox* box = setBox(shownSet())) box->setChecked(true);
  bindPanel();
}

// Gives null both for a position out of range and for a cell the layout lacks, so callers test the
// result.
orvix::engine::GUI_cell* CDlgEquip::equipCell(uint32_t position) const {
  if (position >= kEquipPositions) return nullptr;
  return static_cast<orvix::engine::GUI_cell*>(m_cells[position].get());
}

orvix::engine::GUI_checkbox* CDlgEquip::setBox(uint32_t set) const {
  if (set >= 2) return nullptr;
  return static_cast<orvix::engine::GUI_checkbox*>(m_setBoxes[set].get());
}

void CDlgEquip::clearCells() {
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    if (orvix::engine::GUI_cell* cell = equipCell(position)) cell->clearItems();
}

// The flag is stored even when the cell is missing or the equipment is disabled. Clearing it while
// disabled leaves the cell locked for now; unlockEquipCells reads the flag when the equipment is
// enabled again.
void CDlgEquip::setEquipLock(int32_t position, uint8_t flag) {
  if (position < 0 || position >= static_cast<int32_t>(kEquipPositions)) return;
  m_aCellLocks[static_cast<size_t>(position)] = flag;
  orvix::engine::GUI_cell* cell = equipCell(static_cast<uint32_t>(position));
  if (cell == nullptr) return;
  if (flag != 0)
    cell->lockAll(false);
  else if (isEquipEnabled())
    cell->unlockAll();
}

uint8_t CDlgEquip::equipLock(int32_t position) const {
  if (position < 0 || position >= static_cast<int32_t>(kEquipPositions)) return 0;
  return m_aCellLocks[static_cast<size_t>(position)];
}

uint32_t CDlgEquip::isDragFromEquip(const orvix::engine::Widget* widget) const {
  // Cells the layout lacks are null, so a null widget would otherwise be taken for one of them.
  if (widget == nullptr) return kNoEquipIndex;
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    if (m_cells[position].get() == widget) return position;
  return kNoEquipIndex;
}

// Reports the record's index, not the cell's position: position 3 with set 1 shown gives 1 * 14 +
// 3 = 17. An empty record cannot be dragged, and out is left untouched whenever the result is
// false.
bool CDlgEquip::getDragSourceInfo(const orvix::engine::Widget* cell, EquipDragSource& out) {
  const uint32_t position = isDragFromEquip(cell);
  if (position == kNoEquipIndex) return false;
  const uint32_t index = shownSet() * kEquipPositions + position;
  const zephrin::Item& record = m_aEquip[index];
  if (record.nID == 0) return false;
  out.sourceKind = kDragSourceEquip;
  out.itemId = record.nID;
  out.uid = record.nUID;
  out.index = static_cast<int32_t>(index);
  return true;
}

void CDlgEquip::selectEquipCell(uint32_t position, bool on) {
  orvix::engine::GUI_cell* cell = equipCell(position);
  if (cell == nullptr) return;
  cell->setSelect(on ? 0 : -1);
  m_nSelectedCell = static_cast<int32_t>(position);
}

// Locks all cells but leaves the flags in m_aCellLocks alone, so enabling can tell which cells
// were locked on their own account.
void CDlgEquip::disableEquip() {
  for (uint32_t set = 0; set < 2; ++set) {
    if (orvix::engine::GUI_checkbox* box = setBox(set)) {
      box->setChecked(false);
      box->setEnable(false);
    }
  }
  lockEquipCells();
  m_bEquipEnabled = 0;
  // -1 marks that nothing is saved; enableEquip passes on only values from 0 up.
  m_nSavedHP = -1;
  m_nSavedMP = -1;
}

void CDlgEquip::enableEquip() {
  for (uint32_t set = 0; set < 2; ++set)
    if (orvix::engine::GUI_checkbox* box = setBox(set)) box->setEnable(true);
  if (orvix::engine::GUI_checkbox* box = setBox(shownSet())) box->setChecked(true);
  // Has to be set before unlockEquipCells, which returns at once while the equipment is disabled.
  m_bEquipEnabled = 1;
  unlockEquipCells();
  if (m_nSavedHP >= 0) equip_services::UserProperty(23, m_nSavedHP);
  if (m_nSavedMP >= 0) equip_services::UserProperty(24, m_nSavedMP);
}

void CDlgEquip::lockEquipCells() {
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    if (orvix::engine::GUI_cell* cell = equipCell(position)) cell->lockAll(false);
}

// Cells with a lock flag of their own stay locked.
void CDlgEquip::unlockEquipCells() {
  if (m_bEquipEnabled == 0) return;
  for (uint32_t position = 0; position < kEquipPositions; ++position)
    if (orvix::engine::GUI_cell* cell = equipCell(position);
        cell != nullptr && m_aCellLocks[position] == 0)
      cell->unlockAll();
}

// Brings the dialog back to an empty state for the next player. Records and properties are cleared
// before enableEquip, so the box it checks follows the cleared properties and not the previous
// player's. Calling enableEquip also lifts a disabling left from before.
void CDlgEquip::reset() {
  for (zephrin::Item& record : m_aEquip) record = zephrin::Item{};
  m_userProperty = zephrin::PlayerData{};
  m_aVipAttributes.fill(0);
  clearCells();
  m_nLevelUpCount = 0;
  m_nSelectedCell = -1;
  m_userStats.reset();
  m_displayStats.reset();
  enableEquip();
  destroyCharView();
}

}  // namespace client::dialogs
