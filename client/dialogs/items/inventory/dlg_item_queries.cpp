// What the client asks the inventory: contents, room, locks, money, lists
// of items that must fit, fetch items and profession tools.
#include <algorithm>
#include <cstdint>
#include <string>

#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/goods.h"
#include "client/data/item_db.h"
#include "client/dialogs/items/dlg_item.h"
#include "client/game/world/game.h"
#include "item_kinds.h"
#include "orvix/engine/gui/gui_cell.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "user_balance.h"
#include "zephrin/profession.h"

namespace client::dialogs {

// Item types are looked up afresh in the item database by nID and are not kept in the cell. The
// type therefore follows the cell's nID as soon as that changes. The queries below use this for
// the limits, flags and functions that an Item record does not hold itself.
const zephrin::ItemInfoClient* CDlgItem::typeOf(const zephrin::Item& item) const {
  return cvdata::ItemDBClient::instance().getItemInfo(item.nID);
}

// The range test comes first, so an invalid slot answers false and items_ is not indexed with it.
// An nID of 0 marks an empty cell.
bool CDlgItem::occupied(int32_t slot) const {
  return isValidInvSlot(slot) && items_[slot].nID != 0;
}

// ---- contents ----

bool CDlgItem::findItem(uint32_t itemId) const {
  // Empty cells are compared like the others, so asking for item 0 answers true as soon as there
  // is one empty cell.
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot)
    if (items_[slot].nID == itemId) return true;
  return false;
}

bool CDlgItem::isFull() const { return getEmptyCount() == 0; }

uint8_t CDlgItem::getEmptyCount() const {
  uint8_t empty = 0;
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot) empty += items_[slot].nID == 0 ? 1 : 0;
  return empty;
}

// A count of 0 or less needs no room and is true even when the inventory is full.
bool CDlgItem::hasEmptySlots(int32_t count) const { return count < 1 || getEmptyCount() >= count; }

// Page UINT32_MAX means the whole room. Another page covers kPageCells cells from page *
// kPageCells, cut off at the room count, so a page that lies wholly beyond the room has an empty
// range and answers kNone. A page number of kPageCount or more is refused before the
// multiplication.
uint8_t CDlgItem::getFirstEmpty(uint32_t page) const {
  int32_t first = 0;
  int32_t end = getInvRoomCount();
  if (page != UINT32_MAX) {
    if (page >= static_cast<uint32_t>(kPageCount)) return kNone;
    first = static_cast<int32_t>(page) * kPageCells;
    end = std::min(first + kPageCells, end);
  }
  for (int32_t slot = first; slot < end && isValidInvSlot(slot); ++slot)
    if (items_[slot].nID == 0) return static_cast<uint8_t>(slot);
  return kNone;
}

// Tells whether count pieces fit: first on one existing stack, then in the first empty cell. A
// stack that can take them answers 0 whatever its slot is, so compare the answer with kNone only.
// For an empty cell the answer is its slot.
uint8_t CDlgItem::findSlotForItem(const zephrin::ItemInfoBase* type, int32_t count) const {
  if (type == nullptr) return kNone;
  if (isStackableKind(*type)) {
    for (int32_t slot = 0; isValidInvSlot(slot); ++slot) {
      const zephrin::Item& item = items_[slot];
      // One stack must take the whole count, as free space is not added up over several stacks.
      // With a maximum of 99, a stack of 95 takes 4 pieces but not 5. The sum is made in 64 bits
      // so that a large count cannot wrap below the maximum.
      if (item.nID == type->nID && int64_t{item.wCountOrEndure} + count <= type->wCountOrEndureMax)
        return 0;
    }
  }
  return getFirstEmpty(UINT32_MAX);
}

// With skipLocked a locked cell is passed over and a later cell with the same item can still
// answer. An itemId of 0 finds the first empty cell.
uint8_t CDlgItem::GetItemPosition(uint32_t itemId, bool skipLocked) const {
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot) {
    if (skipLocked && locks_[slot] != 0) continue;
    if (items_[slot].nID == itemId) return static_cast<uint8_t>(slot);
  }
  return kNone;
}

uint8_t CDlgItem::findItemByFunc(uint16_t function, bool skipLocked) const {
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot) {
    // Empty cells are dropped before their type is looked up, since the next line dereferences it.
    if (items_[slot].nID == 0 || (skipLocked && locks_[slot] != 0)) continue;
    if (functionIndex(*typeOf(items_[slot]), function) >= 0) return static_cast<uint8_t>(slot);
  }
  return kNone;
}

