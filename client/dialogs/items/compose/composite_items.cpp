// The composite box's item side: what each mode lets into each cell,
// placing and taking out items, the price and the rate, the material
// match and the item descriptions' function slots.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <span>

#include <lua.h>
#include "client/bindings/item_functions.h"
#include "client/characters/client_char_user.h"

#include <luabind/luabind.hpp>

#include "client/data/item_db.h"
#include "client/dialogs/items/composite_box.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/scripts/table_function.h"
#include "items/inventory/inventory_message_steps.h"
#include "items/inventory/item_kinds.h"
#include "items/inventory/item_manager_calls.h"
#include "script/lua_manager.h"
#include "script/script_call.h"

#include "zephrin/formula_manager.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace client::dialogs {

using inventory_steps::hint;

namespace {

// These are function ids, searched for in an item description's functionId list; their x and y
// values carry the amounts and the match conditions.
constexpr uint16_t kQualityMaterial = 61;
constexpr uint16_t kHoleMaterial = 62;
constexpr uint16_t kGemMaterial = 63;
constexpr uint16_t kUpgradeLuck = 96;
constexpr uint16_t kHoleLuck = 97;
constexpr uint16_t kEmbedLuck = 98;
constexpr uint16_t kSafeUpgrade = 101;
constexpr uint16_t kSafeHole = 107;
constexpr uint16_t kSafeEmbed = 108;
constexpr uint16_t kBreakGuard = 132;
constexpr uint32_t kMountBit = 0x800;
// Bits of _cRare, each of which closes the item to one group of modes: kNoHoles mode 1, kNoGems
// modes 2 and 3, kNoUpgrade modes 0 and 11.
constexpr uint8_t kNoHoles = 0x1;
constexpr uint8_t kNoGems = 0x2;
constexpr uint8_t kNoUpgrade = 0x4;
constexpr int32_t kTopQuality = 15;

// The material function of modes 0..11 (0: nothing goes into cell 1).
constexpr uint16_t kMaterialOf[12] = {61, 62, 63, 0, 70, 90, 0, 91, 92, 93, 94, 419};

// In these modes cell 0 takes no items, only pets.
bool isPetMode(int32_t mode) { return mode >= 5 && mode <= 10; }

void hintIf(bool hints, const char* key) {
  if (hints) hint(key);
}

// A hole value of 0 means no hole, 1 an empty hole and more than 1 a set gem. Values 1, 5, 0, 0
// thus give two holes, one gem and one empty hole.
int32_t holesMade(const zephrin::Item& item) {
  int32_t n = 0;
  for (uint32_t i = 0; i < 4; ++i) n += item.hole(i) != 0 ? 1 : 0;
  return n;
}
int32_t gemsSet(const zephrin::Item& item) {
  int32_t n = 0;
  for (uint32_t i = 0; i < 4; ++i) n += item.hole(i) > 1 ? 1 : 0;
  return n;
}
bool hasEmptyHole(const zephrin::Item& item) {
  for (uint32_t i = 0; i < 4; ++i)
    if (item.hole(i) == 1) return true;
  return false;
}

// ItemManager.getItemExtraQuality(slot); 0 when it cannot be asked.
int32_t extraQuality(uint8_t slot) {
  if (LuaManager::getInstance()->getCurrentState() == nullptr) return 0;
  int32_t quality = 0;
  orvix::script::ScriptCall("get rare in itemextra", [&](lua_State* L) {
    // Leaving here keeps quality at 0, the same answer as for a result that isn't a number.
    if (!client::scripts::pushTableFunction(L, "ItemManager", "getItemExtraQuality")) return;
    lua_pushinteger(L, slot);
    if (lua_pcall(L, 1, 1, 0) != 0) throw luabind::error(L);
    if (lua_type(L, -1) == LUA_TNUMBER) {
      const double number = lua_tonumber(L, -1);
      // Converting a NaN or an out-of-range double to an integer is undefined in C++, so both are
      // filtered first. A fraction is cut off: 3.7 becomes 3.
      if (std::isfinite(number) && number >= INT32_MIN && number <= INT32_MAX)
        quality = static_cast<int32_t>(number);
    }
  });
  return quality;
}

// One formula with one result; NaN when it gives none.
double formula(int32_t id, std::initializer_list<double> inputs) {
  // Starts as NaN so that a formula which writes nothing can be told from one that gives 0.
  double result = std::nan("");
  double* const results[1] = {&result};
  zephrin::FormulaManager::getInstance().getResult(
      id, std::span<const double>(inputs.begin(), inputs.size()), results);
  return result;
}

// Tells whether an item belongs in the extra cell for this mode. An item with kQualityMaterial is
// ruled out first, so one that carries both 61 and 96 is still treated as material in mode 0.
bool isExtraFor(int32_t mode, const zephrin::ItemInfoBase& info) {
  if (CDlgCompositeBox::isHaveFunc(info, kQualityMaterial)) return false;
  auto any = [&](std::initializer_list<uint16_t> functions) {
    for (uint16_t f : functions)
      if (CDlgCompositeBox::isHaveFunc(info, f)) return true;
    return false;
  };
  switch (mode) {
    case 0: return any({kUpgradeLuck, kSafeUpgrade, kBreakGuard});
    case 1: return any({kHoleLuck, kSafeHole, kBreakGuard});
    case 2: return any({kEmbedLuck, kSafeEmbed});
    default: return false;
  }
}

}  // namespace

