#include "orvix/math/dynamic_value.h"

#include <gsl/gsl_spline.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace orvix::math {
namespace {

using Value = DynamicValue<float>;

Value Track(std::vector<std::pair<int32_t, float>> keys, int32_t interp, int32_t repeat) {
  Value value;
  for (auto [time, v] : keys) value.InsertKey(time, v);
  value.SetInterpType(interp);
  value.SetRepeatMode(repeat);
  return value;
}

TEST(DynamicValue, Defaults) {
  Value value;
  EXPECT_EQ(value.GetInterpType(), INTERP_LINEAR);
  EXPECT_EQ(value.GetRepeatMode(), REPEAT_CLAMPED);
  EXPECT_EQ(value.GetKeyCount(), 0);
  EXPECT_FALSE(value.IsSplineStale());
}

TEST(DynamicValue, EvaluatesByInterpolationAndRepeatMode) {
  struct Case {
    const char* what;
    std::vector<std::pair<int32_t, float>> keys;
    int32_t interp;
    int32_t repeat;
    int32_t time;
    float expected;
  };
  const std::vector<std::pair<int32_t, float>> line = {{0, 1.0f}, {1000, 3.0f}};
  const std::vector<std::pair<int32_t, float>> steps = {{0, 1.0f}, {1000, 2.0f}, {2000, 5.0f}};
  const Case cases[] = {
      {"no keys", {}, INTERP_LINEAR, REPEAT_CLAMPED, 5, 0.0f},
      {"one key, any time", {{7, 4.5f}}, INTERP_SPLINE, REPEAT_LOOPED, -900, 4.5f},
      {"all keys at one time", {{5, 1.0f}, {5, 2.0f}}, INTERP_LINEAR, REPEAT_CLAMPED, 5, 0.0f},
      {"unknown interpolation", line, 7, REPEAT_CLAMPED, 500, 0.0f},
      {"linear middle", line, INTERP_LINEAR, REPEAT_CLAMPED, 500, 2.0f},
      {"linear clamped before", line, INTERP_LINEAR, REPEAT_CLAMPED, -5, 1.0f},
      {"linear clamped after", line, INTERP_LINEAR, REPEAT_CLAMPED, 2000, 3.0f},
      {"linear extended after", line, INTERP_LINEAR, REPEAT_IDENTITY, 2000, 5.0f},
      {"linear extended before", line, INTERP_LINEAR, 9, -1000, -1.0f},
      {"step inside", steps, INTERP_STEP, REPEAT_CLAMPED, 1500, 2.0f},
      {"step after: second-to-last", steps, INTERP_STEP, REPEAT_CLAMPED, 5000, 2.0f},
      {"step before, unbounded", steps, INTERP_STEP, REPEAT_IDENTITY, -10, 1.0f},
      {"looped far past", line, INTERP_LINEAR, REPEAT_LOOPED, 2500, 2.0f},
      {"looped before", line, INTERP_LINEAR, REPEAT_LOOPED, -250, 2.5f},
      {"looped at the end is the start", line, INTERP_LINEAR, REPEAT_LOOPED, 1000, 1.0f},
      {"looped very far", line, INTERP_LINEAR, REPEAT_LOOPED, INT32_MAX, 1.0f + 2.0f * 0.647f},
      {"spline of two keys is linear", line, INTERP_SPLINE, REPEAT_CLAMPED, 250, 1.5f},
      {"spline through three keys",
       {{0, 0.0f}, {1000, 1.0f}, {2000, 0.0f}},
       INTERP_SPLINE,
       REPEAT_CLAMPED,
       500,
       0.6875f},
  };
  for (const Case& c : cases) {
    Value value = Track(c.keys, c.interp, c.repeat);
    EXPECT_NEAR(value.GetValue(c.time), c.expected, 1e-5f) << c.what;
  }
}

TEST(DynamicValue, LoopedTimeWrapsByRemainder) {
  // 2147483647 = 2147483 periods of 1000 plus 647: one step, no loop.
  Value value = Track({{0, 0.0f}, {1000, 1000.0f}}, INTERP_LINEAR, REPEAT_LOOPED);
  EXPECT_FLOAT_EQ(value.GetValue(INT32_MAX), 647.0f);
  EXPECT_FLOAT_EQ(value.GetValue(INT32_MIN), 352.0f);  // -2147483648 = -2147484·1000 + 352
}

TEST(DynamicValue, KeysAtTheEndsOfTheTimeRangeDoNotOverflow) {
  Value value = Track({{INT32_MIN, 0.0f}, {INT32_MAX, 1.0f}}, INTERP_LINEAR, REPEAT_LOOPED);
  EXPECT_NEAR(value.GetValue(0), 0.5f, 1e-6f);
  value.SetInterpType(INTERP_SPLINE);
  value.InsertKey(0, 0.5f);
  EXPECT_NEAR(value.GetValue(0), 0.5f, 1e-6f);
  EXPECT_NEAR(value.GetValue(INT32_MIN / 2), 0.25f, 1e-3f);
}

TEST(DynamicValue, ZeroLengthSegmentsNeverDivideByZero) {
  // Two keys at 1000: the segment between them has no length.
  for (int32_t interp : {INTERP_STEP, INTERP_LINEAR, INTERP_SPLINE}) {
    Value value =
        Track({{0, 0.0f}, {1000, 1.0f}, {1000, 2.0f}, {2000, 3.0f}}, interp, REPEAT_IDENTITY);
    for (int32_t t : {-500, 0, 500, 999, 1000, 1500, 2000, 4000})
      EXPECT_TRUE(std::isfinite(value.GetValue(t))) << interp << " at " << t;
  }
  // The last segment has no length: times past it take its second key,
  // which is the key inserted first (a later key at the same time goes in
  // front).
  Value last = Track({{0, 0.0f}, {1000, 1.0f}, {1000, 7.0f}}, INTERP_LINEAR, REPEAT_IDENTITY);
  EXPECT_FLOAT_EQ(last.GetKey(1).value, 7.0f);
  EXPECT_FLOAT_EQ(last.GetValue(3000), 1.0f);
  last.SetInterpType(INTERP_SPLINE);
  EXPECT_FLOAT_EQ(last.GetValue(3000), 1.0f);
}

TEST(DynamicValue, InsertKeyKeepsOrderAndMarksSplineStale) {
  Value value = Track({{0, 1.0f}, {1000, 2.0f}, {2000, 0.0f}}, INTERP_SPLINE, REPEAT_CLAMPED);
  EXPECT_TRUE(value.IsSplineStale());
  value.GetValue(10);  // the first spline evaluation rebuilds
  EXPECT_FALSE(value.IsSplineStale());
  EXPECT_EQ(value.InsertKey(500, 9.0f), 9.0f);
  EXPECT_TRUE(value.IsSplineStale());
  ASSERT_EQ(value.GetKeyCount(), 4);
  EXPECT_EQ(value.GetKey(1).time, 500);
  // A key at a time already present goes in front of it.
  value.InsertKey(500, 4.0f);
  EXPECT_EQ(value.GetKey(1).value, 4.0f);
  EXPECT_EQ(value.GetKey(2).value, 9.0f);
  // LoadKeys places keys as InsertKey one by one would.
  const Value::Key stored[] = {{500, 9.0f}, {0, 1.0f}, {500, 4.0f}, {1000, 2.0f}};
  Value loaded;
  loaded.LoadKeys(stored, 4);
  Value inserted;
  for (const Value::Key& key : stored) inserted.InsertKey(key.time, key.value);
  ASSERT_EQ(loaded.GetKeyCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(loaded.GetKey(i).time, inserted.GetKey(i).time);
    EXPECT_EQ(loaded.GetKey(i).value, inserted.GetKey(i).value);
  }
  value.ClearKey();
  EXPECT_EQ(value.GetKeyCount(), 0);
  EXPECT_TRUE(value.IsSplineStale());
}

TEST(DynamicValue, SplineSecondDerivativeOfThreeKeys) {
  Value value = Track({{0, 0.0f}, {1000, 1.0f}, {2000, 0.0f}}, INTERP_SPLINE, REPEAT_CLAMPED);
  value.GetValue(0);
  ASSERT_EQ(value.SecondDerivatives().size(), 3u);
  EXPECT_NEAR(value.SecondDerivatives()[1], -0.000003f, 1e-12f);
  EXPECT_EQ(value.SecondDerivatives()[0], 0.0f);
  EXPECT_EQ(value.SecondDerivatives()[2], 0.0f);
}

TEST(DynamicValue, SplineMatchesGslNaturalCubicSpline) {
  const std::vector<std::vector<std::pair<int32_t, float>>> tracks = {
      {{0, 0.0f}, {1000, 1.0f}, {2000, 0.0f}},
      {{0, 1.0f}, {250, 3.0f}, {900, -2.0f}, {1000, 0.5f}, {4000, 2.0f}},
      {{-500, 0.25f},
       {0, 0.0f},
       {100, 4.0f},
       {1100, 4.0f},
       {1200, -1.0f},
       {3000, 0.0f},
       {3100, 0.75f}},
  };
  for (const auto& keys : tracks) {
    Value value = Track(keys, INTERP_SPLINE, REPEAT_CLAMPED);
    std::vector<double> x, y;
    for (auto [t, v] : keys) {
      x.push_back(t);
      y.push_back(v);
    }
    gsl_spline* spline = gsl_spline_alloc(gsl_interp_cspline, x.size());
    gsl_interp_accel* accel = gsl_interp_accel_alloc();
    gsl_spline_init(spline, x.data(), y.data(), x.size());
    for (int32_t t = keys.front().first; t <= keys.back().first; t += 37) {
      const double expected = gsl_spline_eval(spline, t, accel);
      EXPECT_NEAR(value.GetValue(t), expected, 1e-4 * (1.0 + std::abs(expected))) << t;
    }
    gsl_interp_accel_free(accel);
    gsl_spline_free(spline);
  }
}

TEST(DynamicValue, SplineSolverRefusesZeroPivot) {
  // Three keys at one time between two others: the interior rows have no
  // length and the system no usable pivot. The curve stays finite and
  // passes through the outer keys.
  Value value = Track({{0, 0.0f}, {500, 1.0f}, {500, 2.0f}, {500, 3.0f}, {1000, 4.0f}},
                      INTERP_SPLINE, REPEAT_CLAMPED);
  for (int32_t t = 0; t <= 1000; t += 50) EXPECT_TRUE(std::isfinite(value.GetValue(t))) << t;
  for (float y2 : value.SecondDerivatives()) EXPECT_TRUE(std::isfinite(y2));
  EXPECT_FLOAT_EQ(value.GetValue(0), 0.0f);
  EXPECT_FLOAT_EQ(value.GetValue(1000), 4.0f);
}

}  // namespace
}  // namespace orvix::math
