#include "orvix/math/dynamic_value.h"

#include <algorithm>
#include <cmath>

namespace orvix::math {

template <typename T>
T DynamicValue<T>::InsertKey(int32_t time, T value) {
  const auto before = std::lower_bound(keys_.begin(), keys_.end(), time,
                                       [](const Key& key, int32_t t) { return key.time < t; });
  keys_.insert(before, Key{time, value});
  splineStale_ = true;
  return value;
}

template <typename T>
void DynamicValue<T>::ClearKey() {
  keys_.clear();
  splineStale_ = true;
}

template <typename T>
void DynamicValue<T>::LoadKeys(const Key* keys, size_t count) {
  // A later key goes in front of an earlier one of the same time.
  keys_.assign(keys, keys + count);
  std::reverse(keys_.begin(), keys_.end());
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
  splineStale_ = true;
}

template <typename T>
T DynamicValue<T>::GetValue(int64_t time) {
  const size_t n = keys_.size();
  if (n == 0) return T(0);
  if (n == 1) return keys_[0].value;
  if (keys_.front().time == keys_.back().time) return T(0);
  const int64_t t = wrapTime(time);
  const size_t segment = segmentAt(t);
  switch (interpType_) {
    case INTERP_STEP: return stepValue(t, segment);
    case INTERP_LINEAR: return linearValue(t, segment);
    case INTERP_SPLINE: return n == 2 ? linearValue(t, segment) : splineValue(t, segment);
    default: return T(0);
  }
}

// Brings the time into the keys' range by the repeat mode. Times are taken
// in 64 bits so that keys near the ends of the 32-bit range cannot overflow,
// and the loop is a remainder, not repeated subtraction, so a far time over
// a short period costs nothing.
template <typename T>
int64_t DynamicValue<T>::wrapTime(int64_t time) const {
  const int64_t first = keys_.front().time;
  const int64_t last = keys_.back().time;
  if (repeatMode_ == REPEAT_LOOPED) {
    const int64_t period = last - first;
    int64_t offset = (time - first) % period;
    if (offset < 0) offset += period;
    return first + offset;
  }
  if (repeatMode_ == REPEAT_CLAMPED) return std::clamp(time, first, last);
  return time;
}

// The segment i with time(i) <= t < time(i + 1), limited to 0 .. n - 2: a
// time before the first key uses the first segment, one at or after the last
// key the last segment.
template <typename T>
size_t DynamicValue<T>::segmentAt(int64_t time) const {
  const auto after = std::upper_bound(keys_.begin(), keys_.end(), time,
                                      [](int64_t t, const Key& key) { return t < key.time; });
  const size_t index = static_cast<size_t>(after - keys_.begin());
  return std::clamp<size_t>(index == 0 ? 0 : index - 1, 0, keys_.size() - 2);
}

template <typename T>
T DynamicValue<T>::stepValue(int64_t time, size_t segment) const {
  if (time < keys_.front().time) return keys_.front().value;
  return keys_[segment].value;
}

// A segment of zero length (two keys at one time) has no slope: a time
// before it takes its first key, any other its second.
template <typename T>
T DynamicValue<T>::linearValue(int64_t time, size_t segment) const {
  const Key& from = keys_[segment];
  const Key& to = keys_[segment + 1];
  const int64_t length = int64_t{to.time} - from.time;
  if (length == 0) return time < from.time ? from.value : to.value;
  const long double fraction =
      static_cast<long double>(time - from.time) / static_cast<long double>(length);
  const long double delta = static_cast<long double>(to.value) - from.value;
  return static_cast<T>(from.value + delta * fraction);
}

template <typename T>
T DynamicValue<T>::splineValue(int64_t time, size_t segment) {
  if (splineStale_) rebuildSpline();
  const Key& from = keys_[segment];
  const Key& to = keys_[segment + 1];
  const int64_t length = intervals_[segment + 1];
  if (length == 0) return time < from.time ? from.value : to.value;
  const double h = static_cast<double>(length);
  const double a = static_cast<double>(time - from.time);
  const double b = h - a;
  const double y2From = secondDerivatives_[segment];
  const double y2To = secondDerivatives_[segment + 1];
  const double value =
      (b * from.value + a * to.value) / h - a * b * ((h + b) * y2From + (h + a) * y2To) / (6.0 * h);
  return static_cast<T>(value);
}

// The natural cubic spline through the keys: the second derivatives are 0 at
// both ends and solve a tridiagonal system at the interior keys (forward
// elimination, back substitution, no pivoting). A zero-length interval has
// no slope; a zero or non-finite pivot leaves every second derivative 0, so
// the curve falls back to straight segments instead of dividing by zero.
template <typename T>
void DynamicValue<T>::rebuildSpline() {
  splineStale_ = false;
  const size_t n = keys_.size();
  secondDerivatives_.assign(n, 0.0f);
  intervals_.assign(n, 0);
  for (size_t i = 1; i < n; ++i) intervals_[i] = int64_t{keys_[i].time} - keys_[i - 1].time;
  if (n < 3) return;

  auto slope = [&](size_t i) {  // of the interval ending at key i
    if (intervals_[i] == 0) return 0.0;
    return (double{keys_[i].value} - keys_[i - 1].value) / static_cast<double>(intervals_[i]);
  };
  std::vector<double> lower(n), diagonal(n), upper(n);
  for (size_t i = 1; i + 1 < n; ++i) {
    lower[i] = static_cast<double>(intervals_[i]) / 6.0;
    diagonal[i] = static_cast<double>(intervals_[i] + intervals_[i + 1]) / 3.0;
    upper[i] = static_cast<double>(intervals_[i + 1]) / 6.0;
    secondDerivatives_[i] = static_cast<float>(slope(i + 1) - slope(i));
  }
  auto refuse = [&] { std::fill(secondDerivatives_.begin(), secondDerivatives_.end(), 0.0f); };
  auto usable = [](double pivot) { return pivot != 0.0 && std::isfinite(pivot); };
  for (size_t i = 2; i + 1 < n; ++i) {
    if (!usable(diagonal[i - 1])) return refuse();
    const double m = lower[i] / diagonal[i - 1];
    diagonal[i] -= upper[i - 1] * m;
    secondDerivatives_[i] =
        static_cast<float>(secondDerivatives_[i] - secondDerivatives_[i - 1] * m);
  }
  if (!usable(diagonal[n - 2])) return refuse();
  secondDerivatives_[n - 2] = static_cast<float>(secondDerivatives_[n - 2] / diagonal[n - 2]);
  for (size_t i = n - 3; i >= 1; --i) {
    if (!usable(diagonal[i])) return refuse();
    secondDerivatives_[i] = static_cast<float>(
        (secondDerivatives_[i] - upper[i] * secondDerivatives_[i + 1]) / diagonal[i]);
  }
}

template class DynamicValue<float>;

}  // namespace orvix::math
