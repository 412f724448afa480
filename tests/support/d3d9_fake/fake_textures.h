#pragma once
// Surfaces, textures and cube textures of the fake: level chains in CPU
// memory with the lock rules of their pool and usage.
#include <memory>
#include <string>
#include <vector>

#include "support/d3d9_fake/fake_objects.h"

namespace orvix::test::d3d9 {

// What a resource was made with.
struct FakeResourceKind {
  DWORD usage = 0;
  D3DPOOL pool = D3DPOOL_MANAGED;
};

class FakeSurface final : public FakeRefObject<IDirect3DSurface9> {
 public:
  // container: the texture the level belongs to (a reference is held), or
  // null. deviceOwned: the back buffer or the automatic depth surface,
  // released by the device itself.
  FakeSurface(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner,
              std::shared_ptr<FakeLevel> level, FakeResourceKind kind, IUnknown* container,
              bool deviceOwned);
  ~FakeSurface() override;

  HRESULT GetDevice(IDirect3DDevice9** device) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_SURFACE; }
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;
  bool blocksReset() const override;

  FakeLevel& level() { return *level_; }
  const FakeResourceKind& kind() const { return kind_; }

 private:
  std::shared_ptr<FakeLevel> level_;
  FakeResourceKind kind_;
  IUnknown* container_;
  bool deviceOwned_;
};

// The parts shared by plain and cube textures.
class FakeTextureState {
 public:
  FakeTextureState(D3DFORMAT format, FakeResourceKind kind, uint32_t levelCount)
      : format_(format), kind_(kind), levelCount_(levelCount) {}

  D3DFORMAT format() const { return format_; }
  const FakeResourceKind& kind() const { return kind_; }
  // The levels the caller sees: 1 for a texture that makes its own mipmaps.
  uint32_t visibleLevels() const {
    return (kind_.usage & D3DUSAGE_AUTOGENMIPMAP) ? 1 : levelCount_;
  }

 protected:
  // Checks a lock of this resource's level against its pool and usage.
  bool lockAllowed(FakeD3D9World& world, const std::string& what, DWORD flags) const;
  // SetLOD and GenerateMipSubLevels of both kinds, recorded under name.
  DWORD setLod(FakeD3D9World& world, const std::string& name, DWORD lodNew);
  void generateMipSubLevels(FakeD3D9World& world, const std::string& name);

  D3DFORMAT format_;
  FakeResourceKind kind_;
  uint32_t levelCount_;
  DWORD lod_ = 0;
  D3DTEXTUREFILTERTYPE autoGenFilter_ = D3DTEXF_LINEAR;
};

class FakeTexture final : public FakeRefObject<IDirect3DTexture9>, public FakeTextureState {
 public:
  FakeTexture(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner, D3DFORMAT format,
              uint32_t width, uint32_t height, uint32_t levels, FakeResourceKind kind);

  HRESULT GetDevice(IDirect3DDevice9** device) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD SetLOD(DWORD lodNew) override;
  DWORD GetLOD() override;
  DWORD GetLevelCount() override;
  HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override;
  D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override;
  void GenerateMipSubLevels() override;
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;
  bool blocksReset() const override { return kind_.pool == D3DPOOL_DEFAULT; }

  FakeLevel* level(uint32_t index) { return index < chain_.size() ? chain_[index].get() : nullptr; }
  uint32_t storedLevels() const { return static_cast<uint32_t>(chain_.size()); }

 private:
  std::string levelName(UINT level) const;
  std::vector<std::shared_ptr<FakeLevel>> chain_;
};

class FakeCubeTexture final : public FakeRefObject<IDirect3DCubeTexture9>, public FakeTextureState {
 public:
  FakeCubeTexture(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner, D3DFORMAT format,
                  uint32_t edge, uint32_t levels, FakeResourceKind kind);

  HRESULT GetDevice(IDirect3DDevice9** device) override;
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
  DWORD SetLOD(DWORD lodNew) override;
  DWORD GetLOD() override;
  DWORD GetLevelCount() override;
  HRESULT SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) override;
  D3DTEXTUREFILTERTYPE GetAutoGenFilterType() override;
  void GenerateMipSubLevels() override;
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level,
                            IDirect3DSurface9** surface) override;
  HRESULT LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked, const RECT* rect,
                   DWORD flags) override;
  HRESULT UnlockRect(D3DCUBEMAP_FACES face, UINT level) override;
  bool blocksReset() const override { return kind_.pool == D3DPOOL_DEFAULT; }

  FakeLevel* level(uint32_t face, uint32_t index) {
    return face < 6 && index < faces_[face].size() ? faces_[face][index].get() : nullptr;
  }
  uint32_t storedLevels() const { return static_cast<uint32_t>(faces_[0].size()); }

 private:
  std::string levelName(UINT face, UINT level) const;
  std::vector<std::shared_ptr<FakeLevel>> faces_[6];
};

}  // namespace orvix::test::d3d9
