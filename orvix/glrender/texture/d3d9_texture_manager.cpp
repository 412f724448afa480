// The Direct3D 9 texture manager: stage bindings, sampler-state cache,
// in-memory creation and the device events.
#include "texture/d3d9_texture_manager.h"

#include "d3d9_device/d3d9_device.h"
#include "orvix/glrender/texture_flags.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"
#include "texture/d3d9_formats.h"
#include "texture/d3d9_texture.h"

namespace orvix::glrender {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Binds textures to the device's stages, sets their sampler states and creates and registers
// textures by name. The setters compare a request with a per-stage cache and call the device when
// it differs, so the cache must match what the device holds; OnReset writes both afresh. The
// creators return a texture already registered under the name, or make an object by class name,
// register it and start its upload or load. Device events are passed on to the registered
// textures. OnReset also chooses the default filters, which later SetTextureFilter calls put in
// place of non-point requests.
DWORD gDefaultMinFilter = D3DTEXF_POINT;
DWORD gDefaultMagFilter = D3DTEXF_POINT;
DWORD gDefaultMipFilter = D3DTEXF_NONE;
// OnReset asks for at least 2 before it picks linear filters and at least 3 for anisotropic ones.
int gTextureFilterQuality = 3;
// A value of 1 or less keeps OnReset from choosing anisotropic filters, whatever the quality.
DWORD gMaxAnisotropy = 16;

// Indexed by engine filter mode 0 to 6 and shared by the min, mag and mip targets: 0, 2 and 4 are
// point, 1, 3 and 5 linear, 6 anisotropic. SetTextureFilter's range check must match its length.
constexpr DWORD kFilterModes[] = {D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_POINT,      D3DTEXF_LINEAR,
                                  D3DTEXF_POINT, D3DTEXF_LINEAR, D3DTEXF_ANISOTROPIC};
// Indexed by wrap mode 0 to 4, the range SetTextureWrapping accepts; modes 1 and 2 both clamp.
constexpr DWORD kWrapModes[] = {D3DTADDRESS_WRAP, D3DTADDRESS_CLAMP, D3DTADDRESS_CLAMP,
                                D3DTADDRESS_BORDER, D3DTADDRESS_MIRROR};

}  // namespace

DWORD ID3D9TextureManager::DefaultMinFilter() { return gDefaultMinFilter; }
DWORD ID3D9TextureManager::DefaultMagFilter() { return gDefaultMagFilter; }
DWORD ID3D9TextureManager::DefaultMipFilter() { return gDefaultMipFilter; }

ID3D9TextureManager::ID3D9TextureManager(ID3D9Device* device)
    : ITextureManager(device), d3dDevice_(device) {
  // These are Direct3D's own initial sampler states, so the cache agrees with a new device before
  // the first OnReset.
  for (int stage = 0; stage < kStages; ++stage) {
    minFilters_[stage] = D3DTEXF_POINT;
    magFilters_[stage] = D3DTEXF_POINT;
    mipFilters_[stage] = D3DTEXF_NONE;
    maxAnisotropy_[stage] = 1;
    for (DWORD& mode : addressModes_[stage]) mode = D3DTADDRESS_WRAP;
  }
}

ID3D9TextureManager::~ID3D9TextureManager() {
  // Textures are reference counted and may outlive the manager, so their pointers to it are
  // cleared first. This must come before RemoveAllTextures, after which the list no longer reaches
  // them.
  for (AutoRef<ITexture>& texture : RegisteredTextures()) {
    if (auto* flat = dynamic_cast<ID3D9Texture*>(texture.get())) flat->ForgetManager();
    if (auto* cube = dynamic_cast<ID3D9CubeTexture*>(texture.get())) cube->ForgetManager();
  }
  RemoveAllTextures();
}

IDirect3DDevice9* ID3D9TextureManager::Device() const {
  return d3dDevice_ != nullptr ? d3dDevice_->D3DDevice() : nullptr;
}

