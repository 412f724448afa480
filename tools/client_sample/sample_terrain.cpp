#include "sample_terrain.h"

#include "sample_kit/patch_lg_writer.h"

namespace orvix::sample {

bool MakeSampleTerrainPatch(int32_t column, int32_t row, const std::string& texture,
                            std::vector<uint8_t>& bytes) {
  if (column < 0 || row < 0 || texture.empty()) return false;
  PatchLgData patch;
  patch.column = column;
  patch.row = row;
  PatchLgDetail detail;
  detail.texture = "/" + texture;
  detail.tile = 4;
  detail.collide = 0x20;
  patch.details.push_back(detail);
  bytes = packedPatch(patch);
  return true;
}

std::vector<uint8_t> SampleTerrainLightMap() { return lightMapDds(255); }

}  // namespace orvix::sample
