#pragma once
// Moving texels between a texture level and 32-bit work pixels (bytes
// blue, green, red, alpha), and the box filter between levels.
#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace orvix::glrender::d3dx {

// Work pixels of one picture, rows without gaps.
struct WorkImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> pixels;
};

// Locks a level or face level (face < 0 for a plain texture) and reads or
// writes it; failures give a failing result, nothing is left locked.
HRESULT ReadLevel(IDirect3DBaseTexture9* texture, int face, UINT level, WorkImage& image);
HRESULT WriteLevel(IDirect3DBaseTexture9* texture, int face, UINT level, const WorkImage& image);
// Copies raw bytes (tight rows of the level's own format) into a level.
HRESULT WriteLevelBytes(IDirect3DBaseTexture9* texture, int face, UINT level, const uint8_t* bytes,
                        uint64_t size);
// Tight rows of the level in its own format.
HRESULT ReadLevelBytes(IDirect3DBaseTexture9* texture, int face, UINT level,
                       std::vector<uint8_t>& bytes);

// Half size by averaging 2 x 2 texels (edges repeat on odd sizes).
WorkImage BoxDown(const WorkImage& source);
// Any size by the nearest texel.
WorkImage Resample(const WorkImage& source, uint32_t width, uint32_t height);

}  // namespace orvix::glrender::d3dx
