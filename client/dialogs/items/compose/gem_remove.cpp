// The gem removal: binding, placing the equipment and the activator with
// their locks, the holes and the cost, clearing, and showing.
#include "client/dialogs/items/compose/gem_remove.h"

#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/item_kinds.h"
#include "orvix/engine/font/ov_font.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/engine/gui/nodes/gui_nodes.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using orvix::engine::GUI_cell;

namespace {

constexpr int32_t kYellow[4] = {255, 255, 0, 255};
constexpr int32_t kGreen[4] = {0, 255, 0, 255};
// The coin icons' size when the gold text has no font of its own.
constexpr int32_t kDefaultCoinSize = 20;

const zephrin::ItemInfoClient* typeOf(uint32_t id) {
  return id != 0 ? cvdata::ItemDBClient::instance().getItemInfo(id) : nullptr;
}

// The slot's record when it holds an item, else null.
const zephrin::Item* heldItem(uint8_t slot) {
  const CDlgItem* items = CDlgItem::existing();
  const zephrin::Item* record = items != nullptr ? items->GetInvItem(slot) : nullptr;
  return record != nullptr && record->nID != 0 ? record : nullptr;
}

void lockSlot(uint8_t slot, bool locked) {
  // Clearing an empty cell comes here with kNone, which must not reach the inventory as a slot
  // number.
  if (slot == CDlgGemRemove::kNone) return;
  if (CDlgItem* items = CDlgItem::existing()) items->setInvItemIsLock(slot, locked);
}

bool isActivatorType(const zephrin::ItemInfoBase& type) {
  return functionIndex(type, CDlgGemRemove::kActivatorFunction) >= 0;
}

int32_t coinSize(const orvix::engine::Widget& widget) {
  // An unknown font, or one that reports no size, falls back to 20.
  orvix::font::FontHandle font = orvix::engine::FindGUIFont(widget.getFont().c_str());
  const int size = font != nullptr ? ovFont_GetFontSize(font) : 0;
  return size > 0 ? size : kDefaultCoinSize;
}

}  // namespace

CDlgGemRemove::CDlgGemRemove() { gems_.fill(kNoGem); }
CDlgGemRemove::~CDlgGemRemove() = default;

bool CDlgGemRemove::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Binds the layout's controls. A missing control, or a cell that turns out to be another type, is
// left null, so the methods test before use. OK stays off until there is something to remove.
void CDlgGemRemove::onInitDlg() {
  gold_ = findCtrl("gemRemove.statictext.GoldWanted");
  equipCell_ = dynamic_cast<GUI_cell*>(findCtrl("gemRemove.cell.equip"));
  activatorCell_ = dynamic_cast<GUI_cell*>(findCtrl("gemRemove.cell.activator"));
  gemCell_ = dynamic_cast<GUI_cell*>(findCtrl("gemRemove.cell.gem"));
  ok_ = findCtrl("gemRemove.button.ok");
  cancel_ = findCtrl("gemRemove.button.cancel");
  for (GUI_cell* cell : {equipCell_.get(), activatorCell_.get()}) {
    if (cell == nullptr) continue;
    cell->setItemCount(1);
    cell->setCanDrag(true);
    cell->setAcceptDrag(true);
  }
  if (equipCell_) equipCell_->setItemColor(GUI_cell::kCornerRT, kYellow, -1);
  if (gemCell_) {
    gemCell_->setItemCount(kHoles);
    gemCell_->setShowSelect(true);
  }
  enableOk(false);
}

void CDlgGemRemove::close() {
  if (CDlgGemRemove* dialog = existing()) dialog->Show(false, true);
}

// A hole outside 0 to kHoles - 1 reads as no gem, so the -1 of selectedHole can be passed straight
// in.
uint16_t CDlgGemRemove::gem(int32_t hole) const {
  return hole >= 0 && hole < kHoles ? gems_[hole] : kNoGem;
}

int32_t CDlgGemRemove::selectedHole() const { return gemCell_ ? gemCell_->getSelect() : -1; }

int32_t CDlgGemRemove::gemCount() const {
  int32_t count = 0;
  for (uint16_t gem : gems_) count += gem != kNoGem;
  return count;
}

