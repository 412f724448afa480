// The fake device's life: creation, references, reset, the swap chain and
// the resources it makes.
#include "support/d3d9_fake/fake_device.h"

namespace orvix::test::d3d9 {

void FakeDeviceHoldChild(FakeDevice* device, FakeObject* child) { device->holdChild(child); }

void FakeDeviceDropChild(FakeDevice* device, FakeObject* child) { device->dropChild(child); }

// The null test comes before the AddRef, so a refused call leaves no reference behind. On success
// the caller owns one reference and must release it.
HRESULT FakeDeviceGet(FakeDevice* device, IDirect3DDevice9** result) {
  if (result == nullptr) return D3DERR_INVALIDCALL;
  device->AddRef();
  *result = device;
  return D3D_OK;
}

// Starts with the one reference of publicRefs_, which belongs to the caller. The base is built
// first, so the world parameter is still valid for registerObject and is moved into world_ only
// afterwards. makeSwapChain runs in the body because it reads present_ and desktop_ and hands out
// world_ and this.
FakeDevice::FakeDevice(std::shared_ptr<FakeD3D9World> world, IDirect3D9* direct3d, UINT adapter,
                       D3DDEVTYPE type, DWORD behavior, const D3DPRESENT_PARAMETERS& parameters,
                       const D3DCAPS9& caps, const D3DDISPLAYMODE& desktop)
    : FakeObject(world->registerObject("Device"), nullptr),
      world_(std::move(world)),
      direct3d_(direct3d),
      adapter_(adapter),
      type_(type),
      behavior_(behavior),
      present_(parameters),
      caps_(caps),
      desktop_(desktop) {
  direct3d_->AddRef();
  makeSwapChain();
}

// The reference on the IDirect3D9 goes here and not in Release, so that object outlives a device
// which is kept only for leftover children.
FakeDevice::~FakeDevice() { direct3d_->Release(); }

ULONG FakeDevice::AddRef() {
  Lock lock(world_->mutex);
  return ++publicRefs_;
}

// The last public reference ends the device for its callers, but its memory stays while children_
// holds anything. With two textures left over, two breaches are logged and the second dropChild
// deletes the device.
ULONG FakeDevice::Release() {
  std::unique_lock<std::recursive_mutex> lock(world_->mutex);
  const ULONG left = --publicRefs_;
  if (left != 0) return left;
  world_->enter("ReleaseDevice", FakeObjectName(this));
  // The bindings and the device's own surfaces go before the leak check, so the references the
  // device holds itself don't keep an object in children_. released_ is still false here, so a
  // dropChild during these steps can't delete the device midway.
  releaseBindings();
  if (backBuffer_) backBuffer_->Release();
  if (autoDepth_) autoDepth_->Release();
  backBuffer_ = autoDepth_ = nullptr;
  // The set is ordered by pointer, so the breaches don't follow the order of creation.
  for (FakeObject* child : children_) {
    world_->violation("alive at the device's release: " + world_->live[child->fakeId()] + " #" +
                      std::to_string(child->fakeId()));
  }
  world_->unregisterObject(fakeId());
  released_ = true;
  const bool last = children_.empty();
  // The mutex belongs to the world, which this device may be the last to hold. It must be unlocked
  // before delete this, and the decision is kept in a local taken under the lock.
  lock.unlock();
  if (last) delete this;
  return 0;
}

void FakeDevice::holdChild(FakeObject* child) {
  Lock lock(world_->mutex);
  children_.insert(child);
}

// Only a device whose public references are gone is deleted here, by the child that leaves last. A
// caller must not touch the device after this returns.
void FakeDevice::dropChild(FakeObject* child) {
  std::unique_lock<std::recursive_mutex> lock(world_->mutex);
  children_.erase(child);
  const bool last = released_ && children_.empty();
  lock.unlock();
  if (last) delete this;
}

// Null counts as this device's, so a caller that needs an object must test for null itself. A
// non-null object with a null fake comes from another implementation and is a breach. It takes no
// lock, so the world's mutex must be held already.
bool FakeDevice::mine(const void* object, const FakeObject* fake, const char* method) {
  if (object == nullptr || (fake != nullptr && fake->owner() == this)) return true;
  world_->violation(std::string(method) + ": an object of another device");
  return false;
}

// Zero fields are filled in from the desktop mode and kept in present_: 0 x 0 on a 1024 x 768
// desktop gives a 1024 x 768 back buffer. The old surface pointers are overwritten without a
// release, so they must be released beforehand.
void FakeDevice::makeSwapChain() {
  if (present_.BackBufferWidth == 0) present_.BackBufferWidth = desktop_.Width;
  if (present_.BackBufferHeight == 0) present_.BackBufferHeight = desktop_.Height;
  if (present_.BackBufferFormat == D3DFMT_UNKNOWN) present_.BackBufferFormat = desktop_.Format;
  if (present_.BackBufferCount == 0) present_.BackBufferCount = 1;
  const UINT width = present_.BackBufferWidth;
  const UINT height = present_.BackBufferHeight;
  // One surface stands for the whole chain, whatever BackBufferCount says.
  backBuffer_ = new FakeSurface(
      world_, this, std::make_shared<FakeLevel>(present_.BackBufferFormat, width, height),
      {D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT}, nullptr, true);
  if (present_.EnableAutoDepthStencil) {
    autoDepth_ = new FakeSurface(
        world_, this, std::make_shared<FakeLevel>(present_.AutoDepthStencilFormat, width, height),
        {D3DUSAGE_DEPTHSTENCIL, D3DPOOL_DEFAULT}, nullptr, true);
  }
  // Each slot takes its own reference beside the one in backBuffer_ or autoDepth_, so binding
  // another target doesn't end the surface. Without automatic depth, autoDepth_ is null and the
  // slot is emptied.
  rebind(renderTarget_, static_cast<IDirect3DSurface9*>(backBuffer_));
  rebind(depthStencil_, static_cast<IDirect3DSurface9*>(autoDepth_));
  viewport_ = D3DVIEWPORT9{0, 0, width, height, 0.0f, 1.0f};
}

// The casts give rebind its type, since T can't be deduced from a bare nullptr. Running it twice
// is harmless because empty slots are skipped.
void FakeDevice::releaseBindings() {
  for (auto& texture : textures_) rebind(texture, static_cast<IDirect3DBaseTexture9*>(nullptr));
  for (auto& stream : streams_)
    rebind(stream.buffer, static_cast<IDirect3DVertexBuffer9*>(nullptr));
  rebind(indices_, static_cast<IDirect3DIndexBuffer9*>(nullptr));
  rebind(declaration_, static_cast<IDirect3DVertexDeclaration9*>(nullptr));
  rebind(vertexShader_, static_cast<IDirect3DVertexShader9*>(nullptr));
  rebind(pixelShader_, static_cast<IDirect3DPixelShader9*>(nullptr));
  rebind(renderTarget_, static_cast<IDirect3DSurface9*>(nullptr));
  rebind(depthStencil_, static_cast<IDirect3DSurface9*>(nullptr));
  rebind(cursor_, static_cast<IDirect3DSurface9*>(nullptr));
}

// The viewport is left to makeSwapChain, which must follow. The cursor's bitmap is dropped, but
// cursorShown_ keeps its value.
void FakeDevice::resetState() {
  releaseBindings();
  renderStates_.clear();
  transforms_.clear();
  inScene_ = false;
}

HRESULT FakeDevice::TestCooperativeLevel() {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("TestCooperativeLevel", "")) return *injected;
  return D3D_OK;
}

