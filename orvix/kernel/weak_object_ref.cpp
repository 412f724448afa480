#include "orvix/kernel/weak_object_ref.h"

#include <algorithm>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "orvix/kernel/object_factory.h"
#include "platform/process_barrier.h"
#include "weak_lockers.h"

namespace orvix::kernel {
namespace {

// Every thread that has weak-locked owns one slot, listed until it ends.
struct LockerSlots {
  std::mutex mutex;
  std::vector<std::atomic<const WeakBlock*>*> slots;
};

LockerSlots& lockerSlots() {
  static LockerSlots* slots = new LockerSlots;  // used by threads up to exit
  return *slots;
}

// The slot is reached through a plain thread-local pointer (no guard on the
// way); the registration that lists it is made on the thread's first lock.
// Once the thread's slot is gone (a weak lock from a destructor at the
// thread's or the program's end), its locks take the object lock.
thread_local std::atomic<const WeakBlock*>* t_lockerSlot = nullptr;
thread_local bool t_lockerSlotGone = false;

struct ThreadLockerSlot {
  ThreadLockerSlot() {
    LockerSlots& all = lockerSlots();
    std::lock_guard<std::mutex> guard(all.mutex);
    all.slots.push_back(&slot);
  }
  ~ThreadLockerSlot() {
    t_lockerSlot = nullptr;
    t_lockerSlotGone = true;
    LockerSlots& all = lockerSlots();
    std::lock_guard<std::mutex> guard(all.mutex);
    all.slots.erase(std::find(all.slots.begin(), all.slots.end(), &slot));
  }
  std::atomic<const WeakBlock*> slot{nullptr};
};

[[gnu::noinline]] std::atomic<const WeakBlock*>& registerThreadLockerSlot() {
  thread_local ThreadLockerSlot mine;
  t_lockerSlot = &mine.slot;
  return mine.slot;
}

inline std::atomic<const WeakBlock*>& threadLockerSlot() {
  if (t_lockerSlot != nullptr) return *t_lockerSlot;
  return registerThreadLockerSlot();
}

// With the process barrier, a locker publishes its slot with a plain store:
// the barrier here makes that store visible before the slots are read, or
// makes the cleared object pointer visible to the locker's load.
bool asymmetricSlots() {
  static const bool available = platform::processBarrierAvailable();
  return available;
}

}  // namespace

void WaitForWeakLockers(const WeakBlock* block) {
  if (asymmetricSlots()) platform::processBarrier();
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

// The fast way takes no lock. The thread names the block in its locker slot,
// then reads the object pointer; a dying object clears that pointer first
// and then waits until no slot names its block, so either the lock sees the
// pointer cleared or the object's memory stays while the lock looks at it.
// Naming the block costs a plain store where the process barrier serves the
// dying side, an exchange otherwise. A reference is added only while the
// count is above zero, so an object whose last reference has gone is never
// revived; the zero step and the destroy decision stay under the object
// lock. Counting that a class extends, and a count seen at zero on an object
// still attached, take the lock and decide there as before.
AutorefObject WeakObjectRef::lock() const {
  if (block_ == nullptr) return {};
  q5Object* object = nullptr;
  if (block_->plainCounting && !t_lockerSlotGone) {
    std::atomic<const WeakBlock*>& slot = threadLockerSlot();
    if (asymmetricSlots()) {
      slot.store(block_, std::memory_order_relaxed);
      std::atomic_signal_fence(std::memory_order_seq_cst);
    } else {
      slot.exchange(block_, std::memory_order_seq_cst);
    }
    object = block_->object.load(std::memory_order_seq_cst);
    const bool counted = object != nullptr && object->tryAddRef();
    slot.store(nullptr, std::memory_order_release);
    if (counted) return AutorefObject::adopt(object);
    if (object == nullptr) return {};
  }
  ScopedLock guard(ObjectLock());
  return AutorefObject(block_->object.load(std::memory_order_relaxed));  // addRef under the lock
}

void WeakObjectRef::dropBlock(WeakBlock* block) {
  if (block != nullptr && block->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}

}  // namespace orvix::kernel