// Empty cells are left out because a removed item may leave its nUID behind: luaRemoveItem clears
// only the count and the nID.
int32_t CDlgItem::findSlotByUID(uint32_t uniqueId) const {
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot)
    if (items_[slot].nID != 0 && items_[slot].nUID == uniqueId) return slot;
  return -1;
}

// The id is widened to 64 bits so that -1 stays apart from every real id. An nUID of 0xFFFFFFFF
// comes back as 4294967295, not as -1.
int64_t CDlgItem::hasItemUID(uint32_t uniqueId) const {
  return findSlotByUID(uniqueId) >= 0 ? int64_t{uniqueId} : -1;
}

// With content set the answer is what a container item holds, and 0 for an item of another kind.
// Without it the answer is the pieces of the item itself. An empty or invalid slot gives 0 in both
// cases.
uint32_t CDlgItem::getItemNumber(int32_t slot, bool content) const {
  if (!occupied(slot)) return 0;
  const zephrin::Item& item = items_[slot];
  const zephrin::ItemInfoClient& type = *typeOf(item);
  if (content) return isContainerKind(type) ? storedCount(item) : 0;
  return pieceCount(item, type);
}

// Adds up the pieces of itemId that are kept inside container items. A container counts when its
// stored key is itemId and its first function equals the first function of the item's own type.
uint32_t CDlgItem::getStoredItemCount(uint32_t itemId) const {
  // The temporary Item carries only the nID, which is the one field typeOf reads.
  const uint16_t function = typeOf(zephrin::Item{.nID = itemId})->functionId[0];
  uint32_t total = 0;
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot) {
    const zephrin::Item& item = items_[slot];
    if (item.nID == 0 || storedCount(item) == 0 || storedKey(item) != itemId) continue;
    const zephrin::ItemInfoClient& type = *typeOf(item);
    if (isContainerKind(type) && type.functionId[0] == function) total += storedCount(item);
  }
  return total;
}

// Loose pieces and pieces inside containers together: cells with 20 and 5 pieces and a container
// holding 30 give 55. The total is kept in 64 bits and capped at INT32_MAX, so a huge amount does
// not turn negative.
int32_t CDlgItem::getItemCount(uint32_t itemId) const {
  if (itemId == 0) return 0;
  const zephrin::ItemInfoClient& type = *typeOf(zephrin::Item{.nID = itemId});
  int64_t total = 0;
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot)
    if (items_[slot].nID == itemId) total += pieceCount(items_[slot], type);
  // Only a stackable type whose first function is not 0 is looked for in containers, because
  // getStoredItemCount matches containers by that function.
  if (isStackableKind(type) && type.functionId[0] != 0) total += getStoredItemCount(itemId);
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// One bit shared between mask and the type's flags is enough, so a mask of 0 finds nothing. The
// three values must then all match within the same item.
int32_t CDlgItem::findKeyItem(uint8_t a, uint16_t b, uint32_t c, uint32_t mask) const {
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot) {
    const zephrin::Item& item = items_[slot];
    if ((typeOf(item)->flags & mask) == 0) continue;
    if (fieldAt<uint8_t>(item, 19) == a && fieldAt<uint16_t>(item, 17) == b &&
        fieldAt<uint32_t>(item, 20) == c)
      return slot;
  }
  return -1;
}

// Steps through the matches: pass -1 to begin at slot 0, then pass each answer back as after until
// -1 comes back. Values below -1 also begin at slot 0.
int32_t CDlgItem::findNextFlaggedItem(uint32_t mask, int32_t after) const {
  for (int32_t slot = std::max(after + 1, 0); isValidInvSlot(slot); ++slot) {
    const zephrin::Item& item = items_[slot];
    if ((typeOf(item)->flags & mask) != 0 && fieldAt<uint32_t>(item, 20) != 0) return slot;
  }
  return -1;
}

// A type whose maximum is 1 never has a second piece to split off, whatever its kind.
bool CDlgItem::isSplittableType(uint32_t itemId) {
  const zephrin::ItemInfoClient& type = *cvdata::ItemDBClient::instance().getItemInfo(itemId);
  return (isStackableKind(type) || isChargedKind(type)) && type.wCountOrEndureMax > 1;
}

// ---- profession tools ----

