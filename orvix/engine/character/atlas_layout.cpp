// The atlas renderers' texture layouts and the plan of a region's copy.
#include "orvix/engine/character/atlas_layout.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "orvix/engine/config.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// The pool's size key keeps each side in 16 bits.
constexpr int32_t kSizeLimit = 65536;

}  // namespace

// cvForm_ must be set before fillDefaults runs, since it decides the table's length and contents.
AtlasLayout::AtlasLayout(bool cvForm) : cvForm_(cvForm) { fillDefaults(); }

AtlasLayout& AtlasLayout::cv() {
  static AtlasLayout layout(true);
  return layout;
}

AtlasLayout& AtlasLayout::s2() {
  static AtlasLayout layout(false);
  return layout;
}

void AtlasLayout::resetDefaults() {
  cv().fillDefaults();
  s2().fillDefaults();
}

// Regions are x, y, width and height as fractions of the target. assign first resets the whole
// table, so ids not set below go back to an empty-initialized region: 10 and 11 in both forms, and
// 22 and 23 in the longer one.
void AtlasLayout::fillDefaults() {
  regions_.assign(cvForm_ ? 12 : 24, LayoutRegion{});
  regions_[0] = cvForm_ ? LayoutRegion{0, 0, 0.1f, 0.1f} : LayoutRegion{0, 0, 0.25f, 0.25f};
  regions_[1] = {0.25f, 0.5f, 0.25f, 0.25f};
  regions_[2] = {0.5f, 0.5f, 0.25f, 0.25f};
  regions_[3] = {0.75f, 0.5f, 0.25f, 0.25f};
  regions_[4] = {0, 0.75f, 0.25f, 0.25f};
  regions_[5] = {0.25f, 0.75f, 0.25f, 0.25f};
  regions_[6] = {0.5f, 0.75f, 0.25f, 0.25f};
  regions_[7] = {0.75f, 0.75f, 0.25f, 0.25f};
  regions_[8] = {0.5f, 0, 0.5f, 0.5f};
  regions_[9] = {0, 0.5f, 0.25f, 0.25f};
  if (cvForm_) {
    sizes_ = {1024, 1024, 1024, 1024, 1024, 1024};
    return;
  }
  regions_[12] = {0, 0.75f, 0.25f, 0.25f};
  regions_[13] = {0.25f, 0.75f, 0.25f, 0.25f};
  // Eight full-height columns side by side: id 16 starts at 0.125 * 2 = 0.25, and id 21 ends at 1.
  for (int id = 14; id <= 21; ++id) regions_[id] = {0.125f * (id - 14), 0, 0.125f, 1};
  sizes_ = {512, 512, 1024, 128, 0, 0};
}

void AtlasLayout::setLayoutEntry(int32_t id, float x, float y, float w, float h) {
  // The cast turns a negative id into a huge number, so one comparison rejects both ends.
  if (static_cast<uint32_t>(id) >= regions_.size()) return;
  regions_[static_cast<size_t>(id)] = {x, y, w, h};
}

// Takes the sizes as a whole or not at all. Missing entries count as 0; the cv form fills zeros
// from index 2 on with entry 0 or 1, so {2048, 1024} becomes that pair three times. In the other
// form a missing entry fails the call.
bool AtlasLayout::setLayoutSizes(const int32_t* sizes, int count) {
  const int wanted = cvForm_ ? 6 : 4;
  std::array<int32_t, 6> next = sizes_;
  for (int i = 0; i < wanted; ++i) next[i] = i < count ? sizes[i] : 0;
  if (cvForm_)
    for (int i = 2; i < 6; ++i)
      if (next[i] == 0) next[i] = next[i % 2];
  const uint32_t device = orvix::glrender::GetRenderConfig()->maxTextureSize;
  for (int i = 0; i < wanted; ++i) {
    const int32_t size = next[i];
    // Of the powers of two below the limit 32768 is the largest. A device maximum of 0 switches
    // the device test off.
    const bool fits = size > 0 && size < kSizeLimit &&
                      std::has_single_bit(static_cast<uint32_t>(size)) &&
                      (device == 0 || static_cast<uint32_t>(size) <= device);
    if (!fits) {
      LogError("[%s::setLayoutSizes] Invalid texture size %d, the sizes stay %d x %d.\r\n",
               cvForm_ ? "CharacterRenderCv" : "CharacterRenderS2", size, sizes_[0], sizes_[1]);
      return false;
    }
  }
  sizes_ = next;
  return true;
}

