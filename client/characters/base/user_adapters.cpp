// The local player's members that the quest and item scripts ask about its
// inventory: the room, the empty slots, the free-slot search for an item,
// the slot records, the two index lists that write matching slots into a
// script table, and the buff-function traversal; and the contact NPC, the
// HP and MP checks, the battle-stance countdown and the account points. The inventory is the
// item points' (the inventory dialog fills them); the first parameter is
// the local player, which the inventory members do not otherwise use.
#include <lua.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <luabind/error.hpp>
#include <luabind/luabind.hpp>

#include "base/client_char_scope.h"
#include "client/bindings/item_functions.h"
#include "client/characters/character_world.h"
#include "client/characters/client_char_user.h"
#include "client/characters/user_dialogs.h"
#include "client/data/item_db.h"
#include "orvix/kernel/logger.h"
#include "script/lua_manager.h"
#include "script/script_call.h"
#include "zephrin/buffer_funcs.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace client::characters {
namespace {

using orvix::kernel::LogError;
using zephrin::ItemInfoBase;

// The inventory has at most 150 slots, fewer when the room is smaller.
constexpr int32_t kInventorySlots = 150;
// A count with all bits set: no limit.
constexpr uint32_t kNoLimit = 0xFFFFFFFFu;
// Where an item that holds other items keeps the held id and count.
constexpr size_t kHeldIdAt = 19, kHeldCountAt = 21;

int32_t slotsInRoom() {
  const int32_t room = cvbind::inventoryRoom();
  return room < kInventorySlots ? room : kInventorySlots;
}

const ItemInfoBase& recordOf(uint32_t id) {
  return *cvdata::ItemDBClient::instance().getItemInfo(id);
}

uint16_t heldWord(const zephrin::Item& item, size_t offset) {
  uint16_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&item) + offset, sizeof value);
  return value;
}

const zephrin::Item* occupied(int32_t slot) {
  const zephrin::Item* item = cvbind::inventorySlot(static_cast<uint8_t>(slot));
  return item != nullptr && item->nID != 0 ? item : nullptr;
}

int64_t emptySlots() {
  int64_t empty = 0;
  for (int32_t slot = 0, end = slotsInRoom(); slot < end; ++slot)
    empty += occupied(slot) == nullptr;
  return empty;
}

int getInvRoomCount(CClientCharUser&) { return cvbind::inventoryRoom(); }
// Nil outside 0..149 and past the room.
zephrin::Item* getInvItem(CClientCharUser&, int slot) {
  if (slot < 0 || slot >= slotsInRoom()) return nullptr;
  return cvbind::inventorySlot(static_cast<uint8_t>(slot));
}
// An 8-bit count, as the inventory dialog keeps it.
int getEmptyInvCount(CClientCharUser&) { return static_cast<uint8_t>(emptySlots()); }
bool isInvEmptyEnough(CClientCharUser&, int wanted) { return wanted < 1 || emptySlots() >= wanted; }

// 0 when the item stacks by count and a stack of it has room for count
// more; else the first empty slot; 255 when there is none.
int getFirstEmptyInventory(CClientCharUser&, int id, int count) {
  const ItemInfoBase& record = recordOf(static_cast<uint32_t>(id));
  const int32_t end = slotsInRoom();
  if ((record.nType & ItemInfoBase::kStackable) != 0) {
    for (int32_t slot = 0; slot < end; ++slot) {
      const zephrin::Item* item = occupied(slot);
      if (item != nullptr && item->nID == static_cast<uint32_t>(id) &&
          int64_t{item->wCountOrEndure} + count <= record.wCountOrEndureMax)
        return 0;
    }
  }
  for (int32_t slot = 0; slot < end; ++slot)
    if (occupied(slot) == nullptr) return slot;
  return 255;
}

int storeEntry(lua_State* L) {
  lua_settable(L, 1);
  return 0;
}

// Locks or unlocks a slot that holds an item within the room; any other
// slot is refused with its line.
void lockItem(CClientCharUser&, int slot, bool locked) {
  if (slot < 0 || slot >= slotsInRoom() || occupied(slot) == nullptr) {
    LogError("[CClientCharUser::luaLockItem]Item is invalid \r\n");
    return;
  }
  cvbind::setInventorySlotLocked(static_cast<uint8_t>(slot), locked);
}