namespace {

const client::characters::ProfessionRecord* professionOf(int32_t profession) {
  return client::characters::userDialogs().profession(profession);
}

}  // namespace

// Answers the first tool in slot order that the user's experience in the profession allows.
// getBestTool runs the same test but goes on to compare the levels.
int32_t CDlgItem::findProfessionTool(int32_t profession) const {
  const client::characters::ProfessionRecord* record = professionOf(profession);
  if (record == nullptr) return -1;
  const zephrin::Profession rules{static_cast<uint16_t>(profession), record->exp};
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot)
    if (rules.canUseTool(&items_[slot], typeOf(items_[slot]))) return slot;
  return -1;
}

// Takes the usable tool with the highest _cLvl. Only a higher level replaces the choice, so among
// equals the lowest slot wins: levels 3, 5, 5 choose the second. Unlike findProfessionTool, this
// logs an error when the profession has no record.
int32_t CDlgItem::getBestTool(int32_t /*unused*/, int32_t profession) const {
  const client::characters::ProfessionRecord* record = professionOf(profession);
  if (record == nullptr) {
    orvix::kernel::LogError("[CDlgItem::getBestTool] 取不到这个ID为%d的Profession",
                            profession & 0xFFFF);
    return -1;
  }
  const zephrin::Profession rules{static_cast<uint16_t>(profession), record->exp};
  int32_t best = -1;
  // Starts below 0 so that a usable tool of level 0 is still chosen.
  int32_t bestGrade = -1;
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot) {
    const zephrin::ItemInfoClient* type = typeOf(items_[slot]);
    if (!rules.canUseTool(&items_[slot], type) || type->_cLvl <= bestGrade) continue;
    best = slot;
    bestGrade = type->_cLvl;
  }
  return best;
}

// ---- locks ----

bool CDlgItem::isInvItemLocked(int32_t slot) const {
  // The bound is the whole lock array and not the current room, so cells beyond the room can be
  // asked about too.
  return slot >= 0 && slot < kSlotCount && locks_[slot] != 0;
}

// The answer is the room count whether or not the slot was accepted, so it does not tell whether
// the lock was set.
int32_t CDlgItem::setInvItemIsLock(int32_t slot, bool locked) {
  const int32_t room = getInvRoomCount();
  if (slot < 0 || slot >= room) return room;
  // locks_ holds the state and the grid only mirrors it. The lock is therefore stored first, and
  // it stays stored when the slot has no cell on the page or there is no grid.
  locks_[slot] = locked ? 1 : 0;
  const uint8_t cell = slotToPageCell(slot);
  if (cell != kNone && grid_) {
    if (locked)
      grid_->lockItem(cell, true);
    else
      grid_->unlockItem(cell);
  }
  return room;
}

void CDlgItem::clearAllLocks() {
  if (grid_) grid_->unlockAll();
  // Clears the entire array, including cells beyond the current room, and does so even without a
  // grid.
  locks_.fill(0);
}

// ---- money ----

bool CDlgItem::checkMoneyEnough(uint32_t amount, uint32_t sources) const {
  const UserBalance balance = CurrentUserBalance();
  if (!balance.hasUser) return false;
  // In 64 bits: the rest after the tokens never wraps.
  int64_t rest = amount;
  // Bit 2 of sources allows tokens and bit 1 allows money. Tokens are used first and money must
  // cover the rest: for 100 with 30 tokens, 70 money is enough when sources is 3. A negative token
  // balance counts as 0, so it does not raise the rest.
  if ((sources & 2) != 0) {
    if (balance.tokens >= rest) return true;
    rest -= std::max<int64_t>(balance.tokens, 0);
  }
  // Without bit 1 the tokens had to cover everything, so falling short ends here. With neither bit
  // set the answer is false, even for an amount of 0.
  if ((sources & 1) == 0) return false;
  return balance.money >= rest;
}

// ---- lists of items ----

bool CDlgItem::checkCanAddItemList(const std::vector<uint32_t>& ids,
                                   const std::vector<int32_t>& counts) const {
  // An empty list answers false, not true, so a caller with nothing to add must not read this as a
  // full inventory.
  if (ids.empty()) return false;
  if (ids.size() != counts.size()) {
    orvix::kernel::LogError(
        "[CDlgItem::checkCanAddItem] vector: ItemIDs size<%d> is't equal to vector: ItemNums "
        "size<%d>\r\n",
        static_cast<int32_t>(ids.size()), static_cast<int32_t>(counts.size()));
    return false;
  }
  // The span is cut at the room count, so cells that are not opened yet do not count as space. It
  // views items_ without copying it.
  const std::span<const zephrin::Item> usable(items_.data(),
                                              static_cast<size_t>(getInvRoomCount()));
  return cvdata::ItemDBClient::instance().canAddItems(usable, ids, counts);
}

