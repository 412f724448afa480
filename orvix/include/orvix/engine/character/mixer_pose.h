#pragma once
// The animation mixer that characters install on their model: it blends
// actions and cycles as the library's mixer does, skipping tracks whose bone
// the skeleton does not have, and then lays the model's static pose over the
// result before the bone states are calculated.
#include "cal3d/mixer.h"
#include "orvix/engine/character/animation_pose.h"

namespace orvix::engine {

class CalMixerPose : public CalMixer {
 public:
  explicit CalMixerPose(CalModel* model) : CalMixer(model), pose_(model) {}
  ~CalMixerPose() override = default;

  // Makes a pose mixer for the model and installs it as the model's mixer
  // in place of the one the model made itself, which is deleted; the model
  // owns the new one.
  static CalMixerPose* Install(CalModel* model);

  void updateSkeleton() override;

  CalAnimationPose& pose() { return pose_; }
  const CalAnimationPose& pose() const { return pose_; }

 private:
  CalAnimationPose pose_;
};

}  // namespace orvix::engine
