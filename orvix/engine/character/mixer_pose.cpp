/*
 * Serves as a CalModel's mixer: it keeps the running actions and cycles, advances their time and
 * blends them into the skeleton. A started animation goes on a list, with the caller's Action
 * record stored under the instance. updateAnimation() moves the animations on and deletes those
 * that have ended; updateSkeleton() then poses the bones from the ones that remain. Cycles in the
 * sync state share one clock, whose length is the weighted average of their durations. Steps and
 * ends are reported to the callbacks of the core animation.
 */
#include "orvix/engine/character/mixer_pose.h"

#include <vector>

#include <cal3d/animation.h>
#include <cal3d/animation_action.h>
#include <cal3d/animation_cycle.h>
#include <cal3d/bone.h>
#include <cal3d/coreanimation.h>
#include <cal3d/corekeyframe.h>
#include <cal3d/coremodel.h>
#include <cal3d/coretrack.h>
#include <cal3d/model.h>
#include <cal3d/skeleton.h>
#include <cmath>

#include "orvix/engine/character/animation_callback.h"

namespace orvix::engine {
namespace {

// Blends every track of the animation at the time into its bone. Tracks
// whose bone id the skeleton does not have (a file made for another
// skeleton) are skipped, negative ids included.
void blendTracks(std::vector<CalBone*>& bones, CalAnimation* animation, float time) {
  const float weight = animation->getWeight();
  for (CalCoreTrack* track : animation->getCoreAnimation()->getListCoreTrack()) {
    const int boneId = track->getCoreBoneId();
    if (boneId < 0 || static_cast<size_t>(boneId) >= bones.size()) continue;
    CalVector translation;
    CalQuaternion rotation;
    track->getState(time, translation, rotation);
    bones[static_cast<size_t>(boneId)]->blendState(weight, translation, rotation);
  }
}

// Copies every track's first keyframe to the end of the animation when the
// tracks stop short of it, so that a cycle loops smoothly.
void closeLoop(CalCoreAnimation* animation) {
  std::list<CalCoreTrack*>& tracks = animation->getListCoreTrack();
  if (tracks.empty() || tracks.front() == nullptr) return;
  CalCoreTrack* first = tracks.front();
  if (first->getCoreKeyframeCount() == 0) return;
  // The first track decides for the whole animation: when its last keyframe is at or past the
  // duration, nothing is added. A second call therefore does nothing, because the first one put a
  // keyframe exactly at the end.
  CalCoreKeyframe* last = first->getCoreKeyframe(first->getCoreKeyframeCount() - 1);
  if (last == nullptr || last->getTime() >= animation->getDuration()) return;
  for (CalCoreTrack* track : tracks) {
    CalCoreKeyframe* opening =
        track->getCoreKeyframeCount() > 0 ? track->getCoreKeyframe(0) : nullptr;
    if (opening == nullptr) continue;
    auto* closing = new CalCoreKeyframe();
    closing->create();
    closing->setTranslation(opening->getTranslation());
    closing->setRotation(opening->getRotation());
    closing->setTime(animation->getDuration());
    track->addCoreKeyframe(closing);
  }
}

}  // namespace

// The core model may have gained animations since the last call, so the slots are grown before
// use. They never shrink, and a null slot means that no cycle holds that id.
void CalMixerPose::growToCoreModel() {
  const int count = m_pModel->getCoreModel()->getCoreAnimationCount();
  if (count > static_cast<int>(m_vectorAnimation.size()))
    m_vectorAnimation.resize(static_cast<size_t>(count), nullptr);
}

Action* CalMixerPose::recordOf(const CalAnimation* animation) const {
  auto found = records_.find(animation);
  return found == records_.end() ? nullptr : found->second;
}

void CalMixerPose::reportUpdate(CalAnimation* animation, float time, bool isAction) {
  for (const CalCoreAnimation::CallbackRecord& entry :
       animation->getCoreAnimation()->getCallbackList()) {
    // A CharacterAnimationCallback is told which instance moved, so it can keep two runs of one
    // core animation apart; other callbacks get the plain Cal3D call with the model's user data.
    if (auto* character = dynamic_cast<CharacterAnimationCallback*>(entry.callback))
      character->AnimationUpdate(time, isAction, m_pModel, animation);
    else
      entry.callback->AnimationUpdate(time, m_pModel, m_pModel->getUserData());
  }
}

void CalMixerPose::reportComplete(CalAnimation* animation) {
  for (const CalCoreAnimation::CallbackRecord& entry :
       animation->getCoreAnimation()->getCallbackList()) {
    if (auto* character = dynamic_cast<CharacterAnimationCallback*>(entry.callback))
      character->AnimationComplete(m_pModel, animation);
    else
      entry.callback->AnimationComplete(m_pModel, m_pModel->getUserData());
  }
}

// Expects the animation to be off its list already. The callbacks run first, while the instance
// exists and recordOf() still finds its record; only then are both removed.
void CalMixerPose::finish(CalAnimation* animation) {
  reportComplete(animation);
  records_.erase(animation);
  delete animation;
}

bool CalMixerPose::blendCycle(int id, float weight, float delay, Action* record) {
  growToCoreModel();
  if (id < 0 || id >= static_cast<int>(m_vectorAnimation.size())) return false;
  CalAnimation* animation = m_vectorAnimation[static_cast<size_t>(id)];
  if (animation == nullptr) {
    if (weight == 0.0f) return true;
    CalCoreAnimation* core = m_pModel->getCoreModel()->getCoreAnimation(id);
    if (core == nullptr) return false;
    closeLoop(core);
    auto* cycle = new CalAnimationCycle(core);
    m_vectorAnimation[static_cast<size_t>(id)] = cycle;
    m_listAnimationCycle.push_front(cycle);
    records_[cycle] = record;
    return cycle->blend(weight, delay);
  }
  if (animation->getType() != CalAnimation::TYPE_CYCLE) return false;
  // At weight 0 the slot is given up at once, but the cycle stays on the list until its fade ends.
  // Blending the same id again then makes a second instance beside it, so records_ has to be keyed
  // by instance and not by id.
  if (weight == 0.0f) m_vectorAnimation[static_cast<size_t>(id)] = nullptr;
  auto* cycle = static_cast<CalAnimationCycle*>(animation);
  cycle->blend(weight, delay);
  if (record != nullptr) records_[cycle] = record;
  reportUpdate(cycle, 0.0f, false);
  return true;
}

bool CalMixerPose::clearCycle(int id, float delay) {
  growToCoreModel();
  if (id < 0 || id >= static_cast<int>(m_vectorAnimation.size())) return false;
  CalAnimation* animation = m_vectorAnimation[static_cast<size_t>(id)];
  if (animation == nullptr) return true;
  if (animation->getType() != CalAnimation::TYPE_CYCLE) return false;
  m_vectorAnimation[static_cast<size_t>(id)] = nullptr;
  auto* cycle = static_cast<CalAnimationCycle*>(animation);
  // Out of the sync state the cycle fades on its own time from the phase it had, and no longer
  // counts in the average duration, which takes in STATE_SYNC cycles only.
  cycle->setAsync(m_animationTime, m_animationDuration);
  cycle->blend(0.0f, delay);
  reportUpdate(cycle, 0.0f, false);
  return true;
}

bool CalMixerPose::executeAction(int id, float delayIn, float delayOut, float weightTarget,
                                 bool autoLock, Action* record) {
  growToCoreModel();
  CalCoreAnimation* core = m_pModel->getCoreModel()->getCoreAnimation(id);
  if (core == nullptr) return false;
  auto* action = new CalAnimationAction(core);
  // New actions go to the front: getActionTime() reads the newest one, and removeAction() ends the
  // newest run of an id, one per call.
  m_listAnimationAction.push_front(action);
  records_[action] = record;
  action->execute(delayIn, delayOut, weightTarget, autoLock);
  reportUpdate(action, 0.0f, true);
  return true;
}

bool CalMixerPose::removeAction(int id) {
  CalCoreAnimation* core = m_pModel->getCoreModel()->getCoreAnimation(id);
  if (core == nullptr) return false;
  for (auto it = m_listAnimationAction.begin(); it != m_listAnimationAction.end(); ++it) {
    if ((*it)->getCoreAnimation() != core) continue;
    CalAnimationAction* action = *it;
    m_listAnimationAction.erase(it);
    finish(action);
    return true;
  }
  return false;
}

float CalMixerPose::getActionTime() const {
  if (m_listAnimationAction.empty()) return 0.0f;
  return m_listAnimationAction.front()->getTime();
}

void CalMixerPose::updateAnimation(float deltaTime) {
  if (m_animationDuration == 0.0f) {
    m_animationTime = 0.0f;
  } else {
    m_animationTime += deltaTime * m_timeFactor;
    // Keeps the shared time inside the duration. With a duration of 2, a time of 2.2 becomes 0.2;
    // -0.5 comes out of fmod unchanged, since fmod keeps the sign, and the next step lifts it to
    // 1.5.
    if (m_animationTime >= m_animationDuration || m_animationTime < 0.0f)
      m_animationTime = std::fmod(m_animationTime, m_animationDuration);
    if (m_animationTime < 0.0f) m_animationTime += m_animationDuration;
  }

  for (auto it = m_listAnimationAction.begin(); it != m_listAnimationAction.end();) {
    CalAnimationAction* action = *it;
    if (action->update(deltaTime)) {
      reportUpdate(action, action->getTime(), true);
      ++it;
    } else {
      it = m_listAnimationAction.erase(it);
      finish(action);
    }
  }

  float accumulatedWeight = 0.0f;
  float accumulatedDuration = 0.0f;
  for (auto it = m_listAnimationCycle.begin(); it != m_listAnimationCycle.end();) {
    CalAnimationCycle* cycle = *it;
    if (!cycle->update(deltaTime)) {
      it = m_listAnimationCycle.erase(it);
      finish(cycle);
      continue;
    }
    const float duration = cycle->getCoreAnimation()->getDuration();
    float time = cycle->getTime();
    if (cycle->getState() == CalAnimation::STATE_SYNC) {
      accumulatedWeight += cycle->getWeight();
      accumulatedDuration += cycle->getWeight() * duration;
      time = m_animationDuration == 0.0f ? 0.0f : m_animationTime * duration / m_animationDuration;
    }
    reportUpdate(cycle, time, false);
    ++it;
  }
  // Weights 1 and 3 with durations 2 and 4 give (2 + 12) / 4 = 3.5, which updateSkeleton() and the
  // next update use. Without sync cycles the duration is 0, and the next update sets the shared
  // time back to 0.
  m_animationDuration = accumulatedWeight > 0.0f ? accumulatedDuration / accumulatedWeight : 0.0f;
}

CalMixerPose* CalMixerPose::Install(CalModel* model) {
  auto* mixer = new CalMixerPose(model);
  CalAbstractMixer* previous = model->getAbstractMixer();
  // The new mixer is in place before the old one is deleted, so the model does not point to a
  // deleted mixer.
  model->setAbstractMixer(mixer);
  delete previous;
  return mixer;
}

void CalMixerPose::updateSkeleton() {
  CalSkeleton* skeleton = m_pModel->getSkeleton();
  if (skeleton == nullptr) return;
  std::vector<CalBone*>& bones = skeleton->getVectorBone();

  skeleton->clearState();
  // Actions are blended and locked before the cycles, which gives them priority: in Cal3D a locked
  // share of a bone stays, and later blends only fill the rest. An action at weight 0.75 leaves
  // 0.25 for the cycles.
  for (CalAnimationAction* action : m_listAnimationAction)
    blendTracks(bones, action, action->getTime());
  skeleton->lockState();

  for (CalAnimationCycle* cycle : m_listAnimationCycle) {
    float time = cycle->getTime();
    // Maps the shared clock to the cycle's own length: at time 0.5 of a shared duration of 2, a
    // cycle that lasts 4 is read at 1.0. Cycles of different lengths stay in step this way.
    if (cycle->getState() == CalAnimation::STATE_SYNC) {
      time = m_animationDuration == 0.0f
                 ? 0.0f
                 : m_animationTime * cycle->getCoreAnimation()->getDuration() / m_animationDuration;
    }
    blendTracks(bones, cycle, time);
  }
  skeleton->lockState();

  // The poses in pose_ are set after all blending, so that it does not overwrite them, and before
  // calculateState(), which derives the absolute bone states from the relative ones.
  for (const auto& [name, record] : pose_.records()) {
    if (record.boneId < 0 || static_cast<size_t>(record.boneId) >= bones.size()) continue;
    bones[static_cast<size_t>(record.boneId)]->setPose(record.rotation, record.translation,
                                                       record.scale);
  }
  skeleton->calculateState();
}

}  // namespace orvix::engine
