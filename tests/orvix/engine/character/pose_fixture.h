#pragma once
// A model over a chain skeleton with the pose mixer installed, for the pose
// and mixer tests.
#include <memory>

#include "cal3d/coremodel.h"
#include "cal3d/model.h"
#include "orvix/engine/character/mixer_pose.h"
#include "support/cal3d_fixtures.h"

namespace orvix::test {

struct PosedModel {
  // The animation, when given, is the core model's first (the mixer sizes
  // its table from the core animations there when the model is made).
  explicit PosedModel(int boneCount, bool withMesh = false, int influences = 2,
                      CalCoreAnimation* animation = nullptr) {
    core = std::make_unique<CalCoreModel>("posed");
    core->setCoreSkeleton(BuildChainSkeleton(boneCount));
    if (withMesh) meshId = core->addCoreMesh(BuildSkinnedMesh(boneCount, influences, {0, 3}));
    if (animation != nullptr) animationId = core->addCoreAnimation(animation);
    model = std::make_unique<CalModel>(core.get());
    if (withMesh) model->attachMesh(meshId);
    mixer = orvix::engine::CalMixerPose::Install(model.get());
  }
  orvix::engine::CalAnimationPose& pose() { return mixer->pose(); }

  std::unique_ptr<CalCoreModel> core;
  std::unique_ptr<CalModel> model;
  orvix::engine::CalMixerPose* mixer = nullptr;
  int meshId = -1;
  int animationId = -1;
};

}  // namespace orvix::test
