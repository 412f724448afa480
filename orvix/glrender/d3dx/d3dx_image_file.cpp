// D3DX image information and textures from image files in memory: DDS by
// its own reader; BMP, PNG, JPEG and TGA through the engine's codecs. Any
// other kind (TIFF and GIF among them) is refused, so that the caller's
// codec fallback runs.
#include <cstring>
#include <utility>

#include "d3dx_dds.h"
#include "d3dx_formats.h"
#include "d3dx_levels.h"
#include "orvix/basic/base_image.h"
#include "orvix/basic/bmp_codec.h"
#include "orvix/basic/jpeg_codec.h"
#include "orvix/basic/png_codec.h"
#include "orvix/basic/tga_codec.h"
#include "orvix/kernel/lock.h"
#include "orvix/kernel/logger.h"
#include "orvix/kernel/vfs/rwops.h"
#include "platform/d3d9/d3dx9.h"

namespace {

using namespace orvix::glrender::d3dx;

bool startsWith(const void* data, uint32_t size, const char* magic, uint32_t length) {
  return size >= length && std::memcmp(data, magic, length) == 0;
}

// The kind of a non-DDS file by its first bytes; TGA, which has no magic,
// by its codec's header test.
bool codecKind(const void* data, uint32_t size, D3DXIMAGE_FILEFORMAT& kind) {
  if (startsWith(data, size, "\x89PNG", 4)) return kind = D3DXIFF_PNG, true;
  if (startsWith(data, size, "\xFF\xD8", 2)) return kind = D3DXIFF_JPG, true;
  if (startsWith(data, size, "BM", 2)) return kind = D3DXIFF_BMP, true;
  if (startsWith(data, size, "GIF8", 4) || startsWith(data, size, "II*\0", 4) ||
      startsWith(data, size, "MM\0*", 4))
    return false;
  orvix::basic::ITgaCodec tga;
  orvix::kernel::IRWopsMem stream(const_cast<void*>(data), size);
  if (tga.CheckType(&stream)) return kind = D3DXIFF_TGA, true;
  return false;
}

// Turns decoded RGBA or RGB rows at the front of the work pixels into
// blue-first 32-bit pixels in place (RGB widens from the last pixel back, so
// no pixel is overwritten before it is read).
void swizzleInPlace(WorkImage& image, uint32_t step) {
  const uint64_t count = uint64_t{image.width} * image.height;
  uint8_t* pixels = image.pixels.data();
  if (step == 4) {
    for (uint64_t i = 0; i < count; ++i) std::swap(pixels[i * 4], pixels[i * 4 + 2]);
    return;
  }
  for (uint64_t i = count; i-- > 0;) {
    const uint8_t r = pixels[i * 3], g = pixels[i * 3 + 1], b = pixels[i * 3 + 2];
    pixels[i * 4] = b;
    pixels[i * 4 + 1] = g;
    pixels[i * 4 + 2] = r;
    pixels[i * 4 + 3] = 255;
  }
}

// Decodes straight into the work pixels when the codec gives RGBA or RGB
// bytes; false (nothing decoded) for any other layout.
template <typename Codec>
bool decodeDirect(const void* data, uint32_t size, WorkImage& image, bool& otherLayout) {
  orvix::kernel::ScopedLock guard(orvix::basic::ImageCodecLock());
  Codec codec;
  orvix::kernel::IRWopsMem stream(const_cast<void*>(data), size);
  orvix::basic::ImageCodecInfo info;
  if (!codec.BeginDecode(&stream, &info)) return false;
  const uint32_t step = info.format == orvix::basic::PF_RGBA8  ? 4
                        : info.format == orvix::basic::PF_RGB8 ? 3
                                                               : 0;
  const uint64_t count = uint64_t{info.width} * info.height;
  if (step == 0 || count == 0 || !orvix::basic::ImageSizeAllowed(info.width, info.height) ||
      count * 4 > UINT32_MAX) {
    codec.EndDecode(&info);
    otherLayout = step == 0;
    return false;
  }
  image.width = info.width;
  image.height = info.height;
  image.pixels.resize(count * 4);
  orvix::kernel::IRWopsMem out(image.pixels.data(), static_cast<uint32_t>(count * step));
  const bool decoded = codec.Decode(&out, &info);
  codec.EndDecode(&info);
  if (!decoded) return false;
  swizzleInPlace(image, step);
  return true;
}

// Decodes a codec file to work pixels through the image's own conversion.
bool decodeConverted(const void* data, uint32_t size, D3DXIMAGE_FILEFORMAT kind, WorkImage& image) {
  orvix::basic::BaseImage decoded;
  orvix::kernel::IRWopsMem stream(const_cast<void*>(data), size);
  bool ok = false;
  switch (kind) {
    case D3DXIFF_PNG: {
      orvix::basic::IPNGCodec codec;
      ok = decoded.Init(&stream, codec, orvix::basic::IMAGE_PNG);
      break;
    }
    case D3DXIFF_JPG: {
      orvix::basic::IJpegCodec codec;
      ok = decoded.Init(&stream, codec, orvix::basic::IMAGE_JPEG);
      break;
    }
    case D3DXIFF_BMP: {
      orvix::basic::IBmpCodec codec;
      ok = decoded.Init(&stream, codec, orvix::basic::IMAGE_BMP);
      break;
    }
    default: {
      orvix::basic::ITgaCodec codec;
      ok = decoded.Init(&stream, codec, orvix::basic::IMAGE_TGA);
      break;
    }
  }
  if (!ok || decoded.getData() == nullptr) return false;
  decoded.ConvertFormat(orvix::basic::PF_BGRA8);
  if (decoded.getFormat() != orvix::basic::PF_BGRA8) return false;
  image.width = static_cast<uint32_t>(decoded.getWidth());
  image.height = static_cast<uint32_t>(decoded.getHeight());
  image.pixels.assign(decoded.getData(), decoded.getData() + decoded.getDataSize());
  return true;
}

// Decodes a codec file to work pixels: the codecs' usual RGBA and RGB
// layouts straight into them, any other through a converted image.
bool decode(const void* data, uint32_t size, D3DXIMAGE_FILEFORMAT kind, WorkImage& image) {
  bool otherLayout = false;
  bool decoded = false;
  switch (kind) {
    case D3DXIFF_PNG:
      decoded = decodeDirect<orvix::basic::IPNGCodec>(data, size, image, otherLayout);
      break;
    case D3DXIFF_JPG:
      decoded = decodeDirect<orvix::basic::IJpegCodec>(data, size, image, otherLayout);
      break;
    case D3DXIFF_BMP:
      decoded = decodeDirect<orvix::basic::IBmpCodec>(data, size, image, otherLayout);
      break;
    default: decoded = decodeDirect<orvix::basic::ITgaCodec>(data, size, image, otherLayout); break;
  }
  if (decoded) return true;
  return otherLayout && decodeConverted(data, size, kind, image);
}

template <typename Codec>
bool headerSize(const void* data, uint32_t size, uint32_t& width, uint32_t& height) {
  orvix::kernel::ScopedLock guard(orvix::basic::ImageCodecLock());
  Codec codec;
  orvix::kernel::IRWopsMem stream(const_cast<void*>(data), size);
  orvix::basic::ImageCodecInfo info;
  if (!codec.BeginDecode(&stream, &info)) return false;
  codec.EndDecode(&info);
  width = info.width;
  height = info.height;
  return orvix::basic::ImageSizeAllowed(width, height);
}

// The size a codec file's header gives, without decoding its pixels.
bool codecHeader(const void* data, uint32_t size, D3DXIMAGE_FILEFORMAT kind, uint32_t& width,
                 uint32_t& height) {
  switch (kind) {
    case D3DXIFF_PNG: return headerSize<orvix::basic::IPNGCodec>(data, size, width, height);
    case D3DXIFF_JPG: return headerSize<orvix::basic::IJpegCodec>(data, size, width, height);
    case D3DXIFF_BMP: return headerSize<orvix::basic::IBmpCodec>(data, size, width, height);
    default: return headerSize<orvix::basic::ITgaCodec>(data, size, width, height);
  }
}

HRESULT refuse(const char* why) {
  orvix::kernel::LogError("[D3DX] %s\n", why);
  return D3DXERR_INVALIDDATA;
}

// Fills the levels below the first from it (which is not copied), each
// filtered into one of two buffers in turn.
HRESULT fillLevels(IDirect3DTexture9* texture, const WorkImage& first) {
  WorkImage halves[2];
  BorrowedBytes even(halves[0].pixels, 1), odd(halves[1].pixels, 2);
  const WorkImage* source = &first;
  for (UINT i = 1; i < texture->GetLevelCount(); ++i) {
    WorkImage& level = halves[i % 2];
    BoxDownInto(*source, level);
    const HRESULT written = WriteLevel(texture, -1, i, level);
    if (FAILED(written)) return written;
    source = &level;
  }
  return D3D_OK;
}

UINT sizeOr(UINT wanted, UINT fromFile) {
  return wanted == 0 || wanted == D3DX_DEFAULT || wanted == D3DX_FROM_FILE ||
                 wanted == D3DX_DEFAULT_NONPOW2
             ? fromFile
             : wanted;
}

// A texture that can be locked: the caller's, or a system-memory twin for
// a default-pool texture that is not dynamic.
struct Target {
  IDirect3DTexture9* final = nullptr;
  IDirect3DTexture9* filled = nullptr;  // final, or its twin
  IDirect3DTexture9* twin = nullptr;
  ~Target() {
    if (twin != nullptr) twin->Release();
    if (final != nullptr) final->Release();
  }
};

HRESULT makeTarget(IDirect3DDevice9* device, UINT width, UINT height, UINT levels, DWORD usage,
                   D3DFORMAT format, D3DPOOL pool, Target& target) {
  HRESULT made =
      D3DXCreateTexture(device, width, height, levels, usage, format, pool, &target.final);
  if (FAILED(made)) return made;
  target.filled = target.final;
  if (pool == D3DPOOL_DEFAULT && !(usage & D3DUSAGE_DYNAMIC)) {
    D3DSURFACE_DESC desc{};
    target.final->GetLevelDesc(0, &desc);
    made = device->CreateTexture(desc.Width, desc.Height, target.final->GetLevelCount(), 0,
                                 desc.Format, D3DPOOL_SYSTEMMEM, &target.twin, nullptr);
    target.filled = target.twin;
  }
  return made;
}

}  // namespace

