#include "platform/process_barrier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "support/cannot_run.h"

namespace {

// Two threads meet in rounds of the store-then-load pattern the barrier
// serves: each stores the round's number into its own flag and then loads
// the other's. The fast side has only a compiler barrier between store and
// load; the slow side (the test's own thread) calls the round's separator.
// When neither side saw the other's store in a round, both loads overtook
// both stores: the pair was missed.
//
// The slow side hands each round over with a moment to start it, a few
// microseconds ahead, and both sides wait for that moment on the clock, so
// that they act together without a third thread. A third thread would need
// a third free processor: on two, the two sides would never run at once.
// Waits spin a while and then give the processor away, so that a round
// goes on when another program takes one of the processors; a side that
// comes late only makes that round miss nothing.
class StoreLoadMeeting {
 public:
  using Separator = void (*)();

  struct Tally {
    int64_t pairs = 0;          // rounds with each separator
    int64_t controlMisses = 0;  // missed pairs with the control separator
    int64_t testedMisses = 0;   // and with the tested one
  };

  StoreLoadMeeting() : fast_([this] { fastSide(); }) {}
  ~StoreLoadMeeting() {
    go_.store(kStop, std::memory_order_release);
    fast_.join();
  }
  StoreLoadMeeting(const StoreLoadMeeting&) = delete;
  StoreLoadMeeting& operator=(const StoreLoadMeeting&) = delete;

  // Runs rounds in pairs, the slow side calling the control separator in
  // one and the tested one in the other, so that both meet the same
  // conditions of the machine; until the control's rounds missed the given
  // number of times, or the time budget is spent.
  Tally alternate(Separator control, Separator tested, int64_t controlMisses,
                  std::chrono::steady_clock::duration budget) {
    Tally tally;
    const auto end = Clock::now() + budget;
    while (tally.controlMisses < controlMisses && Clock::now() < end) {
      ++tally.pairs;
      tally.controlMisses += missedInNextRound(control) ? 1 : 0;
      tally.testedMisses += missedInNextRound(tested) ? 1 : 0;
    }
    return tally;
  }

  static void compilerBarrierOnly() { std::atomic_signal_fence(std::memory_order_seq_cst); }

 private:
  using Clock = std::chrono::steady_clock;
  static constexpr int64_t kStop = -1;
  static constexpr int64_t kNotYet = -2;
  static constexpr int kSpinsBeforeYield = 4096;
  static constexpr auto kLead = std::chrono::microseconds(20);

  static int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
  }

  // Waits until value differs from unwanted and answers it.
  static int64_t waitForChange(const std::atomic<int64_t>& value, int64_t unwanted) {
    for (int spins = 0;; ++spins) {
      const int64_t seen = value.load(std::memory_order_acquire);
      if (seen != unwanted) return seen;
      if (spins >= kSpinsBeforeYield) std::this_thread::yield();
    }
  }

  // The two flags' relaxed accesses, with the order as a constant. Through
  // std::atomic an unoptimised g++ build hands the order to the built-in as
  // a variable and makes every access sequentially consistent, which closes
  // the very pair the control rounds must see missed.
  static void storeRelaxed(int64_t& flag, int64_t value) {
    __atomic_store_n(&flag, value, __ATOMIC_RELAXED);
  }
  static int64_t loadRelaxed(const int64_t& flag) {
    return __atomic_load_n(&flag, __ATOMIC_RELAXED);
  }

  static void waitForMoment(int64_t startNs) {
    while (nowNs() < startNs) {
    }
  }

  bool missedInNextRound(Separator separate) {
    const int64_t round = ++round_;
    fastSaw_.store(kNotYet, std::memory_order_relaxed);
    const int64_t startNs =
        nowNs() + std::chrono::duration_cast<std::chrono::nanoseconds>(kLead).count();
    startNs_.store(startNs, std::memory_order_relaxed);
    go_.store(round, std::memory_order_release);
    waitForMoment(startNs);
    storeRelaxed(slowFlag_, round);
    separate();
    const int64_t slowSaw = loadRelaxed(fastFlag_);
    const int64_t fastSaw = waitForChange(fastSaw_, kNotYet);
    return fastSaw != round && slowSaw != round;
  }

  void fastSide() {
    for (int64_t last = 0;;) {
      const int64_t round = waitForChange(go_, last);
      if (round == kStop) return;
      waitForMoment(startNs_.load(std::memory_order_relaxed));
      storeRelaxed(fastFlag_, round);
      compilerBarrierOnly();
      fastSaw_.store(loadRelaxed(slowFlag_), std::memory_order_release);
      last = round;
    }
  }

  // Each value on its own cache line, as two threads' data would be.
  alignas(64) std::atomic<int64_t> go_{0};
  alignas(64) std::atomic<int64_t> startNs_{0};
  alignas(64) int64_t fastFlag_ = 0;
  alignas(64) int64_t slowFlag_ = 0;
  alignas(64) std::atomic<int64_t> fastSaw_{kNotYet};
  int64_t round_ = 0;
  std::thread fast_;
};

// The control rounds show that this machine misses the pair without a
// barrier; the rounds between them, with the process barrier on the slow
// side, must never miss it. A barrier that does nothing misses about as
// often as the control and fails here.
TEST(ProcessBarrier, ClosesTheStoreLoadPairThatACompilerBarrierMisses) {
  if (!platform::processBarrierAvailable())
    ORVIX_TEST_CANNOT_RUN("the system offers no process barrier");
  if (std::thread::hardware_concurrency() < 2)
    ORVIX_TEST_CANNOT_RUN("one processor never reorders two threads' stores and loads");
  constexpr int64_t kControlMisses = 15;
  constexpr auto kBudget = std::chrono::seconds(60);
  StoreLoadMeeting meeting;
  const StoreLoadMeeting::Tally tally = meeting.alternate(
      &StoreLoadMeeting::compilerBarrierOnly, &platform::processBarrier, kControlMisses, kBudget);
  ASSERT_EQ(tally.controlMisses, kControlMisses)
      << "without the barrier only " << tally.controlMisses << " missed pairs in " << tally.pairs
      << " rounds: this test cannot tell a working barrier here";
  EXPECT_EQ(tally.testedMisses, 0) << "with the barrier, in " << tally.pairs << " rounds";
}

}  // namespace
