#pragma once
// The one process-wide callback that every core animation loaded through
// CalActionLoadHelper carries. The pose mixer (mixer_pose.h) calls it with
// the playing animation, and it turns each report into an action event of
// the character that is the model's user data (an ICharacter).
#include <atomic>

#include "cal3d/global.h"

// The library header uses the model class without declaring it.
class CalModel;
class CalAnimation;
#include "cal3d/animcallback.h"

namespace orvix::engine {

class CharacterAnimationCallback : public CalAnimationCallback {
 public:
  static CharacterAnimationCallback& instance();
  // The library's forms, without the animation: counted only.
  void AnimationUpdate(float animationTime, CalModel* model, void* userData) override;
  void AnimationComplete(CalModel* model, void* userData) override;

  // Event 1 (action) or 4 (cycle) with the time and the record's duration
  // (filled from the core animation while 0), sent twice within the first
  // and the last 1/30 second of the animation.
  void AnimationUpdate(float animationTime, bool isAction, CalModel* model,
                       CalAnimation* animation);
  // Event 3 with the record's duration.
  void AnimationComplete(CalModel* model, CalAnimation* animation);

  long updates() const { return updates_.load(); }
  long completions() const { return completions_.load(); }

 private:
  std::atomic<long> updates_{0};
  std::atomic<long> completions_{0};
};

}  // namespace orvix::engine