bool CDlgGemRemove::canRemove() const {
  const int32_t hole = selectedHole();
  return activatorSlot_ != kNone && hole >= 0 && hole < kHoles;
}

void CDlgGemRemove::enableOk(bool enabled) {
  if (ok_) ok_->setEnable(enabled);
}

// ---- placing ----

void CDlgGemRemove::setItem(int32_t slot, uint8_t kind) {
  // Checked before the narrowing cast below, where 256 would turn into slot 0.
  if (slot < 0 || slot >= CDlgItem::kSlotCount) {
    orvix::kernel::LogError("[CDlgGemRemove::setItem] slot<%d> is no inventory slot!\r\n", slot);
    return;
  }
  const auto place = static_cast<uint8_t>(slot);
  // An item already in one of the two cells stays where it is, so one slot cannot serve as both
  // equipment and activator.
  if (place == equipmentSlot_ || place == activatorSlot_) return;
  const zephrin::Item* record = heldItem(place);
  const zephrin::ItemInfoClient* type = record != nullptr ? typeOf(record->nID) : nullptr;
  if (type == nullptr) {
    if (equipCell_) equipCell_->removeItem(0);
    if (activatorCell_) activatorCell_->removeItem(0);
    return;
  }
  bool asEquipment = false;
  // A named kind is strict and refuses with its own hint; another value lets the item decide, with
  // equipment tried before activator.
  if (kind == kEquipmentKind) {
    if (!isEquipmentKind(*type)) return inventory_steps::hint("ERROR_GEMREMOVE_EQUIP");
    asEquipment = true;
  } else if (kind == kActivatorKind) {
    if (!isActivatorType(*type)) return inventory_steps::hint("ERROR_GEMREMOVE_ACTIVATOR");
  } else {
    asEquipment = isEquipmentKind(*type);
    if (!asEquipment && !isActivatorType(*type))
      return inventory_steps::hint("ERROR_GEMREMOVE_ITEM");
  }
  if (asEquipment) {
    // Clearing comes before the new slot is stored, because clearAll unlocks the old slot and sets
    // equipmentSlot_ to kNone. It leaves the activator in place, so the equipment can be changed
    // alone.
    clearAll();
    equipmentSlot_ = place;
  } else {
    clearActivator();
    activatorSlot_ = place;
  }
  GUI_cell* cell = asEquipment ? equipCell_.get() : activatorCell_.get();
  // showPlacedItem sets the lock itself; without a cell to draw in, the slot is locked here all
  // the same.
  if (cell != nullptr)
    showPlacedItem(*cell, place);
  else
    lockSlot(place, true);
  if (asEquipment) {
    if (equipCell_)
      equipCell_->setItemTextRT(0, cvdata::StringRes::instance().getStarString(type->_cLvl));
    showEquipmentHoles();
    return;
  }
  if (activatorCell_) activatorCell_->setItemTextRT(0, "");
  enableOk(canRemove());
}

void CDlgGemRemove::showPlacedItem(GUI_cell& cell, uint8_t slot) {
  lockSlot(slot, true);
  const zephrin::Item* record = heldItem(slot);
  const zephrin::ItemInfoClient* type = record != nullptr ? typeOf(record->nID) : nullptr;
  if (type == nullptr) return;
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type->wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  int32_t number = 0;
  bool shown = false;
  // Stackable items show their count, charged ones their number of uses in green, and other kinds
  // no number.
  if (isStackableKind(*type)) {
    number = record->wCountOrEndure;
    shown = true;
  } else if (isChargedKind(*type)) {
    number = static_cast<int32_t>(record->numberOfUses());
    shown = true;
  }
  cell.setItem(icon.file.c_str(), iconRect, number, shown, 0, noImage, 0);
  if (shown && !isStackableKind(*type)) cell.setItemColor(GUI_cell::kCornerRB, kGreen, 0);
}

