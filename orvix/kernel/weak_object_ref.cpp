#include "orvix/kernel/weak_object_ref.h"

#include <utility>

#include "orvix/kernel/object_factory.h"

namespace orvix::kernel {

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

AutorefObject WeakObjectRef::lock() const {
  if (block_ == nullptr) return {};
  ScopedLock guard(ObjectLock());
  return AutorefObject(block_->object);  // the reference is added under the lock
}

void WeakObjectRef::dropBlock(WeakBlock* block) {
  if (block != nullptr && block->count.fetch_sub(1, std::memory_order_acq_rel) == 1) delete block;
}

}  // namespace orvix::kernel