void ID3D9TextureManager::ActivateTextureLayer(int layer) {
  // The per-stage arrays are indexed by the active layer without a further check, so an invalid
  // layer is refused and the earlier one stays active.
  if (layer < 0 || layer >= kStages) {
    LogInfo("[ID3D9TextureManager::ActivateTextureLayer] Invalid texture layer: %d.\n", layer);
    return;
  }
  activeLayer_ = layer;
}

void ID3D9TextureManager::BindTexture(ITexture* texture) {
  const int stage = GetActiveTextureLayer();
  if (texture == nullptr) {
    if (bound_[stage] == nullptr) return;
    if (IDirect3DDevice9* device = Device()) device->SetTexture(static_cast<DWORD>(stage), nullptr);
    bound_[stage] = nullptr;
    return;
  }
  // The same texture on the same stage costs no device call. This relies on bound_ being cleared
  // whenever the device loses its bindings, as OnReset does.
  if (bound_[stage] == texture) return;
  // bound_ holds plain pointers that keep no texture alive; RemoveTexture takes them out before a
  // texture leaves the manager.
  bound_[stage] = texture;
  texture->Bind();
}

AutoRef<ITexture> ID3D9TextureManager::GetBoundTexture(int layer) {
  if (layer < 0 || layer >= kStages) return nullptr;
  return AutoRef<ITexture>(bound_[layer]);
}

bool ID3D9TextureManager::RemoveTexture(ITexture* texture) {
  // A texture can be bound to several stages, so the whole array is searched. A pointer left
  // behind could equal the address of a texture created later, and BindTexture would then skip
  // binding that one.
  for (ITexture*& bound : bound_)
    if (bound == texture) bound = nullptr;
  return ITextureManager::RemoveTexture(texture);
}

void ID3D9TextureManager::SetTextureFilter(ITexture*, int target, int mode) {
  const int stage = GetActiveTextureLayer();
  // A mode outside 0 to 6 counts as linear and is not reported.
  const DWORD value = mode >= 0 && mode <= 6 ? kFilterModes[mode] : D3DTEXF_LINEAR;
  DWORD* cache = nullptr;
  D3DSAMPLERSTATETYPE type;
  DWORD wanted = value;
  switch (target) {
    case 0:
      cache = &minFilters_[stage];
      type = D3DSAMP_MINFILTER;
      // Any filter but point is replaced by the default OnReset chose. Mode 1 asks for linear, yet
      // ends as anisotropic when that is the default, and as point while the default is still its
      // initial value.
      if (value != D3DTEXF_POINT) wanted = gDefaultMinFilter;
      break;
    case 1:
      cache = &magFilters_[stage];
      type = D3DSAMP_MAGFILTER;
      if (value != D3DTEXF_POINT) wanted = gDefaultMagFilter;
      break;
    case 2:
      // The mip filter has no such replacement and takes the table's value directly.
      cache = &mipFilters_[stage];
      type = D3DSAMP_MIPFILTER;
      break;
    default: LogInfo("ID3D9TextureManager::SetTextureFilter , Error type\n"); return;
  }
  // The comparison uses the replaced value, since that is what the cache stores; comparing the
  // requested one would repeat the device call for a linear request that became anisotropic.
  if (*cache == wanted) return;
  *cache = wanted;
  if (IDirect3DDevice9* device = Device()) device->SetSamplerState(stage, type, wanted);
}

void ID3D9TextureManager::SetTextureWrapping(ITexture*, int axis, int mode) {
  if (mode < 0 || mode > 4) {
    LogInfo("[ID3D9TextureManager::SetTextureWrapping] Undone Wrap mode\n");
    return;
  }
  const int stage = GetActiveTextureLayer();
  // An axis other than 1 (V) or 2 (W) is taken as U.
  const int index = axis == 1 ? 1 : axis == 2 ? 2 : 0;
  static constexpr D3DSAMPLERSTATETYPE kAxes[3] = {D3DSAMP_ADDRESSU, D3DSAMP_ADDRESSV,
                                                   D3DSAMP_ADDRESSW};
  if (addressModes_[stage][index] == kWrapModes[mode]) return;
  addressModes_[stage][index] = kWrapModes[mode];
  // Without a device the mode stays in the cache, and OnReset sends it on later.
  if (IDirect3DDevice9* device = Device()) {
    device->SetSamplerState(stage, kAxes[index], kWrapModes[mode]);
  }
}

