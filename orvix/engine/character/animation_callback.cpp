#include "orvix/engine/character/animation_callback.h"

namespace orvix::engine {

CharacterAnimationCallback& CharacterAnimationCallback::instance() {
  static CharacterAnimationCallback callback;
  return callback;
}

void CharacterAnimationCallback::AnimationUpdate(float, CalModel*, void*) { ++updates_; }

void CharacterAnimationCallback::AnimationComplete(CalModel*, void*) { ++completions_; }

}  // namespace orvix::engine
