/*
 * Two switch tables translate between engine format numbers and D3DFORMAT values, and two small
 * queries give the texture code what it needs to size a row. The tables are not exact inverses:
 * several engine numbers share one Direct3D format, so a number sent there and back can change. An
 * unsupported value is logged and comes back as the unknown marker of the other side, which
 * callers test for.
 */
#include "texture/d3d9_formats.h"

#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

// Going back loses the alias: 9 becomes D3DFMT_R8G8B8, which GetOrvixFormat turns into 8.
D3DFORMAT GetD3DFormat(int32_t engineFormat) {
  switch (engineFormat) {
    case -1: return D3DFMT_UNKNOWN;
    case 0:
    case 4: return D3DFMT_A8R8G8B8;
    case 5: return D3DFMT_X8R8G8B8;
    case 8:
    case 9: return D3DFMT_R8G8B8;
    case 14: return D3DFMT_A4R4G4B4;
    case 15: return D3DFMT_X4R4G4B4;
    case 18:
    case 20: return D3DFMT_A1R5G5B5;
    case 19:
    case 21: return D3DFMT_X1R5G5B5;
    case 22: return D3DFMT_R5G6B5;
    case 23: return D3DFMT_A8;
    case 24: return D3DFMT_L8;
    case 25: return D3DFMT_A8L8;
    case 27: return D3DFMT_R16F;
    case 28: return D3DFMT_R32F;
    case 29: return D3DFMT_D24S8;
    case 30: return D3DFMT_DXT1;
    case 31: return D3DFMT_DXT2;
    case 32: return D3DFMT_DXT3;
    case 33: return D3DFMT_DXT4;
    case 34: return D3DFMT_DXT5;
    default:
      LogInfo("ID3D9TextureManager::GetD3DFormat,Unsupported Texture Format : 0x%08X\n",
              static_cast<unsigned>(engineFormat));
      return D3DFMT_UNKNOWN;
  }
}

int32_t GetOrvixFormat(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_UNKNOWN: return -1;
    case D3DFMT_R8G8B8: return 8;
    // Both orders share number 0 although red and blue swap places in memory, so code that reads
    // bytes needs MemoryLayoutOf instead.
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A8B8G8R8: return 0;
    case D3DFMT_X8R8G8B8: return 5;
    case D3DFMT_R5G6B5: return 22;
    case D3DFMT_A4R4G4B4: return 14;
    case D3DFMT_A8: return 23;
    case D3DFMT_X4R4G4B4: return 15;
    case D3DFMT_L8: return 24;
    case D3DFMT_A8L8: return 25;
    case D3DFMT_D24S8: return 29;
    case D3DFMT_R16F: return 27;
    case D3DFMT_R32F: return 28;
    case D3DFMT_DXT1: return 30;
    case D3DFMT_DXT2: return 31;
    case D3DFMT_DXT3: return 32;
    case D3DFMT_DXT4: return 33;
    case D3DFMT_DXT5: return 34;
    default:
      LogInfo("ID3D9TextureManager::GetOrvixFormat Unsupported Texture Format : 0x%08X\n",
              static_cast<unsigned>(format));
      return -1;
  }
}

// Zero covers block formats and also unlisted ones such as D24S8. LoadTexImage and ReadLevel take
// it as a refusal, so adding a format here opens those paths to it.
uint32_t GetD3DFormatBytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
    case D3DFMT_X8B8G8R8:
    case D3DFMT_R32F: return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8L8:
    case D3DFMT_L16:
    // The engine's half-float format comes as R16F (GetD3DFormat): without
    // its two bytes a texel no row of it would be copied.
    case D3DFMT_R16F: return 2;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_A8P8:
    case D3DFMT_P8:
    case D3DFMT_L8:
    case D3DFMT_A4L4: return 1;
    case D3DFMT_A16B16G16R16: return 8;
    default: return 0;
  }
}

bool IsDXTFormat(D3DFORMAT format) {
  return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 ||
         format == D3DFMT_DXT4 || format == D3DFMT_DXT5;
}

}  // namespace orvix::glrender