// Points into the table itself, so later setLayoutEntry calls show through; do not keep it across
// fillDefaults, which reassigns the table.
const LayoutRegion* AtlasLayout::region(int32_t id) const {
  if (static_cast<uint32_t>(id) >= regions_.size()) return nullptr;
  return &regions_[static_cast<size_t>(id)];
}

bool PlanRegionCopy(const LayoutRegion& region, uint32_t targetWidth, uint32_t targetHeight,
                    uint32_t sourceWidth, uint32_t sourceLevels, RegionCopy& out,
                    const char* caller) {
  if (region.empty() || targetWidth == 0 || targetHeight == 0) return false;
  // Edges in texels, truncated toward zero, then clipped to the target.
  const auto texel = [](float fraction, uint32_t size) {
    // A non-finite fraction becomes 0, and the clamp keeps the values and their sums within the
    // range of the int32_t casts below.
    const double value = std::trunc(static_cast<double>(fraction) * size);
    return std::isfinite(value) ? std::clamp(value, -1e9, 1e9) : 0.0;
  };
  const double left = texel(region.x, targetWidth), top = texel(region.y, targetHeight);
  const double width = texel(region.w, targetWidth), height = texel(region.h, targetHeight);
  // With x -0.25 and width 0.5 on 1024 texels, left is -256 and width 512; the copy then covers 0
  // to 256 and starts at texel 256 of the source.
  const double x0 = std::max(left, 0.0), y0 = std::max(top, 0.0);
  const double x1 = std::min<double>(left + width, targetWidth),
               y1 = std::min<double>(top + height, targetHeight);
  // out is written after this test, so a refused region leaves it unchanged.
  if (!(width >= 1.0) || !(height >= 1.0) || !(x1 - x0 >= 1.0) || !(y1 - y0 >= 1.0)) {
    LogInfo("[%s::setTex] Region (%g, %g, %g, %g) holds no texel of the %u x %u texture.\n", caller,
            region.x, region.y, region.w, region.h, targetWidth, targetHeight);
    return false;
  }
  out.x = static_cast<int32_t>(x0);
  out.y = static_cast<int32_t>(y0);
  out.width = static_cast<int32_t>(x1 - x0);
  out.height = static_cast<int32_t>(y1 - y0);
  // The level fits the whole region; a clipped edge skips as many texels
  // of it.
  out.sourceX = static_cast<int32_t>(x0 - left);
  out.sourceY = static_cast<int32_t>(y0 - top);
  const int32_t last = sourceLevels > 0 ? static_cast<int32_t>(sourceLevels) - 1 : 0;
  // Steps down until the level is no wider than the unclipped region: a 1024 source for 256 texels
  // gives level 2. The smallest level serves if none fits, and the bound of 31 keeps the shift
  // valid for 32 bits.
  int32_t level = 0;
  while (level < last && level < 31 && (sourceWidth >> level) > width) ++level;
  out.level = level;
  return true;
}

namespace {

void layoutComponent(int table, int32_t id, float x, float y, float w, float h) {
  (table == 0 ? AtlasLayout::s2() : AtlasLayout::cv()).setLayoutEntry(id, x, y, w, h);
}

// The result is dropped: a refused size list shows up in the log alone.
void layoutSize(int table, const int32_t* numbers, int count) {
  (table == 0 ? AtlasLayout::s2() : AtlasLayout::cv()).setLayoutSizes(numbers, count);
}

}  // namespace

void InstallAtlasLayoutConfig() {
  // Starts from the current hooks so that the other entries survive setHooks.
  ConfigHooks hooks = Config::hooks();
  hooks.textureLayoutComponent = &layoutComponent;
  hooks.textureLayoutSize = &layoutSize;
  Config::setHooks(hooks);
}

}  // namespace orvix::engine
