#pragma once
// How a DDS file held in memory goes to OpenGL: the header checks, the
// upload format of its pixel format, and the place and size of every stored
// mipmap level. No OpenGL call is made here; the OpenGL textures walk the
// plan. DDS data comes from outside, so sizes are computed in 64 bits, the
// level count is capped at what the image size allows, and a level that
// would end past the data is planned without data (storage only), as are
// the levels after it.
#include <cstdint>
#include <vector>

namespace orvix::glrender {

// OpenGL values of one accepted DDS pixel format (enums as plain numbers).
struct DDSUploadFormat {
  bool compressed = false;
  bool swapBytes = false;  // bytes swapped on upload (no accepted format needs it)
  uint32_t unitBytes = 0;  // bytes of a 4 x 4 block, or of a pixel
  uint32_t internalFormat = 0;
  uint32_t format = 0;  // 0 for compressed formats
  uint32_t type = 0;
};

struct DDSLevel {
  uint32_t width = 0;
  uint32_t height = 0;
  uint64_t offset = 0;  // from the start of the data
  uint64_t size = 0;
  bool hasData = false;
};

struct DDSLevelPlan {
  DDSUploadFormat format;
  uint32_t width = 0;
  uint32_t height = 0;
  // The header has the mipmap-count flag and a count above 1.
  bool mipmapped = false;
  std::vector<DDSLevel> levels;
};

enum class DDSPlanResult {
  Ok,
  BadHeader,    // short data, magic, header size, flags, or a zero or huge size
  Unsupported,  // a pixel format without an upload format
  Palette,      // a palette-indexed pixel format
};

// The header is 128 bytes: "DDS " and the 124-byte header.
constexpr uint32_t kDDSHeaderBytes = 128;
// Larger edges are refused.
constexpr uint32_t kMaxDDSEdge = 16384;

DDSPlanResult PlanDDSLevels(const void* data, uint32_t size, DDSLevelPlan& plan);

// The header fields every DDS reader uses, as stored (little-endian words).
struct DDSHeaderFields {
  uint32_t flags = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t mipmapCount = 0;  // as stored; meaningful with the mipmap-count flag
  bool mipmapped = false;    // the mipmap-count flag and a count above 1
  uint32_t pixelFlags = 0;
  uint32_t fourCC = 0;
  uint32_t rgbBits = 0;
  uint32_t masks[4] = {};  // red, green, blue, alpha
  uint32_t caps2 = 0;
};

// The header checks shared by the DDS readers: short data, magic, header
// size, flags and a zero or huge edge give BadHeader; a palette-indexed
// pixel format gives Palette. The pixel format itself is not judged.
DDSPlanResult ReadDDSHeader(const void* data, uint32_t size, DDSHeaderFields& header);
// The number of levels a chain of this size has down to 1 x 1.
uint32_t DDSLevelsAllowed(uint32_t width, uint32_t height);

}  // namespace orvix::glrender
