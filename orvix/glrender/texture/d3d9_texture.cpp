// The flat Direct3D 9 texture: creation by memory kind, the device events,
// binding, uploads from memory and from other textures, read-back, saving
// and the hardware cursor.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "d3d9_device/d3d9_device.h"
#include "d3d9_device/d3d_format_names.h"
#include "orvix/basic/block_compress.h"
#include "orvix/basic/pixel_format.h"
#include "orvix/basic/region_copy_d3d9.h"
#include "orvix/glrender/platform_render_window.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/logger.h"
#include "platform/d3d9/d3dx9.h"
#include "texture/d3d9_formats.h"
#include "texture/d3d9_region_api.h"
#include "texture/d3d9_texture.h"
#include "texture/d3d9_texture_manager.h"

namespace orvix::glrender {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Managed is the fallback for whatever is neither dynamic nor system memory.
D3DPOOL PoolOf(ID3D9Texture::MemoryKind kind) {
  return kind == ID3D9Texture::kDynamic        ? D3DPOOL_DEFAULT
         : kind == ID3D9Texture::kSystemMemory ? D3DPOOL_SYSTEMMEM
                                               : D3DPOOL_MANAGED;
}

// A lock's rows: block formats hold four pixel rows per row of blocks.
uint32_t RowBytes(D3DFORMAT format, uint32_t width) {
  // A partial block still takes a whole one: width 10 gives (10 + 3) / 4 = 3 blocks, so 24 bytes
  // in DXT1 and 48 in the other block formats.
  if (IsDXTFormat(format)) return (width + 3) / 4 * (format == D3DFMT_DXT1 ? 8 : 16);
  return width * GetD3DFormatBytesPerPixel(format);
}

// Rounded up like the width: a DXT height of 10 is 3 rows of blocks, and a height of 2 is still 1.
uint32_t RowCount(D3DFORMAT format, uint32_t height) {
  return IsDXTFormat(format) ? (height + 3) / 4 : height;
}

// The engine layout of a Direct3D format's bytes in memory, for pixel
// conversion: Direct3D's 32- and 24-bit RGB formats keep blue first.
int32_t MemoryLayoutOf(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8: return orvix::basic::PF_BGRA8;
    case D3DFMT_X8R8G8B8: return orvix::basic::PF_BGRX8;
    case D3DFMT_R8G8B8: return orvix::basic::PF_BGR8;
    case D3DFMT_A8B8G8R8: return orvix::basic::PF_RGBA8;
    // The remaining formats use their engine number; one without a number gives -1, which
    // ReadLevel refuses.
    default: return GetOrvixFormat(format);
  }
}

// Rows are copied one by one because a lock's pitch can be wider than the pixels in it. Only
// rowBytes of each row are written, so padding stays as it was, and the size_t products keep large
// offsets from wrapping at 32 bits.
void CopyRows(uint8_t* destination, int32_t destinationPitch, const uint8_t* source,
              uint32_t sourcePitch, uint32_t rowBytes, uint32_t rows) {
  for (uint32_t row = 0; row < rows; ++row) {
    std::memcpy(destination + size_t(row) * destinationPitch, source + size_t(row) * sourcePitch,
                rowBytes);
  }
}

}  // namespace

// The entry under the texture's name goes with it.
ID3D9Texture::~ID3D9Texture() {
  if (manager_ != nullptr) manager_->RemoveTexture(this);
  ReleaseAll();
}

IDirect3DDevice9* ID3D9Texture::Device() const {
  return device_ != nullptr ? device_->D3DDevice() : nullptr;
}

