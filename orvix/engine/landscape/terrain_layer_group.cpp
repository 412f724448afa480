// The terrain tile's layer group: its layers and matrices, and the blend
// factors of the coverage weights.
#include "orvix/engine/landscape/terrain_layer_group.h"

#include <cmath>

namespace orvix::engine::landscape {

void computeBlendFactors(const float* weights, float* factors, int n) {
  if (n < 2) return;
  for (int k = 0; k < n; ++k) {
    if (std::fabs(weights[k] - 1.0f) < 0.001f) {
      for (int j = 0; j < n - 1; ++j) factors[j] = j < k ? 0.0f : 1.0f;
      return;
    }
  }
  float rest = 1.0f;
  for (int j = n - 2; j >= 0; --j) {
    float a = 1.0f - weights[j + 1] / rest;
    if (a < 0.0f) a = 0.002f;
    if (a > 1.0f) a = 1.0f;
    factors[j] = a;
    rest *= a;
  }
}

bool TerrainLayerGroup::init(const std::vector<SplatLayer>& newLayers, Terrain* owner,
                             const orvix::math::Matrix44f& tile,
                             const orvix::math::Matrix44f& whole) {
  layers = newLayers;
  terrain = owner;
  tileMatrix = tile;
  terrainMatrix = whole;
  return true;
}

}  // namespace orvix::engine::landscape
