#pragma once
// A growable array whose at(index) makes room for the index: new elements take
// the fill value, and the capacity starts at 768 and doubles as needed.
// Elements are trivially copyable (the block is reallocated).
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "orvix/kernel/logger.h"

namespace orvix::kernel {

template <typename T, uint32_t FirstCapacity = 768>
class ArrayEx {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit ArrayEx(T fill = T{}) : fill_(fill) {}
  ArrayEx(const ArrayEx&) = delete;
  ArrayEx& operator=(const ArrayEx&) = delete;
  ~ArrayEx() { std::free(block_); }

  // The slot of index, growing the array to index + 1 elements first.
  T& at(uint32_t index) {
    if (index >= capacity_) grow(static_cast<uint64_t>(index) + 1);
    while (count_ <= index) block_[count_++] = fill_;
    return block_[index];
  }

  uint32_t count() const { return count_; }
  uint32_t capacity() const { return capacity_; }
  // The element at index, or the fill value beyond the count.
  T get(uint32_t index) const { return index < count_ ? block_[index] : fill_; }

 private:
  void grow(uint64_t needed) {
    uint64_t capacity = capacity_ == 0 ? FirstCapacity : capacity_;
    while (capacity < needed) capacity *= 2;
    if (block_)
      LogWarn("[ArrayEx::grow]<%p>start grow ArrayEx %d to %d.\r\n", static_cast<void*>(this),
              static_cast<int>(capacity_), static_cast<int>(capacity));
    if (capacity >= (1ull << 31))
      LogFatal("[ArrayEx::grow]<%p> can not alloc memory, the size too larget.\r\n",
               static_cast<void*>(this));
    if (capacity >= (1ull << 30))
      LogFatal("[Allocator::grow] can not allocate memory, size = %d.\r\n",
               static_cast<int>(capacity));
    void* block = std::realloc(block_, capacity * sizeof(T));
    if (!block)
      LogFatal("[Allocator::grow] can not allocate memory, size = %d.errno:%d\r\n",
               static_cast<int>(capacity), errno);
    block_ = static_cast<T*>(block);
    capacity_ = static_cast<uint32_t>(capacity);
  }

  T* block_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  T fill_;
};

}  // namespace orvix::kernel
