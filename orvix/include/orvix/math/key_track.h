#pragma once
// The steps shared by every key-framed track (animated values, paths): the
// repeat mode applied to a time, the segment a time falls in, the straight
// and the natural-cubic-spline value of a segment, and the spline's second
// derivatives. Keys are any records with an integer `time` field, kept
// ordered by time; times are taken in 64 bits.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvix::math::keytrack {

// Brings the time into [first, last] by the repeat mode: 0 loops (the
// remainder of the offset over the period, so a far time costs nothing and
// nothing overflows), 1 clamps, any other value leaves the time as it is.
// first must be smaller than last.
inline int64_t wrapTime(int64_t time, int64_t first, int64_t last, int32_t repeatMode) {
  if (repeatMode == 0) {
    const int64_t period = last - first;
    int64_t offset = (time - first) % period;
    if (offset < 0) offset += period;
    return first + offset;
  }
  if (repeatMode == 1) return std::clamp(time, first, last);
  return time;
}

// The index of the last key whose time is not after the time, -1 when every
// key is later (binary search).
template <class Key>
int64_t lastKeyAtOrBefore(const std::vector<Key>& keys, int64_t time) {
  const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](int64_t t, const Key& key) { return t < key.time; });
  return static_cast<int64_t>(after - keys.begin()) - 1;
}

// The segment i with time(i) <= t < time(i + 1), limited to 0 .. n - 2: a
// time before the first key uses the first segment, one at or after the last
// key the last segment. Needs at least two keys.
template <class Key>
size_t segmentAt(const std::vector<Key>& keys, int64_t time) {
  const int64_t index = lastKeyAtOrBefore(keys, time);
  return static_cast<size_t>(std::clamp<int64_t>(index, 0, static_cast<int64_t>(keys.size()) - 2));
}

// Where a key of this time goes: before the first key whose time is not
// smaller, so that among equal times the newest key comes first.
template <class Key>
typename std::vector<Key>::iterator insertPosition(std::vector<Key>& keys, int32_t time) {
  return std::lower_bound(keys.begin(), keys.end(), time,
                          [](const Key& key, int32_t t) { return key.time < t; });
}

// The straight value offset milliseconds into a segment of the given
// (non-zero) length.
inline long double linearValue(float from, float to, int64_t offset, int64_t length) {
  const long double fraction = static_cast<long double>(offset) / static_cast<long double>(length);
  return from + (static_cast<long double>(to) - from) * fraction;
}

// The natural cubic spline on one segment of the given (non-zero) length at
// offset milliseconds into it, in factored form: value(...) takes the
// segment's end values and their second derivatives. The weights depend on
// the time alone, so a track of several components forms them once.
struct SplineSegment {
  SplineSegment(int64_t offset, int64_t length)
      : h(static_cast<double>(length)),
        a(static_cast<double>(offset)),
        b(h - a),
        inverseLength(1.0 / h),
        curve(a * b / (6.0 * h)) {}
  double value(float from, float to, float y2From, float y2To) const {
    return (b * from + a * to) * inverseLength - curve * ((h + b) * y2From + (h + a) * y2To);
  }
  double h, a, b, inverseLength, curve;
};

// A value as a float, limited to the float range: far outside its keys a
// track extrapolates past it, and an infinity would spread into every
// matrix built from it. A NaN stays a NaN.
inline float toFloatSaturated(long double value) {
  if (value > FLT_MAX) return FLT_MAX;
  if (value < -FLT_MAX) return -FLT_MAX;
  return static_cast<float>(value);
}

// The time differences time(i) - time(i - 1) in 64 bits; element 0 is 0.
template <class Key>
void fillIntervals(const std::vector<Key>& keys, std::vector<int64_t>& intervals) {
  intervals.assign(keys.size(), 0);
  for (size_t i = 1; i < keys.size(); ++i) intervals[i] = int64_t{keys[i].time} - keys[i - 1].time;
}

// The second derivatives of the natural cubic spline through the values at
// the keys: 0 at both ends, the tridiagonal system at the interior keys
// solved by forward elimination and back substitution (no pivoting).
// value(i) gives key i's value; out(i) receives its second derivative. A
// zero-length interval has no slope; a zero or non-finite pivot, or a second
// derivative beyond the float range, leaves every second derivative 0, so the
// curve falls back to straight segments instead of dividing by zero.
// Returns false when it fell back.
template <class ValueAt, class Store>
bool solveNaturalSpline(const std::vector<int64_t>& intervals, ValueAt value, Store out) {
  const size_t n = intervals.size();
  std::vector<double> result(n, 0.0);
  auto finish = [&](bool solved) {
    if (!solved) std::fill(result.begin(), result.end(), 0.0);
    for (size_t i = 0; i < n; ++i) out(i, static_cast<float>(result[i]));
    return solved;
  };
  if (n < 3) return finish(true);

  auto slope = [&](size_t i) {  // of the interval ending at key i
    if (intervals[i] == 0) return 0.0;
    return (double{value(i)} - value(i - 1)) / static_cast<double>(intervals[i]);
  };
  std::vector<double> lower(n), diagonal(n), upper(n);
  for (size_t i = 1; i + 1 < n; ++i) {
    lower[i] = static_cast<double>(intervals[i]) / 6.0;
    diagonal[i] = static_cast<double>(intervals[i] + intervals[i + 1]) / 3.0;
    upper[i] = static_cast<double>(intervals[i + 1]) / 6.0;
    result[i] = slope(i + 1) - slope(i);
  }
  auto usable = [](double pivot) { return pivot != 0.0 && std::isfinite(pivot); };
  for (size_t i = 2; i + 1 < n; ++i) {
    if (!usable(diagonal[i - 1])) return finish(false);
    const double m = lower[i] / diagonal[i - 1];
    diagonal[i] -= upper[i - 1] * m;
    result[i] -= result[i - 1] * m;
  }
  if (!usable(diagonal[n - 2])) return finish(false);
  result[n - 2] /= diagonal[n - 2];
  for (size_t i = n - 3; i >= 1; --i) {
    if (!usable(diagonal[i])) return finish(false);
    result[i] = (result[i] - upper[i] * result[i + 1]) / diagonal[i];
  }
  for (double m : result)
    if (!(std::fabs(m) <= FLT_MAX)) return finish(false);
  return finish(true);
}

}  // namespace orvix::math::keytrack
