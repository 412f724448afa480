// Surfaces, textures and cube textures of the fake.
#include "support/d3d9_fake/fake_textures.h"

#include <algorithm>

namespace orvix::test::d3d9 {
namespace {

// The initializer follows the member order of D3DSURFACE_DESC. Size and format come from the
// level, so a smaller mip reports its own dimensions, while usage and pool come from the whole
// resource.
void describe(const FakeLevel& level, const FakeResourceKind& kind, D3DRESOURCETYPE type,
              D3DSURFACE_DESC* desc) {
  *desc = D3DSURFACE_DESC{level.format(),      type, kind.usage,    kind.pool,
                          D3DMULTISAMPLE_NONE, 0,    level.width(), level.height()};
}

std::string flagsText(DWORD flags) { return std::to_string(flags); }

}  // namespace

// ---- surfaces

FakeSurface::FakeSurface(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner,
                         std::shared_ptr<FakeLevel> level, FakeResourceKind kind,
                         IUnknown* container, bool deviceOwned)
    : FakeRefObject(std::move(world), owner, "Surface", !deviceOwned),
      level_(std::move(level)),
      kind_(kind),
      container_(container),
      deviceOwned_(deviceOwned) {
  // Keeps the texture alive while a caller still holds one of its level surfaces; the destructor
  // gives this reference back.
  if (container_ != nullptr) container_->AddRef();
}

FakeSurface::~FakeSurface() {
  // May be the texture's last reference and destroy it here. The base destructor, which drops this
  // surface's hold on the device, runs only afterwards.
  if (container_ != nullptr) container_->Release();
}

HRESULT FakeSurface::GetDevice(IDirect3DDevice9** device) { return FakeDeviceGet(owner(), device); }

HRESULT FakeSurface::GetDesc(D3DSURFACE_DESC* desc) {
  if (desc == nullptr) return D3DERR_INVALIDCALL;
  describe(*level_, kind_, D3DRTYPE_SURFACE, desc);
  return D3D_OK;
}

HRESULT FakeSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  // FakeLevel expects its caller to hold the world's lock, and so does enter(); it is held until
  // the call returns.
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  const std::string what = "Surface #" + std::to_string(fakeId());
  // Recording comes before the rule checks, so a refused call still appears in the log. An
  // injected result returns at once, with no breach reported and the level not locked.
  if (auto injected = world_->enter("LockRect", FakeArgs(what, flagsText(flags)))) {
    return *injected;
  }
  // Refuses a standalone default-pool surface whose usage is set but not dynamic. One with usage 0
  // passes and stays lockable.
  if (kind_.pool == D3DPOOL_DEFAULT && container_ == nullptr && !(kind_.usage & D3DUSAGE_DYNAMIC) &&
      kind_.usage != 0) {
    world_->violation(what + ": lock of a default-pool render surface");
    return D3DERR_INVALIDCALL;
  }
  // The lock state sits in the shared level, so a lock taken through the texture also refuses a
  // second one through this surface, and the other way round.
  return level_->lock(*world_, what, locked, rect, flags);
}

HRESULT FakeSurface::UnlockRect() {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  const std::string what = "Surface #" + std::to_string(fakeId());
  // An injected result skips the level's unlock, so the level stays locked afterwards.
  if (auto injected = world_->enter("UnlockRect", what)) return *injected;
  return level_->unlock(*world_, what);
}

// A texture's level surface answers false because it holds a reference to the texture, which is
// then still live and answers for its own pool. The device's own surfaces are released by the
// device.
bool FakeSurface::blocksReset() const {
  return kind_.pool == D3DPOOL_DEFAULT && container_ == nullptr && !deviceOwned_;
}

// ---- shared texture rules

DWORD FakeTextureState::setLod(FakeD3D9World& world, const std::string& name, DWORD lodNew) {
  std::lock_guard<std::recursive_mutex> lock(world.mutex);
  world.enter("SetLOD", FakeArgs(name, lodNew));
  // Only managed textures keep a LOD. For other pools the call is logged, the answer is 0 and lod_
  // keeps its initial 0.
  if (kind_.pool != D3DPOOL_MANAGED) return 0;
  const DWORD previous = lod_;
  // Clamps to the smallest stored level: with 4 levels, a request for 9 stores 3.
  lod_ = std::min<DWORD>(lodNew, levelCount_ - 1);
  return previous;
}

