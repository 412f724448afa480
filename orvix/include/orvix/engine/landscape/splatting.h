#pragma once
// The splatting material of a terrain patch: up to four detail layers
// blended by the alpha maps of layers 1 to 3, packed into one 32 × 32
// four-channel texture, and lit by a light map; the material itself is
// built by the game's material scripts ("createSkin2_TerrainD1" to "D4",
// by the layer count). Main thread only: the script calls run in the
// interpreter's main state.
#include <cstdint>
#include <string>
#include <vector>

#include "orvix/engine/landscape/splat_layer.h"
#include "orvix/engine/material/skin2.h"
#include "orvix/glrender/texture.h"
#include "orvix/math/matrix44f.h"

namespace orvix::glrender {
class IRenderDevice;
}

namespace orvix::engine::landscape {

// The name a patch's material lists when it has no light map: one shared
// white 1 × 1 texture.
inline constexpr const char* kNoLightMapTexture = "$terrain_nolightmap";
// The alpha texture's side in pixels.
inline constexpr int32_t kSplatAlphaSide = 32;

class SplattingLg {
 public:
  SplattingLg();
  ~SplattingLg();
  SplattingLg(const SplattingLg&) = delete;
  SplattingLg& operator=(const SplattingLg&) = delete;

  // The patch's material, made once; null while the frame's upload time is
  // used up or the material cannot be made yet (a later call tries again).
  Skin2::Ref getSkin(orvix::glrender::IRenderDevice* device);

  // Makes the material of 0 to 4 layers (null for more): packs the alpha
  // maps of layers 1.. (asked for when missing; null while one is not
  // ready) into alphaTexture, then runs the factory of the layer count with
  // the names, the detail matrices and the flag. A missing factory releases
  // the material (null); a failing one is logged and its material kept.
  // "orvix_load"."skin2" is nil and the stack as before on every return.
  static Skin2::Ref GetSkin(orvix::glrender::IRenderDevice* device, std::vector<SplatLayer>& layers,
                            const orvix::math::Matrix44f& patchMatrix,
                            const orvix::math::Matrix44f& lightMapMatrix,
                            orvix::utils::AutoRef<orvix::glrender::ITexture>& alphaTexture,
                            orvix::glrender::ITexture* lightMap, bool tiledTerrain,
                            const char* textureName, int32_t loadPriority);

  // The packed alpha pixels of layers 1 to 3 (byte 2 layer 1, byte 1 layer
  // 2, byte 0 layer 3, byte 3 none), 32 × 32 × 4 bytes; false while a
  // needed image is missing or not ready.
  static bool packAlpha(const std::vector<SplatLayer>& layers, std::vector<uint8_t>& out);

  std::string directory;
  int32_t column = 0;
  int32_t row = 0;
  std::vector<SplatLayer> layers;
  orvix::math::Matrix44f patchMatrix;
  orvix::math::Matrix44f lightMapMatrix;
  float layerConstants[4][4] = {};
  orvix::utils::AutoRef<orvix::glrender::ITexture> alphaTexture;
  orvix::utils::AutoRef<orvix::glrender::ITexture> lightMap;
  Skin2::Ref material;
  int32_t loadPriority = 0;
};

// The shared white texture of kNoLightMapTexture, made on first use; null
// without a device.
orvix::utils::AutoRef<orvix::glrender::ITexture> noLightMapTexture(
    orvix::glrender::IRenderDevice* device);

}  // namespace orvix::engine::landscape