// ---- descriptions ----

bool CDlgCompositeBox::isHaveFunc(const zephrin::ItemInfoBase& info, uint16_t function) {
  for (uint16_t id : info.functionId)
    if (id == function) return true;
  return false;
}

// Function ids and values are parallel lists of eight, and the first match wins. Without a match x
// and y stay untouched, so callers set them to 0 beforehand.
bool CDlgCompositeBox::getFuncValues(const zephrin::ItemInfoBase& info, uint16_t function,
                                     uint32_t& x, uint32_t& y) {
  for (int i = 0; i < 8; ++i) {
    if (info.functionId[i] != function) continue;
    x = info.valueX[i];
    y = info.valueY[i];
    return true;
  }
  return false;
}

int32_t CDlgCompositeBox::calcCompositeGold(int32_t slot, int32_t mode) {
  if (!CDlgItem::isValidInvSlot(slot)) return 0;
  return cvbind::calcCompositeGold(slot, mode);
}

// The second group depends on the pet: level 30 gives 80, and from level 50 on the result stays at
// 100. Other items give 0.
int32_t CDlgCompositeBox::evolutionRate(uint32_t itemId, int32_t petLevel) {
  switch (itemId) {
    case 16288:
    case 16289:
    case 16291: return 100;
    case 16286:
    case 16287:
    case 16290: return std::min(100, petLevel + 50);
    default: return 0;
  }
}

// ---- what goes where ----

bool CDlgCompositeBox::modeCheck(uint8_t kind, uint8_t slot, uint8_t cell, bool hints) {
  if (mode_ == kNoMode) return true;
  if (kind == kPetKind) {
    if (petOf(slot) == nullptr) return false;
    if (mode_ == 0 || mode_ == 1 || mode_ == 2 || mode_ == 4) return false;
    return mode_ == kCompoundMode || cell == 0;
  }
  return modeCheckItem(slot, cell, hints);
}

// Cell 0 takes equipment, cell 1 the mode's material, and cell 2 the evolution items of compound
// mode. Only the tests on equipment can show hints.
bool CDlgCompositeBox::modeCheckItem(uint8_t slot, uint8_t cell, bool hints) {
  const zephrin::Item* item = itemOf(slot);
  const zephrin::ItemInfoBase* info = infoOf(item);
  if (item == nullptr || info == nullptr) return false;
  if (cell == 1) {
    // scriptModeCheck stores a script's mode as given, so the range has to be tested before it
    // indexes the table.
    if (mode_ < 0 || mode_ > 11 || kMaterialOf[mode_] == 0) return false;
    return isHaveFunc(*info, kMaterialOf[mode_]);
  }
  if (cell >= 2)
    return mode_ == kCompoundMode && info->nID >= kFirstEvolutionItem &&
           info->nID <= kLastEvolutionItem;
  if (isPetMode(mode_)) return false;
  if (!isEquipmentKind(*info)) return false;
  return modeCheckObject(*item, *info, slot, hints);
}

