// The item mall's preview camera and frame step.
#include "client/dialogs/items/item_mall_preview.h"

namespace client::dialogs {

void MallPreviewCamera::bind(int32_t width, int32_t height, float modelHeight) {
  scale_ = kBindScale;
  // A height of zero or less would break the division, so the view then counts as square.
  aspect_ = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  height_ = modelHeight;
}

// Uses kBindScale directly, so recomputeScale() never alters this box; the aspect ratio comes from
// bind().
MallOrthoBox MallPreviewCamera::bindBox() const {
  return {
      -kBindScale * aspect_, kBindScale * aspect_, -kBindScale, kBindScale, kBindNear, kBindFar};
}

// Sums model entries 3 to 5 and multiplies by 0.84 in all: 1, 2 and 1 give about 3.36. When entry
// 3 is below the floor, the previous scale stays.
void MallPreviewCamera::recomputeScale(const std::array<float, 6>& model) {
  if (model[3] < kSizeFloor) return;
  scale_ = (model[3] + model[4] + model[5]) * 0.7f * 1.2f;
}

MallPreviewCamera::Step MallPreviewCamera::step(float elapsed, uint32_t nowMs, bool lookChanging,
                                                const std::array<float, 6>& model, bool turnLeft,
                                                bool turnRight) {
  Step step;
  if (!actionStarted_) {
    // The first call only starts the period, so no action plays until it has run out.
    actionStarted_ = true;
    lastActionMs_ = nowMs;
  } else if (nowMs - lastActionMs_ > kActionPeriodMs) {
    step.playAction = true;
    lastActionMs_ = nowMs;
  }
  if (countdown_ > 0) {
    step.rescale = lookChanging;
    if (lookChanging) recomputeScale(model);
    countdown_ -= elapsed;
  }
  const float s = scale_;
  // The box is 2s high but sits off centre: a scale of 2 spans -0.5 to 3.5.
  step.box = {-s * aspect_, s * aspect_, -0.25f * s, 1.75f * s, kFrameNear, kFrameFar};
  // With both turns held the two amounts cancel out.
  if (turnLeft) step.turn -= kTurnRate * elapsed;
  if (turnRight) step.turn += kTurnRate * elapsed;
  return step;
}

}  // namespace client::dialogs
