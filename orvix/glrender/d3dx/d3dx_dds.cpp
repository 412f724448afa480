// D3DX's DDS reader and writer.
#include "d3dx_dds.h"

#include <algorithm>
#include <cstring>

#include "d3dx_formats.h"
#include "orvix/glrender/dds_level_plan.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender::d3dx {
namespace {

// Translates between DDS files in memory and D3D9 formats with level data. ReadDds takes the
// parsed header, has formatOf choose the format, and then records where each face and level lies
// without copying pixels. WriteDds does the reverse, building the header field by field and
// appending the level bytes behind it. Both directions share kMaskLayouts, so an uncompressed
// colour format that is written from the table is recognised by the same masks when read.
enum : uint32_t {
  kPixelAlphaPixels = 0x1,
  kPixelAlphaOnly = 0x2,
  kPixelFourCC = 0x4,
  kPixelRGB = 0x40,
  kPixelLuminance = 0x20000,
  kCaps2Cube = 0x200,
  kCaps2AllFaces = 0xFC00,
};

// One uncompressed RGB layout. The masks stand in the order red, green, blue, alpha, and the last
// counts only when `flags` is set.
struct MaskLayout {
  uint32_t flags;  // the alpha flag or 0
  uint32_t bits;
  uint32_t masks[4];
  D3DFORMAT format;
};

// clang-format off
const MaskLayout kMaskLayouts[] = {
  {kPixelAlphaPixels, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, D3DFMT_A8R8G8B8},
  {0, 32, {0xFF0000, 0xFF00, 0xFF, 0}, D3DFMT_X8R8G8B8},
  {kPixelAlphaPixels, 32, {0xFF, 0xFF00, 0xFF0000, 0xFF000000}, D3DFMT_A8B8G8R8},
  {0, 32, {0xFF, 0xFF00, 0xFF0000, 0}, D3DFMT_X8B8G8R8},
  {0, 24, {0xFF0000, 0xFF00, 0xFF, 0}, D3DFMT_R8G8B8},
  {0, 16, {0xF800, 0x7E0, 0x1F, 0}, D3DFMT_R5G6B5},
  {kPixelAlphaPixels, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}, D3DFMT_A1R5G5B5},
  {0, 16, {0x7C00, 0x3E0, 0x1F, 0}, D3DFMT_X1R5G5B5},
  {kPixelAlphaPixels, 16, {0xF00, 0xF0, 0xF, 0xF000}, D3DFMT_A4R4G4B4},
  {0, 16, {0xF00, 0xF0, 0xF, 0}, D3DFMT_X4R4G4B4},
};
// clang-format on

D3DFORMAT formatOf(const DDSHeaderFields& header) {
  // A four-character code decides alone: an unlisted one is refused without trying the masks. The
  // D3DFORMAT values listed here equal the numbers stored in the file, hence the plain cast.
  if (header.pixelFlags & kPixelFourCC) {
    switch (header.fourCC) {
      case D3DFMT_DXT1:
      case D3DFMT_DXT2:
      case D3DFMT_DXT3:
      case D3DFMT_DXT4:
      case D3DFMT_DXT5:
      case D3DFMT_R16F:
      case D3DFMT_R32F: return static_cast<D3DFORMAT>(header.fourCC);
      default: return D3DFMT_UNKNOWN;
    }
  }
  const bool alpha = (header.pixelFlags & kPixelAlphaPixels) != 0;
  if (header.pixelFlags & kPixelLuminance) {
    if (header.rgbBits == 8 && !alpha) return D3DFMT_L8;
    if (header.rgbBits == 16 && alpha && header.masks[0] == 0xFF && header.masks[3] == 0xFF00)
      return D3DFMT_A8L8;
    return D3DFMT_UNKNOWN;
  }
  if ((header.pixelFlags & kPixelAlphaOnly) && header.rgbBits == 8) return D3DFMT_A8;
  if (!(header.pixelFlags & kPixelRGB)) return D3DFMT_UNKNOWN;
  for (const MaskLayout& layout : kMaskLayouts) {
    // Alpha has to agree as well as the bit count, since A8R8G8B8 and X8R8G8B8 share their colour
    // masks.
    if (layout.bits != header.rgbBits || (layout.flags != 0) != alpha) continue;
    const bool same = layout.masks[0] == header.masks[0] && layout.masks[1] == header.masks[1] &&
                      layout.masks[2] == header.masks[2] &&
                      (!alpha || layout.masks[3] == header.masks[3]);
    if (same) return layout.format;
  }
  return D3DFMT_UNKNOWN;
}

// Overwrites four bytes that must already exist in `out`; it never grows the buffer.
void put(std::vector<uint8_t>& out, uint32_t offset, uint32_t value) {
  std::memcpy(out.data() + offset, &value, 4);
}

}  // namespace

bool LooksLikeDds(const void* data, uint32_t size) {
  return data != nullptr && size >= 4 && std::memcmp(data, "DDS ", 4) == 0;
}