AutoRef<ITexture> ID3D9TextureManager::AllocateTexture(const void* data, int width, int height,
                                                       int depth, int format, uint32_t flags,
                                                       const char* name) {
  if (name == nullptr) {
    LogInfo("[ID3D9TextureManager::AllocateTexture] Invalid texture name: 0x%08X.\n", 0u);
    return nullptr;
  }
  // The existing texture comes back unchanged: the size, format and data of this call are ignored.
  if (AutoRef<ITexture> found = FindTexture(name)) {
    LogInfo("[ID3D9TextureManager::AllocateTexture] Texture(%s) already allocated.\n", name);
    return found;
  }
  const D3DFORMAT d3dFormat = GetD3DFormat(format);
  // An unknown format is refused here because there is no file to take one from, unlike in the
  // loading methods.
  if (d3dFormat == D3DFMT_UNKNOWN) return nullptr;
  if (depth != 0 && depth != 1) {
    LogInfo("ID3D9TextureManager::AllocateTexture , not support 3D or cube texture now !\n");
    return nullptr;
  }
  if (width <= 0 || height <= 0) return nullptr;
  flags = ApplyTextureFlagOverrides(flags);
  AutoRef<ITexture> texture;
  // A cube is made when TEXTURE_CUBEMAP is set and TEXTURE_2D is not; with both set the texture is
  // flat.
  if (flags == 0 || (flags & TEXTURE_2D) != 0 || (flags & TEXTURE_CUBEMAP) == 0) {
    AutoRef<ID3D9Texture> flat(q5Kernel_CreateObject("ID3D9Texture"));
    if (!flat) {
      LogError("[ID3D9TextureManager] Texture class ID3D9Texture is not registered.\n");
      return nullptr;
    }
    flat->InitTexture(d3dDevice_, this, flags, name, static_cast<uint32_t>(width),
                      static_cast<uint32_t>(height), d3dFormat, ID3D9Texture::kManaged);
    texture = flat;
  } else {
    AutoRef<ID3D9CubeTexture> cube(q5Kernel_CreateObject("ID3D9CubeTexture"));
    if (!cube) {
      LogError("[ID3D9TextureManager] Texture class ID3D9CubeTexture is not registered.\n");
      return nullptr;
    }
    // The faces are square, so the width alone gives the edge.
    cube->InitCubeTexture(d3dDevice_, this, flags, name, static_cast<uint32_t>(width), d3dFormat,
                          ID3D9Texture::kManaged);
    texture = cube;
  }
  InsertTexture(texture.get());
  // With null data the texture is registered and returned without an upload.
  if (data != nullptr) texture->UpdateTexImage(data, 0, 0, 0, width, height, 0, format);
  return texture;
}

AutoRef<ITexture> ID3D9TextureManager::AllocateTextureFromFile(const char* name, const char* file,
                                                               int format, uint32_t flags,
                                                               uint32_t loadValue) {
  if (name == nullptr || file == nullptr) {
    LogInfo("[ID3D9TextureManager::AllocateTexture] Invalid texture name or filename: 0x%08X.\n",
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(name)));
    return nullptr;
  }
  if (AutoRef<ITexture> found = FindTexture(name)) return found;
  // D3DFMT_UNKNOWN may pass on from here: the load then chooses the format from the file and the
  // flags.
  const D3DFORMAT d3dFormat = GetD3DFormat(format);
  flags = ApplyTextureFlagOverrides(flags);
  if (flags & TEXTURE_CUBEMAP) {
    LogInfo("Alloc cube texture is not supported now\n");
    return nullptr;
  }
  AutoRef<ID3D9Texture> texture(q5Kernel_CreateObject("ID3D9Texture"));
  if (!texture) return nullptr;
  // The load value is set first because InitTextureFromFile starts the load, here at once and not
  // queued.
  texture->SetLoadValue(loadValue);
  InsertTexture(texture.get());
  texture->InitTextureFromFile(d3dDevice_, this, flags | TEXTURE_2D, name, file, false, d3dFormat);
  return AutoRef<ITexture>(texture);
}

