// The player trade's model: creation and binding, the start and the
// reset of a trade, the queries of the offered slots and the cells.
#include <string>

#include "client/characters/client_char_user.h"
#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/data/text_format.h"
#include "client/dialogs/dialog_neighbours.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_trade_player.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/item_kinds.h"
#include "orvix/engine/gui/dialog_manager.h"
#include "orvix/engine/gui/msgbox.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using orvix::engine::GUI_cell;

namespace {

// The title's room (the label keeps 255 characters).
constexpr size_t kTitleBytes = 255;

template <class Control>
Control* bound(orvix::engine::CDlgBase& dialog, const char* name) {
  return dynamic_cast<Control*>(dialog.findCtrl(name));
}

const char* text(const char* key) { return cvdata::StringRes::instance().getString(key); }

// An item's cell: its icon, the count of a stack or the uses of a charged
// kind, and the star text of equipment.
void showItem(GUI_cell& cell, int32_t index, const zephrin::Item& item) {
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(item.nID);
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type->wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  ItemNumber number;
  // The first matching kind decides the number. A stackable kind whose maximum is 20 shows its
  // count, say 5; one whose maximum is 1 fails the first test and can still show its uses if it is
  // a charged kind. A charged item whose wCurrEndureMax is 1 gets no number of its own, and
  // neither does an item that matches neither test: both keep the default ItemNumber.
  if (isStackableKind(*type) && type->wCountOrEndureMax >= 2)
    number = {item.wCountOrEndure, true};
  else if (isChargedKind(*type) && item.wCurrEndureMax != 1)
    number = {static_cast<int32_t>(item.numberOfUses()), true};
  cell.setItem(icon.file.c_str(), iconRect, number.value, number.shown, index, noImage, 0);
  cell.setItemTextRT(index, isEquipmentKind(*type) ? text("STRING_STAR0") : "");
}

// A pet's icon comes from its mob record, and the number is passed as 0 with its shown flag false,
// so a pet place never carries a count.
void showPet(GUI_cell& cell, int32_t index, int32_t mobId) {
  const cvdata::MobInfoClient& mob =
      cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(mobId));
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(mob.icon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  cell.setItem(icon.file.c_str(), iconRect, 0, false, index, noImage, 0);
}

}  // namespace

CDlgTradePlayer::~CDlgTradePlayer() = default;

bool CDlgTradePlayer::OnCreate(bool show, bool topMost) {
  return Create(FamilyLayoutPath().c_str(), show, topMost);
}

// Binding comes first and resetTrade() last, because the reset writes captions, enable states and
// empty cells into the controls bound here.
void CDlgTradePlayer::onInitDlg() {
  selfGoldEdit_ = bound<orvix::engine::GUI_edit>(*this, "tradeplayer.edit.selfgold");
  selfItemCell_ = bound<GUI_cell>(*this, "tradeplayer.cell.selfitem");
  selfPetCell_ = bound<GUI_cell>(*this, "tradeplayer.cell.selfpet");
  selfGoodsCheckbox_ =
      bound<orvix::engine::GUI_checkbox>(*this, "tradeplayer.checkbox.selfgoodsconfirm");
  targetGoldText_ = findCtrl("tradeplayer.edit.targetgold");
  targetItemCell_ = bound<GUI_cell>(*this, "tradeplayer.cell.targetitem");
  targetPetCell_ = bound<GUI_cell>(*this, "tradeplayer.cell.targetpet");
  targetGoodsLabel_ =
      bound<orvix::engine::GUI_label>(*this, "tradeplayer.label.targetgoodsconfirm");
  targetOkLabel_ = bound<orvix::engine::GUI_label>(*this, "tradeplayer.label.targetok");
  okButton_ = bound<orvix::engine::GUI_button>(*this, "tradeplayer.button.ok");
  titleLabel_ = bound<orvix::engine::GUI_label>(*this, "tradeplayer.label.title");
  // Only the user's own two cells are made draggable and open to drops; the partner's cells are
  // left out of the loop because their contents follow the partner's offer.
  for (GUI_cell* cell : {selfItemCell_.get(), selfPetCell_.get()}) {
    if (cell == nullptr) continue;
    cell->setCanDrag(true);
    cell->setAcceptDrag(true);
  }
  // The cells get the same place counts that the refresh methods and tooltips use as bounds, so a
  // trade place and a cell index are the same number.
  if (selfItemCell_) selfItemCell_->setItemCount(kItemSlots);
  if (targetItemCell_) targetItemCell_->setItemCount(kItemSlots);
  if (selfPetCell_) selfPetCell_->setItemCount(kPetSlots);
  if (targetPetCell_) targetPetCell_->setItemCount(kPetSlots);
  // The default stands unless the layout gives a positive fourth rect value: 16 there makes the
  // icon size 16, while 0 or a negative value keeps the default. The sign test also keeps a
  // negative number out of the unsigned cast.
  goldIconSize_ = kDefaultGoldIconSize;
  const orvix::engine::DlgCtrlDetail* detail =
      targetGoldText_ ? GetDlgCtrlDetail(targetGoldText_.get()) : nullptr;
  // This branch is also taken when the gold control itself was not found, since detail is null
  // then too.
  if (detail == nullptr)
    orvix::kernel::LogError(
        "[CDlgTradePlayer::onInitDlg] GetDlgCtrlDetail(_lpEdtTargetGold) return NULL\r\n");
  else if (detail->rect[3] > 0)
    goldIconSize_ = static_cast<uint32_t>(detail->rect[3]);
  orvix::engine::CDlgMgr::instance().registerName(this);
  resetTrade();
}

