// The own stall's goods: choosing a place, the typed price, moves, taking
// goods off (keeping the last taken-off entry of the place) and the cells.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/data/icon_res.h"
#include "client/data/item_db.h"
#include "client/data/mob_db.h"
#include "client/data/string_res.h"
#include "client/dialogs/character/pet_dialog.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/dialogs/items/dlg_stall.h"
#include "client/dialogs/items/typed_number.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/item_kinds.h"
#include "orvix/kernel/logger.h"

namespace client::dialogs {

using inventory_steps::hint;

namespace {

// The first free entry, or the target when it is free and may be taken.
template <size_t N>
uint8_t choosePlace(const std::array<CDlgStall::Entry, N>& entries, uint8_t place, bool anyPlace) {
  // A taken or out-of-range target is not refused; the search falls back to the first free place.
  // With places 0 and 1 taken, target 1 gives 2, while a free target 5 gives 5. A full grid gives
  // kNone.
  if (!anyPlace && place < N && entries[place].price == 0) return place;
  for (uint8_t i = 0; i < N; ++i)
    if (entries[i].price == 0) return i;
  return CDlgStall::kNone;
}

template <size_t N>
bool moveEntry(std::array<CDlgStall::Entry, N>& entries, uint8_t from, uint8_t to) {
  if (from >= N || to >= N || from == to || entries[from].price == 0) return false;
  // Goods at both places change places; otherwise the goods move and
  // their place becomes free.
  std::swap(entries[from], entries[to]);
  // After the swap this place holds what was at the target. If that was free, the whole entry is
  // set anew so that no old slot stays behind.
  if (entries[from].price == 0) entries[from] = CDlgStall::Entry{};
  // The swap carried the place numbers along, so both are written again. Moving price 50, slot 7
  // from place 2 to a free place 5 leaves {50, 5, 7} at 5 and a free entry numbered 2.
  entries[from].place = from;
  entries[to].place = to;
  return true;
}

CDlgPet* pets() { return CDlgPet::existing(); }

}  // namespace

// First of two steps: it remembers kind, slot and place, and onPriceEntered enters the goods.
// Nothing is locked yet. An unknown kind or a full grid returns false and keeps the former
// pending_.
bool CDlgStall::prepareGoods(uint8_t kind, uint8_t slot, uint8_t place, bool anyPlace) {
  uint8_t chosen = kNone;
  if (kind == kKindItem)
    chosen = choosePlace(items_, place, anyPlace);
  else if (kind == kKindPet)
    chosen = choosePlace(pets_, place, anyPlace);
  if (chosen == kNone) return false;
  pending_ = {kind, slot, chosen};
  return true;
}

bool CDlgStall::onPriceEntered(const std::string& text) {
  const TypedNumber typed = ReadTypedNumber(text);
  // The sign is tested before the cast, which would turn -1 into 4294967295. A price of exactly
  // kMostPrice is accepted.
  if (!typed.fits || typed.value < 0 || static_cast<uint32_t>(typed.value) > kMostPrice) {
    hint("STRING_STALL_PRICE_OVER");
    return false;
  }
  // 0 cannot be a price, since it marks a free place: the goods would count as absent everywhere.
  // A refusal leaves pending_ alone, so another price can be typed for the same goods.
  if (typed.value == 0) {
    hint("STRING_STALL_PRICE");
    return false;
  }
  const auto price = static_cast<uint32_t>(typed.value);
  if (pending_.kind == kKindItem && pending_.place < kItemPlaces) {
    // The lock belongs to the inventory slot and lasts until removeItemGoods or reset lifts it.
    if (CDlgItem* items = CDlgItem::existing()) items->setInvItemIsLock(pending_.slot, true);
    items_[pending_.place] = {price, pending_.place, pending_.slot};
    refreshItemCell(pending_.place);
    return true;
  }
  if (pending_.kind == kKindPet && pending_.place < kPetPlaces) {
    if (CDlgPet* dialog = pets()) dialog->table().setStallLock(pending_.slot, true);
    pets_[pending_.place] = {price, pending_.place, pending_.slot};
    refreshPetCell(pending_.place);
    return true;
  }
  return false;
}

// The locks need no change, because each slot number travels with its entry.
void CDlgStall::moveItemGoods(uint8_t from, uint8_t to) {
  if (!moveEntry(items_, from, to)) return;
  refreshItemCell(from);
  refreshItemCell(to);
}

void CDlgStall::movePetGoods(uint8_t from, uint8_t to) {
  if (!moveEntry(pets_, from, to)) return;
  refreshPetCell(from);
  refreshPetCell(to);
}

void CDlgStall::removeItemGoods(uint8_t place) {
  if (place >= kItemPlaces || items_[place].price == 0) return;
  // The slot is read for unlocking, and the entry copied to lastItems_, before the place is
  // emptied; afterwards both would find slot 0.
  if (CDlgItem* items = CDlgItem::existing()) items->setInvItemIsLock(items_[place].slot, false);
  lastItems_[place] = items_[place];
  items_[place] = Entry{0, place, 0};
  refreshItemCell(place);
}

void CDlgStall::removePetGoods(uint8_t place) {
  if (place >= kPetPlaces || pets_[place].price == 0) return;
  // Pets are locked in the pet dialog's table, not in the inventory, so the lock is lifted there.
  if (CDlgPet* dialog = pets()) dialog->table().setStallLock(pets_[place].slot, false);
  lastPets_[place] = pets_[place];
  pets_[place] = Entry{0, place, 0};
  refreshPetCell(place);
}

bool CDlgStall::removeItemGoodsBySlot(uint8_t slot) {
  for (uint8_t place = 0; place < kItemPlaces; ++place) {
    // The price has to be tested too: emptied entries have slot 0, and a search for slot 0 would
    // otherwise stop at a free place.
    if (items_[place].price == 0 || items_[place].slot != slot) continue;
    removeItemGoods(place);
    return true;
  }
  return false;
}

// Returns false when no priced pet uses the slot, in which case nothing changes.
bool CDlgStall::removePetGoodsBySlot(uint8_t slot) {
  for (uint8_t place = 0; place < kPetPlaces; ++place) {
    if (pets_[place].price == 0 || pets_[place].slot != slot) continue;
    removePetGoods(place);
    return true;
  }
  return false;
}

void CDlgStall::refreshItemCell(uint8_t place) {
  if (!itemCell_ || place >= kItemPlaces) return;
  if (items_[place].price == 0) {
    itemCell_->removeItem(place);
    return;
  }
  const CDlgItem* items = CDlgItem::existing();
  const zephrin::Item* record = items != nullptr ? items->GetInvItem(items_[place].slot) : nullptr;
  if (record == nullptr || record->nID == 0) return;
  const zephrin::ItemInfoClient* type = cvdata::ItemDBClient::instance().getItemInfo(record->nID);
  if (type == nullptr) return;
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(type->wIcon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  int32_t number = 0;
  bool numbered = false;
  bool charged = false;
  // A stack of 20 shows 20, a single piece shows no number. Charged items show their remaining
  // uses instead, unless wCurrEndureMax is 1.
  if (isStackableKind(*type) && record->wCountOrEndure > 1) {
    number = record->wCountOrEndure;
    numbered = true;
  } else if (isChargedKind(*type) && record->wCurrEndureMax != 1) {
    number = static_cast<int32_t>(record->numberOfUses());
    numbered = charged = true;
  }
  itemCell_->setItem(icon.file.c_str(), iconRect, number, numbered, place, noImage, 0);
  // Uses in green, the star text in the grid's yellow.
  const int32_t green[4] = {0, 255, 0, 255};
  const int32_t yellow[4] = {255, 255, 0, 255};
  // Set on each refresh, because the cell may have held goods of the other sort before and would
  // keep their colour.
  itemCell_->setItemColor(orvix::engine::GUI_cell::kCornerRT, charged ? green : yellow, place);
  itemCell_->setItemTextRT(
      place, isEquipmentKind(*type) ? cvdata::StringRes::instance().getString("STRING_STAR0") : "");
}

void CDlgStall::refreshPetCell(uint8_t place) {
  if (!petCell_ || place >= kPetPlaces) return;
  const CDlgPet* dialog = pets();
  const ClientPetData* pet = pets_[place].price != 0 && dialog != nullptr
                                 ? dialog->table().pet(pets_[place].slot)
                                 : nullptr;
  // Null covers a free place, a missing pet dialog and a slot without a pet; in each case the cell
  // is emptied.
  if (pet == nullptr) {
    petCell_->removeItem(place);
    return;
  }
  const cvdata::MobInfoClient& mob =
      cvdata::CMobDB::instance().getMobInfo(static_cast<uint32_t>(pet->petData._nMobID));
  const cvdata::IconEntry& icon = cvdata::CIconRes::instance().GetIcon(mob.icon);
  const int32_t iconRect[4] = {icon.left, icon.top, icon.width, icon.height};
  const int32_t noImage[4] = {-1, -1, -1, -1};
  petCell_->setItem(icon.file.c_str(), iconRect, 0, false, place, noImage, 0);
}

}  // namespace client::dialogs
