#pragma once
// The animation mixer that characters install on their model: it blends
// actions and cycles as the library's mixer does, skipping tracks whose bone
// the skeleton does not have, and then lays the model's static pose over the
// result before the bone states are calculated.
//
// It also plays animations for characters: every animation it starts keeps
// the action record it was started for, and its updates and completions
// reach the character animation callback with the animation itself, so
// that events name the record the animation was started with even when two
// records share one animation file.
#include <map>

#include "cal3d/mixer.h"
#include "orvix/engine/character/animation_pose.h"

class CalAnimation;

namespace orvix::engine {

struct Action;

class CalMixerPose : public CalMixer {
 public:
  explicit CalMixerPose(CalModel* model) : CalMixer(model), pose_(model) {}
  ~CalMixerPose() override = default;

  // Makes a pose mixer for the model and installs it as the model's mixer
  // in place of the one the model made itself, which is deleted; the model
  // owns the new one.
  static CalMixerPose* Install(CalModel* model);

  // Grows the table of animations to the core model's animation count with
  // empty entries: animations reach the core model after the mixer was made.
  void growToCoreModel();

  // The library's operations, with the record the animation keeps. Each
  // grows the table first; ids outside it are refused.
  bool blendCycle(int id, float weight, float delay, Action* record = nullptr);
  bool clearCycle(int id, float delay);
  bool executeAction(int id, float delayIn, float delayOut, float weightTarget = 1.0f,
                     bool autoLock = false, Action* record = nullptr);
  // Removes the most recently started action of the id, reporting its
  // completion; false when none plays.
  bool removeAction(int id);

  // Advances actions by their own time and cycles by the mixer's, reporting
  // each to the callbacks of its core animation: an action with its own
  // time, a cycle with the mixer's cycle time scaled to its duration.
  void updateAnimation(float deltaTime) override;
  void updateSkeleton() override;

  // The time of the most recently started action still held; 0 without one.
  float getActionTime() const;
  // The record the animation was started with; null for one started
  // without a record or not held by this mixer.
  Action* recordOf(const CalAnimation* animation) const;

  CalAnimationPose& pose() { return pose_; }
  const CalAnimationPose& pose() const { return pose_; }

 private:
  void reportUpdate(CalAnimation* animation, float time, bool isAction);
  void reportComplete(CalAnimation* animation);
  // Reports the completion, forgets the record and deletes the animation.
  void finish(CalAnimation* animation);

  CalAnimationPose pose_;
  std::map<const CalAnimation*, Action*> records_;
};

}  // namespace orvix::engine
