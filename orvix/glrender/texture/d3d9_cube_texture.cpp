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
  const UINT levels = (typeFlags_ & TEXTURE_NOMIPMAP) ? 1 : 0;
  const HRESULT result = D3DXCreateCubeTexture(device, width_, levels, 0, d3dFormat_, pool, &cube_);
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

// Three-byte texels are widened to four (alpha 255), reading each source
// row only as far as its own bytes; rows and columns past the face are not
// written.
bool ID3D9CubeTexture::LoadTexImage(const void* pixels, uint32_t width, uint32_t height, uint32_t,
                                    int32_t format) {
  uint32_t sourceBytes, targetBytes;
  switch (format) {
    case 0:
    case 1: sourceBytes = targetBytes = 4; break;
    case 8:
      sourceBytes = 3;
      targetBytes = 4;
      break;
    case 23: sourceBytes = targetBytes = 1; break;
    default:
      LogInfo("[ID3D9CubeTexture::LoadTexImage] Invalid source format: %d.\n", format);
      return false;
  }
  if (cube_ == nullptr || pixels == nullptr || currentFace_ > 5) return false;
  D3DLOCKED_RECT locked{};
  const auto face = static_cast<D3DCUBEMAP_FACES>(currentFace_);
  if (FAILED(cube_->LockRect(face, 0, &locked, nullptr, 0))) return false;
  const uint32_t columns = std::min(width, width_);
  uint32_t rows = std::min(height, height_);
  if (IsDXTFormat(d3dFormat_)) rows /= 4;
  const uint32_t pitchPixels = static_cast<uint32_t>(locked.Pitch) / targetBytes;
  const uint32_t written = std::min(columns, pitchPixels);
  const auto* source = static_cast<const uint8_t*>(pixels);
  for (uint32_t y = 0; y < rows; ++y) {
    uint8_t* target = static_cast<uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
    const uint8_t* row = source + size_t(y) * width * sourceBytes;
    if (sourceBytes == targetBytes) {
      std::memcpy(target, row, size_t(written) * targetBytes);
      continue;
    }
    for (uint32_t x = 0; x < written; ++x) {
      std::memcpy(target + size_t(x) * 4, row + size_t(x) * 3, 3);
      target[size_t(x) * 4 + 3] = 0xFF;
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
