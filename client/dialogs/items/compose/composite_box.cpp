// The composite box's window: creation and binding, the modes' texts and
// controls, clearing, the cells and the result cell, showing and hiding,
// the way back to the NPC dialog and the price and rate texts.
#include "client/dialogs/items/composite_box.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/social/npc_dialog.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/item_kinds.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/gui_editlog.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using orvix::engine::GUI_cell;

namespace {

// String-table keys for one mode, not finished captions: setMode looks them up through text(). A
// null title marks a mode without texts, and the other three members are then not read. The table
// below is indexed by the mode number, so its order must stay.
struct ModeTexts {
  const char* title;
  const char* description;
  const char* tip1;
  const char* tip2;
};

// The titles, descriptions and the first two cells' captions of modes 0
// to 11; mode 3 has none.
constexpr ModeTexts kModeTexts[12] = {
    {"MODE_EQUIP_QULITY", "EQUIP_QULITY_DESC", "COMPOSITEBOX_CELL_TIP_EQUIP",
     "COMPOSITEBOX_CELL_TIP_MATERIAL"},
    {"MODE_EQUIP_HOLE", "EQUIP_HOLE_DESC", "COMPOSITEBOX_CELL_TIP_EQUIP",
     "COMPOSITEBOX_CELL_TIP_MATERIAL"},
    {"MODE_EQUIP_GEM", "EQUIP_GEM_DESC", "COMPOSITEBOX_CELL_TIP_EQUIP",
     "COMPOSITEBOX_CELL_TIP_MATERIAL"},
    {nullptr, nullptr, nullptr, nullptr},
    {"MODE_EQUIP_REPAIR", "EQUIP_REPAIR_DESC", "COMPOSITEBOX_CELL_TIP_EQUIP",
     "COMPOSITEBOX_CELL_TIP_MATERIAL"},
    {"MODE_PET_EXTRACT", "PET_EXTRACT_DESC", "COMPOSITEBOX_CELL_TIP_PET",
     "COMPOSITEBOX_CELL_TIP_ITEM"},
    {"MODE_PET_COMPOUND", "PET_COMPOUND_DESC", "COMPOSITEBOX_CELL_TIP_PET",
     "COMPOSITEBOX_CELL_TIP_PET"},
    {"MODE_PET_DOMESTICATE", "PET_DOMESTICATE_DESC", "COMPOSITEBOX_CELL_TIP_PET",
     "COMPOSITEBOX_CELL_TIP_ITEM"},
    {"MODE_PET_SKILL", "PET_SKILL_DESC", "COMPOSITEBOX_CELL_TIP_PET", "COMPOSITEBOX_CELL_TIP_ITEM"},
    {"MODE_PET_SKILL_MAXNUM", "PET_SKILL_MAXNUM_DESC", "COMPOSITEBOX_CELL_TIP_PET",
     "COMPOSITEBOX_CELL_TIP_ITEM"},
    {"MODE_PET_SKILL_FORGET", "PET_SKILL_FORGET_DESC", "COMPOSITEBOX_CELL_TIP_PET",
     "COMPOSITEBOX_CELL_TIP_ITEM"},
    {"MODE_HORSE_QUALITY", "HORSE_QUALITY_DESC", "COMPOSITEBOX_CELL_TIP_HORSE",
     "COMPOSITEBOX_CELL_TIP_ITEM"},
};

constexpr int32_t kLabelColour[4] = {255, 255, 0, 255};
constexpr int32_t kUsesColour[4] = {0, 255, 0, 255};
// Used when the layout gives the price control no positive size; onInitDlg may replace it.
constexpr int32_t kDefaultIconSize = 16;

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// Accepts null because onInitDlg stores whatever findCtrl gives, so setMode and clearAll can run
// through their controls without testing each one.
void setText(orvix::engine::Widget* widget, const char* caption) {
  if (widget != nullptr) widget->setCaption(caption);
}
void setShown(orvix::engine::Widget* widget, bool shown) {
  if (widget != nullptr) widget->setVisible(shown);
}

// The icon number selects both the picture file and the rectangle inside it. The count is passed
// along even when showCount is false, so that flag decides whether a number appears.
void showIcon(GUI_cell& cell, int32_t index, uint16_t iconId, int32_t count, bool showCount) {
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(iconId);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  cell.setItem(icon.file.c_str(), iconRect, count, showCount, index, noImage, 0);
}

// An item as the inventory shows it: the count of stacks of two or more,
// the uses of the charged kind in green, the star text of equipment.
void showItem(GUI_cell& cell, int32_t index, const zephrin::Item& item, bool withCount) {
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(item.nID);
  int32_t count = 0;
  bool shown = false;
  const bool charged = isChargedKind(*type);
  // The test is on the kind's limit, not on the number held: one piece of a kind that stacks to 20
  // still shows 1, while a kind with limit 1 shows no number.
  if (withCount && isStackableKind(*type) && type->wCountOrEndureMax >= 2) {
    count = item.wCountOrEndure;
    shown = true;
  } else if (withCount && charged) {
    count = static_cast<int32_t>(item.numberOfUses());
    shown = true;
  }
  showIcon(cell, index, type->wIcon, count, shown);
  if (withCount && charged) cell.setItemColor(GUI_cell::kCornerRB, kUsesColour, index);
  cell.setItemTextRT(index, isEquipmentKind(*type) ? text("STRING_STAR0") : "");
}

void showPet(GUI_cell& cell, int32_t index, int32_t mobId) {
  const cvdata::MobInfoClient& mob =
      cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(mobId));
  showIcon(cell, index, mob.icon, 0, false);
}

}  // namespace

