#include "platform/process_barrier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// The store-then-load meeting of two threads: one side publishes with a
// plain store and only a compiler barrier, the other stores, forces the
// process barrier and then loads. At least one of them must see the other's
// store, in every round.
TEST(ProcessBarrier, AsymmetricStoreLoadMeetingNeverMissesBoth) {
  if (!platform::processBarrierAvailable()) GTEST_SKIP() << "the system offers no process barrier";
  constexpr int kRounds = 2000;
  std::atomic<int> fastFlag{0}, slowFlag{0};
  std::atomic<int> round{0};
  std::atomic<int> fastSaw{-1};
  int missedBoth = 0;
  std::thread fast([&] {
    for (int r = 1; r <= kRounds; ++r) {
      while (round.load(std::memory_order_acquire) != r) {
      }
      fastFlag.store(r, std::memory_order_relaxed);
      std::atomic_signal_fence(std::memory_order_seq_cst);
      fastSaw.store(slowFlag.load(std::memory_order_relaxed), std::memory_order_release);
    }
  });
  for (int r = 1; r <= kRounds; ++r) {
    fastSaw.store(-1, std::memory_order_relaxed);
    round.store(r, std::memory_order_release);
    slowFlag.store(r, std::memory_order_relaxed);
    platform::processBarrier();
    const bool slowSawFast = fastFlag.load(std::memory_order_relaxed) == r;
    int saw;
    while ((saw = fastSaw.load(std::memory_order_acquire)) == -1) {
    }
    if (!slowSawFast && saw != r) ++missedBoth;
  }
  fast.join();
  EXPECT_EQ(missedBoth, 0);
}

}  // namespace