// Only logs the call; the texels of the smaller levels stay as they were.
void FakeTextureState::generateMipSubLevels(FakeD3D9World& world, const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(world.mutex);
  world.enter("GenerateMipSubLevels", name);
}

// Shared gate of both LockRect methods, run before the level's own rules. It stops at the first
// breach, so a discard lock on a default-pool texture that is not dynamic reports only the pool
// rule.
bool FakeTextureState::lockAllowed(FakeD3D9World& world, const std::string& what,
                                   DWORD flags) const {
  const bool dynamic = (kind_.usage & D3DUSAGE_DYNAMIC) != 0;
  if (kind_.pool == D3DPOOL_DEFAULT && !dynamic) {
    world.violation(what + ": lock of a default-pool texture that is not dynamic");
    return false;
  }
  if ((flags & D3DLOCK_DISCARD) && !dynamic) {
    world.violation(what + ": D3DLOCK_DISCARD on a texture that is not dynamic");
    return false;
  }
  return true;
}

// ---- textures

FakeTexture::FakeTexture(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner, D3DFORMAT format,
                         uint32_t width, uint32_t height, uint32_t levels, FakeResourceKind kind)
    : FakeRefObject(std::move(world), owner, "Texture"),
      FakeTextureState(format, kind, levels),
      chain_(MakeFakeChain(format, width, height, levels)) {}

// Accepts a level out of range, because the lock methods build the name before their range check
// and use it in the breach text.
std::string FakeTexture::levelName(UINT level) const {
  return "Texture #" + std::to_string(fakeId()) + " level " + std::to_string(level);
}

HRESULT FakeTexture::GetDevice(IDirect3DDevice9** device) { return FakeDeviceGet(owner(), device); }

DWORD FakeTexture::SetLOD(DWORD lodNew) { return setLod(*world_, FakeObjectName(this), lodNew); }

DWORD FakeTexture::GetLOD() { return lod_; }

DWORD FakeTexture::GetLevelCount() { return visibleLevels(); }

HRESULT FakeTexture::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) {
  autoGenFilter_ = filter;
  return D3D_OK;
}

D3DTEXTUREFILTERTYPE FakeTexture::GetAutoGenFilterType() { return autoGenFilter_; }

void FakeTexture::GenerateMipSubLevels() { generateMipSubLevels(*world_, FakeObjectName(this)); }

// Takes no lock and logs nothing; it reads only values set at construction. The type is a surface
// because the record describes one level, not the texture.
HRESULT FakeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level >= visibleLevels() || desc == nullptr) return D3DERR_INVALIDCALL;
  describe(*chain_[level], kind_, D3DRTYPE_SURFACE, desc);
  return D3D_OK;
}

HRESULT FakeTexture::GetSurfaceLevel(UINT level, IDirect3DSurface9** surface) {
  // The mutex must be recursive: the FakeSurface constructor below takes it again to register the
  // new object.
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  if (auto injected = world_->enter("GetSurfaceLevel", FakeArgs(FakeObjectName(this), level))) {
    return *injected;
  }
  // On failure *surface is left unwritten. On success each call makes a new surface object with
  // one reference, owned by the caller; two surfaces of the same level share its texels and lock
  // state.
  if (surface == nullptr || level >= visibleLevels()) return D3DERR_INVALIDCALL;
  *surface = new FakeSurface(world_, owner(), chain_[level], kind_, this, false);
  return D3D_OK;
}

HRESULT FakeTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  const std::string what = levelName(level);
  if (auto injected = world_->enter("LockRect", FakeArgs(what, flags))) return *injected;
  // The range check must come before chain_ is indexed. An auto-mipmap texture shows one level, so
  // locking level 1 is a breach even when the chain stores it.
  if (level >= visibleLevels()) {
    world_->violation(what + ": no such level");
    return D3DERR_INVALIDCALL;
  }
  if (!lockAllowed(*world_, what, flags)) return D3DERR_INVALIDCALL;
  return chain_[level]->lock(*world_, what, locked, rect, flags);
}