// Waits for the texture's busy flag, sleeping a millisecond between tries. The flag does not know
// its owner: a thread that takes it twice waits forever, and each return after this call has to go
// through ReleaseBusy.
void ID3D9Texture::Acquire() {
  while (busy_.test_and_set(std::memory_order_acquire)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Each pointer holds a reference of its own, so each gets its own Release. Setting them to null
// makes a second call harmless, which matters because device events and the destructor can both
// arrive here.
void ID3D9Texture::ReleaseAll() {
  if (renderSurface_ != nullptr) renderSurface_->Release();
  if (depthSurface_ != nullptr) depthSurface_->Release();
  if (texture_ != nullptr) texture_->Release();
  renderSurface_ = depthSurface_ = nullptr;
  texture_ = nullptr;
}

bool ID3D9Texture::CanAutoGenMipmaps(D3DFORMAT format) const {
  const DeviceSettings* settings = device_ != nullptr ? device_->Core().settings() : nullptr;
  IDirect3D9* d3d = device_ != nullptr ? device_->Core().direct3d() : nullptr;
  if (settings == nullptr || d3d == nullptr) return false;
  // The comparison is with D3D_OK and not SUCCEEDED, because Direct3D answers D3DOK_NOAUTOGEN,
  // also a success code, when the format is usable but its mipmaps cannot be generated.
  return d3d->CheckDeviceFormat(settings->AdapterOrdinal, settings->DeviceType,
                                settings->AdapterFormat, D3DUSAGE_AUTOGENMIPMAP, D3DRTYPE_TEXTURE,
                                format) == D3D_OK;
}

// Takes the size and format of a new texture's level 0; a format other
// than the one asked for is adopted with a line.
void ID3D9Texture::Adopt(IDirect3DTexture9* texture) {
  // The reference passes to this object. An earlier texture_ is overwritten without a Release, so
  // it has to be released before a new one is adopted.
  texture_ = texture;
  D3DSURFACE_DESC desc{};
  // If the level cannot be described, the size and format asked for stay in place.
  if (FAILED(texture_->GetLevelDesc(0, &desc))) return;
  width_ = desc.Width;
  height_ = desc.Height;
  if (desc.Format != d3dFormat_) {
    LogInfo("[ID3D9Texture::OnCreate] Cannot create Texture with Format<%s>, use <%s> instead\n",
            D3DFormatToString(d3dFormat_, true), D3DFormatToString(desc.Format, true));
    d3dFormat_ = desc.Format;
    format_ = GetOrvixFormat(d3dFormat_);
  }
}

// The fields are filled first because the three creation events read them. Each event acts only
// for its own kind: OnCreate for managed, OnReset for dynamic, OnAlloc for system memory, so
// calling all three in a row makes one texture. Their results are not passed on; a failed creation
// shows as a null texture_.
bool ID3D9Texture::InitTexture(ID3D9Device* device, ID3D9TextureManager* manager, uint32_t flags,
                               const char* name, uint32_t width, uint32_t height, D3DFORMAT format,
                               MemoryKind kind) {
  device_ = device;
  manager_ = manager;
  d3dFormat_ = format;
  format_ = GetOrvixFormat(format);
  SetName(name);
  width_ = width;
  height_ = height;
  depth_ = 1;
  typeFlags_ = flags;
  // This test comes first because Direct3D allows render targets and depth textures in the default
  // pool only. A render target that also carries TEXTURE_KEEP_IN_MEMORY therefore still becomes
  // dynamic. IsDepthTexture depends on d3dFormat_ and typeFlags_, both set above.
  if ((flags & TEXTURE_RENDERTARGET) || IsDepthTexture()) {
    kind_ = kDynamic;
  } else if (flags & TEXTURE_KEEP_IN_MEMORY) {
    kind_ = kSystemMemory;
  } else if (flags & TEXTURE_DYNAMIC) {
    kind_ = kDynamic;
  } else {
    kind_ = kind;
  }
  if (kind_ != kSystemMemory) autoMipmap_ = CanAutoGenMipmaps(d3dFormat_);
  OnCreate();
  OnReset();
  OnAlloc();
  setState(3);
  return true;
}

// A texture asked to be compressed in a format that is not takes DXT3.
void ID3D9Texture::TakeCompressedFormatIfAsked() {
  // Called just before creation by OnCreate and OnAlloc, so dynamic textures and render targets
  // keep their format. One already in DXT1 stays DXT1. Both format fields change together to keep
  // them in agreement.
  if ((typeFlags_ & TEXTURE_COMPRESSED) && !IsDXTFormat(d3dFormat_)) {
    d3dFormat_ = D3DFMT_DXT3;
    format_ = GetOrvixFormat(d3dFormat_);
  }
}

// Makes the texture for the managed kind alone; for the others it succeeds without doing anything,
// and their own event follows.
HRESULT ID3D9Texture::OnCreate() {
  if (kind_ != kManaged) return D3D_OK;
  if (fromFile_) return ReloadFromFile();
  IDirect3DDevice9* device = Device();
  if (device == nullptr) return D3DERR_INVALIDCALL;
  TakeCompressedFormatIfAsked();
  // Zero levels asks D3DX for the full chain down to 1 x 1, while 1 keeps the top level only.
  const UINT levels = (typeFlags_ & TEXTURE_NOMIPMAP) ? 1 : 0;
  const DWORD usage = levels == 0 && autoMipmap_ ? D3DUSAGE_AUTOGENMIPMAP : 0;
  IDirect3DTexture9* texture = nullptr;
  const HRESULT result = D3DXCreateTexture(device, width_, height_, levels, usage, d3dFormat_,
                                           D3DPOOL_MANAGED, &texture);
  if (FAILED(result)) return result;
  // A texture with generated mipmaps reports a single level. Two or more mean a real chain that
  // the driver will not refill, and clearing the flag makes UpdateTexImage filter it after each
  // upload.
  if (texture->GetLevelCount() >= 2) autoMipmap_ = false;
  Adopt(texture);
  return D3D_OK;
}

// Makes what lives in the default pool, which has to be created again after every device reset: a
// depth texture, a plain dynamic texture, or a render target with its depth surface. OnLostDevice
// is the counterpart that releases them beforehand.
HRESULT ID3D9Texture::OnReset() {
  IDirect3DDevice9* device = Device();
  if (device == nullptr) return D3DERR_INVALIDCALL;
  if (IsDepthTexture()) return CreateDepthTexture(width_, height_);
  if ((typeFlags_ & TEXTURE_RENDERTARGET) == 0) {
    // The value 1 is a success code, so a managed or system memory texture passes through here
    // without counting as a failure.
    if (kind_ != kDynamic) return 1;
    IDirect3DTexture9* texture = nullptr;
    // In the default pool a texture can be locked only when made with D3DUSAGE_DYNAMIC, and the
    // upload methods depend on that lock.
    const HRESULT result = D3DXCreateTexture(device, width_, height_, 1, D3DUSAGE_DYNAMIC,
                                             d3dFormat_, D3DPOOL_DEFAULT, &texture);
    if (SUCCEEDED(result)) Adopt(texture);
    return result;
  }
  IDirect3DTexture9* texture = nullptr;
  HRESULT result = D3DXCreateTexture(device, width_, height_, 1, D3DUSAGE_RENDERTARGET, d3dFormat_,
                                     D3DPOOL_DEFAULT, &texture);
  if (FAILED(result)) return result;
  Adopt(texture);
  // GetSurfaceLevel adds a reference, which ReleaseAll gives back. While it is held, the default
  // pool is not empty and the device cannot be reset.
  texture_->GetSurfaceLevel(0, &renderSurface_);
  // These values apply only when the device has no depth surface to take them from.
  D3DFORMAT depthFormat = D3DFMT_D24FS8;
  D3DMULTISAMPLE_TYPE multisample = D3DMULTISAMPLE_NONE;
  IDirect3DSurface9* deviceDepth = nullptr;
  if (SUCCEEDED(device->GetDepthStencilSurface(&deviceDepth)) && deviceDepth != nullptr) {
    D3DSURFACE_DESC desc{};
    deviceDepth->GetDesc(&desc);
    depthFormat = desc.Format;
    multisample = desc.MultiSampleType;
    // GetDepthStencilSurface added a reference; only the description was wanted, so it is returned
    // at once.
    deviceDepth->Release();
  }
  // A depth buffer that is to be read back needs a lockable format. D32F is tried first and D16
  // second, and typeFlags_ notes the choice: 0x2000 for D32F, 0x800 for D16.
  if (typeFlags_ & TEXTURE_READABLE_DEPTH) {
    typeFlags_ |= 0x2000;
    // Discard is FALSE here, so the depth values outlast a change of depth surface and can still
    // be read by ReadDepthData.
    result = device->CreateDepthStencilSurface(width_, height_, D3DFMT_D32F_LOCKABLE, multisample,
                                               0, FALSE, &depthSurface_, nullptr);
    if (FAILED(result)) {
      LogInfo(
          "ID3D9Texture::OnReset(), Create depth surface format D3DFMT_D32F_LOCKABLE "
          "failed.\n");
      // The mark for D32F is taken off before the one for D16 is set, so the flags name the format
      // now being tried.
      typeFlags_ = (typeFlags_ & ~0x2000u) | 0x800u;
      result = device->CreateDepthStencilSurface(width_, height_, D3DFMT_D16_LOCKABLE, multisample,
                                                 0, FALSE, &depthSurface_, nullptr);
      if (FAILED(result)) {
        LogInfo(
            "ID3D9Texture::OnReset(), Create depth surface format D3DFMT_D16_LOCKABLE "
            "failed.\n");
        depthSurface_ = nullptr;
        return result;
      }
    }
    return D3D_OK;
  }
  // Nobody reads this surface back, so it follows the device's depth format and lets Direct3D
  // discard its contents (TRUE).
  result = device->CreateDepthStencilSurface(width_, height_, depthFormat, multisample, 0, TRUE,
                                             &depthSurface_, nullptr);
  // The colour texture and its surface stay in place when only the depth surface fails; the result
  // still reports the failure.
  if (FAILED(result)) depthSurface_ = nullptr;
  return result;
}

// The render target flag decides between the two uses of D24S8: without it the texture itself is
// the depth buffer, with it the texture takes the render target path in OnReset.
bool ID3D9Texture::IsDepthTexture() const {
  return d3dFormat_ == D3DFMT_D24S8 && (typeFlags_ & TEXTURE_RENDERTARGET) == 0;
}

// One level: depth is copied into level 0 and sampled there.
HRESULT ID3D9Texture::CreateDepthTexture(uint32_t width, uint32_t height) {
  // The size comes as arguments so that LoadTexImage can ask for a new one. width_ and height_
  // change only in Adopt, after success, and the caller has to have released the old texture.
  IDirect3DDevice9* device = Device();
  if (device == nullptr) return D3DERR_INVALIDCALL;
  IDirect3DTexture9* texture = nullptr;
  const HRESULT result = device->CreateTexture(width, height, 1, D3DUSAGE_DEPTHSTENCIL, d3dFormat_,
                                               D3DPOOL_DEFAULT, &texture, nullptr);
  if (FAILED(result)) return result;
  Adopt(texture);
  return D3D_OK;
}

// The system memory counterpart of OnCreate. Usage is 0 because mipmaps cannot be generated in
// this pool, so without TEXTURE_NOMIPMAP the chain consists of real levels.
HRESULT ID3D9Texture::OnAlloc() {
  if (kind_ != kSystemMemory) return D3D_OK;
  if (fromFile_) return ReloadFromFile();
  IDirect3DDevice9* device = Device();
  if (device == nullptr) return D3DERR_INVALIDCALL;
  TakeCompressedFormatIfAsked();
  IDirect3DTexture9* texture = nullptr;
  const HRESULT result =
      D3DXCreateTexture(device, width_, height_, (typeFlags_ & TEXTURE_NOMIPMAP) ? 1 : 0, 0,
                        d3dFormat_, D3DPOOL_SYSTEMMEM, &texture);
  if (SUCCEEDED(result)) Adopt(texture);
  return result;
}

void ID3D9Texture::OnLostDevice() {
  // Direct3D refuses to reset a device while default pool resources exist, so these go now and
  // OnReset makes them again. Managed textures are restored by the runtime and system memory ones
  // are unaffected.
  if ((typeFlags_ & TEXTURE_RENDERTARGET) != 0 || kind_ == kDynamic) ReleaseAll();
}

// No resource may outlive its device, so the kind is not asked here.
void ID3D9Texture::OnDestroyDevice() { ReleaseAll(); }

// Undoes OnAlloc, and like it concerns system memory textures only.
void ID3D9Texture::ReleaseDeviceObjects() {
  if (kind_ == kSystemMemory) ReleaseAll();
}

bool ID3D9Texture::Bind() {
  IDirect3DDevice9* device = Device();
  if (device == nullptr) return false;
  const DWORD stage =
      manager_ != nullptr ? static_cast<DWORD>(manager_->GetActiveTextureLayer()) : 0;
  IDirect3DBaseTexture9* bound = texture_;
  // A texture whose creation failed, or that is released for the moment, is replaced by the
  // device's WhiteTexture, so the stage does not keep whatever was bound before.
  if (bound == nullptr) bound = device_->WhiteTexture();
  return SUCCEEDED(device->SetTexture(stage, bound));
}

// The texture is made again in the pool of its kind: managed with usage 0,
// dynamic with D3DUSAGE_DYNAMIC in the default pool (lockable there), system
// memory with usage 0.
bool ID3D9Texture::LoadTexImage(const void* pixels, uint32_t width, uint32_t height, uint32_t,
                                int32_t format) {
  IDirect3DDevice9* device = Device();
  const D3DFORMAT d3dFormat = glrender::GetD3DFormat(format);
  // Depth takes no pixels: the texture is made again at the new size.
  if (IsDepthTexture() && d3dFormat == d3dFormat_) {
    // Null pixels are the request to resize; depth data from memory is refused before anything is
    // released.
    if (pixels != nullptr || width == 0 || height == 0) return false;
    ReleaseAll();
    return SUCCEEDED(CreateDepthTexture(width, height));
  }
  const uint32_t bytes = GetD3DFormatBytesPerPixel(d3dFormat);
  // All refusals come before ReleaseAll, so bad input leaves the old texture usable. A byte count
  // of 0 also turns away the block formats here.
  if (device == nullptr || pixels == nullptr || width == 0 || height == 0 || bytes == 0) {
    return false;
  }
  // The old texture goes before the new one is made. If creation then fails, texture_ is null and
  // Bind falls back to the device's WhiteTexture.
  ReleaseAll();
  IDirect3DTexture9* texture = nullptr;
  const DWORD usage = kind_ == kDynamic ? D3DUSAGE_DYNAMIC : 0;
  if (FAILED(
          D3DXCreateTexture(device, width, height, 1, usage, d3dFormat, PoolOf(kind_), &texture))) {
    return false;
  }
  texture_ = texture;
  Acquire();
  D3DLOCKED_RECT locked{};
  const bool ok = SUCCEEDED(texture_->LockRect(0, &locked, nullptr, 0));
  if (ok) {
    // The source has no padding: 10 pixels of R8G8B8 are 30 bytes a row, whatever pitch the lock
    // reports.
    CopyRows(static_cast<uint8_t*>(locked.pBits), locked.Pitch, static_cast<const uint8_t*>(pixels),
             width * bytes, width * bytes, height);
    texture_->UnlockRect(0);
  }
  ReleaseBusy();
  // The fields are set even when the lock failed, because texture_ already is the new texture and
  // they have to describe it.
  d3dFormat_ = d3dFormat;
  format_ = GetOrvixFormat(d3dFormat);
  width_ = width;
  height_ = height;
  return ok;
}

// Writes a rectangle of level 0 from tightly packed pixels. Matching formats are copied row by
// row, others go through UpdateFromARGB. The texture is kept, unlike in LoadTexImage.
bool ID3D9Texture::UpdateTexImage(const void* pixels, int x, int y, int, int width, int height, int,
                                  int format) {
  if (texture_ == nullptr) {
    LogInfo("ID3D9Texture::UpdateTexImage, This texture is fail-creating.\n");
    return false;
  }
  if (pixels == nullptr) {
    LogInfo("ID3D9Texture::UpdateTexImage, contents is NULL\n");
    return false;
  }
  // The sums are made in 64 bits so they cannot wrap. With a 256 wide texture, x 200 and width 100
  // give 300 and are refused; x 156 gives exactly 256 and fits.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || uint64_t(x) + width > width_ ||
      uint64_t(y) + height > height_) {
    return false;
  }
  const D3DFORMAT sourceFormat = glrender::GetD3DFormat(format);
  // An unsupported engine format becomes D3DFMT_UNKNOWN. Without the first test it would match a
  // texture whose own format is unknown and be copied as if the layouts agreed.
  if (d3dFormat_ == D3DFMT_UNKNOWN || sourceFormat != d3dFormat_) {
    return UpdateFromARGB(pixels, x, y, width, height, sourceFormat);
  }
  // Right and bottom lie one past the last pixel, as Direct3D expects.
  const RECT area{x, y, x + width, y + height};
  Acquire();
  D3DLOCKED_RECT locked{};
  if (FAILED(texture_->LockRect(0, &locked, &area, 0))) {
    ReleaseBusy();
    LogError("Lock (%d,%d,%d,%d) failed.\r\n", x, y, x + width, y + height);
    return false;
  }
  // For a 64 x 64 area in DXT1 this gives 16 blocks of 8 bytes, 128 bytes a row, and 16 rows
  // rather than 64.
  const uint32_t rowBytes = RowBytes(d3dFormat_, static_cast<uint32_t>(width));
  CopyRows(static_cast<uint8_t*>(locked.pBits), locked.Pitch, static_cast<const uint8_t*>(pixels),
           rowBytes, rowBytes, RowCount(d3dFormat_, static_cast<uint32_t>(height)));
  texture_->UnlockRect(0);
  ReleaseBusy();
  // A real chain still holds the old picture in its smaller levels, so they are filtered again
  // from level 0. This waits until after UnlockRect because D3DX has to lock the levels itself.
  if (!autoMipmap_ && texture_->GetLevelCount() > 1) {
    D3DXFilterTexture(texture_, nullptr, 0, D3DX_DEFAULT);
  }
  return true;
}

// Only A8R8G8B8 rows convert; any other source, or a texture format the
// conversion cannot write, is refused.
bool ID3D9Texture::UpdateFromARGB(const void* data, int x, int y, int width, int height,
                                  D3DFORMAT sourceFormat) {
  // DXT2 and DXT4 are missing from the list because the switch below has no compressor for them.
  const bool writable = d3dFormat_ == D3DFMT_DXT1 || d3dFormat_ == D3DFMT_DXT3 ||
                        d3dFormat_ == D3DFMT_DXT5 || d3dFormat_ == D3DFMT_R8G8B8 ||
                        d3dFormat_ == D3DFMT_A8R8G8B8 || d3dFormat_ == D3DFMT_X8R8G8B8;
  if (sourceFormat != D3DFMT_A8R8G8B8 || !writable || texture_ == nullptr) {
    LogInfo("ID3D9Texture::UpdateTexImage, cannot convert %s data into %s\n",
            D3DFormatToString(sourceFormat, true), D3DFormatToString(d3dFormat_, true));
    return false;
  }
  const RECT area{x, y, x + width, y + height};
  Acquire();
  D3DLOCKED_RECT locked{};
  if (FAILED(texture_->LockRect(0, &locked, &area, 0))) {
    ReleaseBusy();
    LogError("Lock (%d,%d,%d,%d) failed.\r\n", x, y, x + width, y + height);
    return false;
  }
  auto* target = static_cast<uint8_t*>(locked.pBits);
  const auto* source = static_cast<const uint8_t*>(data);
  const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
  const uint32_t pitch = static_cast<uint32_t>(locked.Pitch);
  switch (d3dFormat_) {
    // The source stride is w * 4 because its texels are always four bytes, while the target moves
    // by the lock's pitch; for block formats that pitch spans one row of blocks.
    case D3DFMT_DXT1: orvix::basic::CompressDXT1(target, pitch, source, w * 4, w, h); break;
    case D3DFMT_DXT3: orvix::basic::CompressDXT3(target, pitch, source, w * 4, w, h); break;
    case D3DFMT_DXT5: orvix::basic::CompressDXT5(target, pitch, source, w * 4, w, h); break;
    case D3DFMT_R8G8B8: orvix::basic::CopyRows32To24(target, pitch, source, w * 4, w, h); break;
    // Only A8R8G8B8 and X8R8G8B8 are left after the writable test, and both take four-byte texels
    // in the source's order.
    default: orvix::basic::CopyRows32(target, pitch, source, w * 4, w, h); break;
  }
  texture_->UnlockRect(0);
  ReleaseBusy();
  return true;
}

// Shared gate of the two texture-to-texture copies. width and height are references because 0
// stands for the whole source size and the caller needs the value filled in. The operation name
// only selects the wording of the log.
bool ID3D9Texture::CheckCopy(const char* operation, ITexture* source, int& width, int& height,
                             int dx, int dy, int sx, int sy) {
  const bool colour = std::strcmp(operation, "UpdateTexImageColor") == 0;
  if (texture_ == nullptr) {
    LogInfo("ID3D9Texture::%s, This texture is fail-creating.\n", operation);
    return false;
  }
  if (source == nullptr || (source->GetTypeFlags() & TEXTURE_2D) == 0) {
    LogInfo(colour ? "ID3D9Texture::UpdateTexImageColor, the source texture must be a 2D texture\n"
                   : "ID3D9Texture::UpdateTexImage,the source texture must be a 2D texture\n");
    return false;
  }
  if (width == 0) width = static_cast<int>(source->GetWidth());
  if (height == 0) height = static_cast<int>(source->GetHeight());
  const int64_t sw = source->GetWidth(), sh = source->GetHeight();
  // Both rectangles have to fit, the source one in the source and the target one here. The 64-bit
  // sums cannot wrap: sx 200 with width 100 in a source 256 wide gives 300 and is refused.
  if (width < 0 || height < 0 || dx < 0 || dy < 0 || sx < 0 || sy < 0 || sx + int64_t{width} > sw ||
      sy + int64_t{height} > sh || dx + int64_t{width} > width_ || dy + int64_t{height} > height_) {
    LogInfo(colour ? "ID3D9Texture::UpdateTexImageColor, Invalid arguments!(sx + dw)/"
                     "pSrc->GetWidth():%d/%d,(sy + dh)/pSrc->GetHeight():%d/%d,(dx + dw)/"
                     "GetWidth():%d/%d, (dy + dh)/GetHeight():%d/%d\r\n"
                   : "[ID3D9Texture::UpdateTexImage]width or height to copy bigger than size of "
                     "source picture size!(sx + dw)/pSrc->GetWidth():%d/%d,(sy + dh)/"
                     "pSrc->GetHeight():%d/%d,(dx + dw)/GetWidth():%d/%d, (dy + dh)/"
                     "GetHeight():%d/%d\r\n",
            sx + width, static_cast<int>(sw), sy + height, static_cast<int>(sh), dx + width,
            static_cast<int>(width_), dy + height, static_cast<int>(height_));
    return false;
  }
  // This check is what allows both callers to use static_cast on the source afterwards.
  if (dynamic_cast<ID3D9Texture*>(source) == nullptr) {
    LogInfo(colour ? "ID3D9Texture::UpdateTexImageColor, the source texture must be a D3D9 "
                     "Texture(%s)\n"
                   : "ID3D9Texture::UpdateTexImage,the source texture must be a D3D9 Texture(%s)\n",
            source->GetName());
    return false;
  }
  return true;
}

bool ID3D9Texture::UpdateTexImage(ITexture* source, int sourceLevel, int dx, int dy, int width,
                                  int height, int sx, int sy) {
  if (!CheckCopy("UpdateTexImage", source, width, height, dx, dy, sx, sy)) return false;
  auto* from = static_cast<ID3D9Texture*>(source);
  // A plain copy needs equal formats. Otherwise the colour copy does the work with all four
  // factors at 1 and mode 0; it also refuses a source without a texture.
  if (from->d3dFormat_ != d3dFormat_ || from->texture_ == nullptr) {
    static constexpr float kWhite[4] = {1, 1, 1, 1};
    return UpdateTexImageColor(source, sourceLevel, dx, dy, width, height, sx, sy, kWhite, 0);
  }
  Acquire();
  // A texture copied onto itself takes the busy flag once, since a second Acquire by the same
  // thread would never return. The release below has the same test.
  if (from != this) from->Acquire();
  const uint32_t levels = texture_->GetLevelCount();
  for (uint32_t i = 0; i < levels; ++i) {
    // Size and offsets halve with each level: width 64 at dx 32 becomes 32 at 16 on level 1, then
    // 16 at 8 on level 2.
    const int w = width >> i, h = height >> i;
    if (w == 0 || h == 0) break;
    // Block formats are locked in whole 4 x 4 blocks, so smaller rectangles end the loop.
    if (IsDXTFormat(d3dFormat_) && (w < 4 || h < 4)) break;
    const RECT to{dx >> i, dy >> i, (dx >> i) + w, (dy >> i) + h};
    const RECT in{sx >> i, sy >> i, (sx >> i) + w, (sy >> i) + h};
    D3DLOCKED_RECT target{}, origin{};
    if (FAILED(texture_->LockRect(i, &target, &to, 0))) continue;
    if (FAILED(from->texture_->LockRect(i + sourceLevel, &origin, &in, D3DLOCK_READONLY))) {
      // The target level is already locked at this point and has to be unlocked before the loop
      // moves on.
      texture_->UnlockRect(i);
      continue;
    }
    CopyRows(static_cast<uint8_t*>(target.pBits), target.Pitch,
             static_cast<const uint8_t*>(origin.pBits), static_cast<uint32_t>(origin.Pitch),
             RowBytes(d3dFormat_, w), RowCount(d3dFormat_, h));
    from->texture_->UnlockRect(i + sourceLevel);
    texture_->UnlockRect(i);
  }
  if (from != this) from->ReleaseBusy();
  ReleaseBusy();
  return true;
}

// Copies through the region copy, which gets both textures and their rectangles level by level, so
// the formats may differ here. colour has to point at four floats.
bool ID3D9Texture::UpdateTexImageColor(ITexture* source, int sourceLevel, int dx, int dy, int width,
                                       int height, int sx, int sy, const float* colour, int mode) {
  if (!CheckCopy("UpdateTexImageColor", source, width, height, dx, dy, sx, sy)) return false;
  auto* from = static_cast<ID3D9Texture*>(source);
  if (from->texture_ == nullptr || colour == nullptr) return false;
  const orvix::basic::D3D9RegionApi api = D3D9TextureRegionApi();
  Acquire();
  if (from != this) from->Acquire();
  // The copy of the first level is the one asked for: when the region copy
  // refuses it (a source level smaller than the rectangle, say) nothing
  // was written, which is a failure. The smaller levels' copies stop at
  // the block formats' 4 texels and are not.
  bool copied = false;
  const uint32_t levels = texture_->GetLevelCount();
  for (uint32_t i = 0; i < levels; ++i) {
    // A width of 5 gives 2, 1 and then 0, which ends the loop even if the texture has more levels.
    const int w = width >> i, h = height >> i;
    if (w == 0 || h == 0) break;
    const int32_t to[4] = {dx >> i, dy >> i, (dx >> i) + w, (dy >> i) + h};
    const int32_t in[4] = {sx >> i, sy >> i, (sx >> i) + w, (sy >> i) + h};
    const int result = orvix::basic::UpdateTexImageColorD3D9(
        api, texture_, from->texture_, i, i + static_cast<uint32_t>(sourceLevel), to, in, colour[0],
        colour[1], colour[2], colour[3], mode);
    if (i == 0) copied = result != 0;
  }
  if (from != this) from->ReleaseBusy();
  ReleaseBusy();
  return copied;
}

// Reads a locked level into the destination's engine format.
bool ID3D9Texture::ReadLevel(IDirect3DTexture9* texture, UINT level, int format,
                             void* destination) {
  D3DSURFACE_DESC desc{};
  if (FAILED(texture->GetLevelDesc(level, &desc))) return false;
  // The memory layout is needed rather than the engine number: A8R8G8B8 keeps blue first, and
  // reading it as format 0 would exchange red and blue.
  const int32_t sourceFormat = MemoryLayoutOf(desc.Format);
  const uint32_t sourceBytes = GetD3DFormatBytesPerPixel(desc.Format);
  const uint32_t targetBits = orvix::basic::GetBitsPerPixel(format);
  // The pixel steps below work in whole bytes, so the layout has to be known and its size has to
  // equal the stride. Block formats drop out with sourceBytes 0, for the loop cannot address
  // single pixels in them.
  if (sourceFormat < 0 || sourceBytes == 0 || targetBits == 0 || targetBits % 8 != 0 ||
      orvix::basic::GetBitsPerPixel(sourceFormat) != sourceBytes * 8) {
    LogError("[ReadTexData]unsupported format .\r\n");
    return false;
  }
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY))) return false;
  auto* out = static_cast<uint8_t*>(destination);
  const uint32_t targetBytes = targetBits / 8;
  for (uint32_t y = 0; y < desc.Height; ++y) {
    const auto* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
    for (uint32_t x = 0; x < desc.Width; ++x) {
      // With a level 64 wide and 4 target bytes, pixel x 3 of row 2 lands at (2 * 64 + 3) * 4 =
      // 524, while the source side steps by the pitch.
      orvix::basic::ConvertPixel(sourceFormat, format, row + size_t(x) * sourceBytes,
                                 out + (size_t(y) * desc.Width + x) * targetBytes);
    }
  }
  texture->UnlockRect(level);
  return true;
}