// The inventory's cells: 30 a page; a cell of the page shown is usable
// when its slot lies within the room and holds an item. -1 (or false with
// the line) for any other cell, negative ones too.
constexpr int32_t kCellsPerPage = 30;
int32_t usableSlotOfCell(int cell) {
  if (cell < 0 || cell >= kCellsPerPage) return -1;
  const int64_t slot = int64_t{cell} + int64_t{kCellsPerPage} * userDialogs().inventoryPage();
  if (slot < 0 || slot >= slotsInRoom() || occupied(static_cast<int32_t>(slot)) == nullptr)
    return -1;
  return static_cast<int32_t>(slot);
}
int getItemIDByIndex(CClientCharUser&, int cell) {
  const int32_t slot = usableSlotOfCell(cell);
  return slot < 0 ? -1 : static_cast<int>(occupied(slot)->nID);
}
int getItemInternalIndexBySelectedIndex(CClientCharUser&, int cell) {
  return usableSlotOfCell(cell);
}
bool isLockItem(CClientCharUser&, int cell) {
  const int32_t slot = usableSlotOfCell(cell);
  if (slot < 0) {
    LogError("[CClientCharUser::luaIsLockItem]Item is invalid \r\n");
    return false;
  }
  return cvbind::inventorySlotLocked(static_cast<uint8_t>(slot));
}

// How an index list measures what a slot holds.
enum class Measure { ByCount, ByUses, BySlot };

// Writes the slots that match into table[1], table[2], ... and sums their
// amounts in 64 bits, so no sum wraps past the limit; with a limit the list
// ends at the slot that brings the sum to it. matches tells whether a slot
// holds the item and gives its amount.
template <class Matches>
int32_t fillIndexList(const char* label, const luabind::object& table, uint32_t count,
                      bool withLocked, Matches&& matches) {
  return orvix::script::ScriptCallResult(label, 0, [&](lua_State* L) {
    if (!LuaManager::getInstance()->checkObjType(table, LUA_TTABLE, true, label)) return 0;
    int64_t total = 0;
    int32_t n = 0;
    for (int32_t slot = 0, end = slotsInRoom(); slot < end; ++slot) {
      const zephrin::Item* item = occupied(slot);
      if (item == nullptr) continue;
      int64_t amount = 0;
      if (!matches(*item, amount)) continue;
      if (!withLocked && cvbind::inventorySlotLocked(static_cast<uint8_t>(slot))) continue;
      storeProtected(L, table, ++n, slot);
      total += amount;
      if (count != kNoLimit && total >= count) break;
    }
    return total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
  });
}

// An index list of no item or no count is refused with its line.
bool refusedEmpty(const char* label, int id, int count) {
  if (id != 0 && count != 0) return false;
  LogError("[%s]: nItemID == 0 or nCount == 0! \r\n", label);
  return true;
}

int makeItemIndexList(CClientCharUser&, const luabind::object& table, int id, int count,
                      bool withLocked) {
  if (refusedEmpty("luaMakeItemIndexList", id, count)) return 0;
  const uint32_t type = recordOf(static_cast<uint32_t>(id)).nType;
  const Measure measure = (type & ItemInfoBase::kStackable) != 0      ? Measure::ByCount
                          : (type & ItemInfoBase::kStacksByUses) != 0 ? Measure::ByUses
                                                                      : Measure::BySlot;
  const auto wanted = static_cast<uint32_t>(id);
  return fillIndexList("luaMakeItemIndexList", table, static_cast<uint32_t>(count), withLocked,
                       [&](const zephrin::Item& item, int64_t& amount) {
                         const bool holder =
                             (recordOf(item.nID).nType & ItemInfoBase::kContainer) != 0;
                         if (holder ? heldWord(item, kHeldIdAt) != wanted : item.nID != wanted)
                           return false;
                         switch (measure) {
                           case Measure::ByCount:
                             amount = holder ? heldWord(item, kHeldCountAt) : item.wCountOrEndure;
                             break;
                           case Measure::ByUses: amount = item.numberOfUses(); break;
                           case Measure::BySlot: amount = 1; break;
                         }
                         return true;
                       });
}

int makeUseItemIndexList(CClientCharUser&, const luabind::object& table, int id, int count,
                         bool withLocked) {
  if (refusedEmpty("luaMakeUseItemIndexList", id, count)) return 0;
  const uint32_t type = recordOf(static_cast<uint32_t>(id)).nType;
  if ((type & ItemInfoBase::kStacksByUses) == 0) {
    LogError("[luaMakeUseItemIndexList]: type(%d) is not ITEM_USE_NUMBER! \r\n", type);
    return 0;
  }
  const auto wanted = static_cast<uint32_t>(id);
  return fillIndexList("luaMakeUseItemIndexList", table, static_cast<uint32_t>(count), withLocked,
                       [&](const zephrin::Item& item, int64_t& amount) {
                         if (item.nID != wanted) return false;
                         amount = item.numberOfUses();
                         return true;
                       });
}

