// The inventory room test. Counts are kept in 64 bits so that no sum of a
// hostile count and a stack's room can overflow.
#include <cstring>
#include <vector>

#include "orvix/kernel/logger.h"
#include "zephrin/item.h"
#include "zephrin/item_info.h"

namespace zephrin {
namespace {

constexpr size_t kHeldIdAt = 19, kHeldCountAt = 21;

uint16_t held(const Item& item, size_t offset) {
  uint16_t value;
  std::memcpy(&value, reinterpret_cast<const uint8_t*>(&item) + offset, sizeof value);
  return value;
}

void setHeld(Item& item, size_t offset, uint16_t value) {
  std::memcpy(reinterpret_cast<uint8_t*>(&item) + offset, &value, sizeof value);
}

class Placement {
 public:
  Placement(IItemDB& db, std::vector<Item>& slots, const ItemInfoBase& info, uint32_t id,
            int64_t count)
      : db_(db), slots_(slots), info_(info), id_(id), remaining_(count) {}

  bool done() const { return remaining_ <= 0; }

  // Containers of the item's kind that are not frozen and hold it already
  // (empty ones when empty is set).
  void intoContainers(bool empty) {
    for (Item& slot : slots_) {
      if (done()) return;
      if (slot.nID == 0 || slot.bFreeze) continue;
      const ItemInfoBase* container = db_.getItemInfo(slot.nID);
      if (container == nullptr || (container->nType & ItemInfoBase::kContainer) == 0 ||
          container->functionId[0] != info_.functionId[0])
        continue;
      const int64_t capacity = container->functionId[1];
      const int64_t count = held(slot, kHeldCountAt);
      if (empty ? count != 0 : (held(slot, kHeldIdAt) != id_ || count >= capacity)) continue;
      if (empty) setHeld(slot, kHeldIdAt, static_cast<uint16_t>(id_));
      const int64_t room = capacity - count;
      const int64_t taken = room >= remaining_ ? remaining_ : room;
      setHeld(slot, kHeldCountAt, static_cast<uint16_t>(count + taken));
      remaining_ -= taken;
    }
  }

  // Onto stacks of the item, then into free slots; the stack size is the
  // count or, by uses, the number of uses.
  void ontoStacks(bool byUses) {
    const int64_t maximum = info_.wCountOrEndureMax;
    for (Item& slot : slots_) {
      if (done()) return;
      if (slot.nID != info_.nID) continue;
      const int64_t size = byUses ? static_cast<int32_t>(slot.numberOfUses()) : slot.wCountOrEndure;
      const int64_t room = maximum - size;
      const int64_t taken = room >= remaining_ ? remaining_ : room;
      setSize(slot, byUses, size + taken);
      remaining_ -= taken;
    }
    for (Item& slot : slots_) {
      if (done()) return;
      if (slot.nID != 0) continue;
      slot.nID = id_;
      const int64_t size = byUses ? static_cast<int32_t>(slot.numberOfUses()) : slot.wCountOrEndure;
      const int64_t taken = remaining_ <= maximum ? remaining_ : maximum;
      setSize(slot, byUses, remaining_ <= maximum ? size + taken : maximum);
      remaining_ -= taken;
    }
  }

  void intoFreeSlots() {
    for (Item& slot : slots_) {
      if (done()) return;
      if (slot.nID != 0) continue;
      slot.nID = id_;
      --remaining_;
    }
  }

 private:
  static void setSize(Item& slot, bool byUses, int64_t size) {
    if (byUses)
      slot.setNumberOfUses(static_cast<uint32_t>(size));
    else
      slot.wCountOrEndure = static_cast<uint16_t>(size);
  }

  IItemDB& db_;
  std::vector<Item>& slots_;
  const ItemInfoBase& info_;
  uint32_t id_;
  int64_t remaining_;
};

}  // namespace

bool IItemDB::canAddItems(std::span<const Item> inventory, std::span<const uint32_t> ids,
                          std::span<const int32_t> counts) {
  if (ids.size() != counts.size()) {
    orvix::kernel::LogError("[IItemDB::canAddItems]: %zu ids but %zu counts! \r\n", ids.size(),
                            counts.size());
    return false;
  }
  std::vector<Item> slots(inventory.begin(), inventory.end());
  for (size_t k = 0; k < ids.size(); ++k) {
    const ItemInfoBase* info = getItemInfo(ids[k]);
    if (info == nullptr) return false;
    if ((info->flags & ItemInfoBase::kUnique) != 0)
      for (const Item& slot : slots)
        if (slot.nID == ids[k]) return false;
    Placement placement(*this, slots, *info, ids[k], counts[k]);
    if ((info->nType & ItemInfoBase::kStackable) != 0) {
      placement.intoContainers(false);
      placement.intoContainers(true);
      placement.ontoStacks(false);
    } else if ((info->nType & ItemInfoBase::kStacksByUses) != 0) {
      placement.ontoStacks(true);
    } else {
      placement.intoFreeSlots();
    }
    if (!placement.done()) return false;
  }
  return true;
}

}  // namespace zephrin