HRESULT FakeTexture::UnlockRect(UINT level) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  const std::string what = levelName(level);
  if (auto injected = world_->enter("UnlockRect", what)) return *injected;
  if (level >= visibleLevels()) {
    world_->violation(what + ": no such level");
    return D3DERR_INVALIDCALL;
  }
  return chain_[level]->unlock(*world_, what);
}

// ---- cube textures

FakeCubeTexture::FakeCubeTexture(std::shared_ptr<FakeD3D9World> world, FakeDevice* owner,
                                 D3DFORMAT format, uint32_t edge, uint32_t levels,
                                 FakeResourceKind kind)
    : FakeRefObject(std::move(world), owner, "CubeTexture"),
      FakeTextureState(format, kind, levels) {
  // Each face gets its own chain of square levels, so faces share no texels.
  for (auto& face : faces_) face = MakeFakeChain(format, edge, edge, levels);
}

std::string FakeCubeTexture::levelName(UINT face, UINT level) const {
  return "CubeTexture #" + std::to_string(fakeId()) + " face " + std::to_string(face) + " level " +
         std::to_string(level);
}

HRESULT FakeCubeTexture::GetDevice(IDirect3DDevice9** device) {
  return FakeDeviceGet(owner(), device);
}

DWORD FakeCubeTexture::SetLOD(DWORD lodNew) {
  return setLod(*world_, FakeObjectName(this), lodNew);
}

DWORD FakeCubeTexture::GetLOD() { return lod_; }

DWORD FakeCubeTexture::GetLevelCount() { return visibleLevels(); }

HRESULT FakeCubeTexture::SetAutoGenFilterType(D3DTEXTUREFILTERTYPE filter) {
  autoGenFilter_ = filter;
  return D3D_OK;
}

D3DTEXTUREFILTERTYPE FakeCubeTexture::GetAutoGenFilterType() { return autoGenFilter_; }

void FakeCubeTexture::GenerateMipSubLevels() {
  generateMipSubLevels(*world_, FakeObjectName(this));
}

HRESULT FakeCubeTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level >= visibleLevels() || desc == nullptr) return D3DERR_INVALIDCALL;
  // Face 0 can answer for all six, since they are built with the same format, edge and level
  // count.
  describe(*faces_[0][level], kind_, D3DRTYPE_SURFACE, desc);
  return D3D_OK;
}

HRESULT FakeCubeTexture::GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level,
                                           IDirect3DSurface9** surface) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  // The face is logged as its number: face 2, level 0 of object 7 reads "GetCubeMapSurface(#7, 2,
  // 0)".
  if (auto injected =
          world_->enter("GetCubeMapSurface", FakeArgs(FakeObjectName(this), face, level))) {
    return *injected;
  }
  if (surface == nullptr || face > 5 || level >= visibleLevels()) return D3DERR_INVALIDCALL;
  *surface = new FakeSurface(world_, owner(), faces_[face][level], kind_, this, false);
  return D3D_OK;
}

HRESULT FakeCubeTexture::LockRect(D3DCUBEMAP_FACES face, UINT level, D3DLOCKED_RECT* locked,
                                  const RECT* rect, DWORD flags) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  const std::string what = levelName(face, level);
  if (auto injected = world_->enter("LockRect", FakeArgs(what, flags))) return *injected;
  // Guards both indexes into faces_, which has six entries.
  if (face > 5 || level >= visibleLevels()) {
    world_->violation(what + ": no such level");
    return D3DERR_INVALIDCALL;
  }
  if (!lockAllowed(*world_, what, flags)) return D3DERR_INVALIDCALL;
  // Lock state is kept per face and level, so different faces can be locked at the same time while
  // the same level of one face cannot be locked twice.
  return faces_[face][level]->lock(*world_, what, locked, rect, flags);
}

HRESULT FakeCubeTexture::UnlockRect(D3DCUBEMAP_FACES face, UINT level) {
  std::lock_guard<std::recursive_mutex> lock(world_->mutex);
  const std::string what = levelName(face, level);
  if (auto injected = world_->enter("UnlockRect", what)) return *injected;
  if (face > 5 || level >= visibleLevels()) {
    world_->violation(what + ": no such level");
    return D3DERR_INVALIDCALL;
  }
  return faces_[face][level]->unlock(*world_, what);
}

}  // namespace orvix::test::d3d9
