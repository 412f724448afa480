// The disenchant window's controls and cells: the chosen equipment, the
// four materials with their counts, the product and the two tools, and
// the checks of a chosen item.
#include "client/dialogs/social/disenchant_dialog.h"

#include <algorithm>
#include <string>

#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_item.h"
#include "disenchant_calls.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/logger.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

namespace {

using orvix::engine::GUI_cell;
using orvix::utils::AutoRef;

// Draws a disenchant recipe against what the player holds and checks the equipment chosen for it.
// updateMaterialAndTool is the full redraw: it lets go of equipment whose slot has changed,
// redraws the cells, finds the best tools and works out whether the materials suffice, calling
// stopWork when something needed is lacking. selectEquip is the way in for new equipment.
// Inventory slots are remembered, not item pointers, so each redraw looks the item up afresh.
constexpr int32_t kUseIconRect[4] = {-1, -1, -1, -1};

AutoRef<orvix::engine::Widget> control(orvix::engine::CDlgBase& dialog, const std::string& name) {
  return AutoRef<orvix::engine::Widget>(dialog.findCtrl(name.c_str()));
}

// Null for a missing control or one that is no cell; showItem and clearCell accept that, so a
// layout lacking a cell only goes without its drawing.
GUI_cell* cellOf(const AutoRef<orvix::engine::Widget>& widget) {
  return dynamic_cast<GUI_cell*>(widget.get());
}

void setCaption(const AutoRef<orvix::engine::Widget>& widget, const std::string& text) {
  if (widget) widget->setCaption(text.c_str());
}

bool isEquipment(const zephrin::ItemInfoClient& type) {
  // One matching bit of the equipment mask is enough.
  return (type.nType & CDlgDisenchant::kEquipmentKinds) != 0;
}

// The type's icon at the cell index, with the quality mark of equipment.
void showItem(GUI_cell* cell, int32_t index, const zephrin::ItemInfoClient& type) {
  if (cell == nullptr) return;
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type.wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  cell->setItem(icon.file.c_str(), iconRect, 0, false, index, kUseIconRect, 0);
  // Other items get an empty text, so the mark of equipment drawn earlier in the cell does not
  // stay.
  cell->setItemTextRT(
      index, isEquipment(type) ? cvdata::StringRes::instance().getStarString(type.nType) : "");
}

void clearCell(GUI_cell* cell, int32_t index) {
  if (cell != nullptr) cell->removeItem(index);
}

// An invalid slot, a slot without a record and a record with the id 0 all come out as null, so
// callers have a single test for no item.
const zephrin::Item* inventoryItem(uint8_t slot) {
  if (!CDlgItem::isValidInvSlot(slot)) return nullptr;
  const zephrin::Item* item = CDlgItem::Instance()->GetInvItem(slot);
  return item != nullptr && item->nID != 0 ? item : nullptr;
}

}  // namespace

CDlgDisenchant::~CDlgDisenchant() = default;

bool CDlgDisenchant::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

void CDlgDisenchant::onInitDlg() {
  equip_ = control(*this, "disenchant.cell.equip");
  for (int32_t i = 0; i < kMaterials; ++i) {
    // The layout counts from 1 where the arrays count from 0: index 0 binds MaterialName1,
    // MaterialCount1 and Material1.
    const std::string n = std::to_string(i + 1);
    names_[i] = control(*this, "disenchant.label.MaterialName" + n);
    counts_[i] = control(*this, "disenchant.label.MaterialCount" + n);
    materials_[i] = control(*this, "disenchant.cell.Material" + n);
  }
  product_ = control(*this, "disenchant.cell.Product");
  tools_[0] = control(*this, "disenchant.cell.Tool1");
  tools_[1] = control(*this, "disenchant.cell.Tool2");
  position_ = control(*this, "disenchant.statictext.pos");
  ok_ = control(*this, "disenchant.button.ok");
  // Every cell holds one item.
  for (GUI_cell* cell : {equipCell(), productCell(), toolCell(0), toolCell(1)})
    if (cell != nullptr) cell->setItemCount(1);
  for (int32_t i = 0; i < kMaterials; ++i)
    if (GUI_cell* cell = materialCell(i)) cell->setItemCount(1);
}

GUI_cell* CDlgDisenchant::equipCell() const { return cellOf(equip_); }
GUI_cell* CDlgDisenchant::productCell() const { return cellOf(product_); }
GUI_cell* CDlgDisenchant::materialCell(int32_t index) const {
  // An index out of range gives null, the same answer as a missing cell. The other accessors that
  // take an index follow this rule too.
  return index >= 0 && index < kMaterials ? cellOf(materials_[index]) : nullptr;
}
GUI_cell* CDlgDisenchant::toolCell(int32_t index) const {
  return index >= 0 && index < kTools ? cellOf(tools_[index]) : nullptr;
}
orvix::engine::Widget* CDlgDisenchant::materialName(int32_t index) const {
  return index >= 0 && index < kMaterials ? names_[index].get() : nullptr;
}
orvix::engine::Widget* CDlgDisenchant::materialCount(int32_t index) const {
  return index >= 0 && index < kMaterials ? counts_[index].get() : nullptr;
}

void CDlgDisenchant::updateEquipCell() {
  GUI_cell* cell = equipCell();
  const zephrin::Item* item = inventoryItem(equipSlot_);
  if (item == nullptr) {
    clearCell(cell, 0);
    return;
  }
  showItem(cell, 0, *cvdata::ItemDBClient::instance().getItemInfo(item->nID));
}