// ---- the trade's life ----

void CDlgTradePlayer::startTrade(const std::string& /*userName*/, const std::string& partnerName,
                                 const orvix::kernel::bxMPID& partner) {
  // The reset has to come before the title and the partner's id are set, because it blanks both.
  // It also destroys the request box and drops whatever the last trade left in the slots.
  resetTrade();
  if (titleLabel_) {
    std::string title;
    cvdata::FormatChecked(title, kTitleBytes, text("TRADEPLAYER_TITLE"), {partnerName.c_str()});
    titleLabel_->setCaption(title.c_str());
  }
  partnerId_ = partner;
}

// The box is held through a handle, and resetTrade() destroys it through that handle, so a box
// given here lasts no longer than the next reset.
void CDlgTradePlayer::setRequestBox(orvix::engine::CMsgBox* box) {
  requestBox_ = orvix::engine::DialogHandle(box);
}

orvix::engine::CMsgBox* CDlgTradePlayer::requestBox() const {
  // Null when the handle has no dialog or when the dialog it holds is not a message box.
  return dynamic_cast<orvix::engine::CMsgBox*>(requestBox_.get());
}

// Brings the model and the controls back to the state of no trade. It does not hide the window,
// and it can run with no user, no inventory dialog or missing controls, since each of these is
// tested on the way.
void CDlgTradePlayer::resetTrade() {
  requestBox_.destroy();
  selfConfirmed_ = targetConfirmed_ = selfGoodsConfirmed_ = targetGoodsConfirmed_ = 0;
  // The remembered amount and the edit field below both return to 0 together, so that they agree
  // when the next trade begins.
  lastSentGold_ = 0;
  targetGold_ = 0;
  if (titleLabel_) titleLabel_->setCaption("");
  if (selfGoldEdit_) selfGoldEdit_->setCaptionF("%d", 0);
  for (GUI_cell* cell :
       {selfItemCell_.get(), selfPetCell_.get(), targetItemCell_.get(), targetPetCell_.get()})
    if (cell != nullptr) cell->clearItems();
  partnerId_ = {};
  showTargetGold();
  if (targetGoldText_) targetGoldText_->setEnable(false);
  if (okButton_) okButton_->setEnable(false);
  if (selfGoodsCheckbox_) {
    selfGoodsCheckbox_->setEnable(true);
    selfGoodsCheckbox_->setChecked(false);
  }
  // Called directly because setSelfGoodsConfirm(false) returns at once when the flag is already 0,
  // as it is by now, and would repaint nothing.
  showNotConfirmed();
  if (targetGoodsLabel_) targetGoodsLabel_->setEnable(false);
  if (targetOkLabel_) targetOkLabel_->setEnable(false);
  client::characters::CClientCharUser* user = inventory_steps::user();
  // The offered slots are unlocked whether or not the user is still in the
  // trade: a slot the server offered outside one stays locked otherwise.
  if (CDlgItem* items = CDlgItem::existing())
    for (const uint8_t slot : selfItemSlots_)
      if (slot != kNone) items->setInvItemIsLock(slot, false);
  if (user != nullptr && user->_bTradeFlag != 0) {
    // Show(false) sends its close request only while this flag is set, so hiding the window after
    // a reset sends none.
    user->_bTradeFlag = 0;
    DialogNeighbours& neighbours = Neighbours();
    // Unlike the item slots above, the pets are unlocked and the busy state is ended only if the
    // trade flag was set.
    for (const uint8_t pet : selfPetSlots_)
      if (pet != kNone) neighbours.tradePetLock(pet, false);
    neighbours.tradePetsBusy(false);
  }
  for (zephrin::Item& item : targetItems_) item.clear();
  // The offered slots may be forgotten only now: the unlocking loops above read selfItemSlots_ and
  // selfPetSlots_ to learn what to release.
  selfItemSlots_.fill(kNone);
  for (uint8_t slot = 0; slot < kPetSlots; ++slot) clearTargetPet(slot);
  selfPetSlots_.fill(kNone);
  if (user != nullptr) user->cleanPetClassExt_Trade(-1);
}

