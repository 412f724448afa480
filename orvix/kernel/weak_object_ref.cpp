#include "orvix/kernel/weak_object_ref.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "orvix/kernel/object_factory.h"
#include "platform/process_barrier.h"
#include "weak_lockers.h"

namespace orvix::kernel {

constinit thread_local weak_locking::ThreadLocker weak_locking::t_locker;

namespace {

using weak_locking::LockerMode;
using weak_locking::t_locker;

// Every thread that has weak-locked owns one slot, listed until it ends.
struct LockerSlots {
  std::mutex mutex;
  std::vector<std::atomic<const WeakBlock*>*> slots;
};

LockerSlots& lockerSlots() {
  static LockerSlots* slots = new LockerSlots;  // used by threads up to exit
  return *slots;
}

// Lists the thread's slot, made on the thread's first lock; its destructor
// takes the slot off the list when the thread ends.
struct LockerListing {
  LockerListing() {
    LockerSlots& all = lockerSlots();
    std::lock_guard<std::mutex> guard(all.mutex);
    all.slots.push_back(&t_locker.block);
  }
  ~LockerListing() {
    t_locker.mode = LockerMode::kGone;
    LockerSlots& all = lockerSlots();
    std::lock_guard<std::mutex> guard(all.mutex);
    all.slots.erase(std::find(all.slots.begin(), all.slots.end(), &t_locker.block));
  }
};

// With the process barrier, a locker publishes its slot with a plain store:
// the barrier in WaitForWeakLockers makes that store visible before the
// slots are read, or makes the cleared object pointer visible to the
// locker's load.
[[gnu::noinline]] LockerMode listThreadLocker() {
  thread_local LockerListing listing;
  t_locker.mode =
      platform::processBarrierAvailable() ? LockerMode::kPlainStore : LockerMode::kExchange;
  return t_locker.mode;
}

}  // namespace

void WaitForWeakLockers(const WeakBlock* block) {
  if (platform::processBarrierAvailable()) platform::processBarrier();
  LockerSlots& all = lockerSlots();
  std::lock_guard<std::mutex> guard(all.mutex);
  for (std::atomic<const WeakBlock*>* slot : all.slots)
    for (int spins = 0; slot->load(std::memory_order_seq_cst) == block; ++spins)
      if (spins > 64) std::this_thread::yield();
}

WeakObjectRef::WeakObjectRef(AutorefObject object) {
  if (object) block_ = object->acquireWeakBlock();
}

WeakObjectRef::WeakObjectRef(const WeakObjectRef& other) : block_(other.block_) {
  if (block_ != nullptr) block_->count.fetch_add(1, std::memory_order_acq_rel);
}

WeakObjectRef::WeakObjectRef(WeakObjectRef&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)) {}

WeakObjectRef& WeakObjectRef::operator=(const WeakObjectRef& other) {
  if (other.block_ != nullptr) other.block_->count.fetch_add(1, std::memory_order_acq_rel);
  dropBlock(std::exchange(block_, other.block_));
  return *this;
}

WeakObjectRef& WeakObjectRef::operator=(WeakObjectRef&& other) noexcept {
  if (this != &other) dropBlock(std::exchange(block_, std::exchange(other.block_, nullptr)));
  return *this;
}

void WeakObjectRef::reset() { dropBlock(std::exchange(block_, nullptr)); }

// A weak lock takes no lock on its usual ways (the plain-store one is inline
// in the header, the others are here). The thread names the block in its
// locker slot, then reads the object pointer; a dying object clears that
// pointer first and then waits until no slot names its block, so either the
// lock sees the pointer cleared or the object's memory stays while the lock
// looks at it. Naming the block costs a plain store where the process
// barrier serves the dying side, an exchange otherwise. A reference is added
// only while the count is above zero, so an object whose last reference has
// gone is never revived; the zero step and the destroy decision stay under
// the object lock. Counting that a class extends, and a count seen at zero
// on an object still attached, take the lock and decide there as before.
AutorefObject WeakObjectRef::lockOtherwise() const {
  const WeakBlock* block = block_;
  if (block == nullptr) return {};
  if (block->plainCounting) {
    weak_locking::ThreadLocker& me = t_locker;
    LockerMode mode = me.mode;
    if (mode == LockerMode::kUnlisted) mode = listThreadLocker();
    if (mode != LockerMode::kGone) {
      bool counted = false;
      q5Object* object = weak_locking::countThroughSlot(me, block, mode, counted);
      if (counted) return AutorefObject::adopt(object);
      if (object == nullptr) return {};
    }
  }
  return lockUnderObjectLock();
}

AutorefObject WeakObjectRef::lockUnderObjectLock() const {
  ScopedLock guard(ObjectLock());
  return AutorefObject(block_->object.load(std::memory_order_relaxed));  // addRef under the lock
}

void WeakObjectRef::dropBlock(WeakBlock* block) {
  if (block != nullptr && block->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}

}  // namespace orvix::kernel
