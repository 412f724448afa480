/*
 * Writes, reads and skips runs of keyframed float channels, both for a DynamicVector and for the
 * transform actions, which pass their own channel counts. A channel is stored as interpolation
 * type, repeat mode, key count and then a time and a value per key. TakeChannels checks nothing
 * itself, so MeasureChannels must first have passed the same bytes with the same channel count.
 */
#include "orvix/glrender/dynamic_vector.h"

#include <vector>

#include "channel_io.h"

namespace orvix::glrender {

namespace {

using Key = DynamicFloat::Key;

void WriteChannel(q5File* file, const DynamicFloat& channel) {
  binary::WriteValue(file, channel.GetInterpType());
  binary::WriteValue(file, channel.GetRepeatMode());
  const int32_t count = channel.GetKeyCount();
  binary::WriteValue(file, count);
  for (int i = 0; i < count; ++i) {
    const Key& key = channel.GetKey(i);
    binary::WriteValue(file, key.time);
    binary::WriteValue(file, key.value);
  }
}

// The channel is emptied, takes the stored modes, then the keys as key
// insertion places them.
void TakeChannel(StreamBuffer* buffer, DynamicFloat& channel) {
  channel.SetInterpType(binary::Take<int32_t>(buffer));
  channel.SetRepeatMode(binary::Take<int32_t>(buffer));
  // The count sizes the vector directly, so it must come from bytes that were measured before.
  // With 0 keys the loop is skipped and LoadKeys gets a size of 0.
  const auto count = static_cast<uint32_t>(binary::Take<int32_t>(buffer));
  std::vector<Key> keys(count);
  for (Key& key : keys) {
    key.time = binary::Take<int32_t>(buffer);
    key.value = binary::Take<float>(buffer);
  }
  channel.LoadKeys(keys.data(), keys.size());
}

}  // namespace

// One key in one channel is enough to make the vector non-empty; the interpolation and repeat
// modes do not count.
bool DynamicVector::IsEmpty() const {
  for (const DynamicFloat& channel : channels_)
    if (channel.GetKeyCount() != 0) return false;
  return true;
}

void DynamicVector::SetConstant(float x, float y, float z, float w) {
  const float values[kChannels] = {x, y, z, w};
  for (int i = 0; i < kChannels; ++i) {
    // Old keys go first so that the key at time 0 is the only one left. SetConstant(1, 0, 0, 1)
    // leaves four channels with one key each, so IsEmpty is false afterwards even for zero values.
    channels_[i].ClearKey();
    channels_[i].InsertKey(0, values[i]);
    channels_[i].SetInterpType(orvix::math::INTERP_STEP);
  }
}

void DynamicVector::write(q5File* file) const { WriteChannels(file, channels_, kChannels); }

bool DynamicVector::read(StreamBuffer* buffer) {
  binary::Extent extent(*buffer);
  if (!MeasureChannels(extent, kChannels)) return binary::Refuse("DynamicVector::read", *buffer);
  TakeChannels(buffer, channels_, kChannels);
  return true;
}

bool DynamicVector::seek(StreamBuffer* buffer) {
  binary::Extent extent(*buffer);
  if (!MeasureChannels(extent, kChannels)) return binary::Refuse("DynamicVector::seek", *buffer);
  // Measuring did not move the buffer, so the skip covers all the bytes the extent counted.
  buffer->seek(static_cast<int32_t>(extent.used()), 1);
  return true;
}

bool MeasureChannels(binary::Extent& extent, int count) {
  for (int i = 0; i < count; ++i)
    if (!binary::MeasureChannel(extent)) return false;
  return true;
}

void WriteChannels(q5File* file, const DynamicFloat* channels, int count) {
  for (int i = 0; i < count; ++i) WriteChannel(file, channels[i]);
}

void TakeChannels(StreamBuffer* buffer, DynamicFloat* channels, int count) {
  for (int i = 0; i < count; ++i) TakeChannel(buffer, channels[i]);
}

}  // namespace orvix::glrender