CDlgCompositeBox::~CDlgCompositeBox() = default;

bool CDlgCompositeBox::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Controls are bound first, then the icon size is settled, and clearAll comes last because it
// writes to those controls and formats the price with that size.
void CDlgCompositeBox::onInitDlg() {
  // The cast leaves null for a control of another type as well as for a missing one, so each use
  // of the two cells tests them first.
  itemCell_ = dynamic_cast<GUI_cell*>(findCtrl("compositeBox.cell.item"));
  resultCell_ = dynamic_cast<GUI_cell*>(findCtrl("compositeBox.cell.result"));
  okButton_ = findCtrl("compositeBox.button.ok");
  cancelButton_ = findCtrl("compositeBox.button.cancel");
  titleText_ = findCtrl("compositeBox.title");
  priceNameLabel_ = findCtrl("compositeBox.label.priceName");
  priceText_ = findCtrl("compositeBox.statictext.price");
  descText_ = findCtrl("compositeBox.editlog.desc");
  successRateNameText_ = findCtrl("compositeBox.statictext.successrateS");
  successRateText_ = findCtrl("compositeBox.statictext.successrate");
  const char* tips[3] = {"compositeBox.celltip1", "compositeBox.celltip2", "compositeBox.celltip3"};
  for (int i = 0; i < 3; ++i) cellTips_[i] = findCtrl(tips[i]);
  plusSign_ = findCtrl("compositeBox.plussign");
  if (auto* log = dynamic_cast<orvix::engine::GUI_editlog*>(descText_.get()))
    log->setAutoScroll(false);
  if (itemCell_) {
    itemCell_->setCanDrag(true);
    itemCell_->setAcceptDrag(true);
    // Places 0 and 1 are drawn from cellSlot_ and place 2 from extraSlot_; setMode lowers the
    // count to 2 for mode 4.
    itemCell_->setItemCount(3);
    itemCell_->setItemColor(GUI_cell::kCornerRT, kLabelColour, -1);
  }
  if (resultCell_) {
    resultCell_->setCanDrag(true);
    resultCell_->setItemCount(1);
    resultCell_->setItemColor(GUI_cell::kCornerRT, kLabelColour, -1);
  }
  // The default stands unless the price control's fourth rect value is positive: 20 gives icons of
  // 20, 0 leaves 16.
  iconSize_ = kDefaultIconSize;
  const orvix::engine::DlgCtrlDetail* detail =
      priceText_ ? GetDlgCtrlDetail(priceText_.get()) : nullptr;
  if (detail != nullptr && detail->rect[3] > 0) iconSize_ = detail->rect[3];
  orvix::engine::CDlgMgr::instance().registerName(this);
  clearAll();
}

orvix::engine::Widget* CDlgCompositeBox::cellTip(int32_t index) const {
  return index >= 0 && index < 3 ? cellTips_[index].get() : nullptr;
}