// A render target is read back in its own format into system memory and
// then converted, since the read-back takes only the target's format.
bool ID3D9Texture::GetTexImage(int format, void* destination, int level) {
  if (texture_ == nullptr || destination == nullptr || level < 0 ||
      static_cast<uint32_t>(level) >= texture_->GetLevelCount()) {
    return false;
  }
  if ((typeFlags_ & TEXTURE_RENDERTARGET) == 0) {
    return ReadLevel(texture_, static_cast<UINT>(level), format, destination);
  }
  IDirect3DDevice9* device = Device();
  D3DSURFACE_DESC desc{};
  if (device == nullptr || renderSurface_ == nullptr || FAILED(renderSurface_->GetDesc(&desc))) {
    return false;
  }
  IDirect3DTexture9* copy = nullptr;
  // GetRenderTargetData needs a system memory surface of the same size and format as the target,
  // so both are taken from its description.
  if (FAILED(device->CreateTexture(desc.Width, desc.Height, 1, 0, desc.Format, D3DPOOL_SYSTEMMEM,
                                   &copy, nullptr))) {
    return false;
  }
  IDirect3DSurface9* copySurface = nullptr;
  // The second call runs only if the first produced a surface. Every path from here on releases
  // both the surface and the copy.
  bool ok = SUCCEEDED(copy->GetSurfaceLevel(0, &copySurface)) &&
            SUCCEEDED(device->GetRenderTargetData(renderSurface_, copySurface));
  if (copySurface != nullptr) copySurface->Release();
  ok = ok && ReadLevel(copy, 0, format, destination);
  copy->Release();
  return ok;
}

