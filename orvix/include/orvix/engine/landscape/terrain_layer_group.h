#pragma once
// The texturing of one terrain tile: its detail layers with their alpha
// maps, the terrain's light map and base map, and the two texture matrices
// (across the tile and across the whole terrain). Embedded in its tile;
// main thread only.
#include <cstdint>
#include <vector>

#include "orvix/engine/landscape/splat_layer.h"
#include "orvix/math/matrix44f.h"

namespace orvix::engine::landscape {

class Terrain;

// The successive blend factors a[0..n-2] of n coverage weights w: drawing
// layer 0 and then blending layer j + 1 over the result so that it keeps
// the fraction a[j] reproduces the weights. A weight within 0.001 of 1
// makes that layer opaque.
void computeBlendFactors(const float* weights, float* factors, int n);

class TerrainLayerGroup {
 public:
  TerrainLayerGroup() = default;
  TerrainLayerGroup(const TerrainLayerGroup&) = delete;
  TerrainLayerGroup& operator=(const TerrainLayerGroup&) = delete;

  // Copies the layers (the images shared) and keeps the rest; true.
  bool init(const std::vector<SplatLayer>& layers, Terrain* terrain,
            const orvix::math::Matrix44f& tileMatrix, const orvix::math::Matrix44f& terrainMatrix);

  std::vector<SplatLayer> layers;
  Terrain* terrain = nullptr;
  orvix::math::Matrix44f tileMatrix;
  orvix::math::Matrix44f terrainMatrix;
};

}  // namespace orvix::engine::landscape
