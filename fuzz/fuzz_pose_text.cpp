// Pose texts read into the pose of a five-bone model: every value read is a
// finite number, and the text the pose writes afterwards reads back to a
// pose that writes the same text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "cal3d/coremodel.h"
#include "cal3d/model.h"
#include "orvix/engine/character/animation_pose.h"
#include "quiet_log.h"
#include "support/cal3d_fixtures.h"

namespace {

bool finite(const CalVector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct PoseModel {
  PoseModel() {
    core = std::make_unique<CalCoreModel>("fuzz");
    core->setCoreSkeleton(orvix::test::BuildChainSkeleton(5));
    model = std::make_unique<CalModel>(core.get());
  }
  std::unique_ptr<CalCoreModel> core;
  std::unique_ptr<CalModel> model;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  silenceLogForFuzzing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static PoseModel shared;
  orvix::engine::CalAnimationPose pose(shared.model.get());
  pose.readText(std::string(reinterpret_cast<const char*>(data), size));
  for (const auto& [name, record] : pose.records()) {
    if (finite(record.angles) && finite(record.translation) && finite(record.scale)) continue;
    std::fprintf(stderr, "bone \"%s\" holds a value that is no finite number\n", name.c_str());
    std::abort();
  }
  std::string first, second;
  pose.writeText(first);
  orvix::engine::CalAnimationPose again(shared.model.get());
  again.readText(first);
  again.writeText(second);
  if (first != second) {
    std::fprintf(stderr, "pose text changed on reading it back:\n%s\n%s\n", first.c_str(),
                 second.c_str());
    std::abort();
  }
  return 0;
}
