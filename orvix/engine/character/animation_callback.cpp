/*
 * Turns Cal3D's animation callbacks into action events for the character that owns the model. The
 * overloads that receive a CalAnimation look up its Action record and the character, and send
 * nothing if either is missing; the other two only count calls. An update may fill in the record's
 * time, which the completion event later passes on.
 */
#include "orvix/engine/character/animation_callback.h"

#include "cal3d/animation.h"
#include "cal3d/coreanimation.h"
#include "cal3d/model.h"
#include "orvix/engine/character/action.h"
#include "orvix/engine/character/core_animation_actions.h"
#include "orvix/engine/character/icharacter.h"
#include "orvix/engine/character/mixer_pose.h"

namespace orvix::engine {
namespace {

// Updates this close to either end of an animation are sent twice.
constexpr float kEndWindow = 0.03333f;

// The record the animation was started with; the one its core animation
// was registered for when it was started without one.
Action* startedRecord(CalModel* model, CalAnimation* animation) {
  if (auto* mixer = dynamic_cast<CalMixerPose*>(model->getAbstractMixer())) {
    if (Action* record = mixer->recordOf(animation)) return record;
  }
  return GetCoreAnimationAction(animation->getCoreAnimation());
}

// The cast is unchecked, so the model's user data must have been stored as an ICharacter pointer.
ICharacter* characterOf(CalModel* model) { return static_cast<ICharacter*>(model->getUserData()); }

}  // namespace

CharacterAnimationCallback& CharacterAnimationCallback::instance() {
  static CharacterAnimationCallback callback;
  return callback;
}

void CharacterAnimationCallback::AnimationUpdate(float, CalModel*, void*) { ++updates_; }

void CharacterAnimationCallback::AnimationComplete(CalModel*, void*) { ++completions_; }

void CharacterAnimationCallback::AnimationUpdate(float animationTime, bool isAction,
                                                 CalModel* model, CalAnimation* animation) {
  ++updates_;
  if (model == nullptr || animation == nullptr) return;
  Action* record = startedRecord(model, animation);
  ICharacter* character = characterOf(model);
  if (record == nullptr || character == nullptr) return;
  // A time of 0 stands for not given, as Action::load() leaves it without a "time" attribute. The
  // duration is written into the record, so later calls find it there.
  if (record->time == 0.0f) record->time = animation->getCoreAnimation()->getDuration();
  const uint32_t type = isAction ? kActionPlaying : kCyclePlaying;
  character->onActionEvent(type, record->id, animationTime, record->time);
  // With a time of 1.0, updates at 0.02 and 0.98 are sent twice and one at 0.5 once, so receivers
  // must accept repeats.
  if (animationTime < kEndWindow || animationTime + kEndWindow >= record->time)
    character->onActionEvent(type, record->id, animationTime, record->time);
}

void CharacterAnimationCallback::AnimationComplete(CalModel* model, CalAnimation* animation) {
  ++completions_;
  if (model == nullptr || animation == nullptr) return;
  Action* record = startedRecord(model, animation);
  ICharacter* character = characterOf(model);
  if (record == nullptr || character == nullptr) return;
  // Cycles and actions share this end event, with position 0.
  character->onActionEvent(kActionEnded, record->id, 0.0f, record->time);
}

}  // namespace orvix::engine
