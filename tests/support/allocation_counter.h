#pragma once
// Counts the program's operator new calls while counting is on, for tests
// that show a path allocates nothing. Include it in one source file of a
// test program. Builds without ThreadSanitizer replace operator new.
// ThreadSanitizer's runtime defines operator new itself and a second
// definition does not link, so there the program's link wraps the symbol
// (orvix_count_operator_new in CMake) and the wrapper counts before it calls
// the runtime's.
#include <atomic>
#include <cstddef>
#include <new>

#if defined(__SANITIZE_THREAD__)
#define ORVIX_TEST_COUNT_BY_LINKER_WRAP 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVIX_TEST_COUNT_BY_LINKER_WRAP 1
#endif
#endif

#ifndef ORVIX_TEST_COUNT_BY_LINKER_WRAP
#include <cstdlib>
#endif

namespace orvix::test {

inline std::atomic<bool> g_countingAllocations{false};
inline std::atomic<size_t> g_countedAllocations{0};

inline void noteAllocation() {
  if (g_countingAllocations.load(std::memory_order_relaxed))
    g_countedAllocations.fetch_add(1, std::memory_order_relaxed);
}

// Counts the operator new calls made while it lives, on every thread.
class AllocationCount {
 public:
  AllocationCount() {
    g_countedAllocations = 0;
    g_countingAllocations = true;
  }
  ~AllocationCount() { stop(); }
  AllocationCount(const AllocationCount&) = delete;
  AllocationCount& operator=(const AllocationCount&) = delete;

  // Ends the counting; the count stays readable.
  void stop() { g_countingAllocations = false; }
  size_t count() const { return g_countedAllocations.load(); }
};

// Makes one heap block and frees it. A call of operator new itself, unlike a
// new expression, is never left out by the compiler, so a test that counts
// it shows that the count sees allocations.
inline void allocateOneBlock() {
  static std::atomic<void*> made{nullptr};
  made.store(::operator new(64));
  ::operator delete(made.exchange(nullptr));
}

}  // namespace orvix::test

#ifdef ORVIX_TEST_COUNT_BY_LINKER_WRAP
// operator new(size_t) by its mangled name, as the linker's --wrap sees it.
extern "C" void* __real__Znwm(size_t size);
extern "C" void* __wrap__Znwm(size_t size) {
  orvix::test::noteAllocation();
  return __real__Znwm(size);
}
#else
void* operator new(size_t size) {
  orvix::test::noteAllocation();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, size_t) noexcept { std::free(block); }
#endif
