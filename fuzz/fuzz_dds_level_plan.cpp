// The DDS level plan on arbitrary bytes: every level that carries data lies
// inside the data, levels follow each other without gaps, once a level
// lacks data all later ones do, and the count never passes what the image
// size allows.
#include <cstdlib>

#include "orvix/glrender/dds_level_plan.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvix::glrender;
  DDSLevelPlan plan;
  if (PlanDDSLevels(data, static_cast<uint32_t>(size), plan) != DDSPlanResult::Ok) return 0;
  if (plan.width == 0 || plan.height == 0 || plan.levels.empty() || plan.levels.size() > 15)
    std::abort();
  uint64_t offset = kDDSHeaderBytes;
  bool dataLeft = true;
  for (const DDSLevel& level : plan.levels) {
    if (level.offset != offset || level.size == 0) std::abort();
    if (level.hasData && (!dataLeft || level.offset + level.size > size)) std::abort();
    dataLeft = level.hasData;
    offset += level.size;
  }
  return 0;
}
