/*
 * Keeps an ordered list of owned actions and multiplies them into one matrix for a given time. The
 * stored form is a count, then a type and its channels per action; write, MeasureActions and read
 * must agree on it. Both read and seek measure the whole block before they take or skip anything,
 * so read can then take values without checks of its own.
 */
#include "orvix/glrender/dynamic_transform.h"

#include "channel_io.h"

namespace orvix::glrender {

namespace {

// Checks the stored actions against the bytes left: the count, then per
// action a known type and its channels.
bool MeasureActions(binary::Extent& extent) {
  int32_t count = 0;
  if (!extent.readInt(count)) return false;
  if (count < 0) return extent.fail();
  for (int32_t i = 0; i < count; ++i) {
    int32_t type = 0;
    if (!extent.readInt(type)) return false;
    const int channels = DynamicActionChannelCount(type);
    // No channels means an unknown type. It has to be refused here, since read dereferences what
    // NewDynamicAction returns.
    if (channels == 0) return extent.fail();
    if (!MeasureChannels(extent, channels)) return false;
  }
  return true;
}

}  // namespace

DynamicTransform::DynamicTransform(const DynamicTransform& other) { *this = other; }

DynamicTransform& DynamicTransform::operator=(const DynamicTransform& other) {
  // Without this test a self-assignment would clear the very actions it is about to clone.
  if (this == &other) return *this;
  // The matrix is not copied: it is the identity after this, and GetMatrix builds it again from
  // the clones.
  Clear();
  for (const auto& action : other.actions_) actions_.emplace_back(action->Clone());
  hasActions_ = other.hasActions_;
  return *this;
}

void DynamicTransform::Append(const DynamicTransformAction& action) {
  actions_.emplace_back(action.Clone());
  hasActions_ = true;
}

void DynamicTransform::Clear() {
  hasActions_ = false;
  matrix_.identity();
  while (!actions_.empty()) actions_.pop_back();  // the last first
}

const Matrix44f& DynamicTransform::GetMatrix(int32_t time) {
  if (!hasActions_) return matrix_;
  matrix_.identity();
  // Appending a scale S and then a translation T gives identity × S × T, so the order of the list
  // matters. The returned reference is to a member that the next call overwrites.
  for (const auto& action : actions_) action->Apply(time, matrix_);
  return matrix_;
}

void DynamicTransform::write(q5File* file) const {
  binary::WriteValue(file, static_cast<int32_t>(actions_.size()));
  for (const auto& action : actions_) {
    const int32_t type = action->GetType();
    binary::WriteValue(file, type);
    WriteChannels(file, &ActionChannels(*action)[0], DynamicActionChannelCount(type));
  }
}

bool DynamicTransform::read(StreamBuffer* buffer) {
  binary::Extent extent(*buffer);
  if (!MeasureActions(extent)) return binary::Refuse("DynamicTransform::read", *buffer);
  // Set even for a stored count of 0; GetMatrix then runs an empty loop and still gives the
  // identity.
  hasActions_ = true;
  const int32_t count = binary::Take<int32_t>(buffer);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t type = binary::Take<int32_t>(buffer);
    std::unique_ptr<DynamicTransformAction> action(NewDynamicAction(type));
    TakeChannels(buffer, &ActionChannels(*action)[0], DynamicActionChannelCount(type));
    actions_.push_back(std::move(action));
  }
  return true;
}

bool DynamicTransform::seek(StreamBuffer* buffer) {
  binary::Extent extent(*buffer);
  if (!MeasureActions(extent)) return binary::Refuse("DynamicTransform::seek", *buffer);
  buffer->seek(static_cast<int32_t>(extent.used()), 1);
  return true;
}

}  // namespace orvix::glrender