// The pixels stay the texture's: they live until the next call or the
// texture's end.
bool ID3D9Texture::GetPixelFromSource(int* format, int* width, int* height, void** pixels) {
  // Dynamic textures, which include render targets and depth textures, are refused before a lock
  // is tried.
  if (texture_ == nullptr || kind_ == kDynamic) return false;
  D3DSURFACE_DESC desc{};
  if (FAILED(texture_->GetLevelDesc(0, &desc))) return false;
  D3DLOCKED_RECT locked{};
  if (FAILED(texture_->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return false;
  const uint32_t rows = RowCount(desc.Format, desc.Height);
  // The copy keeps the lock's pitch, padding included, and counts rows of blocks for DXT: 64 pixel
  // rows are 16 rows here. Refilling the vector is what ends the life of the previous call's
  // pointer.
  sourcePixels_.assign(size_t(rows) * locked.Pitch, 0);
  std::memcpy(sourcePixels_.data(), locked.pBits, sourcePixels_.size());
  texture_->UnlockRect(0);
  if (format) *format = GetOrvixFormat(desc.Format);
  if (width) *width = static_cast<int>(desc.Width);
  if (height) *height = static_cast<int>(desc.Height);
  if (pixels) *pixels = sourcePixels_.data();
  return true;
}

bool ID3D9Texture::ReadDepthData(void* destination, int* depthFormat, int* pitch, int* rows) {
  // Both flags have to be set, since only that pair makes OnReset create a lockable depth surface;
  // the masked comparison fails if either is missing.
  if (destination == nullptr || depthFormat == nullptr || depthSurface_ == nullptr ||
      (typeFlags_ & (TEXTURE_RENDERTARGET | TEXTURE_READABLE_DEPTH)) !=
          (TEXTURE_RENDERTARGET | TEXTURE_READABLE_DEPTH)) {
    return false;
  }
  D3DSURFACE_DESC desc{};
  depthSurface_->GetDesc(&desc);
  // The surface itself is asked for its format because OnReset may have fallen back from D32F to
  // D16.
  if (desc.Format == D3DFMT_D32F_LOCKABLE) {
    *depthFormat = 9216;
  } else if (desc.Format == D3DFMT_D16_LOCKABLE) {
    *depthFormat = 3072;
  } else {
    return false;
  }
  D3DLOCKED_RECT locked{};
  if (FAILED(depthSurface_->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return false;
  // Whole rows are copied with their padding, so destination has to hold Height times the pitch.
  // For a D32F surface 256 wide that is at least 1024 bytes a row; the exact pitch is reported
  // only afterwards.
  std::memcpy(destination, locked.pBits, size_t(desc.Height) * locked.Pitch);
  depthSurface_->UnlockRect();
  if (pitch) *pitch = locked.Pitch;
  if (rows) *rows = static_cast<int>(desc.Height);
  return true;
}

// A texture with generated mipmaps counts as one level, as Direct3D reports it.
uint32_t ID3D9Texture::GetLevelCount() {
  return texture_ != nullptr ? texture_->GetLevelCount() : 0;
}

// Direct3D honours this setting for managed textures only, so other kinds get their argument back
// unchanged. When it is applied, the result is the previous value, not the new one.
int ID3D9Texture::SetLOD(int lod) {
  if (lod < 0 || texture_ == nullptr || kind_ != kManaged) return lod;
  return static_cast<int>(texture_->SetLOD(static_cast<DWORD>(lod)));
}

bool ID3D9Texture::SetAsCursor(int hotX, int hotY) {
  IDirect3DDevice9* device = Device();
  IDirect3DSurface9* surface = nullptr;
  if (device == nullptr || texture_ == nullptr || FAILED(texture_->GetSurfaceLevel(0, &surface))) {
    return false;
  }
  // The same level 0 surface serves the device's cursor and the host's image; the reference from
  // GetSurfaceLevel is dropped after both have used it.
  device->SetCursorProperties(static_cast<UINT>(hotX), static_cast<UINT>(hotY), surface);
  sendCursorToHost(surface, hotX, hotY);
  surface->Release();
  return false;
}

// An embedded window cannot show a cursor image over its host's window: the
// host does, from the 32 x 32 image handed to it (the window layer's
// host-delegation path). Rows are read by the surface's pitch, whatever its
// padding; an image of another size or format is not sent.
void ID3D9Texture::sendCursorToHost(IDirect3DSurface9* surface, int hotX, int hotY) {
  IRenderWindow* window = device_ != nullptr ? device_->GetWindow() : nullptr;
  auto* hosted = dynamic_cast<PlatformRenderWindow*>(window);
  // With neither a parent nor a host window, the window is not embedded and the device's own
  // cursor is enough. A missing device or window also ends here, since the cast then gives null.
  if (hosted == nullptr || (hosted->GetParentWindow() == 0 && hosted->GetHostWindow() == 0)) return;
  constexpr int kSide = 32;
  D3DSURFACE_DESC desc{};
  if (FAILED(surface->GetDesc(&desc)) || desc.Width != kSide || desc.Height != kSide ||
      (desc.Format != D3DFMT_A8R8G8B8 && desc.Format != D3DFMT_X8R8G8B8)) {
    return;
  }
  D3DLOCKED_RECT locked{};
  if (FAILED(surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return;
  std::vector<uint32_t> pixels(kSide * kSide);
  for (int row = 0; row < kSide; ++row) {
    std::memcpy(&pixels[size_t(row) * kSide],
                static_cast<const uint8_t*>(locked.pBits) + size_t(row) * size_t(locked.Pitch),
                kSide * sizeof(uint32_t));
  }
  surface->UnlockRect();
  // The top byte of X8R8G8B8 is undefined, so it is set to full alpha: 0x00336699 becomes
  // 0xFF336699.
  if (desc.Format == D3DFMT_X8R8G8B8) {
    for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
  }
  // The buffer belongs to this function and is gone once it returns, so the pointer is good only
  // during the call.
  hosted->SetHostCursorImage(hotX, hotY, pixels.data());
}

// Touches nothing and reports failure; pixels from memory enter through LoadTexImage and
// UpdateTexImage.
bool ID3D9Texture::LoadTexImageFromDDS(const void*, uint32_t) {
  LogError("ID3DTexture::LoadTexImageFromDDS, this method is invalidate in D3D9 Mode\n");
  return false;
}

// Copies between textures go through the UpdateTexImage overload that takes a source texture; this
// one only logs and refuses.
bool ID3D9Texture::CopyTexImage(int, int, int, int, int) {
  LogError("ID3DTexture::CopyTexImage, this method is not implemented\n");
  return false;
}

bool ID3D9Texture::CopySubTexImage(int, int, int, int, int, int) {
  LogError("ID3DTexture::CopySubTexImage, this method is not implemented\n");
  return false;
}

// Changes no sampler state: like SetWrapping, it only leaves a line in the log.
void ID3D9Texture::SetFilter(int, int) {
  LogError("ID3DTexture::SetFilter, this method will never called\n");
}

void ID3D9Texture::SetWrapping(int, int) {
  LogError("ID3DTexture::SetWrapping, this method will never called\n");
}

}  // namespace orvix::glrender