bool CDlgCompositeBox::modeCheckObject(const zephrin::Item& item, const zephrin::ItemInfoBase& info,
                                       uint8_t slot, bool hints) {
  const bool mount = (info.nType & kMountBit) != 0;
  // Mode 11 and mounts go only with each other, so cases 0 and 11 below can share their tests.
  if (mode_ == 11 && !mount) return false;
  if (mount && mode_ != 11) return false;
  switch (mode_) {
    case 0:
    case 11:
      if ((info._cRare & kNoUpgrade) != 0) {
        hintIf(hints, "ITEM_LIMIT_UPDATE");
        return false;
      }
      // Asks the script function for the quality, which comes out as 0 if the script can't be
      // asked; the item then passes this test.
      if (extraQuality(slot) == kTopQuality) {
        hintIf(hints, "ERROR_COMPOSITE_TOPQUALITY");
        return false;
      }
      return true;
    case 1:
      if ((info._cRare & kNoHoles) != 0) {
        hintIf(hints, "ITEM_LIMIT_HOLE");
        return false;
      }
      if (holesMade(item) >= 4) {
        hintIf(hints, "ERROR_COMPOSITE_MAXHOLE");
        return false;
      }
      return true;
    case 2:
    case 3:
      if ((info._cRare & kNoGems) != 0) {
        hintIf(hints, "ITEM_LIMIT_EGEM");
        return false;
      }
      // Mode 2 needs a hole with value 1, while mode 3 needs at least one hole with a gem in it.
      if (mode_ == 2 && !hasEmptyHole(item)) {
        hintIf(hints, "ERROR_COMPOSITE_NOEMPTYHOLE");
        return false;
      }
      if (mode_ == 3 && gemsSet(item) == 0) {
        hintIf(hints, "STRING_ERROR_NO_GEM");
        return false;
      }
      return true;
    case 4:
      // Passes only while the item's current maximum is below that of its description: 80 against
      // 100 passes, 100 against 100 is refused.
      if (item.wCurrEndureMax >= info.wCountOrEndureMax) {
        hintIf(hints, "COMPOSITEBOX_MAXCURENDURE");
        return false;
      }
      return true;
    default: return false;
  }
}

// The mode is written into the box before any test and stays there after the call, whatever the
// answer. The cells are not changed.
bool CDlgCompositeBox::scriptModeCheck(int32_t kind, int32_t slot, int32_t cell, int32_t mode) {
  mode_ = mode;
  const bool pet = kind == kPetKind;
  // Slots from the scripts: the inventory's room, or a pet index 0..40.
  if (pet ? (slot < 0 || slot > 40) : !CDlgItem::isValidInvSlot(slot)) return false;
  // Tested before the cast, since cell 256 would otherwise be taken for cell 0.
  if (cell < 0 || cell > 255) return false;
  return modeCheck(pet ? kPetKind : kItemKind, static_cast<uint8_t>(slot),
                   static_cast<uint8_t>(cell), true);
}

// ---- placing ----

bool CDlgCompositeBox::placeExtra(uint8_t slot) {
  // The former extra is released only if it differs; dropping the same item again keeps its lock.
  if (extraSlot_ != slot) unlockSlot(extraSlot_);
  lockSlot(slot);
  extraSlot_ = slot;
  redrawCell(2);
  return true;
}

// Works from either side: given equipment it looks at the gem in cell 1, given a gem at the
// equipment in cell 0. With the other cell empty nothing is refused.
bool CDlgCompositeBox::gemRestrictionRefuses(const zephrin::ItemInfoBase& info) {
  uint32_t x = 0, y = 0;
  if (isEquipmentKind(info)) {
    const zephrin::ItemInfoBase* gem =
        cellKind_[1] == kItemKind ? infoOf(itemOf(cellSlot_[1])) : nullptr;
    // y is a mask of allowed nType bits, and 0 or 0xFFFFFFFF means no limit. With y at 0x6, an
    // nType of 0x2 is accepted and 0x8 is refused.
    return gem != nullptr && getFuncValues(*gem, kGemMaterial, x, y) && y != 0 && y != 0xFFFFFFFF &&
           (y & info.nType) == 0;
  }
  if (!getFuncValues(info, kGemMaterial, x, y) || y == 0 || y == 0xFFFFFFFF ||
      (y & info.nType) != 0)
    return false;
  const zephrin::ItemInfoBase* equipment =
      cellKind_[0] == kItemKind ? infoOf(itemOf(cellSlot_[0])) : nullptr;
  return equipment != nullptr && isEquipmentKind(*equipment) && (equipment->nType & y) == 0;
}

