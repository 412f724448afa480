// The layout elements of "engine.xml" for the atlas character renderers,
// then the copy plan of every region: layout x source sizes x reduction
// shift. Input: four bytes (source width and height exponents, the shift,
// a source level count), then the text. Oracle: every planned rectangle
// lies in its target and its level in the source's chain, and the copy on
// processor copies of those sizes (when at most 128 texels a side) reads and
// writes inside both, as the sanitizer checks.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "orvix/engine/character/atlas_layout.h"
#include "orvix/engine/config.h"
#include "orvix/glrender/processor_levels.h"
#include "quiet_log.h"

namespace {

using orvix::engine::AtlasLayout;
using orvix::glrender::ProcessorLevel;
using orvix::glrender::ProcessorLevels;

ProcessorLevels chain(uint32_t width, uint32_t height) {
  ProcessorLevels levels;
  levels.levels.push_back(
      ProcessorLevel{width, height, std::vector<uint8_t>(width * height * 4, 7)});
  orvix::glrender::CompleteLevelChain(levels, true);
  return levels;
}

void planAll(const AtlasLayout& layout, int32_t shift, uint32_t sourceWidth, uint32_t sourceHeight,
             uint32_t sourceLevels) {
  const int targets = layout.isCv() ? 3 : 2;
  const ProcessorLevels source = chain(sourceWidth, sourceHeight);
  for (int t = 0; t < targets; ++t) {
    const uint32_t width = static_cast<uint32_t>(layout.size(2 * t)) >> shift;
    const uint32_t height = static_cast<uint32_t>(layout.size(2 * t + 1)) >> shift;
    if (width == 0 || height == 0) continue;
    const bool small = width <= 128 && height <= 128;
    ProcessorLevels target = small ? chain(width, height) : ProcessorLevels{};
    for (int32_t id = 0; id < layout.regionCount(); ++id) {
      orvix::engine::RegionCopy plan;
      if (!orvix::engine::PlanRegionCopy(*layout.region(id), width, height, sourceWidth,
                                         sourceLevels, plan, "Fuzz"))
        continue;
      if (plan.x < 0 || plan.y < 0 || plan.width < 1 || plan.height < 1 ||
          static_cast<uint64_t>(plan.x) + plan.width > width ||
          static_cast<uint64_t>(plan.y) + plan.height > height || plan.level < 0 ||
          static_cast<uint32_t>(plan.level) >= std::max(sourceLevels, 1u) || plan.sourceX < 0 ||
          plan.sourceY < 0)
        std::abort();
      if (!small) continue;
      std::vector<orvix::glrender::LevelRect> changed;
      const float tint[4] = {0.5f, 1.5f, 1.0f, 0.5f};
      const int32_t level =
          std::min<int32_t>(plan.level, static_cast<int32_t>(source.levels.size()) - 1);
      const ProcessorLevel& read = source.levels[static_cast<size_t>(level)];
      if (static_cast<uint32_t>(plan.sourceX) >= read.width ||
          static_cast<uint32_t>(plan.sourceY) >= read.height)
        continue;
      orvix::glrender::CopyLevelRect(target, plan.x, plan.y, plan.width, plan.height, source, level,
                                     plan.sourceX, plan.sourceY, tint, id & 1, changed);
      for (size_t k = 0; k < changed.size(); ++k) {
        const orvix::glrender::LevelRect& r = changed[k];
        if (r.width == 0) continue;
        if (r.x < 0 || r.y < 0 || static_cast<uint64_t>(r.x) + r.width > target.levels[k].width ||
            static_cast<uint64_t>(r.y) + r.height > target.levels[k].height)
          std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = (silenceLogForFuzzing(), orvix::engine::InstallAtlasLayoutConfig(), true);
  (void)installed;
  if (size < 4) return 0;
  const uint32_t sourceWidth = 1u << (data[0] % 9), sourceHeight = 1u << (data[1] % 9);
  const int32_t shift = data[2] % 4;
  const uint32_t sourceLevels = data[3] % 12;
  AtlasLayout::resetDefaults();
  orvix::engine::Config::instance().initializeFromText(
      std::string(reinterpret_cast<const char*>(data + 4), size - 4));
  planAll(AtlasLayout::cv(), shift, sourceWidth, sourceHeight, sourceLevels);
  planAll(AtlasLayout::s2(), shift, sourceWidth, sourceHeight, sourceLevels);
  return 0;
}
