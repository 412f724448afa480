#pragma once
// The one process-wide callback that every core animation loaded through
// CalActionLoadHelper carries, so that animations played from the file
// report their progress to the characters playing them. Until characters
// listen, the reports are counted only.
#include <atomic>

#include "cal3d/global.h"

// The library header uses the model class without declaring it.
class CalModel;
#include "cal3d/animcallback.h"

namespace orvix::engine {

class CharacterAnimationCallback : public CalAnimationCallback {
 public:
  static CharacterAnimationCallback& instance();
  void AnimationUpdate(float animationTime, CalModel* model, void* userData) override;
  void AnimationComplete(CalModel* model, void* userData) override;

  long updates() const { return updates_.load(); }
  long completions() const { return completions_.load(); }

 private:
  std::atomic<long> updates_{0};
  std::atomic<long> completions_{0};
};

}  // namespace orvix::engine
