#include "orvix/engine/character/mixer_pose.h"

#include <vector>

#include <cal3d/animation.h>
#include <cal3d/animation_action.h>
#include <cal3d/animation_cycle.h>
#include <cal3d/bone.h>
#include <cal3d/coreanimation.h>
#include <cal3d/coretrack.h>
#include <cal3d/model.h>
#include <cal3d/skeleton.h>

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

}  // namespace

CalMixerPose* CalMixerPose::Install(CalModel* model) {
  auto* mixer = new CalMixerPose(model);
  CalAbstractMixer* previous = model->getAbstractMixer();
  model->setAbstractMixer(mixer);
  delete previous;
  return mixer;
}

void CalMixerPose::updateSkeleton() {
  CalSkeleton* skeleton = m_pModel->getSkeleton();
  if (skeleton == nullptr) return;
  std::vector<CalBone*>& bones = skeleton->getVectorBone();

  skeleton->clearState();
  for (CalAnimationAction* action : m_listAnimationAction)
    blendTracks(bones, action, action->getTime());
  skeleton->lockState();

  for (CalAnimationCycle* cycle : m_listAnimationCycle) {
    float time = cycle->getTime();
    if (cycle->getState() == CalAnimation::STATE_SYNC) {
      time = m_animationDuration == 0.0f
                 ? 0.0f
                 : m_animationTime * cycle->getCoreAnimation()->getDuration() / m_animationDuration;
    }
    blendTracks(bones, cycle, time);
  }
  skeleton->lockState();

  for (const auto& [name, record] : pose_.records()) {
    if (record.boneId < 0 || static_cast<size_t>(record.boneId) >= bones.size()) continue;
    bones[static_cast<size_t>(record.boneId)]->setPose(record.rotation, record.translation,
                                                       record.scale);
  }
  skeleton->calculateState();
}

}  // namespace orvix::engine