// Draws one material and lowers value to the number of rounds the stock allows, if that is less.
// The caller passes the same value through all materials, so the scarcest one decides.
void CDlgDisenchant::drawMaterial(int32_t index, int32_t& value) {
  const uint32_t id = recipe_.materials[index];
  const uint8_t needed = recipe_.materialCounts[index];
  // An unused entry blanks its cell and labels and leaves value alone, so it never limits the
  // work. This exit also keeps a needed count of zero away from the division below.
  if (id == 0 || needed == 0) {
    clearCell(materialCell(index), 0);
    setCaption(names_[index], "");
    setCaption(counts_[index], "");
    return;
  }
  cvdata::ItemDBClient& table = cvdata::ItemDBClient::instance();
  const zephrin::ItemInfoClient* type = table.getItemInfo(id);
  showItem(materialCell(index), 0, *type);
  setCaption(names_[index], table.createItemName(type));
  const int32_t have = CDlgItem::Instance()->getItemCount(id);
  setCaption(counts_[index], std::to_string(have) + "/" + std::to_string(needed));
  // Whole rounds only: 7 held with 3 needed gives 2, and 2 held gives 0. As value starts at 1 in
  // updateMaterialAndTool, the result there is 1 when the stock suffices and 0 when it does not.
  value = std::min(value, have / needed);
}

void CDlgDisenchant::drawProduct() {
  if (recipe_.products[0] == 0) {
    clearCell(productCell(), 0);
    return;
  }
  showItem(productCell(), 0, *cvdata::ItemDBClient::instance().getItemInfo(recipe_.products[0]));
}

void CDlgDisenchant::drawTool(int32_t index, int32_t slot) {
  // The sign is tested before the cast, which would turn -1 into slot 255.
  const zephrin::Item* item = slot >= 0 ? inventoryItem(static_cast<uint8_t>(slot)) : nullptr;
  // Kept for the tooltip, which asks the inventory about this slot; kNone marks a tool that was
  // not found.
  toolSlots_[index] = item != nullptr ? static_cast<uint8_t>(slot) : kNone;
  if (item == nullptr) {
    clearCell(toolCell(index), 0);
    stopWork();
    return;
  }
  // Each tool has a cell of its own: its item sits at the cell's index 0.
  showItem(toolCell(index), 0, *cvdata::ItemDBClient::instance().getItemInfo(item->nID));
}

int32_t CDlgDisenchant::updateMaterialAndTool(uint8_t first, uint8_t second) {
  // Without a recipe nothing is redrawn and maxCount_ keeps its earlier value, though the answer
  // is 0.
  if (!hasRecipe_) {
    orvix::kernel::LogError("[CDlgDisenchant::updateMaterialAndTool] 当前的配方错误\r\n");
    return 0;
  }
  // Both arguments are slots whose contents may have changed. If one is the chosen equipment's,
  // the choice is dropped and work stops, as the slot may now hold something else. This comes
  // before updateEquipCell, so the cell is cleared in the same pass.
  for (const uint8_t moved : {first, second}) {
    if (CDlgItem::isValidInvSlot(moved) && moved == equipSlot_) {
      equipSlot_ = kNone;
      stopWork();
    }
  }
  updateEquipCell();
  int32_t value = 1;
  for (int32_t i = 0; i < kMaterials; ++i) drawMaterial(i, value);
  // Checked after the loop, so all materials are drawn even when an early one is short.
  if (value < 1) stopWork();
  drawProduct();
  CDlgItem& items = *CDlgItem::Instance();
  const uint16_t profession = recipe_.professionType;
  drawTool(0, items.getBestTool(kFirstToolFunction, profession));
  drawTool(1, items.getBestTool(kSecondToolFunction, profession));
  maxCount_ = value;
  return maxCount_;
}

void CDlgDisenchant::selectEquip(uint8_t slot) {
  const zephrin::Item* item = inventoryItem(slot);
  // With no recipe or an empty slot the call ends without a message; the refusals below are for
  // real items only.
  if (!hasRecipe_ || item == nullptr) return;
  const zephrin::ItemInfoClient& type = *cvdata::ItemDBClient::instance().getItemInfo(item->nID);
  // These two entries of the materials array are read as levels, not as item ids.
  const uint32_t lowest = recipe_.materials[kLowestLevelSlot];
  const uint32_t width = recipe_.materials[kLevelWidthSlot];
  const uint32_t level = type._cLvl;
  const char* refusal = nullptr;
  // The first failed check names the message, so worn equipment of the wrong level is told about
  // its endurance. The level range leaves out its upper end: a lowest level of 40 and a width of
  // 10 accept 40 to 49 and refuse 50. The sum is made in 64 bits so that it cannot wrap.
  if (item->wCountOrEndure != item->wCurrEndureMax)
    refusal = "ENDURE_NOT_FULL";
  else if (!isEquipment(type))
    refusal = "DISENCHANT_MUST_EQUIP";
  else if (level < lowest || uint64_t{level} >= uint64_t{lowest} + width)
    refusal = "DISENCHANT_EQUIP_LVL_ERROR";
  else if (type._cRare == 0)
    refusal = "DISENCHANT_EQUIP_RARE_ERROR";
  // A refused item leaves the earlier choice and its cell as they were.
  if (refusal != nullptr) {
    disenchant_calls::ShowBox(refusal);
    return;
  }
  equipSlot_ = slot;
  updateEquipCell();
}

}  // namespace client::dialogs
