#pragma once
// Textures and cube textures: a GL texture with its levels, by pool. Managed
// textures keep a copy of every level in memory that locks read and write
// and that goes up to GL in the locked rectangle; default ones live in GL
// (dynamic ones keep a copy to lock); system-memory ones live in memory
// only, for UpdateTexture.
#include <GL/gl.h>

#include <vector>

#include "resources.h"

namespace platform::d3d9::gl {

class TextureStore : public DeviceChild {
 public:
  TextureStore(Device* device, const void* identity, bool cube, const FormatInfo& format,
               UINT width, UINT height, UINT levels, DWORD usage, D3DPOOL pool);
  ~TextureStore() override;
  void releaseGL() override;
  std::function<void()> takeGLNames() override;
  // Makes the GL texture with every level; false when GL refuses it.
  bool createGL();

  bool cube() const { return cube_; }
  const FormatInfo& format() const { return *format_; }
  DWORD usage() const { return usage_; }
  UINT levelCount() const { return levels_; }
  UINT levelWidth(UINT level) const { return std::max(1u, width_ >> level); }
  UINT levelHeight(UINT level) const { return std::max(1u, height_ >> level); }
  GLuint texture() const { return texture_; }
  // GL's mipmap generation averages sRGB textures in linear space, where
  // Direct3D averages the stored values: textures that generate their
  // chain keep the plain format (and never decode as sRGB).
  GLenum storageFormat() const {
    return (usage_ & D3DUSAGE_AUTOGENMIPMAP) ? format_->internalFormat : StorageFormat(*format_);
  }
  GLenum faceTarget(UINT face) const;
  bool inMemory() const { return !memory_.empty(); }
  std::vector<uint8_t>& levelMemory(UINT face, UINT level) {
    return memory_[face * levels_ + level];
  }

  HRESULT levelDesc(UINT level, D3DSURFACE_DESC* desc) const;
  HRESULT lock(UINT face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags);
  HRESULT unlock(UINT face, UINT level);
  // Sends the rectangle of the level (already in memory) up to GL.
  void upload(UINT face, UINT level, const RECT& rect);
  // Sends the rectangle up from elsewhere: `first` is its first texel (its
  // first block for block formats), rows `pitch` bytes apart.
  void uploadFrom(UINT face, UINT level, const RECT& rect, const uint8_t* first, unsigned pitch);
  DWORD setLod(DWORD lod);
  DWORD lod() const { return lod_; }
  void generateMipmaps();

 private:
  struct Lock {
    bool locked = false;
    bool readOnly = false;
    RECT rect{};
  };
  bool cube_;
  const FormatInfo* format_;
  UINT width_;
  UINT height_;
  UINT levels_;
  DWORD usage_;
  GLuint texture_ = 0;
  DWORD lod_ = 0;
  std::vector<std::vector<uint8_t>> memory_;  // face * levels + level
  std::vector<Lock> locks_;
};

// What textures and cube textures share of IDirect3DBaseTexture9.
template <class Interface>
class TextureOf : public Counted<Interface>, public TextureStore {
 public:
  TextureOf(Device* device, bool cube, const FormatInfo& format, UINT width, UINT height,
            UINT levels, DWORD usage, D3DPOOL pool)
      : TextureStore(device, static_cast<Interface*>(this), cube, format, width, height, levels,
                     usage, pool) {}
  HRESULT GetDevice(IDirect3DDevice9** device) override { return HandOutDevice(device_, device); }
  D3DRESOURCETYPE GetType() override { return cube() ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE; }
  DWORD SetLOD(DWORD lodNew) override { return setLod(lodNew); }
  DWORD GetLOD() override { return lod(); }
  DWORD GetLevelCount() override { return levelCount(); }
  HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override {
    return filter == D3DTEXF_NONE ? D3DERR_INVALIDCALL : D3D_OK;
  }
  D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override { return D3DTEXF_LINEAR; }
  void GenerateMipSubLevels() override { generateMipmaps(); }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override {
    return levelDesc(level, desc);
  }
};

class Texture final : public TextureOf<IDirect3DTexture9> {
 public:
  Texture(Device* device, const FormatInfo& format, UINT width, UINT height, UINT levels,
          DWORD usage, D3DPOOL pool)
      : TextureOf(device, false, format, width, height, levels, usage, pool) {}
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override {
    return lock(0, level, locked, rect, flags);
  }
  HRESULT UnlockRect(UINT level) override { return unlock(0, level); }
};

class CubeTexture final : public TextureOf<IDirect3DCubeTexture9> {
 public:
  CubeTexture(Device* device, const FormatInfo& format, UINT edge, UINT levels, DWORD usage,
              D3DPOOL pool)
      : TextureOf(device, true, format, edge, edge, levels, usage, pool) {}
  HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level,
                            IDirect3DSurface9** surface) override;
  HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                   DWORD flags) override {
    return lock(face, level, locked, rect, flags);
  }
  HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override { return unlock(face, level); }
};

// The texture store behind a texture interface of the device, or null.
TextureStore* StoreOf(IDirect3DBaseTexture9* texture);

}  // namespace platform::d3d9::gl
