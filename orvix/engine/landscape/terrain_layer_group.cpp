// The terrain tile's layer group: its layers and matrices, and the blend
// factors of the coverage weights.
#include "orvix/engine/landscape/terrain_layer_group.h"

#include <cmath>

#include "orvix/engine/landscape/splatting.h"
#include "orvix/engine/landscape/terrain.h"
#include "orvix/kernel/logger.h"

namespace orvix::engine::landscape {

// Solves the blending backwards, from the last layer to the first. Layer k ends up with (1 -
// factors[k-1]) times all factors from k on. Weights 0.5, 0.25, 0.25 give factors[1] = 0.75, then
// factors[0] = 1 - 0.25 / 0.75 = 0.667, and layer 0 shows 0.667 * 0.75 = 0.5.
void computeBlendFactors(const float* weights, float* factors, int n) {
  if (n < 2) return;
  for (int k = 0; k < n; ++k) {
    // A layer at full weight is settled first, because the loop below would bring rest to 0 and
    // then divide by it.
    if (std::fabs(weights[k] - 1.0f) < 0.001f) {
      for (int j = 0; j < n - 1; ++j) factors[j] = j < k ? 0.0f : 1.0f;
      return;
    }
  }
  float rest = 1.0f;
  for (int j = n - 2; j >= 0; --j) {
    float a = 1.0f - weights[j + 1] / rest;
    // Weights that add up to more than 1 can push a below zero; 0.002 instead of 0 keeps rest
    // usable as the next divisor.
    if (a < 0.0f) a = 0.002f;
    if (a > 1.0f) a = 1.0f;
    factors[j] = a;
    rest *= a;
  }
}

// Gives one image fewer than there are layers, and none for fewer than two layers or a null image.
// Each coverage image must hold at least pixels bytes.
std::vector<std::vector<uint8_t>> makeBlendFactorImages(const std::vector<const uint8_t*>& coverage,
                                                        size_t pixels) {
  const int n = static_cast<int>(coverage.size());
  if (n < 2) return {};
  for (const uint8_t* image : coverage)
    if (image == nullptr) return {};
  std::vector<std::vector<uint8_t>> factors(static_cast<size_t>(n - 1),
                                            std::vector<uint8_t>(pixels, 0));
  std::vector<float> weights(static_cast<size_t>(n)), a(static_cast<size_t>(n - 1));
  for (size_t p = 0; p < pixels; ++p) {
    for (int i = 0; i < n; ++i)
      weights[static_cast<size_t>(i)] = coverage[static_cast<size_t>(i)][p] / 255.0f;
    computeBlendFactors(weights.data(), a.data(), n);
    for (int j = 0; j < n - 1; ++j)
      factors[static_cast<size_t>(j)][p] =
          static_cast<uint8_t>(std::lround(a[static_cast<size_t>(j)] * 255.0f));
  }
  return factors;
}

// The material is built once and then handed out unchanged, so init and the terrain's light map
// have to come before the first call.
Skin2::Ref TerrainLayerGroup::getSkin(orvix::glrender::IRenderDevice* device) {
  if (material) return material;
  orvix::glrender::ITexture* lightMap =
      terrain != nullptr ? terrain->lightMapTexture.get() : nullptr;
  orvix::utils::AutoRef<orvix::glrender::ITexture> standIn;
  if (lightMap == nullptr) {
    standIn = noLightMapTexture(device);
    lightMap = standIn.get();
    if (terrain != nullptr && !terrain->noLightMapReported) {
      terrain->noLightMapReported = true;
      orvix::kernel::LogInfo("[TerrainLayerGroup] terrain %s has no light map: %s stands in.\n",
                             terrain->GetObjectName() != nullptr ? terrain->GetObjectName() : "",
                             kNoLightMapTexture);
    }
  }
  material = SplattingLg::GetSkin(device, materialLayers, tileMatrix, terrainMatrix, alphaTexture,
                                  lightMap, true, nullptr, 0);
  return material;
}

bool TerrainLayerGroup::init(const std::vector<SplatLayer>& newLayers, Terrain* owner,
                             const orvix::math::Matrix44f& tile,
                             const orvix::math::Matrix44f& whole) {
  // Two copies, because getShader rewrites the texture names in layers to lower case while
  // materialLayers keeps them as given.
  layers = newLayers;
  materialLayers = newLayers;
  terrain = owner;
  tileMatrix = tile;
  terrainMatrix = whole;
  return true;
}

}  // namespace orvix::engine::landscape