HRESULT D3DXGetImageInfoFromFileInMemory(LPCVOID data, UINT size, D3DXIMAGE_INFO* info) {
  if (data == nullptr || size == 0) return D3DERR_INVALIDCALL;
  D3DXIMAGE_INFO found{};
  if (LooksLikeDds(data, size)) {
    DdsImage image;
    if (!ReadDds(data, size, image)) return D3DXERR_INVALIDDATA;
    found = D3DXIMAGE_INFO{
        image.width,  image.height, 1,
        image.levels, image.format, image.cube ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE,
        D3DXIFF_DDS};
  } else {
    D3DXIMAGE_FILEFORMAT kind;
    if (!codecKind(data, size, kind)) return refuse("image file of a kind not read");
    // The size from the header: the pixels are decoded when a texture is made.
    uint32_t width = 0;
    uint32_t height = 0;
    if (!codecHeader(data, size, kind, width, height)) return refuse("image file does not decode");
    found = D3DXIMAGE_INFO{width, height, 1, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, kind};
  }
  if (info != nullptr) *info = found;
  return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice9* device, LPCVOID data, UINT size,
                                            UINT width, UINT height, UINT levels, DWORD usage,
                                            D3DFORMAT format, D3DPOOL pool, DWORD filter,
                                            DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* sourceInfo, void* palette,
                                            IDirect3DTexture9** texture) {
  if (device == nullptr || texture == nullptr || data == nullptr || size == 0)
    return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (colorKey != 0) return refuse("colour keys are not supported");
  // The file is read once: DDS by its header and levels, any other kind by
  // decoding it.
  D3DXIMAGE_INFO info{};
  DdsImage dds;
  WorkImage image;
  BorrowedBytes pixels(image.pixels, 0);
  const bool isDds = LooksLikeDds(data, size);
  if (isDds) {
    if (!ReadDds(data, size, dds)) return D3DXERR_INVALIDDATA;
    if (dds.cube) return refuse("a cube file is no plain texture");
    info = D3DXIMAGE_INFO{dds.width,  dds.height,       1,          dds.levels,
                          dds.format, D3DRTYPE_TEXTURE, D3DXIFF_DDS};
  } else {
    D3DXIMAGE_FILEFORMAT kind;
    if (!codecKind(data, size, kind)) return refuse("image file of a kind not read");
    if (!decode(data, size, kind, image)) return refuse("image file does not decode");
    info = D3DXIMAGE_INFO{image.width, image.height, 1, 1, D3DFMT_A8R8G8B8, D3DRTYPE_TEXTURE, kind};
  }
  const UINT w = sizeOr(width, info.Width), h = sizeOr(height, info.Height);
  const D3DFORMAT wanted =
      format == D3DFMT_FROM_FILE || format == D3DFMT_UNKNOWN ? info.Format : format;
  const UINT wantedLevels = levels == D3DX_FROM_FILE ? info.MipLevels : levels;

  Target target;
  HRESULT made = makeTarget(device, w, h, wantedLevels, usage, wanted, pool, target);
  if (FAILED(made)) return made;
  D3DSURFACE_DESC desc{};
  target.filled->GetLevelDesc(0, &desc);
  const auto* bytes = static_cast<const uint8_t*>(data);
  HRESULT filled = D3D_OK;
  if (isDds && desc.Format == dds.format && desc.Width == dds.width && desc.Height == dds.height) {
    // The file's own levels as they are; those it lacks are filtered.
    const UINT stored = std::min<UINT>(dds.levels, target.filled->GetLevelCount());
    for (UINT i = 0; i < stored && SUCCEEDED(filled); ++i) {
      const DdsSpan& span = dds.span(0, i);
      filled = WriteLevelBytes(target.filled, -1, i, bytes + span.offset, span.size);
    }
    if (SUCCEEDED(filled) && stored < target.filled->GetLevelCount())
      filled = D3DXFilterTexture(target.filled, nullptr, stored - 1, D3DX_DEFAULT);
  } else {
    if (isDds) {
      // Another size or format: through work pixels of the first level.
      IDirect3DTexture9* staging = nullptr;
      filled = device->CreateTexture(dds.width, dds.height, 1, 0, dds.format, D3DPOOL_SYSTEMMEM,
                                     &staging, nullptr);
      if (SUCCEEDED(filled)) {
        filled =
            WriteLevelBytes(staging, -1, 0, bytes + dds.span(0, 0).offset, dds.span(0, 0).size);
        if (SUCCEEDED(filled)) filled = ReadLevel(staging, -1, 0, image);
        staging->Release();
      }
    }
    if (SUCCEEDED(filled)) {
      if (image.width != desc.Width || image.height != desc.Height)
        image = Resample(image, desc.Width, desc.Height);
      filled = WriteLevel(target.filled, -1, 0, image);
      if (SUCCEEDED(filled)) filled = fillLevels(target.filled, image);
    }
  }
  if (SUCCEEDED(filled) && target.filled != target.final)
    filled = device->UpdateTexture(target.filled, target.final);
  if (FAILED(filled)) return filled;
  if (sourceInfo != nullptr) *sourceInfo = info;
  *texture = target.final;
  target.final = nullptr;
  return D3D_OK;
}
