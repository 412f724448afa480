#include "orvix/kernel/random.h"

#include <gtest/gtest.h>

#include <ctime>
#include <thread>
#include <vector>

#include "orvix/kernel/clock.h"
#include "platform/clock.h"

namespace {

using namespace orvix::kernel;

TEST(RandomGenerator, WorkedSequenceFromZero) {
  RandomGenerator generator(0);
  EXPECT_EQ(generator.next(65535), 0u);
  EXPECT_EQ(generator.state(), 1u);
  EXPECT_EQ(generator.next(65535), 2056u);
  EXPECT_EQ(generator.state(), 134775814u);
}

TEST(RandomGenerator, SameSeedSameSequence) {
  RandomGenerator a(12345), b(12345);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(1000), b.next(1000));
}

TEST(RandomGenerator, ZeroRangeMeans65535) {
  RandomGenerator a(777), b(777);
  for (int i = 0; i < 1000; ++i) {
    const uint32_t value = a.next(0);
    EXPECT_LT(value, 65535u);
    EXPECT_EQ(value, b.next(65535));
  }
}

TEST(CRand, FifteenBitValuesFromAStatePerThread) {
  // A thread that never seeded starts at 1.
  std::vector<int32_t> fresh;
  std::thread([&fresh] {
    for (int i = 0; i < 5; ++i) fresh.push_back(CRand());
  }).join();
  EXPECT_EQ(fresh, (std::vector<int32_t>{41, 18467, 6334, 26500, 19169}));
  // Seeding restarts the sequence of this thread only.
  CSeedRand(7);
  EXPECT_EQ(CRand(), 61);
  std::thread([] { EXPECT_EQ(CRand(), 41); }).join();
  EXPECT_EQ(CRand(), 17422);
  EXPECT_EQ(CRand(), 15215);
  CSeedRand(0xDEADBEEFu);
  for (int i = 0; i < 100000; ++i) {
    const int32_t value = CRand();
    ASSERT_GE(value, 0);
    ASSERT_LE(value, kCRandMax);
  }
}

TEST(Random, RangesOfOne) {
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(Random(1), 0u);
    EXPECT_EQ(RandOneBased(1), 1u);
  }
  for (int i = 0; i < 200; ++i) {
    const uint32_t value = RandOneBased(6);
    EXPECT_GE(value, 1u);
    EXPECT_LE(value, 6u);
  }
}

// Ticks wrapping past 2^32 are covered with an injected clock by the frame
// clock's tests; here: both names read the one monotonic clock, and the
// seconds count from the start of this program.
TEST(Clock, BothTickNamesReadTheMonotonicClock) {
  for (int i = 0; i < 100; ++i) {
    const uint32_t before = platform::monotonicMilliseconds();
    const uint32_t first = GetTickMs();
    const uint32_t second = GetTickMs2();
    const uint32_t after = platform::monotonicMilliseconds();
    const uint32_t span = after - before;
    EXPECT_LE(static_cast<uint32_t>(first - before), span);
    EXPECT_LE(static_cast<uint32_t>(second - first), static_cast<uint32_t>(after - first));
  }
}

TEST(Clock, SecondsCountFromTheProgramStart) {
  EXPECT_LT(GetSecondsSinceStart(), 3600u);  // not the calendar's own count
}

TEST(Clock, ClockSecondsAreTheCalendarsOwnCount) {
  const auto calendar = static_cast<uint32_t>(std::time(nullptr));
  const uint32_t clock = GetClockSeconds();
  EXPECT_GE(clock, calendar);
  EXPECT_LE(clock - calendar, 1u);
}

}  // namespace