AutoRef<ITexture> ID3D9TextureManager::LoadTexture(const char* name,
                                                   const TextureLoadParams* params) {
  if (AutoRef<ITexture> found = FindTexture(name)) return found;
  if (name == nullptr || params == nullptr || !params->files || params->files->file.empty()) {
    return nullptr;
  }
  // A missing kind counts as 2D. Kind 0 is 1D, 2 and 3 are refused, and other values are treated
  // as 2D.
  const int32_t kind = params->kind.value_or(1);
  if (kind == 2) {
    LogError("ID3D9TextureManager, 3D Texture is not supported now\n");
    return nullptr;
  }
  if (kind == 3) {
    LogInfo("Alloc cube texture is not supported now\n");
    return nullptr;
  }
  uint32_t flags = kind == 0 ? TEXTURE_1D : TEXTURE_2D;
  if (params->option(TEXOPT_NOMIPMAP)) flags |= TEXTURE_NOMIPMAP;
  if (params->option(TEXOPT_COMPRESSED)) flags |= TEXTURE_COMPRESSED;
  if (params->option(TEXOPT_NORMALMAP)) flags |= TEXTURE_NORMALMAP;
  flags = ApplyTextureFlagOverrides(flags);
  AutoRef<ID3D9Texture> texture(q5Kernel_CreateObject("ID3D9Texture"));
  if (!texture) return nullptr;
  texture->SetLoadValue(params->extra);
  InsertTexture(texture.get());
  // This load is queued, so the caller may receive the texture before its size and Direct3D object
  // are set.
  texture->InitTextureFromFile(d3dDevice_, this, flags, name, params->files->file.c_str(), true,
                               GetD3DFormat(params->files->pixelFormat));
  return AutoRef<ITexture>(texture);
}

void ID3D9TextureManager::SetTextureLOD(int lod) {
  // This reaches the textures registered now; those loaded later pick up the device's LOD value in
  // FinishFromFile.
  for (AutoRef<ITexture>& texture : RegisteredTextures()) texture->SetLOD(lod);
}

template <typename Event>
void ID3D9TextureManager::ForEachTexture(Event event) {
  for (AutoRef<ITexture>& texture : RegisteredTextures()) {
    // ITexture and ID3D9Object are separate bases of the texture classes, so crossing from one to
    // the other needs dynamic_cast. A texture that is no ID3D9Object is skipped.
    if (auto* object = dynamic_cast<ID3D9Object*>(texture.get())) event(*object);
  }
}

void ID3D9TextureManager::OnLostDevice() {
  ForEachTexture([](ID3D9Object& texture) { texture.OnLostDevice(); });
}

void ID3D9TextureManager::OnDestroyDevice() {
  ForEachTexture([](ID3D9Object& texture) { texture.OnDestroyDevice(); });
}

void ID3D9TextureManager::ReleaseDeviceObjects() {
  // The device objects go before the list is emptied, because a texture still referenced elsewhere
  // would otherwise keep its own.
  ForEachTexture([](ID3D9Object& texture) { texture.ReleaseDeviceObjects(); });
  RemoveAllTextures();
}

HRESULT ID3D9TextureManager::OnCreate() {
  ForEachTexture([](ID3D9Object& texture) { texture.OnCreate(); });
  return D3D_OK;
}

HRESULT ID3D9TextureManager::OnAlloc() {
  ForEachTexture([](ID3D9Object& texture) { texture.OnAlloc(); });
  return D3D_OK;
}

