// Paths: evaluation in every interpolation and time mode, the natural
// spline against GSL, key edits, copies and the key search.
#include <gsl/gsl_spline.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "orvix/engine/engine_classes.h"
#include "orvix/engine/path.h"
#include "scene_fixture.h"

namespace orvix::test {
namespace {

using orvix::engine::Path;
using orvix::engine::PathKey;
using orvix::math::Vector3f;
using PathRef = orvix::utils::AutoRef<Path>;

// A key still to be inserted, so that a test can write a whole track as a list. The order of the
// list matters only for keys of equal time.
struct PathKeyPlan {
  int32_t time;
  Vector3f value;
};

void fillPath(Path& path, const std::vector<PathKeyPlan>& keys, int32_t interp, int32_t mode) {
  // Keys go in one at a time in list order, and a key whose time is already taken lands before the
  // older one. A plan of B@1000, C@1000 therefore ends up as C, B.
  for (const PathKeyPlan& key : keys) path.insertKey(key.time, key.value);
  path.setInterp(interp);
  path.setTimeMode(mode);
}

// Failures are non-fatal, so a table loop goes on to its next case. A tolerance of 0 asks for
// exact equality, and a NaN component fails at any tolerance.
void expectNear(const Vector3f& actual, const Vector3f& expected, float tolerance,
                const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << label;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << label;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << label;
}

bool finite(const Vector3f& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

const Vector3f kA{1, 2, 3}, kB{4, 5, 6}, kC{7, 8, 9};
// What evaluate answers when it has no curve to follow: no keys, an unknown interpolation, or a
// first and last key at one time.
const Vector3f kDefault{1, 0, 0};

TEST(PathEvaluate, EveryInterpolationAndTimeMode) {
  const std::vector<PathKeyPlan> line = {{0, {0, 0, 0}}, {1000, {10, 0, 0}}};
  const std::vector<PathKeyPlan> three = {{0, kA}, {1000, kB}, {2000, kC}};
  struct Case {
    const char* label;
    std::vector<PathKeyPlan> keys;
    int32_t interp, mode, time;
    Vector3f expected;
  };
  // The numbers are interpolation, time mode and time. Looping takes the offset from the first key
  // modulo the track's length: over 0..1000, 1500 and -500 both become 500 and give 5, while 1000
  // itself wraps to 0. Step answers the start key of a segment, so time 5000 clamped to 2000 falls
  // in the last segment, 1000..2000, and gives kB, not kC.
  const Case cases[] = {
      {"linear clamp inside", line, 1, 1, 500, {5, 0, 0}},
      {"linear clamp before", line, 1, 1, -100, {0, 0, 0}},
      {"linear clamp after", line, 1, 1, 2000, {10, 0, 0}},
      {"linear loop after", line, 1, 0, 1500, {5, 0, 0}},
      {"linear loop before", line, 1, 0, -500, {5, 0, 0}},
      {"linear loop at last key", line, 1, 0, 1000, {0, 0, 0}},
      {"linear identity extrapolates", line, 1, 2, 2000, {20, 0, 0}},
      {"linear identity before", line, 1, 2, -1000, {-10, 0, 0}},
      {"other mode is identity", line, 1, 7, 3000, {30, 0, 0}},
      {"step clamp inside", three, 0, 1, 1500, kB},
      {"step clamp after last is second to last", three, 0, 1, 5000, kB},
      {"step identity before first", three, 0, 2, -5000, kA},
      {"step loop", three, 0, 0, 2500, kA},
      {"spline two keys is linear", line, 2, 1, 250, {2.5f, 0, 0}},
      {"spline passes first key", three, 2, 1, 0, kA},
      {"spline passes middle key", three, 2, 1, 1000, kB},
      {"spline passes last key", three, 2, 1, 2000, kC},
      {"unknown interpolation", three, 9, 1, 500, kDefault},
      {"no keys", {}, 1, 1, 500, kDefault},
      {"one key whatever the time", {{300, kC}}, 2, 0, -99999, kC},
      {"first and last at one time", {{5, kA}, {5, kB}}, 1, 0, 5, kDefault},
  };
  for (const Case& c : cases) {
    // A path for each case, because fillPath adds to the keys already there.
    Path path;
    fillPath(path, c.keys, c.interp, c.mode);
    expectNear(path.evaluate(c.time), c.expected, 1e-4f, c.label);
  }
}

// A segment of zero length gives its start key's value, in every
// interpolation, where the straight formula divided zero by zero.
TEST(PathEvaluate, ZeroLengthSegmentGivesItsStartKey) {
  for (int32_t interp : {1, 2}) {
    Path path;
    // The later insert at 1000 goes first: keys A@0, C@1000, B@1000.
    fillPath(path, {{0, kA}, {1000, kB}, {1000, kC}}, interp, 1);
    // The checks below rest on C standing before B. If the insert order changed, they would fail
    // for a reason that has nothing to do with evaluation.
    ASSERT_EQ(path.keys()[1].value.x, kC.x);
    // Clamping to 1000 selects the last segment, C@1000 to B@1000, whose length is 0. Its start
    // key is returned untouched, hence the zero tolerance.
    expectNear(path.evaluate(1000), kC, 0, "clamped at the last time");
    expectNear(path.evaluate(5000), kC, 0, "clamped after");
    // Only the mode changes. Time 7000 is no longer clamped, yet it still falls to the empty last
    // segment.
    path.setTimeMode(2);
    expectNear(path.evaluate(7000), kC, 0, "extrapolated after");
  }
}

// Keys at both ends of the 32-bit range: the period and the offsets do not
// fit 32 bits, and far times loop by remainder.
TEST(PathEvaluate, TimesAreTakenIn64Bits) {
  struct Case {
    const char* label;
    std::vector<PathKeyPlan> keys;
    int32_t mode, time;
    Vector3f expected;
  };
  // This track is 4294967295 long, more than an int32_t holds. Time 0 lies 2147483648 after the
  // first key, which is half way and gives 50.
  const std::vector<PathKeyPlan> wide = {{INT32_MIN, {0, 0, 0}}, {INT32_MAX, {100, 0, 0}}};
  const std::vector<PathKeyPlan> second = {{0, {0, 0, 0}}, {1000, {10, 0, 0}}};
  // For the far times, 2147483647 leaves 647 over a period of 1000 and gives 6.47. -2147483648
  // leaves -648, which is raised by one period to 352 and gives 3.52.
  const Case cases[] = {
      {"wide track middle", wide, 1, 0, {50, 0, 0}},
      {"wide track loop", wide, 0, -1, {50, 0, 0}},
      {"far positive time loops", second, 0, INT32_MAX, {6.47f, 0, 0}},
      {"far negative time loops", second, 0, INT32_MIN, {3.52f, 0, 0}},
  };
  for (const Case& c : cases) {
    Path path;
    fillPath(path, c.keys, 1, c.mode);
    expectNear(path.evaluate(c.time), c.expected, 1e-3f, c.label);
  }
}

// Far outside its keys a straight or curved track extrapolates past the
// float range: the value stops at the largest float instead of infinity.
TEST(PathEvaluate, ExtrapolationStaysFinite) {
  for (int32_t interp : {1, 2}) {
    Path path;
    // The last segment falls by 3e38 in one time unit, so following it for some two billion units
    // leaves the float range at once. Mode 2 is needed here, since clamping would never get that
    // far.
    fillPath(path, {{0, {0, 0, 0}}, {1, {3e38f, -3e38f, 0}}, {2, {0, 0, 0}}}, interp, 2);
    const Vector3f far = path.evaluate(INT32_MAX);
    EXPECT_TRUE(finite(far)) << interp;
  }
}

TEST(PathEvaluate, SplineMatchesGslNaturalSpline) {
  // The gaps run from 100 to 1500 and the first time is negative, so a solver that assumed even
  // spacing or a start at 0 would not match.
  const std::vector<int32_t> times = {-300, 0, 150, 900, 1000, 2400, 2500, 4000};
  std::vector<PathKeyPlan> keys;
  for (size_t i = 0; i < times.size(); ++i) {
    const float f = static_cast<float>(i);
    // Each axis gets its own shape, a sine, a parabola and a sawtooth, so mixed-up axes show.
    keys.push_back({times[i], {std::sin(f) * 10, f * f - 3, (i % 3) * 2.5f}});
  }
  Path path;
  fillPath(path, keys, 2, 1);
  std::vector<double> x(times.begin(), times.end());
  for (int axis = 0; axis < 3; ++axis) {
    std::vector<double> y;
    for (const PathKeyPlan& key : keys) y.push_back(key.value.get(axis));
    // GSL's cspline has natural ends, with a second derivative of zero at the first and last key.
    // It needs strictly increasing times, which the list above keeps.
    gsl_spline* spline = gsl_spline_alloc(gsl_interp_cspline, x.size());
    gsl_interp_accel* accel = gsl_interp_accel_alloc();
    gsl_spline_init(spline, x.data(), y.data(), x.size());
    // The samples must stay within the keys, because GSL treats a time outside them as an error.
    // In steps of 37 the last one is 3992.
    for (int32_t t = times.front(); t <= times.back(); t += 37) {
      const double expected = gsl_spline_eval(spline, t, accel);
      // The relative part allows for float rounding on larger values: near 46, the last key's y,
      // the tolerance is about 0.0015.
      EXPECT_NEAR(path.evaluate(t).get(axis), expected, 1e-3 + std::fabs(expected) * 1e-5)
          << "axis " << axis << " time " << t;
    }
    gsl_interp_accel_free(accel);
    gsl_spline_free(spline);
  }
}

// Interior keys sharing one time give the tridiagonal system a zero pivot:
// the solver refuses it and the curve runs straight.
TEST(PathEvaluate, SplineWithZeroPivotFallsBackToLinear) {
  // At 500 the stored order is A, C, B. The middle one has a gap of zero on both sides, which
  // makes its diagonal term zero.
  const std::vector<PathKeyPlan> keys = {{0, kA},   {500, kB},  {500, kC},
                                         {500, kA}, {1000, kC}, {1600, kB}};
  Path spline, linear;
  fillPath(spline, keys, 2, 1);
  fillPath(linear, keys, 1, 1);
  for (int32_t t = -100; t <= 1700; t += 50) {
    const Vector3f value = spline.evaluate(t);
    ASSERT_TRUE(finite(value)) << t;
    expectNear(value, linear.evaluate(t), 1e-4f, "time " + std::to_string(t));
  }
  for (const Vector3f& m : spline.secondDerivatives()) expectNear(m, {0, 0, 0}, 0, "refused");
}

TEST(PathKeys, FindKeyAnswersByTime) {
  Path path;
  fillPath(path, {{0, kA}, {100, kB}, {100, kC}, {300, kA}}, 1, 1);
  // The answer is the last key at or before the time: 100 gives 2, the later of the two equal
  // keys. Before the first key it is -1, and from the last key's time on it is the key count, 4.
  const std::pair<int32_t, int32_t> cases[] = {{-1, -1}, {0, 0},   {50, 0},  {100, 2},
                                               {299, 2}, {300, 4}, {5000, 4}};
  for (const auto& [time, index] : cases) EXPECT_EQ(path.findKey(time), index) << time;
  Path empty;
  EXPECT_EQ(empty.findKey(0), 0);
}

TEST(PathKeys, InsertPutsANewKeyBeforeEqualTimesAndMarksTheSpline) {
  Path path;
  fillPath(path, {{0, kA}, {200, kB}, {400, kC}}, 2, 1);
  // Evaluating solves the spline and clears the mark. Without this step the mark would still be
  // set from fillPath, and the check after the insert would prove nothing.
  path.evaluate(100);
  EXPECT_FALSE(path.isSplineDirty());
  path.insertKey(200, kC);
  EXPECT_TRUE(path.isSplineDirty());
  ASSERT_EQ(path.keys().size(), 4u);
  EXPECT_EQ(path.keys()[1].value.x, kC.x);
  EXPECT_EQ(path.keys()[2].value.x, kB.x);
}

TEST(PathKeys, ShiftMovesEveryKeyAndKeepsThemSorted) {
  struct Case {
    const char* label;
    int32_t delta;
    std::vector<int32_t> times;
  };
  // Times that would pass the end of the range stop there: with a delta of INT32_MAX the key at 0
  // lands exactly on the end and the later three are held at it.
  const Case cases[] = {
      {"forward", 250, {250, 350, 350, 1250}},
      {"backward", -100, {-100, 0, 0, 900}},
      {"stops at the range's end", INT32_MAX, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}},
  };
  for (const Case& c : cases) {
    Path path;
    fillPath(path, {{0, kA}, {100, kB}, {100, kC}, {1000, kA}}, 2, 1);
    path.evaluate(0);
    path.shiftKeys(c.delta);
    EXPECT_TRUE(path.isSplineDirty()) << c.label;
    std::vector<int32_t> times;
    for (const PathKey& key : path.keys()) times.push_back(key.time);
    EXPECT_EQ(times, c.times) << c.label;
  }
  // Re-inserted in their old order, keys of one time swap places.
  Path path;
  // Inserted as B, C, the keys stand as C, B. The shift inserts them again in that order, which
  // turns them back to B, C.
  fillPath(path, {{100, kB}, {100, kC}}, 1, 1);
  path.shiftKeys(5);
  EXPECT_EQ(path.keys()[0].value.x, kB.x);
  EXPECT_EQ(path.keys()[1].value.x, kC.x);
}

TEST(PathKeys, CopyTakesKeysCachesAndModes) {
  Path source;
  fillPath(source, {{0, kA}, {300, kB}, {700, kC}, {900, kA}}, 2, 0);
  source.evaluate(10);  // solves the spline
  Path copy;
  EXPECT_FALSE(copy.copyFrom(nullptr));
  EXPECT_TRUE(copy.keys().empty());
  ASSERT_TRUE(copy.copyFrom(&source));
  EXPECT_EQ(copy.getInterp(), 2);
  EXPECT_EQ(copy.getTimeMode(), 0);
  // The solved second derivatives come along with the keys, so the copy starts clean and need not
  // solve again.
  EXPECT_FALSE(copy.isSplineDirty());
  ASSERT_EQ(copy.secondDerivatives().size(), 4u);
  // The times reach beyond both ends of 0..900, so looping is compared too. With equal keys and
  // caches the results must agree exactly.
  for (int32_t t = -500; t < 2000; t += 77) {
    const Vector3f a = copy.evaluate(t), b = source.evaluate(t);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
  }
  source.insertKey(100, kC);  // the copy owns its keys
  EXPECT_EQ(copy.keys().size(), 4u);
}

// Paths made by name through the kernel need the scene set-up; the tests above build theirs
// directly.
class PathObjectTest : public SceneTest {};

TEST_F(PathObjectTest, PathIsCreatedByNameWithItsDefaults) {
  PathRef path(q5Kernel_CreateObject("Path"));
  ASSERT_TRUE(path);
  EXPECT_STREQ(path->GetClassName(), "Path");
  EXPECT_EQ(path->getInterp(), Path::INTERP_LINEAR);
  EXPECT_EQ(path->getTimeMode(), Path::TIME_CLAMP);
  EXPECT_FALSE(path->isSplineDirty());
  EXPECT_TRUE(path->keys().empty());
  const auto entry = orvix::engine::engineClassEntry(orvix::engine::engineClassIndex("Path"));
  // Types are told apart by the address of their one script interface object.
  EXPECT_EQ(entry.typeId, &Path::Path_ScriptInterface::instance());
}

}  // namespace
}  // namespace orvix::test
