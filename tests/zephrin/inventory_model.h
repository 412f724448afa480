// A fake item database and a plain model of the inventory placement rules,
// written step by step from the rules' text on simple slot records, against
// which the room test is compared.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace zephrin::test {

// Backs getItemInfo with a map filled through add(), while lookups by key, item sets and titles
// return null. Room checks inherited from IItemDB and the model below can therefore read the same
// records.
class FakeItemDB : public IItemDB {
 public:
  const ItemInfoBase* getItemInfo(uint32_t id) override {
    auto found = infos.find(id);
    return found == infos.end() ? nullptr : &found->second;
  }
  const ItemInfoBase* getItemInfoByKey(uint32_t) override { return nullptr; }
  const ItemSet* getItemSet(uint16_t) override { return nullptr; }
  const TitleInfoClient* getTitleInfo(uint32_t) override { return nullptr; }
  // Returns the stored record so that callers can set further fields such as functionId. Adding an
  // id again reuses its record and overwrites just these four fields.
  ItemInfoBase& add(uint32_t id, uint32_t type, uint16_t maximum, uint32_t flags = 0) {
    ItemInfoBase& info = infos[id];
    info.nID = id;
    info.nType = type;
    info.wCountOrEndureMax = maximum;
    info.flags = flags;
    return info;
  }
  std::map<uint32_t, ItemInfoBase> infos;
};

// One inventory slot in wide signed integers, so that differences such as max - size may go
// negative without wrapping. An id of 0 marks a free slot.
struct ModelSlot {
  uint32_t id = 0;
  long long count = 0;
  long long uses = 0;
  bool frozen = false;
  long long heldId = 0;
  long long heldCount = 0;
};

inline std::vector<ModelSlot> modelSlots(const std::vector<Item>& items) {
  std::vector<ModelSlot> slots;
  for (const Item& item : items) {
    ModelSlot s;
    s.id = item.nID;
    s.count = item.wCountOrEndure;
    s.uses = static_cast<int32_t>(item.numberOfUses());
    s.frozen = item.bFreeze;
    // Container contents sit in the use bytes, low byte first: use[2] = 0x34 and use[3] = 0x12
    // give the held id 0x1234.
    s.heldId = item.use[2] | (item.use[3] << 8);
    s.heldCount = item.use[4] | (item.use[5] << 8);
    slots.push_back(s);
  }
  return slots;
}

// Takes the slots by value and changes that copy as it goes, so each id sees what the earlier ones
// have used up, and the caller's slots stay as they were.
inline bool modelCanAdd(FakeItemDB& db, std::vector<ModelSlot> slots,
                        const std::vector<uint32_t>& ids, const std::vector<int32_t>& counts) {
  for (size_t k = 0; k < ids.size(); ++k) {
    const ItemInfoBase* info = db.getItemInfo(ids[k]);
    if (!info) return false;
    // This looks at slots filled by earlier entries too, so the same such id listed twice is
    // refused. It runs before the count is considered.
    if (info->flags & 2)
      for (auto& s : slots)
        if (s.id == ids[k]) return false;
    // With a count of zero or less no loop below places anything, and the entry passes.
    long long left = counts[k];
    const long long max = info->wCountOrEndureMax;
    const bool stackable = info->nType & 0xE1000;
    const bool byUses = !stackable && (info->nType & 0x8000000);
    if (stackable) {
      // First pass: containers of the matching kind that already hold this id and still have room.
      // Frozen ones are skipped.
      for (auto& s : slots) {
        if (left <= 0) break;
        const ItemInfoBase* c = s.id ? db.getItemInfo(s.id) : nullptr;
        if (!c || !(c->nType & 0x2000000) || c->functionId[0] != info->functionId[0] || s.frozen)
          continue;
        const long long cap = c->functionId[1];
        if (s.heldId != ids[k] || s.heldCount >= cap) continue;
        if (cap - s.heldCount >= left) {
          s.heldCount += left;
          left = 0;
        } else {
          left -= cap - s.heldCount;
          s.heldCount = cap;
        }
      }
      // Second pass: matching containers with a held count of 0, whatever held id they still
      // carry. With a cap of 50 and 51 left, one container takes 50 and 1 goes on.
      for (auto& s : slots) {
        if (left <= 0) break;
        const ItemInfoBase* c = s.id ? db.getItemInfo(s.id) : nullptr;
        if (!c || !(c->nType & 0x2000000) || c->functionId[0] != info->functionId[0] || s.frozen ||
            s.heldCount != 0)
          continue;
        const long long cap = c->functionId[1];
        s.heldId = ids[k] & 0xFFFF;
        if (cap >= left) {
          s.heldCount = left;
          left = 0;
        } else {
          s.heldCount = cap;
          left -= cap;
        }
      }
    }
    if (stackable || byUses) {
      for (auto& s : slots) {
        if (left <= 0) break;
        if (s.id != info->nID) continue;
        long long& size = byUses ? s.uses : s.count;
        // With max 20, size 10 and 25 left, the slot fills up and 15 remain. A slot already above
        // max has negative room: size 24 with 5 left is cut to 20 and leaves 9.
        if (max - size >= left) {
          size += left;
          left = 0;
        } else {
          left -= max - size;
          size = max;
        }
      }
      // What remains opens free slots, at most max in each. A smaller rest is added to whatever
      // the free slot's field already holds.
      for (auto& s : slots) {
        if (left <= 0) break;
        if (s.id != 0) continue;
        s.id = ids[k];
        long long& size = byUses ? s.uses : s.count;
        if (left <= max) {
          size += left;
          left = 0;
        } else {
          size = max;
          left -= max;
        }
      }
    } else {
      // Other items need one free slot per piece.
      for (auto& s : slots) {
        if (left <= 0) break;
        if (s.id == 0) {
          s.id = ids[k];
          --left;
        }
      }
    }
    if (left > 0) return false;
  }
  return true;
}

}  // namespace zephrin::test