// Places an item from an inventory slot, where kEmpty as the cell lets the item decide. A refusal
// leaves the cells and locks unchanged.
bool CDlgCompositeBox::addItem(uint8_t slot, uint8_t cell) {
  // Cells from drops: only the three cells and "choose".
  if (cell > 2 && cell != kEmpty) return false;
  const zephrin::Item* item = itemOf(slot);
  const zephrin::ItemInfoBase* info = infoOf(item);
  if (item == nullptr || info == nullptr) return false;
  // Extras are recognised by function before the target is looked at, so one dropped on cell 0
  // still lands in the extra cell.
  if (isExtraFor(mode_, *info)) {
    placeExtra(slot);
    updateCostAndRate();
    return true;
  }
  if (cell == kEmpty) {
    // In compound mode an item without a target can only be an evolution item for cell 2; the
    // price is not recalculated on this path.
    if (mode_ == kCompoundMode) {
      if (!modeCheck(kItemKind, slot, 2, true)) return false;
      placeExtra(slot);
      showEvolutionRate();
      return true;
    }
    if (mode_ == 2 && gemRestrictionRefuses(*info)) {
      hint("STRING_ITEM_GEMLIMIT");
      return false;
    }
    cell = isEquipmentKind(*info) ? 0 : 1;
  }
  // Cell 2 is reached only by the extra and the evolution items.
  if (cell == 2) return false;
  if (!modeCheck(kItemKind, slot, cell, true)) return false;
  placeInCell(slot, kItemKind, cell);
  updateCostAndRate();
  return true;
}

// Expects a slot that has passed its checks, and keeps the rule that items in the cells have their
// inventory slots locked.
void CDlgCompositeBox::placeInCell(uint8_t slot, uint8_t kind, uint8_t cell) {
  const uint8_t other = cell == 0 ? 1 : 0;
  if (cellSlot_[other] == slot && cellKind_[other] == kind) {
    // The object already lies in the other cell: the cells change places.
    cellSlot_[other] = cellSlot_[cell];
    cellKind_[other] = cellKind_[cell];
    redrawCell(other);
  } else if (cellKind_[cell] == kItemKind) {
    unlockSlot(cellSlot_[cell]);
  }
  // Locking comes after the unlock above, so an item placed again in its own cell ends up locked.
  if (kind == kItemKind) lockSlot(slot);
  cellSlot_[cell] = slot;
  cellKind_[cell] = kind;
  redrawCell(cell);
  updateOkButton();
  // The last result no longer fits the new contents, so its cell is emptied.
  resultSlot_ = kEmpty;
  redrawResult();
}

void CDlgCompositeBox::removeFromCell(uint8_t cell) {
  if (cell > 2) return;
  if (cell == 2) {
    unlockSlot(extraSlot_);
    extraSlot_ = kEmpty;
    redrawCell(2);
  } else if (cellSlot_[cell] != kEmpty) {
    // A pet has no inventory slot to unlock, so only the cell is emptied.
    if (cellKind_[cell] == kPetKind) {
      cellSlot_[cell] = kEmpty;
    } else if (CDlgItem::isValidInvSlot(cellSlot_[cell])) {
      unlockSlot(cellSlot_[cell]);
      cellSlot_[cell] = kEmpty;
    }
    // An empty cell counts as an item cell, so the kind alone never tells that something lies in
    // it.
    cellKind_[cell] = kItemKind;
    redrawCell(cell);
  }
  if (okButton_ && !bothFilled()) okButton_->setEnable(false);
  // Without a main object updateCostAndRate returns at once and would leave the old rate on view,
  // so the rate is cleared directly.
  if (cell == 0)
    zeroRate();
  else
    updateCostAndRate();
  if (cell == 0 || mode_ == kCompoundMode) {
    price_ = 0;
    showPrice();
    zeroRate();
  }
}

// ---- price and rate ----