// Works in two passes: a common state is set first, then the switch changes what the mode needs.
// Without the first pass a mode would inherit from the one before: mode 4 leaves two places and a
// hidden third caption, and a following mode 0 needs both back.
void CDlgCompositeBox::setMode(int32_t mode) {
  clearAll();
  mode_ = mode;
  setShown(priceNameLabel_.get(), false);
  setShown(priceText_.get(), false);
  if (itemCell_) itemCell_->setItemCount(3);
  setShown(plusSign_.get(), true);
  setShown(cellTips_[1].get(), true);
  setShown(cellTips_[2].get(), true);
  // This range test guards the table index below. A number outside 0 to 11 is still stored in
  // mode_, and the switch then falls to its default.
  if (mode < 0 || mode > 11) {
    setText(titleText_.get(), "Do not use this mode!!!");
  } else if (const ModeTexts& texts = kModeTexts[mode]; texts.title != nullptr) {
    setText(titleText_.get(), text(texts.title));
    setText(descText_.get(), text(texts.description));
    setText(cellTips_[0].get(), text(texts.tip1));
    setText(cellTips_[1].get(), text(texts.tip2));
  }
  switch (mode) {
    case 0:
    case 1:
    case 2:
      setShown(priceNameLabel_.get(), true);
      setShown(priceText_.get(), true);
      break;
    case 4:
      setShown(priceNameLabel_.get(), true);
      setShown(priceText_.get(), true);
      if (itemCell_) itemCell_->setItemCount(2);
      setShown(cellTips_[2].get(), false);
      break;
    case 5:
    case 7:
    case 8:
    case 9:
    case 10: setShown(cellTips_[2].get(), false); break;
    case kCompoundMode:
      setText(cellTips_[2].get(), text("EVOLUTION_ITEM"));
      setShown(priceNameLabel_.get(), true);
      setShown(priceText_.get(), true);
      setShown(successRateNameText_.get(), true);
      setShown(successRateText_.get(), true);
      setShown(resultCell_.get(), false);
      break;
    default: break;
  }
  // One layout pass after the switch, since the place count may have been set twice by then, to 3
  // and then to 2.
  if (itemCell_) itemCell_->updateLayout();
}

// Returns the box to no ingredients, no result and price 0, but keeps mode_. The locks must go
// first: the slot numbers are the box's record of what it locked, and the lines after overwrite
// them.
void CDlgCompositeBox::clearAll() {
  for (int cell = 0; cell < 2; ++cell)
    if (cellKind_[cell] == kItemKind) unlockSlot(cellSlot_[cell]);
  // The third place has no kind of its own; redrawCell reads it as an inventory slot, so it is
  // unlocked without a kind test. The two cells need that test because a pet cell holds a pet
  // index: pet 2 would otherwise unlock inventory slot 2.
  unlockSlot(extraSlot_);
  cellSlot_[0] = cellSlot_[1] = kEmpty;
  cellKind_[0] = cellKind_[1] = kItemKind;
  extraSlot_ = kEmpty;
  resultSlot_ = kEmpty;
  resultKind_ = kItemKind;
  if (itemCell_) itemCell_->clearItems();
  if (resultCell_) resultCell_->clearItems();
  if (okButton_) okButton_->setEnable(false);
  setText(successRateText_.get(), "0");
  // Zeroed before showPrice, which formats the member's current value.
  price_ = 0;
  showPrice();
}

// Clears in both directions: hiding releases the locked items, and showing starts from empty
// cells. The NPC contact ends on hiding alone.
void CDlgCompositeBox::Show(bool show, bool withSound) {
  if (!show) {
    if (client::characters::CClientCharUser* user = inventory_steps::user()) user->npcContactOver();
  }
  clearAll();
  CDlgBase::Show(show, withSound);
}

// Hides through the base class on purpose of the contact: this class's own Show would end it, and
// the NPC dialog shown next continues it. Bypassing that Show also bypasses its clearing, hence
// the explicit clearAll.
void CDlgCompositeBox::refreshComposite() {
  CDlgBase::Show(false, true);
  clearAll();
  if (CDlgNPC* npc = CDlgNPC::existing()) {
    npc->restoreContent();
    npc->Show(true, true);
  }
}

// ---- locks ----

void CDlgCompositeBox::unlockSlot(uint8_t slot) {
  if (slot == kEmpty) return;
  if (CDlgItem* items = CDlgItem::existing()) items->setInvItemIsLock(slot, false);
}

void CDlgCompositeBox::lockSlot(uint8_t slot) {
  if (slot == kEmpty) return;
  if (CDlgItem* items = CDlgItem::existing()) items->setInvItemIsLock(slot, true);
}

// ---- texts ----

void CDlgCompositeBox::showPrice() {
  if (!priceText_) return;
  // The control's type picks the format: an edit log receives the money string built with
  // iconSize_, any other control the plain digits.
  if (dynamic_cast<orvix::engine::GUI_editlog*>(priceText_.get()) != nullptr) {
    std::string coins;
    cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(price_), coins, iconSize_);
    priceText_->setCaptionString(coins);
  } else {
    priceText_->setCaptionString(std::to_string(price_));
  }
}

// Takes a fraction, not a percentage. The finite test must precede the clamp: comparisons with NaN
// are false, so the clamp would not catch it, and positive infinity would come out as 100%.
void CDlgCompositeBox::showRate(double fraction) {
  // A rate that is no finite number reads as the least one.
  if (!std::isfinite(fraction)) fraction = 0.01;
  // Held between 0.01 and 1: 0 shows as 1.00%, 0.355 as 35.50% and 1.7 as 100.00%.
  const auto held = static_cast<float>(std::clamp(fraction, 0.01, 1.0));
  showRateText(static_cast<double>(held) * 100.0);
}

