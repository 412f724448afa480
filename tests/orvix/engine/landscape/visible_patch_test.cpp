// The landscape's patch order: strictly nearer first, no answer true for
// equal distances or distances that are not numbers, and a sort of records
// by it puts the nearest first.
#include "orvix/engine/landscape/visible_patch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace orvix::test {
namespace {

using orvix::engine::comparePatchDistance;
using orvix::engine::VisiblePatch;

TEST(PatchOrder, ComparesSquaredDistancesStrictly) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kTiny = std::numeric_limits<float>::denorm_min();
  struct Case {
    float a, b;
    bool aFirst, bFirst;
  };
  const Case cases[] = {
      {1.0f, 2.0f, true, false},   {2.0f, 1.0f, false, true},  {4.0f, 4.0f, false, false},
      {0.0f, -0.0f, false, false}, {0.0f, kTiny, true, false}, {1e30f, kInf, true, false},
      {kNaN, 1.0f, false, false},  {1.0f, kNaN, false, false}, {kNaN, kNaN, false, false},
      {kInf, kInf, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " against " << c.b);
    VisiblePatch a, b;
    a.distanceSquared = c.a;
    b.distanceSquared = c.b;
    // Only the distance counts: the other fields differ on purpose.
    a.levelOfDetail = 3;
    b.words[2] = 9;
    EXPECT_EQ(comparePatchDistance(&a, &b), c.aFirst);
    EXPECT_EQ(comparePatchDistance(&b, &a), c.bFirst);
  }
}

TEST(PatchOrder, SortsTheNearestPatchFirst) {
  std::vector<VisiblePatch> records(64);
  for (size_t i = 0; i < records.size(); ++i) {
    records[i].distanceSquared = static_cast<float>((i * 37) % 64) * 2.5f;
    records[i].levelOfDetail = static_cast<int32_t>(i);
  }
  std::vector<const VisiblePatch*> order;
  for (const VisiblePatch& record : records) order.push_back(&record);
  std::sort(order.begin(), order.end(), comparePatchDistance);
  for (size_t i = 0; i < order.size(); ++i)
    EXPECT_FLOAT_EQ(order[i]->distanceSquared, static_cast<float>(i) * 2.5f);
}

}  // namespace
}  // namespace orvix::test
