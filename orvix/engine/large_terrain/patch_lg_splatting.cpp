// The large-format patch's splatting record: its place, the texture
// matrices that span the patch, the four layer constants and the load
// priority of its material.
#include "orvix/engine/large_terrain/patch_lg.h"
#include "orvix/engine/large_terrain/terrain_lg.h"

namespace orvix::engine::landscape {

void PatchLg::initSplatting() {
  splatting.directory = terrain != nullptr ? terrainDirectory : std::string();
  splatting.column = column;
  splatting.row = row;
  splatting.loadPriority = ownPriority();
  const float u = 1.0f / (32.0f * scale[0]);
  const float v = 1.0f / (32.0f * scale[2]);
  // Rows applied to (x, y, z, 1): u = x / (32 sx) - column, v = z / (32 sz) - row.
  const float rows[16] = {
      u, 0, 0, -static_cast<float>(column), 0, 0, v, -static_cast<float>(row), 0, 1, 0, 0, 0,
      0, 0, 1};
  std::copy(std::begin(rows), std::end(rows), splatting.patchMatrix.data());
  splatting.lightMapMatrix = splatting.patchMatrix;
  for (size_t i = 0; i < 4; ++i) {
    float* constant = splatting.layerConstants[i];
    const float tile =
        i < splatting.layers.size() ? static_cast<float>(splatting.layers[i].tile) : 0.0f;
    constant[0] = tile * u;
    constant[1] = tile * v;
    constant[2] = i == 0 ? 0.0f : -static_cast<float>(column);
    constant[3] = i == 0 ? 0.0f : -static_cast<float>(row);
  }
}

}  // namespace orvix::engine::landscape
