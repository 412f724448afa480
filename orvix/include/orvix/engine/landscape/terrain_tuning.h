#pragma once
// The tuning block that both terrain kinds carry in the same order and with
// the same meaning: the level range, the pixel tolerance, the base-map
// switch, the forced level and the reference resolution. Their tiles and
// patches read it.
#include <cstdint>

namespace orvix::engine::landscape {

struct TerrainTuning {
  // The integer part of value + 0.5; a value that is not finite or lies
  // outside the 32-bit range leaves the tolerance as it was.
  void setMinPixelError(float value);
  // A level above maxMipLevel is stored as maxMipLevel - 1.
  void setForcedLod(int32_t level);
  void setForcedLodOn(bool on) { forcedLod = on ? 0 : -1; }
  bool isForcedLodOn() const { return forcedLod >= 0; }

  int32_t maxMipLevel = 5;
  int32_t width = 0;
  int32_t tileSize = 32;
  int32_t patchesPerSide = 0;
  int32_t minPixelError = 10;
  float basemapDistance = 100.0f;
  bool useBasemap = true;
  bool useStrips = false;
  int32_t forcedLod = -1;
  int32_t maxLodDelta = -1;
  int32_t lodCap = 0;
  int32_t screenWidth = 1024;
  int32_t screenHeight = 768;
};

}  // namespace orvix::engine::landscape
