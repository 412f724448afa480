#pragma once
// The texture layouts of the atlas character renderers: where each slot
// layer goes in the merged textures (regions as fractions of the texture)
// and the sizes of the merged textures, with built-in defaults that the
// engine configuration may override; and the plan of one region's copy.
//
// Threads: written while the engine configuration is read at start-up,
// read by the merge worker afterwards.
#include <array>
#include <cstdint>
#include <vector>

namespace orvix::engine {

struct LayoutRegion {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  // A region whose width or height is 0 or less is empty.
  bool empty() const { return !(w > 0.0f) || !(h > 0.0f); }
};

class AtlasLayout {
 public:
  // The single-batch renderer's layout: 12 regions, sizes W x H, W2 x H2,
  // W3 x H3 (all 1024). The split renderer's: 24 regions (slot s's layer 0
  // at s, its layer 1 at 14 + s), sizes W x H (512) and W2 x H2 (1024 x 128).
  static AtlasLayout& cv();
  static AtlasLayout& s2();
  // Both back to their defaults.
  static void resetDefaults();

  // Stores region id; an id outside the table (negative ones too) is
  // ignored.
  void setLayoutEntry(int32_t id, float x, float y, float w, float h);
  // The sizes in pairs; false, with an Error line and the previous sizes
  // kept, when one is 0 or less, not a power of two, above the device's
  // largest texture or at or above 65536. The single-batch layout takes
  // W2/W3 of 0 as W and H2/H3 of 0 as H first.
  bool setLayoutSizes(const int32_t* sizes, int count);

  const LayoutRegion* region(int32_t id) const;
  int32_t regionCount() const { return static_cast<int32_t>(regions_.size()); }
  int32_t size(int index) const { return sizes_[static_cast<size_t>(index)]; }
  bool isCv() const { return cvForm_; }

 private:
  AtlasLayout(bool cvForm);
  void fillDefaults();

  bool cvForm_;
  std::vector<LayoutRegion> regions_;
  std::array<int32_t, 6> sizes_{};
};

// The copy of one region: the rectangle in texels of the target, the
// source level it reads and the corner it reads from (not 0 only where the
// region was clipped).
struct RegionCopy {
  int32_t x = 0, y = 0, width = 0, height = 0;
  int32_t level = 0;
  int32_t sourceX = 0, sourceY = 0;
};

// Plans the copy of a region into a target of the given size from a source
// of that level-0 size and level count: the region is clipped to the
// target (the source corner moved by what was cut off); the level is the
// first whose width is not above the region's, at most the source's last. False, with an Info line
// naming the caller, for an empty region, one that lies outside the target or one narrower than a
// texel.
bool PlanRegionCopy(const LayoutRegion& region, uint32_t targetWidth, uint32_t targetHeight,
                    uint32_t sourceWidth, uint32_t sourceLevels, RegionCopy& out,
                    const char* caller);

// Sends the layout elements of "engine.xml" to the two layouts.
void InstallAtlasLayoutConfig();

}  // namespace orvix::engine