void CDlgCompositeBox::updateCostAndRate() {
  if (cellSlot_[0] == kEmpty || cellKind_[0] != kItemKind) return;
  const zephrin::Item* item = itemOf(cellSlot_[0]);
  const zephrin::ItemInfoBase* info = infoOf(item);
  if (item == nullptr || info == nullptr) return;
  const double level = info->_cLvl;
  const double next = info->_nNextLvlID;
  double price = 0;
  double rate = 100;
  uint16_t bonus1 = 0, bonus2 = 0;
  switch (mode_) {
    case 0:
    case 11: {
      const double quality = extraQuality(cellSlot_[0]);
      double luck = 0;
      if (client::characters::CClientCharUser* user = inventory_steps::user())
        luck = std::trunc(user->getNumberAttributeByName("EXTRA", "_nLuck"));
      price = formula(18, {level, quality, next});
      rate = formula(17, {level, quality, luck, next});
      bonus1 = kUpgradeLuck;
      bonus2 = kUpgradeLuck;
      break;
    }
    case 1: {
      // Counts the hole about to be made: an item with two holes is priced for its third. Mode 2
      // does the same with gems.
      const double h = 1 + holesMade(*item);
      price = formula(20, {level, h, next});
      rate = formula(19, {level, h, 0});
      bonus1 = kUpgradeLuck;
      bonus2 = kHoleLuck;
      break;
    }
    case 2: {
      const double g = 1 + gemsSet(*item);
      price = formula(22, {level, g, next});
      rate = formula(21, {level, g, next});
      bonus1 = kUpgradeLuck;
      bonus2 = kEmbedLuck;
      break;
    }
    case 3:
      price = formula(23, {1, static_cast<double>(gemsSet(*item))});
      rate = 1;
      break;
    case 4:
    case 7: rate = 1; break;
    default: break;
  }
  // Adds a hundredth of the function's x to the rate: an x of 250 adds 2.5. Modes without a bonus
  // leave the function at 0, which is skipped.
  auto addBonus = [&](uint8_t slot, uint16_t function) {
    uint32_t x = 0, y = 0;
    const zephrin::ItemInfoBase* bonus = infoOf(itemOf(slot));
    if (function != 0 && bonus != nullptr && getFuncValues(*bonus, function, x, y))
      rate += static_cast<double>(x) / 100.0;
  };
  // The kind is tested because a pet's index would otherwise be read as an inventory slot.
  if (cellKind_[1] == kItemKind) addBonus(cellSlot_[1], bonus1);
  addBonus(extraSlot_, bonus2);
  // Negative amounts are raised to 0 first, as they would wrap to a huge price in the unsigned
  // field.
  price_ = static_cast<uint32_t>(std::max(0, cvbind::compositeGoldOf(price)));
  showPrice();
  zeroRate();
  showRate(rate);
}

// Empty cells or a pet fail without a hint; hints come only from materialMatches.
bool CDlgCompositeBox::checkEquipMatch() {
  if (cellSlot_[0] == kEmpty || cellSlot_[1] == kEmpty || cellKind_[0] != kItemKind ||
      cellKind_[1] != kItemKind)
    return false;
  return materialMatches(cellSlot_[0], cellSlot_[1]);
}

// Reads mode_ and the extra cell from the box, while the two slots come from the caller. mode_
// must therefore be set before the call.
bool CDlgCompositeBox::materialMatches(uint8_t first, uint8_t second) const {
  const zephrin::ItemInfoBase* main = infoOf(itemOf(first));
  const zephrin::ItemInfoBase* material = infoOf(itemOf(second));
  if (main == nullptr || material == nullptr) return false;
  uint32_t x = 0, y = 0;
  // A material fits when its y equals the main item's _nNextLvlID. One without the function looked
  // for skips this comparison.
  if (getFuncValues(*material, mode_ == 0 ? kQualityMaterial : kHoleMaterial, x, y) &&
      y != main->_nNextLvlID) {
    hint("FAILED_EQUIP_QULITY_DISMATCH");
    return false;
  }
  const zephrin::ItemInfoBase* extra = infoOf(itemOf(extraSlot_));
  // The break guard is compared by its x, unlike the material, which uses y. Extras without that
  // function pass.
  if (extra != nullptr && getFuncValues(*extra, kBreakGuard, x, y) && x != main->_nNextLvlID) {
    hint("FAILED_EQUIP_QULITY_BREAKGUARD_DISMATCH");
    return false;
  }
  return true;
}

// Both slots are checked before mode_ is touched, so a bad slot leaves the box's mode alone. The
// extra cell still takes part in the test.
bool CDlgCompositeBox::scriptCheckEquipMatch(int32_t mode, int32_t first, int32_t second) {
  if (!CDlgItem::isValidInvSlot(first) || !CDlgItem::isValidInvSlot(second)) return false;
  mode_ = mode;
  // The slots are tested as given; the cells keep what they hold, so that
  // only what the box placed and locked lies in them.
  return materialMatches(static_cast<uint8_t>(first), static_cast<uint8_t>(second));
}

}  // namespace client::dialogs
