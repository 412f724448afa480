#pragma once
// An animated value: time-stamped keys (milliseconds) and the value between
// them by step, linear or natural-cubic-spline interpolation, with the time
// looped, clamped or left as it is outside the keys.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvix::math {

enum DynamicInterpType : int32_t {
  INTERP_STEP = 0,
  INTERP_LINEAR = 1,
  INTERP_SPLINE = 2,
};

enum DynamicRepeatMode : int32_t {
  REPEAT_LOOPED = 0,
  REPEAT_CLAMPED = 1,
  REPEAT_IDENTITY = 2,  // any value other than 0 and 1 means this
};

template <typename T>
class DynamicValue {
 public:
  struct Key {
    int32_t time;
    T value;
  };

  DynamicValue() = default;

  // Inserts the key before the first key whose time is not smaller (a key at
  // a time already present goes in front of it; both are kept). Returns the
  // value.
  T InsertKey(int32_t time, T value);
  // Removes every key.
  void ClearKey();
  // Replaces the keys by these, placed as InsertKey would place them one by
  // one in this order (n log n instead of n² for keys stored out of order).
  void LoadKeys(const Key* keys, size_t count);
  int GetKeyCount() const { return static_cast<int>(keys_.size()); }
  // Key i in time order; i must lie in 0 .. GetKeyCount() - 1.
  const Key& GetKey(int i) const { return keys_[static_cast<size_t>(i)]; }
  // The value at the time: 0 without keys, the only key's value with one, 0
  // when every key has the same time, 0 for an unknown interpolation type.
  // The time is taken in 64 bits, so callers that count milliseconds over a
  // long life (node time) neither overflow nor wrap.
  T GetValue(int64_t time);

  int32_t GetInterpType() const { return interpType_; }
  void SetInterpType(int32_t type) { interpType_ = type; }
  int32_t GetRepeatMode() const { return repeatMode_; }
  void SetRepeatMode(int32_t mode) { repeatMode_ = mode; }

  // The spline caches, rebuilt on the next spline evaluation after a change
  // of the keys. Exposed for checks of the solver.
  bool IsSplineStale() const { return splineStale_; }
  const std::vector<float>& SecondDerivatives() const { return secondDerivatives_; }

 private:
  int64_t wrapTime(int64_t time) const;
  size_t segmentAt(int64_t time) const;
  T stepValue(int64_t time, size_t segment) const;
  T linearValue(int64_t time, size_t segment) const;
  T splineValue(int64_t time, size_t segment);
  void rebuildSpline();

  std::vector<Key> keys_;
  std::vector<float> secondDerivatives_;
  std::vector<int64_t> intervals_;  // time(i) - time(i - 1), in 64 bits
  bool splineStale_ = false;
  int32_t interpType_ = INTERP_LINEAR;
  int32_t repeatMode_ = REPEAT_CLAMPED;
};

extern template class DynamicValue<float>;

}  // namespace orvix::math