// Rebuilds gems_ and the gem cell together from the record, index for index, so that the selected
// cell index is also the hole number that removeGem sends.
void CDlgGemRemove::showEquipmentHoles() {
  const zephrin::Item* record = heldItem(equipmentSlot_);
  int32_t first = -1;
  for (int32_t hole = 0; hole < kHoles; ++hole) {
    const uint16_t word = record != nullptr ? record->hole(static_cast<uint32_t>(hole)) : 0;
    // Words 0 and 1 mean no gem; from 2 up the word is the gem's item id. With 1 in hole 0 and
    // 2150 in hole 1, hole 1 is the first with a gem and gets selected.
    const zephrin::ItemInfoClient* gemType = word > 1 ? typeOf(word) : nullptr;
    if (word <= 1) {
      gems_[hole] = kNoGem;
      if (gemCell_) gemCell_->removeItem(hole);
      continue;
    }
    gems_[hole] = word;
    if (first < 0) first = hole;
    if (!gemCell_) continue;
    // A gem the item table does not know still fills its hole and is drawn with icon 0.
    const cvdata::IconEntry& icon =
        cvdata::CIconRes::instance().GetIcon(gemType != nullptr ? gemType->wIcon : 0);
    const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
    const int32_t noImage[4] = {-1, -1, -1, -1};
    gemCell_->setItem(icon.file.c_str(), iconRect, 0, false, hole, noImage, 0);
  }
  if (gemCell_) gemCell_->setSelect(first >= 0 ? first : 0);
  const int32_t hole = selectedHole();
  // When no cost can be shown the button keeps its state, which the clearAll in setItem has just
  // set to off.
  if (showCostOf(hole)) enableOk(activatorSlot_ != kNone && hole >= 0 && hole < kHoles);
}

// ---- the cost ----

bool CDlgGemRemove::showCostOf(int32_t hole) {
  // The cost takes the chosen gem's rare level and the number of gems in the equipment: a gem of
  // rare level 2 among three gems gives the formula 2 and 3.
  const uint16_t type = gem(hole);
  if (type == kNoGem) return false;
  const std::optional<int32_t> rare = GemRareLevel(type, "CDlgGemRemove::removeGem");
  if (!rare) return false;
  showGold(GemRemovalCost(*rare, gemCount()));
  return true;
}

void CDlgGemRemove::showGold(uint32_t amount) {
  shownCost_ = amount;
  if (!gold_) return;
  // An editlog gets the money string with coins sized to its font; another kind of control gets
  // plain digits.
  if (dynamic_cast<orvix::engine::GUI_editlog*>(gold_.get()) != nullptr) {
    std::string coins;
    cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(amount), coins,
                                                 coinSize(*gold_));
    gold_->setCaptionString(coins);
  } else {
    gold_->setCaptionString(std::to_string(amount));
  }
}

// ---- clearing and showing ----

void CDlgGemRemove::clearAll() {
  // The unlock has to come first: once equipmentSlot_ is kNone, lockSlot does nothing and the item
  // would stay locked.
  lockSlot(equipmentSlot_, false);
  gems_.fill(kNoGem);
  if (gemCell_) {
    for (int32_t hole = 0; hole < kHoles; ++hole) gemCell_->removeItem(hole);
    gemCell_->setSelect(-1);
  }
  equipmentSlot_ = kNone;
  if (equipCell_) equipCell_->removeItem(0);
  enableOk(false);
  showGold(0);
}

void CDlgGemRemove::clearActivator() {
  // Unlocks before forgetting the slot, as clearAll does, but the equipment, its gems and the
  // shown cost stay.
  lockSlot(activatorSlot_, false);
  activatorSlot_ = kNone;
  if (activatorCell_) activatorCell_->removeItem(0);
  enableOk(false);
}

// Starts over with the slot as equipment; an item of another kind brings the hint and leaves both
// cells empty.
void CDlgGemRemove::resetAndShowSlot(uint8_t slot) {
  clearAll();
  clearActivator();
  setItem(slot, kEquipmentKind);
}

void CDlgGemRemove::Show(bool show, bool withSound) {
  if (!show) {
    cvgame::world::CGame* game = cvgame::world::currentGame();
    client::characters::CClientCharUser* user = game != nullptr ? game->getUser() : nullptr;
    // While the game switches between NPC services the contact stays.
    if (game != nullptr && !game->npcSwitching() && user != nullptr) user->npcContactOver();
  }
  CDlgBase::Show(show, withSound);
  // Runs on opening as well as on hiding: the dialog opens empty, and hiding gives back the locked
  // slots. An item must therefore be placed after Show, not before it.
  clearAll();
  clearActivator();
}

}  // namespace client::dialogs