int ID3D9TextureManager::TextureFilterQuality() { return gTextureFilterQuality; }
// The new quality takes effect at the next OnReset, where the default filters are chosen.
void ID3D9TextureManager::SetTextureFilterQuality(int quality) { gTextureFilterQuality = quality; }
DWORD ID3D9TextureManager::MaxAnisotropy() { return gMaxAnisotropy; }
void ID3D9TextureManager::SetMaxAnisotropy(DWORD anisotropy) { gMaxAnisotropy = anisotropy; }

HRESULT ID3D9TextureManager::OnReset() {
  // The textures are restored even without a device pointer; the sampler work below needs one and
  // is then left out, with the caches unchanged.
  ForEachTexture([](ID3D9Object& texture) { texture.OnReset(); });
  IDirect3DDevice9* device = Device();
  if (device == nullptr) return D3D_OK;
  D3DCAPS9 caps{};
  device->GetDeviceCaps(&caps);
  const DWORD filters = caps.TextureFilterCaps;
  const int q = gTextureFilterQuality;
  if ((filters & D3DPTFILTERCAPS_MIPFLINEAR) && q >= 2) gDefaultMipFilter = D3DTEXF_LINEAR;
  // Records that magnification became anisotropic, so the linear test after the branches does not
  // overwrite it.
  bool magChosen = false;
  // Min and mag are judged apart. At quality 3 and anisotropy 16, a device with anisotropic min
  // but only linear mag gets anisotropic and linear; at quality 2 both become linear where
  // supported. At quality 1 the defaults keep their earlier values.
  if (gMaxAnisotropy > 1) {
    if ((filters & D3DPTFILTERCAPS_MINFANISOTROPIC) && q >= 3) {
      gDefaultMinFilter = D3DTEXF_ANISOTROPIC;
    } else if ((filters & D3DPTFILTERCAPS_MINFLINEAR) && q >= 2) {
      gDefaultMinFilter = D3DTEXF_LINEAR;
    }
    if ((filters & D3DPTFILTERCAPS_MAGFANISOTROPIC) && q >= 3) {
      gDefaultMagFilter = D3DTEXF_ANISOTROPIC;
      magChosen = true;
    }
  } else if ((filters & D3DPTFILTERCAPS_MINFLINEAR) && q >= 2) {
    gDefaultMinFilter = D3DTEXF_LINEAR;
  }
  if (!magChosen && (filters & D3DPTFILTERCAPS_MAGFLINEAR) && q >= 2) {
    gDefaultMagFilter = D3DTEXF_LINEAR;
  }
  // A reset returns the device's sampler states to their initial values, so they are written again
  // for all stages. Address modes come back from the cache, while filters take the new defaults
  // and not the stage's earlier choice.
  for (int stage = 0; stage < kStages; ++stage) {
    minFilters_[stage] = gDefaultMinFilter;
    magFilters_[stage] = gDefaultMagFilter;
    mipFilters_[stage] = gDefaultMipFilter;
    maxAnisotropy_[stage] = gMaxAnisotropy;
    const DWORD s = static_cast<DWORD>(stage);
    device->SetSamplerState(s, D3DSAMP_ADDRESSU, addressModes_[stage][0]);
    device->SetSamplerState(s, D3DSAMP_ADDRESSV, addressModes_[stage][1]);
    device->SetSamplerState(s, D3DSAMP_ADDRESSW, addressModes_[stage][2]);
    device->SetSamplerState(s, D3DSAMP_MINFILTER, gDefaultMinFilter);
    device->SetSamplerState(s, D3DSAMP_MAGFILTER, gDefaultMagFilter);
    device->SetSamplerState(s, D3DSAMP_MIPFILTER, gDefaultMipFilter);
    device->SetSamplerState(s, D3DSAMP_MAXANISOTROPY, gMaxAnisotropy);
    // The reset also dropped the texture bindings. Clearing the entry makes the next BindTexture
    // reach the device even for the texture that was bound before.
    bound_[stage] = nullptr;
  }
  return D3D_OK;
}

}  // namespace orvix::glrender
