#pragma once
// A reference that holds no count and turns back into a counted pointer while
// its object lives. Copies share one block; ordering and identity follow the
// block.
#include <atomic>
#include <compare>
#include <cstdint>

#include "orvix/kernel/autoref.h"

namespace orvix::kernel {

namespace weak_locking {

// How this thread names the block it is weak-locking: not yet listed, with
// an exchange, with a plain store (the process barrier serves the dying
// side), or not at all once the thread's listing is gone (a weak lock from a
// destructor at the thread's or the program's end takes the object lock).
enum class LockerMode : uint8_t { kUnlisted, kExchange, kPlainStore, kGone };

// The thread's locker slot and its mode in one constant-initialised record,
// reached with one thread-local address and no guard or wrapper call; its
// memory lasts as long as the thread. Only weak_object_ref.cpp and the
// inline lock below touch it.
struct ThreadLocker {
  std::atomic<const WeakBlock*> block{nullptr};
  LockerMode mode = LockerMode::kUnlisted;
};
extern constinit thread_local ThreadLocker t_locker;

// Names block in the slot (a plain store or an exchange, as the mode says),
// reads the object pointer, adds a reference only while the count is above
// zero, and clears the slot. The object read (null once it has died);
// counted tells whether the reference was added.
inline q5Object* countThroughSlot(ThreadLocker& me, const WeakBlock* block, LockerMode mode,
                                  bool& counted) {
  if (mode == LockerMode::kPlainStore) {
    me.block.store(block, std::memory_order_relaxed);
    std::atomic_signal_fence(std::memory_order_seq_cst);
  } else {
    me.block.exchange(block, std::memory_order_seq_cst);
  }
  q5Object* object = block->object.load(std::memory_order_seq_cst);
  counted = object != nullptr && object->tryAddRef();
  me.block.store(nullptr, std::memory_order_release);
  return object;
}

}  // namespace weak_locking

class WeakObjectRef {
 public:
  WeakObjectRef() = default;
  // Shares (or creates) the object's weak block; the object's reference
  // count is the same afterwards. An empty argument gives an empty reference.
  WeakObjectRef(AutorefObject object);
  template <class T>
  WeakObjectRef(const orvix::utils::AutoRef<T>& object) : WeakObjectRef(AutorefObject(object)) {}
  WeakObjectRef(const WeakObjectRef& other);
  WeakObjectRef(WeakObjectRef&& other) noexcept;
  WeakObjectRef& operator=(const WeakObjectRef& other);
  WeakObjectRef& operator=(WeakObjectRef&& other) noexcept;
  ~WeakObjectRef() { reset(); }

  // Drops the block (freed by its last holder) and becomes empty.
  void reset();
  // A counted pointer to the object, or empty once the object has died.
  AutorefObject lock() const;
  bool empty() const { return block_ == nullptr; }

  friend bool operator==(const WeakObjectRef& a, const WeakObjectRef& b) {
    return a.block_ == b.block_;
  }
  friend std::strong_ordering operator<=>(const WeakObjectRef& a, const WeakObjectRef& b) {
    return std::compare_three_way()(a.block_, b.block_);
  }

 private:
  AutorefObject lockOtherwise() const;
  AutorefObject lockUnderObjectLock() const;
  static void dropBlock(WeakBlock* block);
  WeakBlock* block_ = nullptr;
};

// The common way inline: a thread already listed with a plain-store slot
// and an object that plain counting serves (weak_object_ref.cpp tells why
// the slot makes this safe). The other ways are out of line.
inline AutorefObject WeakObjectRef::lock() const {
  const WeakBlock* block = block_;
  using weak_locking::LockerMode;
  weak_locking::ThreadLocker& me = weak_locking::t_locker;
  if (block == nullptr || !block->plainCounting || me.mode != LockerMode::kPlainStore)
    return lockOtherwise();
  bool counted = false;
  q5Object* object = weak_locking::countThroughSlot(me, block, LockerMode::kPlainStore, counted);
  if (counted) return AutorefObject::adopt(object);
  if (object == nullptr) return {};
  return lockUnderObjectLock();
}

}  // namespace orvix::kernel
