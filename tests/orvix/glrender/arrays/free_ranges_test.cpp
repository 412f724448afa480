#include "arrays/free_ranges.h"

#include <gtest/gtest.h>

namespace orvix::glrender {
namespace {

using Ranges = std::vector<BufferRange>;

TEST(FreeRanges, TakeSplitsOnlyWhenTheRestIsWorthKeeping) {
  const struct {
    uint32_t take;
    BufferRange handed;
    Ranges left;
  } cases[] = {
      {990, {0, 1000}, {}},          // remainder 10 < 64: all of it
      {936, {0, 936}, {{936, 64}}},  // remainder exactly 64 is kept
      {937, {0, 1000}, {}},         {900, {0, 900}, {{900, 100}}},
      {1000, {0, 1000}, {}},        {1001, {0, 0}, {{0, 1000}}},  // none long enough
  };
  for (const auto& c : cases) {
    FreeRanges ranges;
    ranges.reset(1000);
    EXPECT_EQ(ranges.take(c.take), c.handed) << c.take;
    EXPECT_EQ(ranges.ranges(), c.left) << c.take;
  }
}

TEST(FreeRanges, TakeUsesTheFirstRangeLongEnough) {
  FreeRanges ranges;
  ranges.reset(1000);
  ASSERT_EQ(ranges.take(100), (BufferRange{0, 100}));
  ASSERT_EQ(ranges.take(100), (BufferRange{100, 100}));
  ASSERT_EQ(ranges.take(500), (BufferRange{200, 500}));
  ASSERT_TRUE(ranges.give({0, 100}));
  // {0,100} is too short for 200; the tail {700,300} serves.
  EXPECT_EQ(ranges.take(200), (BufferRange{700, 200}));
  EXPECT_EQ(ranges.ranges(), (Ranges{{0, 100}, {900, 100}}));
}

TEST(FreeRanges, GiveMergesWithTheNeighboursItTouches) {
  const struct {
    Ranges before;
    BufferRange given;
    Ranges after;
  } cases[] = {
      {{{900, 100}}, {0, 900}, {{0, 1000}}},            // joins the next
      {{{0, 100}}, {100, 50}, {{0, 150}}},              // joins the previous
      {{{0, 100}, {200, 50}}, {100, 100}, {{0, 250}}},  // joins both
      {{{0, 100}, {300, 50}}, {150, 50}, {{0, 100}, {150, 50}, {300, 50}}},
      {{{0, 100}}, {500, 10}, {{0, 100}, {500, 10}}},  // at the end
      {{}, {40, 10}, {{40, 10}}},
  };
  for (const auto& c : cases) {
    FreeRanges ranges;
    ranges.reset(0);
    for (const BufferRange& range : c.before) ASSERT_TRUE(ranges.give(range));
    EXPECT_TRUE(ranges.give(c.given));
    EXPECT_EQ(ranges.ranges(), c.after);
  }
}

TEST(FreeRanges, GiveRefusesWrappingAndAlreadyFreeRanges) {
  FreeRanges ranges;
  ranges.reset(0);
  ASSERT_TRUE(ranges.give({100, 100}));
  const BufferRange refused[] = {
      {0xFFFFFF00u, 0x200},  // end past 2^32 would wrap to a low offset
      {150, 10},             // inside a free range
      {50, 60},              // overlaps its front
      {190, 20},             // overlaps its end
      {10, 0},               // empty
  };
  for (const BufferRange& range : refused) EXPECT_FALSE(ranges.give(range)) << range.offset;
  EXPECT_EQ(ranges.ranges(), (Ranges{{100, 100}}));
  EXPECT_TRUE(ranges.give({0xFFFFFF00u, 0xFF}));  // ends at the last offset of 32 bits
}

}  // namespace
}  // namespace orvix::glrender
