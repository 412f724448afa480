// The node's dynamic colour over four animated floats.
#include "orvix/engine/color_track.h"

namespace orvix::engine {

// Animates a colour as four float channels, linear and looped. addKey() and clear() treat the
// channels alike, so one key index or time reads a whole colour across them.
ColorTrack::ColorTrack() {
  for (auto& channel : channels_) {
    channel.SetInterpType(orvix::math::INTERP_LINEAR);
    channel.SetRepeatMode(orvix::math::REPEAT_LOOPED);
  }
}

void ColorTrack::addKey(int32_t timeMs, const orvix::math::Vector4f& color) {
  for (int i = 0; i < 4; ++i) channels_[i].InsertKey(timeMs, color.get(i));
}

void ColorTrack::clear() {
  for (auto& channel : channels_) channel.ClearKey();
}

orvix::math::Vector4f ColorTrack::keyColor(int index) const {
  return {channels_[0].GetKey(index).value, channels_[1].GetKey(index).value,
          channels_[2].GetKey(index).value, channels_[3].GetKey(index).value};
}

orvix::math::Vector4f ColorTrack::valueAt(int64_t timeMs) {
  const int count = keyCount();
  // Several keys at one time, say two at 500 ms, span no time to loop over, so they give all ones
  // like an empty track. A single key is still evaluated.
  if (count == 0 || (count > 1 && keyTime(0) == keyTime(count - 1))) return {1, 1, 1, 1};
  return {channels_[0].GetValue(timeMs), channels_[1].GetValue(timeMs),
          channels_[2].GetValue(timeMs), channels_[3].GetValue(timeMs)};
}

}  // namespace orvix::engine
