// D3DX texture and cube-texture creation: sizes, level counts and a format
// the device takes.
#include <algorithm>

#include "d3dx_formats.h"
#include "platform/d3d9/d3dx9.h"

namespace {

using orvix::glrender::d3dx::FormatInfo;
using orvix::glrender::d3dx::SubstituteFormats;

// Settles the size, level count and format of a texture before the device is asked to create it.
// The public functions pass their arguments to checkRequirements, which adjusts them in place,
// using deviceTakes to test formats and fullChain to limit the levels; the create functions then
// hand the adjusted values to the device. The chain length follows the longer edge: 256x64 halves
// eight times to reach 1, which gives 9 levels.
uint32_t fullChain(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t edge = std::max(width, height); edge > 1; edge >>= 1) ++levels;
  return levels;
}

// Whether the device takes the format for the resource type and usage.
bool deviceTakes(IDirect3DDevice9* device, D3DRESOURCETYPE type, DWORD usage, D3DFORMAT format) {
  // A format without a known storage size is refused before the device is asked.
  if (FormatInfo(format).unitBytes == 0) return false;
  IDirect3D9* direct3d = nullptr;
  D3DCAPS9 caps{};
  D3DDISPLAYMODE mode{};
  if (FAILED(device->GetDirect3D(&direct3d))) return false;
  bool taken = SUCCEEDED(device->GetDeviceCaps(&caps)) &&
               SUCCEEDED(device->GetDisplayMode(0, &mode)) &&
               SUCCEEDED(direct3d->CheckDeviceFormat(caps.AdapterOrdinal, caps.DeviceType,
                                                     mode.Format, usage, type, format));
  // GetDirect3D added a reference, which has to be given back whether or not the queries
  // succeeded.
  direct3d->Release();
  return taken;
}

// The pointers are both input and output, and each except `device` may be null. They are written
// only once no failure can follow, so an error leaves the caller's values as they were.
HRESULT checkRequirements(IDirect3DDevice9* device, D3DRESOURCETYPE type, UINT* width, UINT* height,
                          UINT* levels, DWORD usage, D3DFORMAT* format) {
  if (device == nullptr) return D3DERR_INVALIDCALL;
  D3DCAPS9 caps{};
  if (FAILED(device->GetDeviceCaps(&caps))) return D3DERR_INVALIDCALL;
  // A missing, zero or default edge becomes 256.
  UINT w = width && *width != 0 && *width != D3DX_DEFAULT ? *width : 256;
  UINT h = height && *height != 0 && *height != D3DX_DEFAULT ? *height : 256;
  if (type == D3DRTYPE_CUBETEXTURE) h = w;
  // A limit reported as 0 counts as no limit.
  w = std::min<UINT>(w, caps.MaxTextureWidth ? caps.MaxTextureWidth : w);
  h = std::min<UINT>(h, caps.MaxTextureHeight ? caps.MaxTextureHeight : h);
  // The two limits may differ, so the edges are made equal again for a cube.
  if (type == D3DRTYPE_CUBETEXTURE) w = h = std::min(w, h);
  if (format != nullptr) {
    D3DFORMAT chosen = *format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : *format;
    // These two bits are dropped for the format query only; creation still gets the caller's full
    // usage.
    const DWORD formatUsage = usage & ~(D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY);
    if (!deviceTakes(device, type, formatUsage, chosen)) {
      const D3DFORMAT* substitute = SubstituteFormats(chosen);
      // The list ends in D3DFMT_UNKNOWN, which stops the search when no substitute is accepted.
      while (*substitute != D3DFMT_UNKNOWN && !deviceTakes(device, type, formatUsage, *substitute))
        ++substitute;
      if (*substitute == D3DFMT_UNKNOWN) return D3DERR_NOTAVAILABLE;
      chosen = *substitute;
    }
    *format = chosen;
    // Block formats keep whole blocks at the top level.
    if (FormatInfo(chosen).block) {
      // Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
      w = (w + 3) & ~3u;
      h = (h + 3) & ~3u;
    }
  }
  // Counted after the rounding so that the chain fits the final size: a 1x1 block texture has
  // become 4x4 and gets 3 levels.
  const uint32_t full = fullChain(w, h);
  if (levels != nullptr) {
    if (usage & D3DUSAGE_AUTOGENMIPMAP)
      *levels = 1;
    else if (*levels == 0 || *levels == D3DX_DEFAULT || *levels > full)
      *levels = full;
  }
  if (width) *width = w;
  if (height) *height = h;
  return D3D_OK;
}

}  // namespace

HRESULT D3DXCheckTextureRequirements(IDirect3DDevice9* device, UINT* width, UINT* height,
                                     UINT* levels, DWORD usage, D3DFORMAT* format, D3DPOOL pool) {
  return checkRequirements(device, D3DRTYPE_TEXTURE, width, height, levels, usage, format);
}

HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels,
                          DWORD usage, D3DFORMAT format, D3DPOOL pool,
                          IDirect3DTexture9** texture) {
  if (texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  const HRESULT checked =
      checkRequirements(device, D3DRTYPE_TEXTURE, &width, &height, &levels, usage, &format);
  if (FAILED(checked)) return checked;
  // A device that makes its own mipmaps takes levels 0 with the usage.
  const UINT created = (usage & D3DUSAGE_AUTOGENMIPMAP) ? 0 : levels;
  return device->CreateTexture(width, height, created, usage, format, pool, texture, nullptr);
}

HRESULT D3DXCreateCubeTexture(IDirect3DDevice9* device, UINT size, UINT levels, DWORD usage,
                              D3DFORMAT format, D3DPOOL pool, IDirect3DCubeTexture9** texture) {
  if (texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  // The single edge goes in as both dimensions, and for a cube both come back equal, so `size`
  // alone is enough below.
  UINT height = size;
  const HRESULT checked =
      checkRequirements(device, D3DRTYPE_CUBETEXTURE, &size, &height, &levels, usage, &format);
  if (FAILED(checked)) return checked;
  const UINT created = (usage & D3DUSAGE_AUTOGENMIPMAP) ? 0 : levels;
  return device->CreateCubeTexture(size, created, usage, format, pool, texture, nullptr);
}
