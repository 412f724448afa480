#pragma once
// Four animated floats: the R, G, B, A tracks of a colour, or the x, y, z and
// fourth channels of a transform action.
#include "orvix/glrender/binary_form.h"
#include "orvix/math/dynamic_value.h"

namespace orvix::glrender {

using DynamicFloat = orvix::math::DynamicValue<float>;

class DynamicVector {
 public:
  static constexpr int kChannels = 4;

  // Channel 0 to 3; the index is not checked.
  DynamicFloat& GetDynamicValue(int index) { return channels_[index]; }
  const DynamicFloat& GetDynamicValue(int index) const { return channels_[index]; }
  DynamicFloat& operator[](int index) { return channels_[index]; }
  const DynamicFloat& operator[](int index) const { return channels_[index]; }

  // Every channel without keys.
  bool IsEmpty() const;
  // Each channel becomes the constant: one key (time 0) and step
  // interpolation; the repeat modes stay.
  void SetConstant(float x, float y, float z, float w);

  // Binary form: the four channels, each as interpolation type, repeat mode,
  // key count and the keys (time, value). read: false, with an Error line and
  // nothing changed, when the stored channels do not fit the bytes left;
  // seek: false and no move then.
  void write(q5File* file) const;
  bool read(StreamBuffer* buffer);
  static bool seek(StreamBuffer* buffer);

 private:
  DynamicFloat channels_[kChannels];
};

}  // namespace orvix::glrender
