/*
 * Samples keyframed channels at a time and multiplies the resulting scale, rotation or translation
 * onto a running matrix from the right. The functions keyed by action type let DynamicTransform
 * store and rebuild actions: the type gives the channel count and the object to create. Both
 * switches must know the same types, because the reader accepts a type by its channel count and
 * then uses the new object without a null check.
 */
#include "orvix/glrender/dynamic_transform.h"

namespace orvix::glrender {

namespace {

// m becomes m × action.
void PostMultiply(Matrix44f& m, const Matrix44f& action) { Matrix44f::Multiply(m, m, action); }

}  // namespace

void DynamicScale::Apply(int32_t time, Matrix44f& m) {
  Matrix44f scale;
  scale.MakeScale((*this)[0].GetValue(time), (*this)[1].GetValue(time), (*this)[2].GetValue(time));
  PostMultiply(m, scale);
}

void DynamicRotation::Apply(int32_t time, Matrix44f& m) {
  Matrix44f rotation;
  // Channel 3 is the first argument and channels 0 to 2 follow, so stored order and argument order
  // differ.
  rotation.MakeRotation((*this)[3].GetValue(time), (*this)[0].GetValue(time),
                        (*this)[1].GetValue(time), (*this)[2].GetValue(time));
  PostMultiply(m, rotation);
}

void DynamicTranslation::Apply(int32_t time, Matrix44f& m) {
  Matrix44f translation;
  translation.MakeTranslation((*this)[0].GetValue(time), (*this)[1].GetValue(time),
                              (*this)[2].GetValue(time));
  PostMultiply(m, translation);
}

int DynamicActionChannelCount(int32_t type) {
  switch (type) {
    case DYNAMIC_SCALE:
    case DYNAMIC_TRANSLATION: return 3;
    case DYNAMIC_ROTATION: return 4;
    default: return 0;
  }
}

DynamicTransformAction* NewDynamicAction(int32_t type) {
  switch (type) {
    case DYNAMIC_SCALE: return new DynamicScale;
    case DYNAMIC_ROTATION: return new DynamicRotation;
    case DYNAMIC_TRANSLATION: return new DynamicTranslation;
    default: return nullptr;
  }
}

// The cast throws std::bad_cast for an action that is not also a DynamicVector, so a new action
// type must derive from both.
const DynamicVector& ActionChannels(const DynamicTransformAction& action) {
  return dynamic_cast<const DynamicVector&>(action);
}

DynamicVector& ActionChannels(DynamicTransformAction& action) {
  return dynamic_cast<DynamicVector&>(action);
}

}  // namespace orvix::glrender
