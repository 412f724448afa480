// Path evaluation, key edits and copies.
#include "orvix/engine/path.h"

#include <algorithm>
#include <climits>

#include "orvix/math/key_track.h"

namespace orvix::engine {

namespace keytrack = orvix::math::keytrack;
using orvix::math::Vector3f;

namespace {

// What an empty or zero-length track gives.
Vector3f defaultValue() { return {1.0f, 0.0f, 0.0f}; }

float component(const Vector3f& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
void setComponent(Vector3f& v, int axis, float value) {
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

}  // namespace

Path::Path_ScriptInterface& Path::Path_ScriptInterface::instance() {
  static Path_ScriptInterface table;
  return table;
}

Path::Path_ScriptInterface::Path_ScriptInterface()
    : ScriptInterfaceTable(&kernel::q5Object::q5Object_ScriptInterface::Instance()) {}

Vector3f Path::evaluate(int32_t time) {
  const size_t n = keys_.size();
  if (n == 0) return defaultValue();
  if (n == 1) return keys_[0].value;
  if (keys_.front().time == keys_.back().time) return defaultValue();
  const int64_t t = keytrack::wrapTime(time, keys_.front().time, keys_.back().time, timeMode_);
  const size_t segment = keytrack::segmentAt(keys_, t);
  switch (interp_) {
    case INTERP_STEP: return keys_[segment].value;
    case INTERP_LINEAR: return linearValue(t, segment);
    case INTERP_SPLINE: return n == 2 ? linearValue(t, segment) : splineValue(t, segment);
    default: return defaultValue();
  }
}

// Two keys at one time make a segment without length: it gives its start
// key's value, as a stepped track would, instead of dividing by zero.
Vector3f Path::linearValue(int64_t time, size_t segment) const {
  const PathKey& from = keys_[segment];
  const PathKey& to = keys_[segment + 1];
  const int64_t length = int64_t{to.time} - from.time;
  if (length == 0) return from.value;
  Vector3f out;
  for (int axis = 0; axis < 3; ++axis)
    setComponent(
        out, axis,
        keytrack::toFloatSaturated(keytrack::linearValue(
            component(from.value, axis), component(to.value, axis), time - from.time, length)));
  return out;
}

Vector3f Path::splineValue(int64_t time, size_t segment) {
  if (splineDirty_) setUpSpline();
  const PathKey& from = keys_[segment];
  const PathKey& to = keys_[segment + 1];
  const int64_t length = intervals_[segment + 1];
  if (length == 0) return from.value;
  const Vector3f& y2From = secondDerivatives_[segment];
  const Vector3f& y2To = secondDerivatives_[segment + 1];
  const keytrack::SplineSegment curve(time - from.time, length);
  auto axisValue = [&](float p0, float p1, float m0, float m1) {
    return keytrack::toFloatSaturated(curve.value(p0, p1, m0, m1));
  };
  return {axisValue(from.value.x, to.value.x, y2From.x, y2To.x),
          axisValue(from.value.y, to.value.y, y2From.y, y2To.y),
          axisValue(from.value.z, to.value.z, y2From.z, y2To.z)};
}

// One natural spline per component over the same key times. A component
// whose system cannot be solved runs straight; the others keep their curve.
void Path::setUpSpline() {
  splineDirty_ = false;
  keytrack::fillIntervals(keys_, intervals_);
  secondDerivatives_.assign(keys_.size(), Vector3f());
  for (int axis = 0; axis < 3; ++axis)
    keytrack::solveNaturalSpline(
        intervals_, [&](size_t i) { return component(keys_[i].value, axis); },
        [&](size_t i, float m) { setComponent(secondDerivatives_[i], axis, m); });
}

void Path::insertKey(int32_t time, const Vector3f& value) {
  keys_.insert(keytrack::insertPosition(keys_, time), PathKey{time, value});
  splineDirty_ = true;
}

// A time pushed past the 32-bit range stops at its end rather than wrapping
// round to the other end of the track.
void Path::shiftKeys(int32_t delta) {
  const std::vector<PathKey> old = std::move(keys_);
  keys_.clear();
  keys_.reserve(old.size());
  for (const PathKey& key : old) {
    const int64_t shifted = std::clamp<int64_t>(int64_t{key.time} + delta, INT32_MIN, INT32_MAX);
    insertKey(static_cast<int32_t>(shifted), key.value);
  }
  splineDirty_ = true;
}

bool Path::copyFrom(const Path* source) {
  if (source == nullptr) return false;
  if (source == this) return true;
  keys_ = source->keys_;
  secondDerivatives_ = source->secondDerivatives_;
  intervals_ = source->intervals_;
  splineDirty_ = source->splineDirty_;
  interp_ = source->interp_;
  timeMode_ = source->timeMode_;
  return true;
}

int32_t Path::findKey(int32_t time) const {
  const int32_t count = static_cast<int32_t>(keys_.size());
  if (count == 0) return count;
  if (time < keys_.front().time) return -1;
  if (time >= keys_.back().time) return count;
  return static_cast<int32_t>(keytrack::lastKeyAtOrBefore(keys_, time));
}

}  // namespace orvix::engine
