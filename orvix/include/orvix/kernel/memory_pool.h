#pragma once
// A pool of records addressed by bxMPID handles. Records live in blocks of
// BlockSize slots that are never moved or freed before the pool, so a record's
// address stays valid while it is in use. Each slot carries a key (0 = free);
// a handle names the slot by index and must carry the slot's current key, so
// a handle goes stale once its record is released and never reaches the
// record that later reuses the slot.
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <typeinfo>
#include <vector>

#include "orvix/kernel/bx_mpid.h"
#include "orvix/kernel/clock.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/logger.h"

namespace orvix::kernel {

namespace memory_pool_detail {
// How often the pool reports its use and writes a dump of a bad lookup.
constexpr uint32_t kReportIntervalMs = 600000;
constexpr uint64_t kReportFromBytes = 1u << 20;
// The crash-dump hook for a lookup beyond the pool (null: no dump).
using DumpHook = void (*)(const char* prefix);
DumpHook& dumpHook();
// The readable name of a type for the pool's log lines.
std::string typeName(const std::type_info& type);
}  // namespace memory_pool_detail

template <typename T, int Unused, uint32_t BlockSize, typename Lock = LockCS>
class CMemoryPool {
  static_assert(BlockSize > 0);

  struct Slot {
    uint32_t key;
    uint32_t number;
    alignas(T) unsigned char element[sizeof(T)];
  };

 public:
  using value_type = T;

  CMemoryPool() = default;
  CMemoryPool(const CMemoryPool&) = delete;
  CMemoryPool& operator=(const CMemoryPool&) = delete;
  // Frees every block; elements still in use are not destroyed.
  ~CMemoryPool() {
    for (Slot* block : blocks_) std::free(block);
  }

  // Grows ceil(count / BlockSize) times; returns the slot count.
  uint32_t sizing(uint32_t count) {
    ScopedLock guard(lock_);
    for (uint32_t i = 0; i < (count + BlockSize - 1) / BlockSize; ++i) grow();
    return maxCount_;
  }

  // A new zeroed element; its address goes to *element when asked. The null
  // handle (and null element) when no slot can be had.
  bxMPID allocate(T** element = nullptr) {
    ScopedLock guard(lock_);
    printUsedInfo();
    if (freeSlots_.empty()) grow();
    if (freeSlots_.empty()) {
      if (element) *element = nullptr;
      return bxMPID{};
    }
    Slot* slot = slotAt(freeSlots_.back());
    freeSlots_.pop_back();
    if ((++keyCounter_ & 0xFF) == 0) ++keyCounter_;
    slot->key = keyCounter_;
    std::memset(slot->element, 0, sizeof(T));
    T* made = new (slot->element) T();
    if (element) *element = made;
    return bxMPID{slot->key, slot->number};
  }

  // The element of a live handle, null for a stale, free or foreign one.
  T* operator[](const bxMPID& id) {
    ScopedLock guard(lock_);
    if (id.index >= maxCount_) {
      LogError("[CMemoryPool<%s>::operate[]]mpid._Index(%d) >=_nMaxCount(%d).mpid._Key:%d\r\n",
               typeName(), id.index, maxCount_, id.key);
      dumpOnce();
      return nullptr;
    }
    if (id.key == 0) return nullptr;
    Slot* slot = slotAt(id.index);
    return slot->key == id.key ? elementOf(slot) : nullptr;
  }

  // Destroys the element of a live handle and frees its slot.
  void release(const bxMPID& id) {
    ScopedLock guard(lock_);
    if (id.index >= maxCount_) {
      LogError("[CMemoryPool<%s>::release]mpid._Index >=_nMaxCount\r\n", typeName());
      return;
    }
    Slot* slot = slotAt(id.index);
    if (id.key == 0 || slot->key != id.key) {
      LogError(
          "[CMemoryPool<%s>::release] MPID(Key,Index) [%x,%x] has already released, "
          "maybe even reused.\r\n",
          typeName(), id.key, id.index);
      return;
    }
    elementOf(slot)->~T();
    slot->key = 0;
    freeSlots_.push_back(id.index);
    releases_.fetch_add(1, std::memory_order_release);
  }

  // How many elements were released so far: an element looked up while
  // this count stays the same is still alive, so a caller that reads it
  // again and again (one connection's messages) can keep it.
  uint64_t releaseCount() const { return releases_.load(std::memory_order_acquire); }

  uint32_t usedCount() {
    ScopedLock guard(lock_);
    return maxCount_ - static_cast<uint32_t>(freeSlots_.size());
  }
  uint32_t maxCount() {
    ScopedLock guard(lock_);
    return maxCount_;
  }

 private:
  static const char* typeName() {
    static const std::string name = memory_pool_detail::typeName(typeid(T));
    return name.c_str();
  }
  static T* elementOf(Slot* slot) { return std::launder(reinterpret_cast<T*>(slot->element)); }
  Slot* slotAt(uint32_t index) { return &blocks_[index / BlockSize][index % BlockSize]; }

  void grow() {
    size_t bytes = sizeof(Slot) * BlockSize;
    auto* block = static_cast<Slot*>(std::calloc(BlockSize, sizeof(Slot)));
    if (!block)
      LogFatal(
          "[CMemoryPool<%s>::grow]not enough memory, _nMaxCount:%d,GrowStep:%d,sizeof "
          "Element:%d,size to malloc:%d\r\n",
          typeName(), maxCount_, BlockSize, static_cast<int>(sizeof(T)), static_cast<int>(bytes));
    blocks_.push_back(block);
    // Free slots are taken from the back: push the block in reverse so the
    // lowest numbers go out first.
    for (uint32_t i = 0; i < BlockSize; ++i) block[i].number = maxCount_ + i;
    for (uint32_t i = BlockSize; i-- > 0;) freeSlots_.push_back(maxCount_ + i);
    maxCount_ += BlockSize;
  }

  void printUsedInfo() {
    uint64_t bytes = static_cast<uint64_t>(maxCount_) * sizeof(T);
    if (bytes < memory_pool_detail::kReportFromBytes) return;
    uint32_t now = GetTickMs();
    if (reported_ && now - lastReportTick_ < memory_pool_detail::kReportIntervalMs) return;
    reported_ = true;
    lastReportTick_ = now;
    LogInfo("[CMemoryPool<%s>::printUsedInfo]UsedCount/MaxCount:%d/%d,mem:%d M\r\n", typeName(),
            maxCount_ - static_cast<uint32_t>(freeSlots_.size()), maxCount_,
            static_cast<int>(bytes >> 20));
  }

  void dumpOnce() {
    uint32_t now = GetTickMs();
    if (dumped_ && now - lastDumpTick_ < memory_pool_detail::kReportIntervalMs) return;
    dumped_ = true;
    lastDumpTick_ = now;
    if (memory_pool_detail::DumpHook hook = memory_pool_detail::dumpHook()) hook("mempool");
  }

  Lock lock_;
  std::atomic<uint64_t> releases_{0};
  std::vector<Slot*> blocks_;
  std::vector<uint32_t> freeSlots_;
  uint32_t maxCount_ = 0;
  uint32_t keyCounter_ = 0;
  bool reported_ = false;
  uint32_t lastReportTick_ = 0;
  bool dumped_ = false;
  uint32_t lastDumpTick_ = 0;
};

}  // namespace orvix::kernel
