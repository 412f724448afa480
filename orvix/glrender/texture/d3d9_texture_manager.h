#pragma once
// The Direct3D 9 texture manager: the registry of the shared base, the
// eight texture stages' bound textures and cached sampler states, the
// creation of in-memory textures, and the device events passed to every
// registered texture.
#include "d3d9_device/d3d9_object.h"
#include "orvix/glrender/texture_manager.h"

namespace orvix::glrender {

class ID3D9Device;

class ID3D9TextureManager : public ITextureManager, public ID3D9Object {
 public:
  static constexpr int kStages = 8;

  explicit ID3D9TextureManager(ID3D9Device* device);
  ~ID3D9TextureManager() override;

  AutoRef<ITexture> AllocateTexture(const void* data, int width, int height, int depth, int format,
                                    uint32_t flags, const char* name) override;
  // A file texture queued for the resource loader (kind 1 or none; kind 0
  // is a flat texture too; 3D and cube files are refused with a line).
  AutoRef<ITexture> LoadTexture(const char* name, const TextureLoadParams* params) override;
  // A flat texture loaded from the file at once.
  AutoRef<ITexture> AllocateTextureFromFile(const char* name, const char* file, int format,
                                            uint32_t flags, uint32_t loadValue);
  void BindTexture(ITexture* texture) override;
  AutoRef<ITexture> GetBoundTexture(int layer) override;
  void SetTextureFilter(ITexture* texture, int target, int mode) override;
  void EnableAnisotropicFilter(ITexture*, bool) override {}
  void SetTextureWrapping(ITexture* texture, int axis, int mode) override;
  // Eight stages: a layer outside them is refused with a line, as the
  // OpenGL manager does.
  void ActivateTextureLayer(int layer) override;
  // Forgets a dead texture's binding as well as its name.
  bool RemoveTexture(ITexture* texture) override;

  // The device events, passed to every registered texture in name order.
  void OnLostDevice() override;
  void OnDestroyDevice() override;
  void ReleaseDeviceObjects() override;
  HRESULT OnReset() override;
  HRESULT OnCreate() override;
  HRESULT OnAlloc() override;

  ID3D9Device* D3D9Device() const { return d3dDevice_; }
  // Every registered texture gets the level of detail.
  void SetTextureLOD(int lod);

  // Process-wide defaults of the sampler filters, chosen at each reset.
  // The process's filter quality (3: anisotropic where offered, 2:
  // linear) and anisotropy (16); the device lowers them to what its
  // hardware offers, and every reset after uses them.
  static int TextureFilterQuality();
  static void SetTextureFilterQuality(int quality);
  static DWORD MaxAnisotropy();
  static void SetMaxAnisotropy(DWORD anisotropy);
  static DWORD DefaultMinFilter();
  static DWORD DefaultMagFilter();
  static DWORD DefaultMipFilter();

 private:
  IDirect3DDevice9* Device() const;
  template <typename Event>
  void ForEachTexture(Event event);

  ID3D9Device* d3dDevice_;
  DWORD minFilters_[kStages];
  DWORD magFilters_[kStages];
  DWORD mipFilters_[kStages];
  DWORD maxAnisotropy_[kStages];
  DWORD addressModes_[kStages][3];
  ITexture* bound_[kStages] = {};
};

}  // namespace orvix::glrender
