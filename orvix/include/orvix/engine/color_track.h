#pragma once
// A node's dynamic colour: keys of four floats at times in milliseconds,
// interpolated linearly and repeated with the period of the keys. Each
// channel is an animated float, so the time wraps by a remainder in 64 bits.
#include <cstdint>

#include "orvix/math/dynamic_value.h"
#include "orvix/math/vector4f.h"

namespace orvix::engine {

class ColorTrack {
 public:
  ColorTrack();
  // Inserted in front of any key with the same time; the keys stay sorted.
  void addKey(int32_t timeMs, const orvix::math::Vector4f& color);
  void clear();
  int keyCount() const { return channels_[0].GetKeyCount(); }
  int32_t keyTime(int index) const { return channels_[0].GetKey(index).time; }
  orvix::math::Vector4f keyColor(int index) const;
  // The colour at the time: white without keys or when the first and last
  // key share their time, the only key's colour with one key.
  orvix::math::Vector4f valueAt(int64_t timeMs);

 private:
  orvix::math::DynamicValue<float> channels_[4];
};

}  // namespace orvix::engine
