#pragma once
// What D3DX knows of a format: its storage size, how it is read to and
// written from 32-bit work pixels (bytes blue, green, red, alpha), and the
// substitute it takes when a device refuses it.
#include <cstdint>

#include "platform/d3d9/d3d9.h"

namespace orvix::glrender::d3dx {

struct D3DXFormatInfo {
  uint32_t unitBytes = 0;  // bytes of a texel, or of a 4 x 4 block; 0: unknown
  bool block = false;
  bool convertible = false;  // reads to and writes from work pixels
};

D3DXFormatInfo FormatInfo(D3DFORMAT format);

// Bytes of one row of texels (or of blocks) and the number of rows.
uint64_t RowBytes(D3DFORMAT format, uint32_t width);
uint32_t RowCount(D3DFORMAT format, uint32_t height);

// Formats tried in order when a device refuses this one; ends with
// D3DFMT_UNKNOWN.
const D3DFORMAT* SubstituteFormats(D3DFORMAT format);

// One row of a convertible non-block format to and from work pixels.
void ReadRow(D3DFORMAT format, const uint8_t* source, uint32_t width, uint8_t* work);
void WriteRow(D3DFORMAT format, const uint8_t* work, uint32_t width, uint8_t* destination);

}  // namespace orvix::glrender::d3dx
