// The DDS header checks, upload formats and level layout.
#include "orvix/glrender/dds_level_plan.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

namespace orvix::glrender {

namespace {

// Turns the first bytes of a DDS file into a plan for uploading it: the OpenGL format and, for
// each mipmap level, its edges, offset, size and whether its bytes are present. PlanDDSLevels
// drives the work: ReadDDSHeader checks and decodes the fields, chooseFormat matches the pixel
// description, then a loop lays the levels end to end after the header. Nothing here calls OpenGL
// or copies pixels, and no state outlives a call.
enum : uint32_t {
  kFlagCaps = 0x1,
  kFlagPixelFormat = 0x1000,
  kFlagMipmapCount = 0x20000,
  kPixelAlpha = 0x1,
  kPixelFourCC = 0x4,
  kPixelPalette = 0x20,
  kPixelRGB = 0x40,
};

// Copying the bytes avoids an unaligned read. The value takes the host's byte order, so
// little-endian fields come out right on a little-endian machine. The caller must know that offset
// + 4 lies inside the data.
uint32_t word(const uint8_t* data, uint32_t offset) {
  uint32_t value = 0;
  std::memcpy(&value, data + offset, 4);
  return value;
}

struct RGBLayout {
  bool alpha;
  uint32_t bits, red, green, blue, alphaMask;
  DDSUploadFormat format;
};

const RGBLayout kRGBLayouts[] = {
    {true,
     32,
     0xFF0000,
     0xFF00,
     0xFF,
     0xFF000000,
     {false, false, 4, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE}},
    {false,
     24,
     0xFF0000,
     0xFF00,
     0xFF,
     0,
     {false, false, 3, GL_COMPRESSED_RGB, GL_BGR, GL_UNSIGNED_BYTE}},
    // 16-bit pixels are little-endian words with alpha (or red) in the top
    // bits: the reversed packed types read them as stored, with no swap.
    {true,
     16,
     0x7C00,
     0x3E0,
     0x1F,
     0x8000,
     {false, false, 2, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV}},
    {false,
     16,
     0xF800,
     0x7E0,
     0x1F,
     0,
     {false, false, 2, GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}},
};

// Relies on ReadDDSHeader having accepted the data, since it reads up to byte 107 without a size
// check. A four-character code wins over the RGB masks, and format stays untouched when the answer
// is false.
bool chooseFormat(const uint8_t* data, DDSUploadFormat& format) {
  const uint32_t flags = word(data, 80);
  if (flags & kPixelFourCC) {
    const uint32_t code = word(data, 84);
    // The codes are letters in file order: the bytes 44 58 54 31 (hex), "DXT1", read as
    // 0x31545844.
    if (code == 0x31545844)
      format = {true, false, 8, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0};
    else if (code == 0x33545844)
      format = {true, false, 16, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0};
    else if (code == 0x35545844)
      format = {true, false, 16, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0};
    else
      return false;
    return true;
  }
  if ((flags & kPixelRGB) == 0) return false;
  const bool alpha = (flags & kPixelAlpha) != 0;
  for (const RGBLayout& layout : kRGBLayouts) {
    if (layout.alpha != alpha || layout.bits != word(data, 88) || layout.red != word(data, 92) ||
        layout.green != word(data, 96) || layout.blue != word(data, 100))
      continue;
    if (alpha && layout.alphaMask != word(data, 104)) continue;
    format = layout.format;
    return true;
  }
  return false;
}

// An 8 x 8 DXT1 level gives 2 * 8 / 4 = 4 blocks, 32 bytes; a 2 x 2 level is raised to one whole
// block, 8 bytes.
uint64_t levelBytes(const DDSUploadFormat& format, uint64_t width, uint64_t height) {
  if (!format.compressed) return width * height * format.unitBytes;
  // Blocks of 4 x 4, counted left to right as the format's writers do.
  return ((std::max<uint64_t>(width, 4) / 4) * std::max<uint64_t>(height, 4)) / 4 *
         format.unitBytes;
}

// The longer edge decides: 256 x 64 halves eight times to reach 1, so it has 9 levels.
uint32_t levelsAllowed(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t edge = std::max(width, height); edge > 1; edge >>= 1) ++levels;
  return levels;
}

}  // namespace

DDSPlanResult ReadDDSHeader(const void* data, uint32_t size, DDSHeaderFields& header) {
  header = DDSHeaderFields{};
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (bytes == nullptr || size < kDDSHeaderBytes || std::memcmp(bytes, "DDS ", 4) != 0 ||
      word(bytes, 4) != 124)
    return DDSPlanResult::BadHeader;
  header.flags = word(bytes, 8);
  if ((header.flags & kFlagCaps) == 0 || (header.flags & kFlagPixelFormat) == 0)
    return DDSPlanResult::BadHeader;
  header.height = word(bytes, 12);
  header.width = word(bytes, 16);
  if (header.width == 0 || header.height == 0 || header.width > kMaxDDSEdge ||
      header.height > kMaxDDSEdge)
    return DDSPlanResult::BadHeader;
  header.mipmapCount = word(bytes, 28);
  header.mipmapped = (header.flags & kFlagMipmapCount) != 0 && header.mipmapCount > 1;
  header.pixelFlags = word(bytes, 80);
  header.fourCC = word(bytes, 84);
  header.rgbBits = word(bytes, 88);
  for (uint32_t i = 0; i < 4; ++i) header.masks[i] = word(bytes, 92 + 4 * i);
  header.caps2 = word(bytes, 112);
  // Tested last, so the caller has the decoded fields even when the answer is Palette.
  if (header.pixelFlags & kPixelPalette) return DDSPlanResult::Palette;
  return DDSPlanResult::Ok;
}

uint32_t DDSLevelsAllowed(uint32_t width, uint32_t height) { return levelsAllowed(width, height); }

DDSPlanResult PlanDDSLevels(const void* data, uint32_t size, DDSLevelPlan& plan) {
  plan = DDSLevelPlan{};
  DDSHeaderFields header;
  const DDSPlanResult checked = ReadDDSHeader(data, size, header);
  plan.width = header.width;
  plan.height = header.height;
  if (checked != DDSPlanResult::Ok) return checked;
  const auto* bytes = static_cast<const uint8_t*>(data);
  if (!chooseFormat(bytes, plan.format)) return DDSPlanResult::Unsupported;

  plan.mipmapped = header.mipmapped;
  // The cap keeps a header's inflated count from adding levels past 1 x 1.
  const uint32_t count =
      plan.mipmapped ? std::min(header.mipmapCount, levelsAllowed(plan.width, plan.height)) : 1;
  uint64_t offset = kDDSHeaderBytes;
  bool dataLeft = true;
  uint32_t width = plan.width, height = plan.height;
  for (uint32_t level = 0; level < count; ++level) {
    DDSLevel entry{width, height, offset, levelBytes(plan.format, width, height), false};
    // A level that does not fit stays in the plan without data, and so do those after it. An 8 x 8
    // DXT1 file with four levels needs 32, 8, 8 and 8 bytes; with 40 bytes after the header, the
    // first two have data.
    dataLeft = dataLeft && entry.offset + entry.size <= size;
    entry.hasData = dataLeft;
    plan.levels.push_back(entry);
    offset += entry.size;
    width = std::max(1u, width / 2);
    height = std::max(1u, height / 2);
  }
  return DDSPlanResult::Ok;
}

}  // namespace orvix::glrender