// A fixed 268435456 bytes (256 x 1048576), which resources don't reduce.
UINT FakeDevice::GetAvailableTextureMem() { return 256u << 20; }

HRESULT FakeDevice::GetDirect3D(IDirect3D9** direct3d) {
  if (direct3d == nullptr) return D3DERR_INVALIDCALL;
  direct3d_->AddRef();
  *direct3d = direct3d_;
  return D3D_OK;
}

HRESULT FakeDevice::GetDeviceCaps(D3DCAPS9* caps) {
  if (caps == nullptr) return D3DERR_INVALIDCALL;
  *caps = caps_;
  return D3D_OK;
}

// Reports the desktop mode given at creation, whatever size the back buffer has. Only swap chain 0
// exists.
HRESULT FakeDevice::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
  if (mode == nullptr || swapChain != 0) return D3DERR_INVALIDCALL;
  *mode = desktop_;
  return D3D_OK;
}

HRESULT FakeDevice::Reset(D3DPRESENT_PARAMETERS* parameters) {
  Lock lock(world_->mutex);
  // Null is refused before enter because the log entry reads the fields, so such a call isn't
  // logged.
  if (parameters == nullptr) return D3DERR_INVALIDCALL;
  if (auto injected = world_->enter(
          "Reset", FakeArgs(parameters->BackBufferWidth, parameters->BackBufferHeight,
                            parameters->BackBufferFormat, parameters->Windowed,
                            parameters->MultiSampleType, parameters->PresentationInterval))) {
    return *injected;
  }
  // All blocking children are gathered into one breach before anything changes. A refused Reset
  // therefore leaves bindings, states and swap chain as they were.
  std::string blocking;
  for (FakeObject* child : children_) {
    if (child->blocksReset()) {
      blocking += " " + world_->live[child->fakeId()] + " #" + std::to_string(child->fakeId());
    }
  }
  if (!blocking.empty()) {
    world_->violation("Reset while default-pool resources live:" + blocking);
    return D3DERR_INVALIDCALL;
  }
  resetState();
  if (backBuffer_) backBuffer_->Release();
  if (autoDepth_) autoDepth_->Release();
  backBuffer_ = autoDepth_ = nullptr;
  // makeSwapChain fills the zero fields of this copy, and the caller then gets the completed
  // values back through parameters.
  present_ = *parameters;
  makeSwapChain();
  *parameters = present_;
  return D3D_OK;
}

