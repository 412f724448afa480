/*
 * Describes a patch with a single detail and has the patch writer pack it.
 */
#include "sample_terrain.h"

#include "sample_floors.h"
#include "sample_kit/patch_lg_writer.h"

namespace orvix::sample {

bool MakeSampleTerrainPatch(int32_t column, int32_t row, const std::string& texture,
                            std::vector<uint8_t>& bytes, const std::vector<std::string>& raised) {
  if (column < 0 || row < 0 || texture.empty()) return false;
  PatchLgData patch;
  patch.column = column;
  patch.row = row;
  // With no words the height function stays unset. Otherwise the floors are built once and kept in
  // the closure, so each height query only looks them up.
  if (!raised.empty())
    patch.height = [floors = SampleNavFloors(raised)](float x, float z) {
      return SampleFloorsHeight(floors, x, z);
    };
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
