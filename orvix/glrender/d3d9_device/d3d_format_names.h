#pragma once
// The Direct3D 9 name of a format ("D3DFMT_A8R8G8B8" ...), for log lines.
#include "platform/d3d9/d3d9.h"

namespace orvix::glrender {

// "Unknown format" for a value without a name; without the prefix flag the
// leading "D3DFMT_" is cut off.
const char* D3DFormatToString(D3DFORMAT format, bool withPrefix);

}  // namespace orvix::glrender
