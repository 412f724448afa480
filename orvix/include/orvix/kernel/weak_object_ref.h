#pragma once
// A reference that holds no count and turns back into a counted pointer while
// its object lives. Copies share one block; ordering and identity follow the
// block.
#include <compare>

#include "orvix/kernel/autoref.h"

namespace orvix::kernel {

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
  static void dropBlock(WeakBlock* block);
  WeakBlock* block_ = nullptr;
};

}  // namespace orvix::kernel