// The result describes positions in `data` and holds no pixels, so the caller keeps the data for
// as long as it uses the spans. After false, `image` may be partly filled and should not be used.
bool ReadDds(const void* data, uint32_t size, DdsImage& image) {
  image = DdsImage{};
  DDSHeaderFields header;
  if (ReadDDSHeader(data, size, header) != DDSPlanResult::Ok) {
    orvix::kernel::LogError("[D3DX] DDS header is bad or short\n");
    return false;
  }
  image.format = formatOf(header);
  if (image.format == D3DFMT_UNKNOWN) {
    orvix::kernel::LogError("[D3DX] DDS pixel format is not read\n");
    return false;
  }
  image.cube = (header.caps2 & kCaps2Cube) != 0;
  // Every face must be present because DdsImage::span finds a level by `face * levels + level`; a
  // missing face would shift those after it.
  if (image.cube &&
      ((header.caps2 & kCaps2AllFaces) != kCaps2AllFaces || header.width != header.height)) {
    orvix::kernel::LogError("[D3DX] DDS cube file without all six square faces\n");
    return false;
  }
  image.width = header.width;
  image.height = header.height;
  image.levels = header.mipmapped
                     ? std::min(header.mipmapCount, DDSLevelsAllowed(header.width, header.height))
                     : 1;
  uint64_t offset = kDDSHeaderBytes;
  for (uint32_t face = 0; face < (image.cube ? 6u : 1u); ++face) {
    uint32_t width = image.width, height = image.height;
    for (uint32_t level = 0; level < image.levels; ++level) {
      // An 8x8 DXT1 face with four levels takes 32, 8, 8 and 8 bytes: the 2x2 and 1x1 levels still
      // fill a whole block.
      const uint64_t bytes = RowBytes(image.format, width) * RowCount(image.format, height);
      image.spans.push_back(DdsSpan{offset, bytes, width, height});
      offset += bytes;
      // Each edge stops at 1 on its own, so 16x4 goes to 8x2, 4x1, 2x1 and 1x1.
      width = std::max(width / 2, 1u);
      height = std::max(height / 2, 1u);
    }
  }
  // `offset` is now the end of the last span, so one comparison covers the spans before it.
  if (offset > size) {
    orvix::kernel::LogError("[D3DX] DDS file is shorter than its levels\n");
    image = DdsImage{};
    return false;
  }
  return true;
}

// `levels` must hold `levelsPerFace` entries for each face in turn, largest first, the order in
// which ReadDds assigns spans. Their sizes are not compared with the format and dimensions here.
std::vector<uint8_t> WriteDds(D3DFORMAT format, uint32_t width, uint32_t height, bool cube,
                              const std::vector<std::vector<uint8_t>>& levels,
                              uint32_t levelsPerFace) {
  std::vector<uint8_t> out(kDDSHeaderBytes, 0);
  std::memcpy(out.data(), "DDS ", 4);
  put(out, 4, 124);
  const bool block = FormatInfo(format).block;
  // Caps, height, width, pixel format, mipmap count and pitch or linear size.
  put(out, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x20000 | (block ? 0x80000 : 0x8));
  put(out, 12, height);
  put(out, 16, width);
  // Block formats store the size of the whole top level, others the size of one row: 32 for 8x8
  // DXT1, but 16 for R5G6B5 of the same size.
  put(out, 20,
      static_cast<uint32_t>(block ? RowBytes(format, width) * RowCount(format, height)
                                  : RowBytes(format, width)));
  put(out, 28, levelsPerFace);
  put(out, 76, 32);
  bool written = false;
  for (const MaskLayout& layout : kMaskLayouts) {
    if (layout.format != format) continue;
    put(out, 80, kPixelRGB | layout.flags);
    put(out, 88, layout.bits);
    for (uint32_t i = 0; i < 4; ++i) put(out, 92 + 4 * i, layout.masks[i]);
    written = true;
  }
  if (!written) {
    switch (format) {
      case D3DFMT_L8: put(out, 80, kPixelLuminance), put(out, 88, 8), put(out, 92, 0xFF); break;
      case D3DFMT_A8L8:
        put(out, 80, kPixelLuminance | kPixelAlphaPixels), put(out, 88, 16);
        put(out, 92, 0xFF), put(out, 104, 0xFF00);
        break;
      case D3DFMT_A8: put(out, 80, kPixelAlphaOnly), put(out, 88, 8), put(out, 104, 0xFF); break;
      // The format's own number serves as the code. formatOf accepts just the few it lists, so
      // other formats written this way are not read back by ReadDds.
      default: put(out, 80, kPixelFourCC), put(out, 84, format); break;
    }
  }
  put(out, 108, 0x1000 | 0x8 | (levelsPerFace > 1 ? 0x400000 : 0) | (cube ? 0x8 : 0));
  if (cube) put(out, 112, kCaps2Cube | kCaps2AllFaces);
  for (const auto& level : levels) out.insert(out.end(), level.begin(), level.end());
  return out;
}

}  // namespace orvix::glrender::d3dx