// A free partner pet place is marked by _cPos being kNone, not by a zero mob id. The mark is set
// after the record is replaced, because the cell refresh and the tooltip both test it.
void CDlgTradePlayer::clearTargetPet(uint8_t petSlot) {
  if (petSlot >= kPetSlots) return;
  targetPets_[petSlot] = client::characters::ClientPetData{};
  targetPets_[petSlot].petData._cPos = kNone;
}

void CDlgTradePlayer::hide() {
  // Does nothing when there is no dialog. Otherwise it takes the full path of Show(false),
  // including the inventory, the pet dialog and the close request.
  if (CDlgTradePlayer* trade = existing()) trade->Show(false, true);
}

// ---- queries ----

bool CDlgTradePlayer::usableSelfSlot(uint8_t tradeSlot) const {
  // True when the place holds an inventory slot inside the current room. With a room count of 30,
  // a stored 12 is usable and a stored 30 is not.
  return tradeSlot < kItemSlots && selfItemSlots_[tradeSlot] < CDlgItem::getInvRoomCount();
}

// A plain comparison with the stored values: asking for kNone answers true while some place is
// empty, so a real slot is expected. The same holds for isPetInTrade().
bool CDlgTradePlayer::isInventorySlotInTrade(uint8_t slot) const {
  for (const uint8_t offered : selfItemSlots_)
    if (offered == slot) return true;
  return false;
}

bool CDlgTradePlayer::isPetInTrade(uint8_t petIndex) const {
  for (const uint8_t offered : selfPetSlots_)
    if (offered == petIndex) return true;
  return false;
}

// Free means not usable, so a place whose stored slot lies outside the inventory's room is offered
// again as well. A full trade gives kNone.
uint8_t CDlgTradePlayer::firstFreeTradeSlot() const {
  for (uint8_t slot = 0; slot < kItemSlots; ++slot)
    if (!usableSelfSlot(slot)) return slot;
  return kNone;
}

bool CDlgTradePlayer::isUserSide(const orvix::kernel::bxMPID& owner) {
  const client::characters::CClientCharUser* user = inventory_steps::user();
  // Without a user the answer is false, the same as for the partner's id.
  return user != nullptr && user->MPID == owner;
}

// ---- cells ----

void CDlgTradePlayer::refreshSelfItemCell(uint8_t tradeSlot) {
  if (!selfItemCell_ || tradeSlot >= kItemSlots) return;
  const CDlgItem* items = CDlgItem::existing();
  // The user's side keeps slot numbers only, so the item is read from the inventory at each
  // refresh. A missing inventory, an unusable place and an empty record all end in clearing the
  // place.
  const zephrin::Item* record = items != nullptr && usableSelfSlot(tradeSlot)
                                    ? items->GetInvItem(selfItemSlots_[tradeSlot])
                                    : nullptr;
  if (record == nullptr || record->nID == 0) {
    selfItemCell_->removeItem(tradeSlot);
    return;
  }
  showItem(*selfItemCell_, tradeSlot, *record);
}

void CDlgTradePlayer::refreshTargetItemCell(uint8_t tradeSlot) {
  if (!targetItemCell_ || tradeSlot >= kItemSlots) return;
  const zephrin::Item& item = targetItems_[tradeSlot];
  // Both 0 and kNone count as no item here; the tooltip code makes the same test.
  if (item.nID == 0 || item.nID == kNone) {
    targetItemCell_->removeItem(tradeSlot);
    return;
  }
  showItem(*targetItemCell_, tradeSlot, item);
}

void CDlgTradePlayer::refreshSelfPetCell(uint8_t petSlot) {
  if (!selfPetCell_ || petSlot >= kPetSlots) return;
  // The mob id is asked for only when a pet is offered, so kNone is never passed on as a pet
  // index.
  const int32_t mob =
      selfPetSlots_[petSlot] != kNone ? Neighbours().tradePetMobId(selfPetSlots_[petSlot]) : 0;
  if (selfPetSlots_[petSlot] == kNone) {
    selfPetCell_->removeItem(petSlot);
    return;
  }
  showPet(*selfPetCell_, petSlot, mob);
}

void CDlgTradePlayer::refreshTargetPetCell(uint8_t petSlot) {
  if (!targetPetCell_ || petSlot >= kPetSlots) return;
  const zephrin::PetData& pet = targetPets_[petSlot].petData;
  if (pet._cPos == kNone) {
    targetPetCell_->removeItem(petSlot);
    return;
  }
  showPet(*targetPetCell_, petSlot, pet._nMobID);
}

// The caption does not follow targetGold_ by itself, so this must be called after the amount
// changes, as resetTrade() does.
void CDlgTradePlayer::showTargetGold() {
  if (!targetGoldText_) return;
  std::string shown;
  cvdata::StringRes::instance().getMoneyString(static_cast<int32_t>(targetGold_), shown,
                                               static_cast<int32_t>(goldIconSize_));
  targetGoldText_->setCaption(shown.c_str());
}

}  // namespace client::dialogs
