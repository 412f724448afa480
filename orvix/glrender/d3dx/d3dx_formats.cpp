// Storage, conversion and substitutes of the formats D3DX handles.
#include "d3dx_formats.h"

#include <cstring>

namespace orvix::glrender::d3dx {
namespace {

// Describes how pixel formats are stored and converts rows between them and a common work format
// of four bytes per pixel: blue, green, red, alpha. RowBytes and RowCount build on FormatInfo to
// size levels for both plain and block formats. ReadRow and WriteRow are counterparts that go
// pixel by pixel, with load16 and store16 handling the packed formats low byte first. Block
// formats have sizes here but no row conversion.
uint16_t load16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void store16(uint8_t* p, uint32_t value) {
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
}

// A channel of `bits` bits widened to 8 bits, and back.
uint8_t widen(uint32_t value, uint32_t bits) {
  const uint32_t top = (1u << bits) - 1;
  // Adding half of `top` rounds to nearest, and the ends map exactly: 5-bit 31 gives 255, and 16
  // gives 4095 / 31 = 132.
  return static_cast<uint8_t>((value * 255 + top / 2) / top);
}

uint32_t narrow(uint8_t value, uint32_t bits) {
  const uint32_t top = (1u << bits) - 1;
  // Undoes the widening: 132 at 5 bits is (4092 + 127) / 255 = 16 again.
  return (value * top + 127) / 255;
}

}  // namespace

// The first value is the bytes per unit; a unit is a 4x4 block where the second is true and a
// single pixel otherwise.
D3DXFormatInfo FormatInfo(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_DXT1: return {8, true, true};
    case D3DFMT_DXT2:
    case D3DFMT_DXT4: return {16, true, false};
    case D3DFMT_DXT3:
    case D3DFMT_DXT5: return {16, true, true};
    case D3DFMT_A8:
    case D3DFMT_L8: return {1, false, true};
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8L8: return {2, false, true};
    case D3DFMT_R16F: return {2, false, false};
    case D3DFMT_R8G8B8: return {3, false, true};
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8: return {4, false, true};
    case D3DFMT_R32F:
    case D3DFMT_D24S8: return {4, false, false};
    default: return {};
  }
}

uint64_t RowBytes(D3DFORMAT format, uint32_t width) {
  const D3DXFormatInfo info = FormatInfo(format);
  // A partly covered block counts whole, so a DXT1 row 5 pixels wide has 2 units, or 16 bytes.
  // Widening before the addition keeps widths near the 32-bit limit from wrapping.
  const uint64_t units = info.block ? (uint64_t{width} + 3) / 4 : width;
  return units * info.unitBytes;
}

uint32_t RowCount(D3DFORMAT format, uint32_t height) {
  return FormatInfo(format).block ? (height + 3) / 4 : height;
}

// Lists run from the most to the least preferred and must end in D3DFMT_UNKNOWN, which the search
// in checkRequirements relies on to stop. They are static, so the returned pointer stays valid.
const D3DFORMAT* SubstituteFormats(D3DFORMAT format) {
  static const D3DFORMAT kOpaque[] = {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN};
  static const D3DFORMAT kAlpha[] = {D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN};
  static const D3DFORMAT kFloat[] = {D3DFMT_R32F, D3DFMT_A8R8G8B8, D3DFMT_UNKNOWN};
  switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_L8: return kOpaque;
    case D3DFMT_R16F: return kFloat;
    // Formats with alpha and block formats land here, so their only replacement is A8R8G8B8.
    default: return kAlpha;
  }
}

