#pragma once
// The engine's pixel formats and Direct3D 9 formats, both ways, and the
// bytes per pixel of a Direct3D 9 format (0 for block formats).
#include <cstdint>

#include "platform/d3d9/d3d9.h"

namespace orvix::glrender {

// D3DFMT_UNKNOWN for -1; 0 with a line for a format without one.
D3DFORMAT GetD3DFormat(int32_t engineFormat);
// -1 for D3DFMT_UNKNOWN; -1 with a line for a format without one.
int32_t GetOrvixFormat(D3DFORMAT format);
uint32_t GetD3DFormatBytesPerPixel(D3DFORMAT format);
bool IsDXTFormat(D3DFORMAT format);

}  // namespace orvix::glrender
