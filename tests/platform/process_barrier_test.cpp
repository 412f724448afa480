#include "platform/process_barrier.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>

#include "support/cannot_run.h"

namespace {

// Two threads meet in rounds of the store-then-load pattern the barrier
// serves: each stores the round's number into its own flag and then loads
// the other's. The fast side has only a compiler barrier between store and
// load; the slow side calls the round's separator. When neither side saw
// the other's store in a round, both loads overtook both stores: the pair
// was missed. A coordinator starts both sides of a round at once and waits
// for both answers before the next.
class StoreLoadMeeting {
 public:
  using Separator = void (*)();

  struct Tally {
    int64_t pairs = 0;          // rounds with each separator
    int64_t controlMisses = 0;  // missed pairs with the control separator
    int64_t testedMisses = 0;   // and with the tested one
  };

  StoreLoadMeeting() {
    fast_ = std::thread([this] { side(fastFlag_, slowFlag_, fastSaw_, false); });
    slow_ = std::thread([this] { side(slowFlag_, fastFlag_, slowSaw_, true); });
  }
  ~StoreLoadMeeting() {
    go_.store(kStop, std::memory_order_release);
    fast_.join();
    slow_.join();
  }
  StoreLoadMeeting(const StoreLoadMeeting&) = delete;
  StoreLoadMeeting& operator=(const StoreLoadMeeting&) = delete;

  // Runs rounds in pairs, the slow side calling the control separator in
  // one and the tested one in the other, so that both meet the same
  // conditions of the machine; until the control's rounds missed the given
  // number of times, or the limit of pairs is reached.
  Tally alternate(Separator control, Separator tested, int64_t controlMisses, int64_t limit) {
    Tally tally;
    while (tally.controlMisses < controlMisses && tally.pairs < limit) {
      ++tally.pairs;
      tally.controlMisses += missedInNextRound(control) ? 1 : 0;
      tally.testedMisses += missedInNextRound(tested) ? 1 : 0;
    }
    return tally;
  }

  static void compilerBarrierOnly() { std::atomic_signal_fence(std::memory_order_seq_cst); }

 private:
  static constexpr int64_t kStop = -1;
  static constexpr int64_t kNotYet = -2;

  bool missedInNextRound(Separator separator) {
    const int64_t round = ++round_;
    fastSaw_.store(kNotYet, std::memory_order_relaxed);
    slowSaw_.store(kNotYet, std::memory_order_relaxed);
    separator_.store(separator, std::memory_order_relaxed);
    go_.store(round, std::memory_order_release);
    int64_t fastSaw, slowSaw;
    while ((fastSaw = fastSaw_.load(std::memory_order_acquire)) == kNotYet) {
    }
    while ((slowSaw = slowSaw_.load(std::memory_order_acquire)) == kNotYet) {
    }
    return fastSaw != round && slowSaw != round;
  }

  void side(std::atomic<int64_t>& mine, std::atomic<int64_t>& theirs, std::atomic<int64_t>& saw,
            bool slow) {
    for (int64_t last = 0;;) {
      int64_t round;
      while ((round = go_.load(std::memory_order_acquire)) == last) {
      }
      if (round == kStop) return;
      const Separator separate =
          slow ? separator_.load(std::memory_order_relaxed) : &compilerBarrierOnly;
      mine.store(round, std::memory_order_relaxed);
      separate();
      saw.store(theirs.load(std::memory_order_relaxed), std::memory_order_release);
      last = round;
    }
  }

  // Each value on its own cache line, as two threads' data would be.
  alignas(64) std::atomic<int64_t> go_{0};
  alignas(64) std::atomic<int64_t> fastFlag_{0};
  alignas(64) std::atomic<int64_t> slowFlag_{0};
  alignas(64) std::atomic<int64_t> fastSaw_{kNotYet};
  alignas(64) std::atomic<int64_t> slowSaw_{kNotYet};
  alignas(64) std::atomic<Separator> separator_{&compilerBarrierOnly};
  int64_t round_ = 0;
  std::thread fast_;
  std::thread slow_;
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
  constexpr int64_t kPairLimit = 1'000'000;
  StoreLoadMeeting meeting;
  const StoreLoadMeeting::Tally tally =
      meeting.alternate(&StoreLoadMeeting::compilerBarrierOnly, &platform::processBarrier,
                        kControlMisses, kPairLimit);
  ASSERT_EQ(tally.controlMisses, kControlMisses)
      << "without the barrier only " << tally.controlMisses << " missed pairs in " << kPairLimit
      << " rounds: this test cannot tell a working barrier here";
  EXPECT_EQ(tally.testedMisses, 0) << "with the barrier, in " << tally.pairs << " rounds";
}

}  // namespace