// `work` needs 4 * width bytes, and `source` a full row of the format. Channels the format lacks
// are filled in: alpha as 255, colour as 0 for A8.
void ReadRow(D3DFORMAT format, const uint8_t* source, uint32_t width, uint8_t* work) {
  // This format already has the work layout in memory, so the row is copied whole.
  if (format == D3DFMT_A8R8G8B8) {
    std::memcpy(work, source, uint64_t{width} * 4);
    return;
  }
  for (uint32_t x = 0; x < width; ++x) {
    uint8_t* out = work + 4 * x;
    switch (format) {
      case D3DFMT_A8R8G8B8: std::memcpy(out, source + 4 * x, 4); break;
      case D3DFMT_X8R8G8B8:
        std::memcpy(out, source + 4 * x, 3);
        out[3] = 255;
        break;
      case D3DFMT_A8B8G8R8:
      case D3DFMT_X8B8G8R8: {
        const uint8_t* in = source + 4 * x;
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        out[3] = format == D3DFMT_A8B8G8R8 ? in[3] : 255;
        break;
      }
      case D3DFMT_R8G8B8:
        std::memcpy(out, source + 3 * x, 3);
        out[3] = 255;
        break;
      case D3DFMT_R5G6B5: {
        const uint16_t v = load16(source + 2 * x);
        // Green has 6 bits and the other two 5: 0x07E0 gives green 63, widened to 255, with red
        // and blue 0.
        out[0] = widen(v & 31, 5), out[1] = widen((v >> 5) & 63, 6);
        out[2] = widen(v >> 11, 5), out[3] = 255;
        break;
      }
      case D3DFMT_X1R5G5B5:
      case D3DFMT_A1R5G5B5: {
        const uint16_t v = load16(source + 2 * x);
        out[0] = widen(v & 31, 5), out[1] = widen((v >> 5) & 31, 5);
        out[2] = widen((v >> 10) & 31, 5);
        // The single alpha bit becomes 0 or 255; the X format ignores the stored bit and is
        // opaque.
        out[3] = format == D3DFMT_X1R5G5B5 || (v >> 15) ? 255 : 0;
        break;
      }
      case D3DFMT_A4R4G4B4:
      case D3DFMT_X4R4G4B4: {
        const uint16_t v = load16(source + 2 * x);
        out[0] = widen(v & 15, 4), out[1] = widen((v >> 4) & 15, 4);
        out[2] = widen((v >> 8) & 15, 4);
        out[3] = format == D3DFMT_X4R4G4B4 ? 255 : widen(v >> 12, 4);
        break;
      }
      case D3DFMT_A8:
        out[0] = out[1] = out[2] = 0;
        out[3] = source[x];
        break;
      case D3DFMT_L8:
        out[0] = out[1] = out[2] = source[x];
        out[3] = 255;
        break;
      case D3DFMT_A8L8:
        out[0] = out[1] = out[2] = source[2 * x];
        out[3] = source[2 * x + 1];
        break;
      // Formats without a conversion, block formats among them, yield transparent black.
      default: std::memset(out, 0, 4); break;
    }
  }
}

// The reverse of ReadRow. Unused alpha bits are written as ones, and a format without a conversion
// leaves `destination` as it was.
void WriteRow(D3DFORMAT format, const uint8_t* work, uint32_t width, uint8_t* destination) {
  if (format == D3DFMT_A8R8G8B8) {
    std::memcpy(destination, work, uint64_t{width} * 4);
    return;
  }
  for (uint32_t x = 0; x < width; ++x) {
    const uint8_t* in = work + 4 * x;
    const uint8_t b = in[0], g = in[1], r = in[2], a = in[3];
    switch (format) {
      case D3DFMT_A8R8G8B8:
      case D3DFMT_X8R8G8B8:
        std::memcpy(destination + 4 * x, in, 4);
        if (format == D3DFMT_X8R8G8B8) destination[4 * x + 3] = 255;
        break;
      case D3DFMT_A8B8G8R8:
      case D3DFMT_X8B8G8R8: {
        uint8_t* out = destination + 4 * x;
        out[0] = r, out[1] = g, out[2] = b;
        out[3] = format == D3DFMT_A8B8G8R8 ? a : 255;
        break;
      }
      case D3DFMT_R8G8B8: std::memcpy(destination + 3 * x, in, 3); break;
      case D3DFMT_R5G6B5:
        // Red 255, green 128, blue 0 narrows to 31, 32 and 0, which packs to 0xF800 | 0x0400 =
        // 0xFC00.
        store16(destination + 2 * x, narrow(b, 5) | (narrow(g, 6) << 5) | (narrow(r, 5) << 11));
        break;
      case D3DFMT_X1R5G5B5:
      case D3DFMT_A1R5G5B5: {
        // One bit is left for alpha, so it is cut at the middle: 127 becomes 0 and 128 becomes 1.
        const uint32_t alpha = format == D3DFMT_X1R5G5B5 || a >= 128 ? 1 : 0;
        store16(destination + 2 * x,
                narrow(b, 5) | (narrow(g, 5) << 5) | (narrow(r, 5) << 10) | (alpha << 15));
        break;
      }
      case D3DFMT_A4R4G4B4:
      case D3DFMT_X4R4G4B4: {
        const uint32_t alpha = format == D3DFMT_X4R4G4B4 ? 15 : narrow(a, 4);
        store16(destination + 2 * x,
                narrow(b, 4) | (narrow(g, 4) << 4) | (narrow(r, 4) << 8) | (alpha << 12));
        break;
      }
      case D3DFMT_A8: destination[x] = a; break;
      case D3DFMT_L8:
        // The weights add up to 256, so the shift restores the 0 to 255 range and equal channels
        // keep their value; 128 rounds to nearest. Pure red gives (19635 + 128) >> 8 = 77.
        destination[x] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29 + 128) >> 8);
        break;
      case D3DFMT_A8L8:
        destination[2 * x] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29 + 128) >> 8);
        destination[2 * x + 1] = a;
        break;
      default: break;
    }
  }
}

}  // namespace orvix::glrender::d3dx