HRESULT FakeDevice::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                            const void* dirtyRegion) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("Present", "")) return *injected;
  // This breach is only logged; the call still succeeds.
  if (inScene_) world_->violation("Present inside BeginScene/EndScene");
  return D3D_OK;
}

HRESULT FakeDevice::GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                  IDirect3DSurface9** surface) {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("GetBackBuffer", FakeArgs(swapChain, backBuffer, type))) {
    return *injected;
  }
  // With a count of 2, indices 0 and 1 pass and both give the same surface, while 2 is refused.
  if (surface == nullptr || swapChain != 0 || backBuffer >= present_.BackBufferCount) {
    return D3DERR_INVALIDCALL;
  }
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return D3D_OK;
}

HRESULT FakeDevice::BeginScene() {
  Lock lock(world_->mutex);
  // An injected failure returns before inScene_ is set, so a following EndScene counts as one
  // without a scene.
  if (auto injected = world_->enter("BeginScene", "")) return *injected;
  if (inScene_) {
    world_->violation("BeginScene inside a scene");
    return D3DERR_INVALIDCALL;
  }
  inScene_ = true;
  return D3D_OK;
}

HRESULT FakeDevice::EndScene() {
  Lock lock(world_->mutex);
  if (auto injected = world_->enter("EndScene", "")) return *injected;
  if (!inScene_) {
    world_->violation("EndScene without BeginScene");
    return D3DERR_INVALIDCALL;
  }
  inScene_ = false;
  return D3D_OK;
}

HRESULT FakeDevice::SetCursorProperties(UINT xHotSpot, UINT yHotSpot,
                                        IDirect3DSurface9* cursorBitmap) {
  Lock lock(world_->mutex);
  auto* fake = dynamic_cast<FakeSurface*>(cursorBitmap);
  if (auto injected = world_->enter("SetCursorProperties",
                                    FakeArgs(xHotSpot, yHotSpot, FakeObjectName(cursorBitmap)))) {
    return *injected;
  }
  // mine lets null through, hence the separate test. Past this point fake can't be null.
  if (cursorBitmap == nullptr || !mine(cursorBitmap, fake, "SetCursorProperties")) {
    return D3DERR_INVALIDCALL;
  }
  if (fake->level().format() != D3DFMT_A8R8G8B8) {
    world_->violation("SetCursorProperties: the cursor is not A8R8G8B8");
    return D3DERR_INVALIDCALL;
  }
  rebind(cursor_, cursorBitmap);
  return D3D_OK;
}

void FakeDevice::SetCursorPosition(int x, int y, DWORD flags) {
  Lock lock(world_->mutex);
  // There is no HRESULT to return, so an injected answer has no effect here.
  world_->enter("SetCursorPosition", FakeArgs(x, y, flags));
}

BOOL FakeDevice::ShowCursor(BOOL show) {
  Lock lock(world_->mutex);
  world_->enter("ShowCursor", FakeArgs(show));
  // The first ShowCursor(TRUE) returns FALSE, the starting value of cursorShown_.
  const BOOL previous = cursorShown_;
  cursorShown_ = show;
  return previous;
}

}  // namespace orvix::test::d3d9