// The buff-function traversal's positions, shared by every script: a walk
// that one script leaves half-way is continued by the next.
struct BuffWalk {
  int32_t buff = 0;
  uint32_t inner = 1;
};
BuffWalk& buffWalk() {
  static BuffWalk walk;
  return walk;
}

// The next function record of the type among the player's buffs; nil once
// they are all given, after which the walk starts again.
zephrin::LuaBufferFuncData* traversalLuaBufferFunc(CClientCharUser& user, int type) {
  BuffWalk& walk = buffWalk();
  for (int32_t b = walk.buff; b < kBuffEntryCount; ++b) {
    const zephrin::LuaBufferData entry = user.getLuaBuffer(b);
    if (entry._nID != 0) {
      if (zephrin::LuaBufferFuncData* record = zephrin::luaGetLuaBufferBaseFunc(
              static_cast<uint32_t>(entry._nID), &walk.inner, static_cast<uint32_t>(type),
              static_cast<uint32_t>(entry._nValue2))) {
        walk.buff = b;
        return record;
      }
    }
    walk.buff = b + 1;
    walk.inner = 1;
  }
  walk = BuffWalk{};
  return nullptr;
}

// The NPC the player is in contact with, while it is in the world.
CClientCharBase* dialogNpc(CClientCharUser& user) {
  return characterWorld().LookupChar(user._mpidContactNPC);
}
int dialogNpcDBID(CClientCharUser& user) {
  CClientCharBase* npc = dialogNpc(user);
  return npc != nullptr ? static_cast<int>(npc->getDBID()) : 0;
}

// The current HP or MP below the maximum of the attribute group "EXTRA",
// truncated to an integer.
bool belowExtraMaximum(CClientCharUser& user, const char* key, int32_t current) {
  return static_cast<double>(current) < std::trunc(user.getNumberAttributeByName("EXTRA", key));
}
bool checkHPNotFull(CClientCharUser& user) {
  return belowExtraMaximum(user, "_nHPMax", user.getHP());
}
bool checkMPNotFull(CClientCharUser& user) {
  return belowExtraMaximum(user, "_nMPMax", user.getMP());
}

void setTimeLeftForBattleStateEnd(CClientCharUser& user, int seconds) {
  user._fBattleStateLeft = static_cast<float>(seconds);
}
int itemType2AtkType(CClientCharUser&, int) { return 0; }
// The player's own record: what a script changes through it stays.
zephrin::AccountPoints& accountPoints(CClientCharUser& user) { return user._accountPoints; }

}  // namespace

void storeProtected(lua_State* L, const luabind::object& table, int32_t key, int32_t value) {
  lua_pushcfunction(L, &storeEntry);
  table.push(L);
  lua_pushinteger(L, key);
  lua_pushinteger(L, value);
  if (lua_pcall(L, 3, 0, 0) != 0) throw luabind::error(L);
}

void addUserAdapters(luabind::class_<CClientCharUser, CClientCharPlayer>& user) {
  user.def("getInvRoomCount", &getInvRoomCount)
      .def("getInvItem", &getInvItem)
      .def("getEmptyInvCount", &getEmptyInvCount)
      .def("isInvEmptyEnough", &isInvEmptyEnough)
      .def("getFirstEmptyInventory", &getFirstEmptyInventory)
      .def("lockItem", &lockItem)
      .def("getItemIDByIndex", &getItemIDByIndex)
      .def("getItemInternalIndexBySelectedIndex", &getItemInternalIndexBySelectedIndex)
      .def("isLockItem", &isLockItem)
      .def("makeItemIndexList", &makeItemIndexList)
      .def("makeUseItemIndexList", &makeUseItemIndexList)
      .def("traversalLuaBufferFunc", &traversalLuaBufferFunc)
      .def("getDialogNpc", &dialogNpcDBID)
      .def("getCurrContactNPCDBID", &dialogNpcDBID)
      .def("getDialogNPC", &dialogNpc)
      .def("checkHPNotFull", &checkHPNotFull)
      .def("checkMPNotFull", &checkMPNotFull)
      .def("setTimeLeftForBattleStateEnd", &setTimeLeftForBattleStateEnd)
      .def("itemType2AtkType", &itemType2AtkType)
      .def("getAccountPoints", &accountPoints);
}

}  // namespace client::characters
