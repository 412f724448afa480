#pragma once
// The texturing of one terrain tile: its detail layers with their alpha
// maps, the terrain's light map and base map, and the two texture matrices
// (across the tile and across the whole terrain). Embedded in its tile;
// main thread only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/landscape/splat_layer.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/glrender/texture.h"
#include "orvix/math/matrix44f.h"

namespace orvix::glrender {
class IRenderDevice;
class IShader;
class TexMapGroup;
}  // namespace orvix::glrender

namespace orvix::engine::landscape {

class Terrain;

// The successive blend factors a[0..n-2] of n coverage weights w: drawing
// layer 0 and then blending layer j + 1 over the result so that it keeps
// the fraction a[j] reproduces the weights. A weight within 0.001 of 1
// makes that layer opaque.
void computeBlendFactors(const float* weights, float* factors, int n);

// The n - 1 blend-factor images of n coverage images of pixels bytes each
// (byte p of image i: layer i's weight at pixel p, 0 to 255): factor j at
// pixel p is a_j × 255 rounded. The coverage images are left as they are;
// empty for fewer than two layers or an image shorter than pixels.
std::vector<std::vector<uint8_t>> makeBlendFactorImages(const std::vector<const uint8_t*>& coverage,
                                                        size_t pixels);

class TerrainLayerGroup {
 public:
  TerrainLayerGroup();
  TerrainLayerGroup(const TerrainLayerGroup&) = delete;
  TerrainLayerGroup& operator=(const TerrainLayerGroup&) = delete;

  // Copies the layers (the images shared) and keeps the rest; true.
  bool init(const std::vector<SplatLayer>& layers, Terrain* terrain,
            const orvix::math::Matrix44f& tileMatrix, const orvix::math::Matrix44f& terrainMatrix);

  // The tile's material from the splatting builder, made once; null until
  // it can be made (tried again at the next call). A terrain without a
  // light map lists the shared white one, with one Info line per terrain.
  Skin2::Ref getSkin(orvix::glrender::IRenderDevice* device);

  // The fixed-function shader to draw the tile with, its passes bound to
  // this group's texture-map groups (the base-map shader when far and the
  // terrain has a base map). Built once, shared by name between tiles of
  // the same layer count: one pass of 2n + 1 stages under Direct3D 9 with
  // the units for it (and 2n + 1 <= 8), else n + 2 blended passes. Null,
  // building nothing, with fewer than two texture units or while a layer's
  // coverage image is missing or not ready.
  orvix::glrender::IShader* getShader(orvix::glrender::IRenderDevice* device, bool far);
  // Gives the group's textures back to "$RenderDevice".
  ~TerrainLayerGroup();

  std::vector<SplatLayer> layers;
  // The material builder's own copy of the layers: it lets their images go
  // once it succeeds, while the blend factors still read those of layers.
  std::vector<SplatLayer> materialLayers;
  Terrain* terrain = nullptr;
  std::vector<orvix::utils::AutoRef<orvix::glrender::ITexture>> loadedTextures;
  orvix::glrender::IShader* shader = nullptr;
  orvix::glrender::IShader* baseMapShader = nullptr;
  std::vector<orvix::utils::AutoRef<orvix::glrender::TexMapGroup>> passGroups;
  orvix::utils::AutoRef<orvix::glrender::TexMapGroup> baseMapGroup;
  // The blend factors of the coverage images, the group's own copies.
  std::vector<std::vector<uint8_t>> factorImages;
  orvix::utils::AutoRef<orvix::glrender::ITexture> alphaTexture;
  Skin2::Ref material;
  orvix::math::Matrix44f tileMatrix;
  orvix::math::Matrix44f terrainMatrix;

 private:
  void buildSinglePass(orvix::glrender::IRenderDevice* device, int n,
                       const std::vector<std::string>& detailMaps,
                       const std::vector<std::string>& alphaMaps, const std::string& lightName);
  void buildMultiPass(orvix::glrender::IRenderDevice* device, int n,
                      const std::vector<std::string>& detailMaps,
                      const std::vector<std::string>& alphaMaps, const std::string& lightName);
  void buildBaseMap(orvix::glrender::IRenderDevice* device);
};

}  // namespace orvix::engine::landscape
