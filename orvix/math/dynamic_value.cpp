/*
 * Evaluates a value that changes over time from keys held in ascending time order, by steps,
 * straight lines or a natural cubic spline. InsertKey, ClearKey and LoadKeys change the keys and
 * mark the spline stale; GetValue wraps the time, finds the segment and hands both to one of the
 * interpolators. The second derivatives are solved at the first spline read after a change, so
 * reading can write to the object.
 */
#include "orvix/math/dynamic_value.h"

#include <algorithm>

#include "orvix/math/key_track.h"

namespace orvix::math {

template <typename T>
T DynamicValue<T>::InsertKey(int32_t time, T value) {
  keys_.insert(keytrack::insertPosition(keys_, time), Key{time, value});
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
  // The sort is stable, so reversing first puts the later of two equal times in front: 5a, 5b, 3c
  // become 3c, 5b, 5a.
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
  // Ordered keys with equal ends all share one time, which leaves no range to wrap into.
  if (keys_.front().time == keys_.back().time) return T(0);
  const int64_t t = wrapTime(time);
  const size_t segment = segmentAt(t);
  switch (interpType_) {
    case INTERP_STEP: return stepValue(t, segment);
    case INTERP_LINEAR: return linearValue(t, segment);
    // A natural spline through two keys is a straight line.
    case INTERP_SPLINE: return n == 2 ? linearValue(t, segment) : splineValue(t, segment);
    default: return T(0);
  }
}

template <typename T>
int64_t DynamicValue<T>::wrapTime(int64_t time) const {
  return keytrack::wrapTime(time, keys_.front().time, keys_.back().time, repeatMode_);
}

template <typename T>
size_t DynamicValue<T>::segmentAt(int64_t time) const {
  return keytrack::segmentAt(keys_, time);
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
  // Widened before subtracting, since the distance between two int32_t times can exceed int32_t.
  const int64_t length = int64_t{to.time} - from.time;
  if (length == 0) return time < from.time ? from.value : to.value;
  return static_cast<T>(keytrack::toFloatSaturated(
      keytrack::linearValue(from.value, to.value, time - from.time, length)));
}

template <typename T>
T DynamicValue<T>::splineValue(int64_t time, size_t segment) {
  if (splineStale_) rebuildSpline();
  const Key& from = keys_[segment];
  const Key& to = keys_[segment + 1];
  const int64_t length = intervals_[segment + 1];
  if (length == 0) return time < from.time ? from.value : to.value;
  const keytrack::SplineSegment curve(time - from.time, length);
  return static_cast<T>(keytrack::toFloatSaturated(curve.value(
      from.value, to.value, secondDerivatives_[segment], secondDerivatives_[segment + 1])));
}

template <typename T>
void DynamicValue<T>::rebuildSpline() {
  splineStale_ = false;
  keytrack::fillIntervals(keys_, intervals_);
  secondDerivatives_.assign(keys_.size(), 0.0f);
  keytrack::solveNaturalSpline(
      intervals_, [&](size_t i) { return keys_[i].value; },
      [&](size_t i, float m) { secondDerivatives_[i] = m; });
}

// The member bodies live in this source file, so a T must be instantiated here for other files to
// link against it.
template class DynamicValue<float>;

}  // namespace orvix::math
