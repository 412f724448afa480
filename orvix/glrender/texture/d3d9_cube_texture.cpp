// The Direct3D 9 cube texture: creation by memory kind, binding and face
// uploads from memory.
#include <algorithm>
#include <cstring>

#include "d3d9_device/d3d9_device.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/logger.h"
#include "platform/d3d9/d3dx9.h"
#include "texture/d3d9_formats.h"
#include "texture/d3d9_texture.h"
#include "texture/d3d9_texture_manager.h"

namespace orvix::glrender {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

ID3D9CubeTexture::~ID3D9CubeTexture() {
  if (manager_ != nullptr) manager_->RemoveTexture(this);
  ReleaseCube();
}

void ID3D9CubeTexture::ReleaseCube() {
  if (cube_ != nullptr) cube_->Release();
  cube_ = nullptr;
}

bool ID3D9CubeTexture::InitCubeTexture(ID3D9Device* device, ID3D9TextureManager* manager,
                                       uint32_t flags, const char* name, uint32_t edge,
                                       D3DFORMAT format, ID3D9Texture::MemoryKind kind) {
  device_ = device;
  manager_ = manager;
  d3dFormat_ = format;
  format_ = GetOrvixFormat(format);
  SetName(name);
  width_ = height_ = edge;
  depth_ = 1;
  typeFlags_ = flags;
  kind_ = (flags & TEXTURE_KEEP_IN_MEMORY) ? ID3D9Texture::kSystemMemory : kind;
  OnCreate();
  OnReset();
  OnAlloc();
  setState(3);
  return true;
}

HRESULT ID3D9CubeTexture::Create(D3DPOOL pool) {
  IDirect3DDevice9* device = device_ != nullptr ? device_->D3DDevice() : nullptr;
  if (device == nullptr) return D3DERR_INVALIDCALL;
  ReleaseCube();
  // The faces are filled at their top level only: a cube that wants its
  // smaller levels has them made from it (block formats cannot, and keep
  // one level, which every distance then reads).
  const bool block = d3dFormat_ == D3DFMT_DXT1 || d3dFormat_ == D3DFMT_DXT2 ||
                     d3dFormat_ == D3DFMT_DXT3 || d3dFormat_ == D3DFMT_DXT4 ||
                     d3dFormat_ == D3DFMT_DXT5;
  const bool chain = (typeFlags_ & TEXTURE_NOMIPMAP) == 0 && !block;
  const UINT levels = chain ? 0 : 1;
  const DWORD usage = chain ? D3DUSAGE_AUTOGENMIPMAP : 0;
  const HRESULT result =
      D3DXCreateCubeTexture(device, width_, levels, usage, d3dFormat_, pool, &cube_);
  if (FAILED(result)) {
    cube_ = nullptr;
    LogInfo("ID3D9CubeTexture,Texture(%s) create cube texture failed\n", name_.c_str());
  }
  return result;
}

HRESULT ID3D9CubeTexture::OnCreate() {
  return kind_ == ID3D9Texture::kManaged ? Create(D3DPOOL_MANAGED) : D3D_OK;
}

HRESULT ID3D9CubeTexture::OnReset() {
  return kind_ == ID3D9Texture::kDynamic ? Create(D3DPOOL_DEFAULT) : D3D_OK;
}

void ID3D9CubeTexture::OnLostDevice() {
  if (kind_ == ID3D9Texture::kDynamic) ReleaseCube();
}

void ID3D9CubeTexture::OnDestroyDevice() {
  if (kind_ == ID3D9Texture::kManaged) ReleaseCube();
}

void ID3D9CubeTexture::ReleaseDeviceObjects() {
  if (kind_ == ID3D9Texture::kSystemMemory) ReleaseCube();
}

bool ID3D9CubeTexture::Bind() {
  IDirect3DDevice9* device = device_ != nullptr ? device_->D3DDevice() : nullptr;
  if (device == nullptr) return false;
  const DWORD stage =
      manager_ != nullptr ? static_cast<DWORD>(manager_->GetActiveTextureLayer()) : 0;
  return SUCCEEDED(device->SetTexture(stage, cube_));
}

namespace {

// Where red, green, blue and alpha sit in a texel of a face format that
// takes converted texels, and its bytes a texel; false for any other.
struct TexelPlaces {
  uint32_t bytes;
  int red, green, blue, alpha;  // -1: the format keeps no alpha
};

bool PlacesOf(D3DFORMAT format, TexelPlaces* places) {
  switch (format) {
    case D3DFMT_A8R8G8B8: *places = {4, 2, 1, 0, 3}; return true;
    case D3DFMT_X8R8G8B8: *places = {4, 2, 1, 0, 3}; return true;
    case D3DFMT_A8B8G8R8: *places = {4, 0, 1, 2, 3}; return true;
    case D3DFMT_X8B8G8R8: *places = {4, 0, 1, 2, 3}; return true;
    case D3DFMT_R8G8B8: *places = {3, 2, 1, 0, -1}; return true;
    default: return false;
  }
}

}  // namespace

// The source's texels (red first) go into the face in the face's own
// format, which D3DX may have chosen in place of the one asked for: three-
// byte texels take alpha 255. A face format of another layout (A8, block
// formats) takes the source rows as they are. Each source row is read only
// as far as its own bytes; rows and columns past the face are not written.
bool ID3D9CubeTexture::LoadTexImage(const void* pixels, uint32_t width, uint32_t height, uint32_t,
                                    int32_t format) {
  uint32_t sourceBytes;
  switch (format) {
    case 0:
    case 1: sourceBytes = 4; break;
    case 8: sourceBytes = 3; break;
    case 23: sourceBytes = 1; break;
    default:
      LogInfo("[ID3D9CubeTexture::LoadTexImage] Invalid source format: %d.\n", format);
      return false;
  }
  if (cube_ == nullptr || pixels == nullptr || currentFace_ > 5) return false;
  D3DSURFACE_DESC level{};
  const D3DFORMAT faceFormat =
      SUCCEEDED(cube_->GetLevelDesc(0, &level)) ? level.Format : d3dFormat_;
  TexelPlaces places{};
  const bool converts = sourceBytes >= 3 && PlacesOf(faceFormat, &places);
  const uint32_t targetBytes = converts ? places.bytes : (sourceBytes == 3 ? 4 : sourceBytes);
  D3DLOCKED_RECT locked{};
  const auto face = static_cast<D3DCUBEMAP_FACES>(currentFace_);
  if (FAILED(cube_->LockRect(face, 0, &locked, nullptr, 0))) return false;
  const uint32_t columns = std::min(width, width_);
  uint32_t rows = std::min(height, height_);
  if (IsDXTFormat(faceFormat)) rows /= 4;
  const uint32_t pitchPixels = static_cast<uint32_t>(locked.Pitch) / targetBytes;
  const uint32_t written = std::min(columns, pitchPixels);
  const auto* source = static_cast<const uint8_t*>(pixels);
  for (uint32_t y = 0; y < rows; ++y) {
    uint8_t* target = static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
    const uint8_t* row = source + size_t(y) * width * sourceBytes;
    if (!converts && sourceBytes == targetBytes) {
      std::memcpy(target, row, size_t(written) * targetBytes);
      continue;
    }
    for (uint32_t x = 0; x < written; ++x) {
      const uint8_t* in = row + size_t(x) * sourceBytes;
      uint8_t* out = target + size_t(x) * targetBytes;
      const uint8_t alpha = sourceBytes == 4 ? in[3] : 0xFF;
      if (!converts) {  // a face of unknown layout: widened as it comes
        std::memcpy(out, in, 3);
        out[3] = alpha;
        continue;
      }
      out[places.red] = in[0];
      out[places.green] = in[1];
      out[places.blue] = in[2];
      if (places.alpha >= 0) out[places.alpha] = alpha;
    }
  }
  cube_->UnlockRect(face, 0);
  return true;
}

bool ID3D9CubeTexture::LoadTexImageFromDDS(const void*, uint32_t) {
  LogError("ID3D9CubeTexture::LoadTexImageFromDDS, this method is invalidate in D3D9 Mode\n");
  return false;
}

bool ID3D9CubeTexture::UpdateTexImage(ITexture*, int, int, int, int, int, int, int) {
  LogError("ID3D9CubeTexture::GetTexImage, this method is not implemented\n");
  return false;
}

bool ID3D9CubeTexture::UpdateTexImage(const void*, int, int, int, int, int, int, int) {
  LogError("ID3D9CubeTexture::LoadTexImage, this method is not implemented\n");
  return false;
}

bool ID3D9CubeTexture::CopyTexImage(int, int, int, int, int) {
  LogError("ID3D9CubeTexture::CopyTexImage, this method is not implemented\n");
  return false;
}

bool ID3D9CubeTexture::CopySubTexImage(int, int, int, int, int, int) {
  LogError("ID3D9CubeTexture::CopySubTexImage, this method is not implemented\n");
  return false;
}

bool ID3D9CubeTexture::GetPixelFromSource(int*, int*, int*, void**) {
  LogError("ID3D9CubeTexture::GetTexImage, this method is not implemented\n");
  return false;
}

bool ID3D9CubeTexture::GetTexImage(int, void*, int) {
  LogError("ID3D9CubeTexture::GetTexImage, this method is not implemented\n");
  return false;
}

void ID3D9CubeTexture::SetFilter(int, int) {
  LogError("ID3D9CubeTexture::SetFilter, this method will never called\n");
}

void ID3D9CubeTexture::SetWrapping(int, int) {
  LogError("ID3D9CubeTexture::SetWrapping, this method will never called\n");
}

bool ID3D9CubeTexture::UpdateTexImageColor(ITexture*, int, int, int, int, int, int, int,
                                           const float*, int) {
  LogError("ID3D9CubeTexture::UpdateTexImageColor, this method is not implemented\n");
  return false;
}

}  // namespace orvix::glrender
