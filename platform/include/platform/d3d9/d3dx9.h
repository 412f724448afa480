#pragma once
// The D3DX 9 utility functions the engine uses: matrix transpose, inverse
// and product; texture and cube-texture creation; image information and
// textures from image files held in memory; mipmap filtering; saving a
// texture to a file. They work over the declared interfaces, so they run
// on any implementation of them. Shader compilation is in d3dx9_shader.h.
#include "platform/d3d9/d3d9.h"

// Sizes and level counts: take the default, or take what the file says.
constexpr UINT D3DX_DEFAULT = static_cast<UINT>(-1);
constexpr UINT D3DX_DEFAULT_NONPOW2 = static_cast<UINT>(-2);
constexpr UINT D3DX_FROM_FILE = static_cast<UINT>(-3);
constexpr D3DFORMAT D3DFMT_FROM_FILE = static_cast<D3DFORMAT>(static_cast<UINT>(-3));

// Filters (the low byte) and their modifier bits.
constexpr DWORD D3DX_FILTER_NONE = 1;
constexpr DWORD D3DX_FILTER_POINT = 2;
constexpr DWORD D3DX_FILTER_LINEAR = 3;
constexpr DWORD D3DX_FILTER_TRIANGLE = 4;
constexpr DWORD D3DX_FILTER_BOX = 5;
constexpr DWORD D3DX_FILTER_MIRROR_U = 0x10000;
constexpr DWORD D3DX_FILTER_MIRROR_V = 0x20000;
constexpr DWORD D3DX_FILTER_MIRROR_W = 0x40000;
constexpr DWORD D3DX_FILTER_DITHER = 0x80000;

constexpr HRESULT D3DXERR_INVALIDDATA = MakeD3DResult(2905);

enum D3DXIMAGE_FILEFORMAT : uint32_t {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
  D3DXIFF_HDR = 7,
  D3DXIFF_PFM = 8,
};

struct D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// A matrix with element access by row and column (from 0).
struct D3DXMATRIX : D3DMATRIX {
  float& operator()(UINT row, UINT column) { return m[row][column]; }
  float operator()(UINT row, UINT column) const { return m[row][column]; }
};

// out = transpose of m; out may be m. Returns out.
D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* out, const D3DXMATRIX* m);
// out = inverse of m, the determinant in *determinant when not null; null
// when m cannot be inverted (out is left alone). out may be m.
D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* out, float* determinant, const D3DXMATRIX* m);
// out = m1 × m2 (m1 applied first to a row vector); out may be either.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* m1, const D3DXMATRIX* m2);

// Fills in sizes, level count and format the device can make: sizes of 0
// or D3DX_DEFAULT become 256, levels 0 or D3DX_DEFAULT the full chain, and a
// format CheckDeviceFormat refuses a substitute (D3DERR_NOTAVAILABLE when
// none). Any argument may be null.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice9* device, UINT* width, UINT* height,
                                     UINT* levels, DWORD usage, D3DFORMAT* format, D3DPOOL pool);
HRESULT D3DXCreateTexture(IDirect3DDevice9* device, UINT width, UINT height, UINT levels,
                          DWORD usage, D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture);
HRESULT D3DXCreateCubeTexture(IDirect3DDevice9* device, UINT size, UINT levels, DWORD usage,
                              D3DFORMAT format, D3DPOOL pool, IDirect3DCubeTexture9** texture);

// What an image file in memory holds: DDS, BMP, PNG, JPEG and TGA are read;
// any other kind is D3DXERR_INVALIDDATA.
HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID data, UINT size, D3DXIMAGE_INFO* info);
// A texture from an image file in memory, scaled to width × height when they
// differ from the file's, with levels filled by mipFilter. colorKey must be
// 0 (no colour key); palette must be null.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                            UINT width, UINT height, UINT levels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                            DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* sourceInfo, void* palette,
                                            IDirect3DTexture9** texture);
// Fills every level below sourceLevel from the one above it with a box
// filter (D3DX_DEFAULT: from level 0).
HRESULT D3DXFilterTexture(IDirect3DBaseTexture9* texture, const void* palette, UINT sourceLevel,
                          DWORD filter);
// Writes the texture to a file; only D3DXIFF_DDS, every level in the
// texture's own format.
HRESULT D3DXSaveTextureToFileA(LPCSTR destFile, D3DXIMAGE_FILEFORMAT destFormat,
                               IDirect3DBaseTexture9* texture, const void* palette);
inline HRESULT D3DXSaveTextureToFile(LPCSTR destFile, D3DXIMAGE_FILEFORMAT destFormat,
                                     IDirect3DBaseTexture9* texture, const void* palette) {
  return D3DXSaveTextureToFileA(destFile, destFormat, texture, palette);
}