// Takes the percentage itself and does no clamping; showRate does that before calling.
void CDlgCompositeBox::showRateText(double percent) {
  char line[32];
  std::snprintf(line, sizeof line, "%0.2f%%", percent);
  setText(successRateText_.get(), line);
}

// Writes the same bare 0 as clearAll, a text showRate cannot produce because its least value is
// 1.00%.
void CDlgCompositeBox::zeroRate() { setText(successRateText_.get(), "0"); }

// ---- cells ----

const zephrin::Item* CDlgCompositeBox::itemOf(uint8_t slot) const {
  const CDlgItem* items = CDlgItem::existing();
  const zephrin::Item* item = items != nullptr ? items->GetInvItem(slot) : nullptr;
  // An entry with id 0 counts as an empty slot, so callers have one null test for no item dialog,
  // no entry and an empty entry.
  return item != nullptr && item->nID != 0 ? item : nullptr;
}

const zephrin::ItemInfoBase* CDlgCompositeBox::infoOf(const zephrin::Item* item) {
  return item != nullptr ? cvdata::ItemDBClient::instance().getItemInfo(item->nID) : nullptr;
}

client::characters::ClientPetData* CDlgCompositeBox::petOf(uint8_t index) {
  CDlgPet* pets = CDlgPet::existing();
  // Null without a pet dialog, so a pet cell is then left blank by the redraws.
  return pets != nullptr ? pets->table().pet(index) : nullptr;
}

// Removes the old picture before any test, so a cell whose slot was emptied ends up blank.
// Ingredients are drawn without counts; the result cell shows them.
void CDlgCompositeBox::redrawCell(uint8_t cell) {
  if (!itemCell_) return;
  itemCell_->removeItem(cell);
  if (cell == 2) {
    if (const zephrin::Item* item = itemOf(extraSlot_)) showItem(*itemCell_, 2, *item, false);
    return;
  }
  if (cell > 1 || cellSlot_[cell] == kEmpty) return;
  if (cellKind_[cell] == kPetKind) {
    if (const client::characters::ClientPetData* pet = petOf(cellSlot_[cell]))
      showPet(*itemCell_, cell, pet->petData._nMobID);
  } else if (const zephrin::Item* item = itemOf(cellSlot_[cell])) {
    showItem(*itemCell_, cell, *item, false);
  }
}

void CDlgCompositeBox::redrawResult() {
  if (!resultCell_) return;
  resultCell_->clearItems();
  if (resultSlot_ == kEmpty) return;
  if (resultKind_ == kPetKind) {
    if (const client::characters::ClientPetData* pet = petOf(resultSlot_))
      showPet(*resultCell_, 0, pet->petData._nMobID);
  } else if (const zephrin::Item* item = itemOf(resultSlot_)) {
    showItem(*resultCell_, 0, *item, true);
  }
}

void CDlgCompositeBox::updateOkButton() {
  if (!okButton_) return;
  // Mode 3 needs the first cell alone; the other modes depend on bothFilled.
  okButton_->setEnable(bothFilled() || (mode_ == 3 && cellSlot_[0] != kEmpty));
}

void CDlgCompositeBox::setResultItem(int32_t slot) {
  if (!isShow()) return;
  // The range is tested before the narrowing cast: 300 would otherwise become slot 44, and -1
  // would become 255. A slot without an item is stored as kEmpty, so redrawResult leaves the cell
  // blank.
  resultSlot_ = slot >= 0 && slot < 255 && itemOf(static_cast<uint8_t>(slot)) != nullptr
                    ? static_cast<uint8_t>(slot)
                    : kEmpty;
  resultKind_ = kItemKind;
  redrawResult();
}

void CDlgCompositeBox::setResultPet(int32_t pet) {
  if (!isShow()) return;
  // Same range rule as for items, but the number is an index into the pet table, and resultKind_
  // tells redrawResult to read it that way.
  resultSlot_ = pet >= 0 && pet < 255 && petOf(static_cast<uint8_t>(pet))
                    ? static_cast<uint8_t>(pet)
                    : kEmpty;
  resultKind_ = kPetKind;
  redrawResult();
}

// Draws icon 0 directly while resultSlot_ stays kEmpty, so a later redrawResult wipes the picture.
// Unlike the two setters above, it also acts while the box is hidden.
void CDlgCompositeBox::setResultFailed() {
  resultSlot_ = kEmpty;
  if (!resultCell_) return;
  resultCell_->clearItems();
  showIcon(*resultCell_, 0, 0, 0, false);
}

}  // namespace client::dialogs
