#pragma once
// D3DX's DDS files: the reader finds the format, the levels and the cube
// faces of a file in memory with every size checked against the data in 64
// bits; the writer makes a file of a texture's levels.
#include <cstdint>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace orvix::glrender::d3dx {

struct DdsSpan {
  uint64_t offset = 0;
  uint64_t size = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

struct DdsImage {
  D3DFORMAT format = D3DFMT_UNKNOWN;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t levels = 0;
  bool cube = false;
  // Face by face, each face's levels from the largest.
  std::vector<DdsSpan> spans;
  const DdsSpan& span(uint32_t face, uint32_t level) const { return spans[face * levels + level]; }
};

// Whether the data starts like a DDS file.
bool LooksLikeDds(const void* data, uint32_t size);
// False for a bad or short file, or a format D3DX does not read; the reason
// is logged as an Error line.
bool ReadDds(const void* data, uint32_t size, DdsImage& image);
// A DDS file of the format with the given levels (tight rows), face by face.
std::vector<uint8_t> WriteDds(D3DFORMAT format, uint32_t width, uint32_t height, bool cube,
                              const std::vector<std::vector<uint8_t>>& levels,
                              uint32_t levelsPerFace);

}  // namespace orvix::glrender::d3dx