// Expects a script table of {id, count} pairs, such as {{1001, 5}, {1002, 1}}. One malformed entry
// refuses the whole list, so a partly read list never reaches the space check.
bool CDlgItem::checkCanAddItem(const luabind::object& entries) const {
  LuaManager* manager = LuaManager::getInstance();
  if (!manager->checkObjType(entries, LUA_TTABLE, true,
                             "CDlgItem::checkCanAddItem para: objItemIDs"))
    return false;
  std::vector<uint32_t> ids;
  std::vector<int32_t> counts;
  const int32_t length = manager->getTableCount(entries);
  // Script tables count from 1, so the last index is the length itself.
  for (int32_t i = 1; i <= length; ++i) {
    const luabind::object entry = entries[i];
    if (luabind::type(entry) != LUA_TTABLE) {
      orvix::kernel::LogError("[CDlgItem::checkCanAddItem] objItemIDs[%d] is't a table!\r\n", i);
      return false;
    }
    const luabind::object id = entry[1];
    const luabind::object count = entry[2];
    // The type must be a real number: a numeric string such as "5" is refused and not converted.
    if (luabind::type(id) != LUA_TNUMBER) {
      orvix::kernel::LogError("[CDlgItem::checkCanAddItem] objItemIDs[%d][1] is't a number!\r\n",
                              i);
      return false;
    }
    if (luabind::type(count) != LUA_TNUMBER) {
      orvix::kernel::LogError("[CDlgItem::checkCanAddItem] objItemIDs[%d][2] is't a number!\r\n",
                              i);
      return false;
    }
    ids.push_back(static_cast<uint32_t>(luabind::object_cast<double>(id)));
    // The cast drops the fraction, so a count of 2.9 becomes 2.
    counts.push_back(static_cast<int32_t>(luabind::object_cast<double>(count)));
  }
  return checkCanAddItemList(ids, counts);
}

// ---- fetch items ----

namespace {

// The most a fetch item of the type stores; 0 (with the caller's Error
// line) when the type has no fetch function or no room.
int64_t fetchMaximum(uint32_t itemId, const char* caller) {
  const zephrin::ItemInfoClient& type = *cvdata::ItemDBClient::instance().getItemInfo(itemId);
  const int32_t index = functionIndex(type, CDlgItem::kFetchFunction);
  // The value at the function's own index is read as signed: 0xFFFFFFFF becomes -1 and counts as
  // no room.
  const int64_t maximum = index >= 0 ? static_cast<int32_t>(type.valueY[index]) : 0;
  if (maximum <= 0)
    orvix::kernel::LogError(
        "[CDlgItem::%s] Item<%d> is't a container item or max storage invalid!\r\n", caller,
        static_cast<int32_t>(itemId));
  return std::max<int64_t>(maximum, 0);
}

}  // namespace

uint32_t CDlgItem::getCanFetchItemCount(uint32_t itemId) const {
  if (itemId == 0) return 0;
  const int64_t maximum = fetchMaximum(itemId, "getCanFetchItemCount");
  if (maximum == 0) return 0;
  uint32_t total = 0;
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot) {
    const zephrin::Item& item = items_[slot];
    // An item that has reached the maximum is full and does not count. With a maximum of 50, an
    // item at 49 counts and one at 50 does not.
    if (item.nID != itemId || item.numberOfUses() >= maximum) continue;
    total += pieceCount(item, *typeOf(item));
  }
  return total;
}

// Applies the same test as getCanFetchItemCount but stops at the first match. The pointer leads
// into items_, so it shows whatever the cell holds later; use it at once and do not keep it.
const zephrin::Item* CDlgItem::getFirstCanFetchItem(uint32_t itemId) const {
  if (itemId == 0) return nullptr;
  const int64_t maximum = fetchMaximum(itemId, "getFirstCanFetchItem");
  if (maximum == 0) return nullptr;
  for (int32_t slot = 0; isValidInvSlot(slot); ++slot)
    if (items_[slot].nID == itemId && items_[slot].numberOfUses() < maximum) return &items_[slot];
  return nullptr;
}

}  // namespace client::dialogs
