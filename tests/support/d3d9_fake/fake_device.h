/*
 * Ties the Direct3D 9 device interface to the fake's object registry, with state that the
 * creation, drawing and binding calls share. A logged call takes the world's recursive mutex,
 * passes through enter, which may answer with an injected result, then checks its arguments and
 * acts. Binding slots own a reference each, exchanged by rebind and given back by releaseBindings.
 * BeginScene and EndScene switch the flag that draws and Present look at. The device's life
 * depends on both its public references and the set of its children, and it deletes itself once
 * both are gone.
 */
#pragma once
// The device of the fake: state kept as set, resources in CPU memory,
// clears and copies on real texels, draws checked against the bound
// buffers, and every call in the world's log.
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/d3d9_fake/fake_buffers.h"
#include "support/d3d9_fake/fake_textures.h"

namespace orvix::test::d3d9 {

// The two bases serve different sides: callers hold the interface pointer, while owner checks and
// the children's bookkeeping work on FakeObject.
class FakeDevice final : public IDirect3DDevice9, public FakeObject {
 public:
  FakeDevice(std::shared_ptr<FakeD3D9World> world, IDirect3D9* direct3d, UINT adapter,
             D3DDEVTYPE type, DWORD behavior, const D3DPRESENT_PARAMETERS& parameters,
             const D3DCAPS9& caps, const D3DDISPLAYMODE& desktop);

  ULONG AddRef() override;
  // Returns the references left. At 0 the device is over for its callers even if leftover children
  // still keep its memory.
  ULONG Release() override;

  HRESULT TestCooperativeLevel() override;
  UINT GetAvailableTextureMem() override;
  HRESULT GetDirect3D(IDirect3D9** direct3d) override;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
  // The parameters go in and out: zero sizes, an unknown format and a zero count come back filled
  // in. Default-pool resources must be released first, or the call fails and changes nothing.
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                  const void* dirtyRegion) override;
  // The surface comes with a reference for the caller.
  HRESULT GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface9** surface) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;

  HRESULT SetCursorProperties(UINT xHotSpot, UINT yHotSpot,
                              IDirect3DSurface9* cursorBitmap) override;
  void SetCursorPosition(int x, int y, DWORD flags) override;
  BOOL ShowCursor(BOOL show) override;

  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture9** texture, void* sharedHandle) override;
  HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                            D3DPOOL pool, IDirect3DCubeTexture9** cubeTexture,
                            void* sharedHandle) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer9** vertexBuffer, void* sharedHandle) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer9** indexBuffer, void* sharedHandle) override;
  HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                    D3DMULTISAMPLE_TYPE multiSample, DWORD multisampleQuality,
                                    BOOL discard, IDirect3DSurface9** surface,
                                    void* sharedHandle) override;
  HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DSurface9** surface, void* sharedHandle) override;
  HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;
  HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                  IDirect3DVertexDeclaration9** declaration) override;
  HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) override;
  HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) override;

  // Copies whole surfaces only; a source rectangle or a destination point is refused.
  HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                        IDirect3DSurface9* destination, const POINT* destPoint) override;
  // Goes from system memory to the default pool, level by level, for as many levels as both
  // textures store.
  HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) override;
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                              IDirect3DSurface9* destination) override;
  // Scales by nearest texel; the filter is logged but doesn't change the result.
  HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                      IDirect3DSurface9* destination, const RECT* destRect,
                      D3DTEXTUREFILTERTYPE filter) override;

  HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* renderTarget) override;
  HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** renderTarget) override;
  HRESULT SetDepthStencilSurface(IDirect3DSurface9* depthStencil) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface9** depthStencil) override;

  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
  HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
  HRESULT SetMaterial(const D3DMATERIAL9* material) override;
  HRESULT SetLight(DWORD index, const D3DLIGHT9* light) override;
  HRESULT LightEnable(DWORD index, BOOL enable) override;
  HRESULT SetClipPlane(DWORD index, const float* plane) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
  HRESULT SetScissorRect(const RECT* rect) override;

  HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) override;
  HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData, UINT offsetInBytes,
                          UINT stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer9* indexData) override;
  HRESULT SetVertexShader(IDirect3DVertexShader9* shader) override;
  HRESULT SetVertexShaderConstantF(UINT startRegister, const float* data,
                                   UINT vector4fCount) override;
  HRESULT SetVertexShaderConstantI(UINT startRegister, const int* data,
                                   UINT vector4iCount) override;
  HRESULT SetVertexShaderConstantB(UINT startRegister, const BOOL* data, UINT boolCount) override;
  HRESULT SetPixelShader(IDirect3DPixelShader9* shader) override;
  HRESULT SetPixelShaderConstantF(UINT startRegister, const float* data,
                                  UINT vector4fCount) override;
  HRESULT SetPixelShaderConstantI(UINT startRegister, const int* data, UINT vector4iCount) override;
  HRESULT SetPixelShaderConstantB(UINT startRegister, const BOOL* data, UINT boolCount) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex,
                        UINT primitiveCount) override;
  // The vertex range is worked out from the indices themselves; minVertexIndex and numVertices are
  // only logged.
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, INT baseVertexIndex,
                               UINT minVertexIndex, UINT numVertices, UINT startIndex,
                               UINT primitiveCount) override;

  // Object bookkeeping (FakeDeviceHoldChild / FakeDeviceDropChild).
  void holdChild(FakeObject* child);
  // May delete the device, when it has been released and this was its last child.
  void dropChild(FakeObject* child);

 private:
  // Offset and stride are in bytes, so vertex i starts at offset + i * stride. The buffer pointer
  // owns a reference and is changed through rebind.
  struct Stream {
    IDirect3DVertexBuffer9* buffer = nullptr;
    UINT offset = 0;
    UINT stride = 0;
  };
  // The sizes of textures_ and streams_: an index must be below 16 before it reaches either array.
  static constexpr uint32_t kStages = 16;
  static constexpr uint32_t kStreams = 16;

  // Private, so the device can't live on the stack or be deleted from outside. It ends through
  // delete this in Release or dropChild.
  ~FakeDevice() override;
  using Lock = std::lock_guard<std::recursive_mutex>;
  // Whether the object is one of this device's; a breach is logged when not.
  bool mine(const void* object, const FakeObject* fake, const char* method);
  // Makes the surfaces, binds them and sets the viewport to the full size. Release the previous
  // surfaces before calling it again.
  void makeSwapChain();
  void releaseBindings();
  void resetState();
  // vertexEnd is one past the highest vertex read, so it is also the number of vertices each
  // stream must hold.
  bool checkStreams(const char* method, uint64_t vertexEnd);
  // Exchanges the reference a slot owns; either side may be null. Both arguments must have the
  // same pointer type, so a derived pointer needs a cast to the slot's interface.
  template <typename T>
  static void rebind(T*& slot, T* value) {
    // The new object is referenced before the old one is released. Binding the same object again
    // with one reference left goes 1, 2, 1; the other order would reach 0 and destroy it.
    if (value != nullptr) value->AddRef();
    if (slot != nullptr) slot->Release();
    slot = value;
  }

  // Shared ownership keeps the mutex and the log alive as long as the device.
  std::shared_ptr<FakeD3D9World> world_;
  // Owns a reference from the constructor to the destructor.
  IDirect3D9* direct3d_;
  UINT adapter_;
  D3DDEVTYPE type_;
  DWORD behavior_;
  // The parameters in force, with zero fields already replaced by real values.
  D3DPRESENT_PARAMETERS present_;
  D3DCAPS9 caps_;
  // A copy taken at creation, so later changes to the scripted adapters don't alter it. Reset uses
  // it again to fill in zero fields.
  D3DDISPLAYMODE desktop_;
  // Counts the callers' references only; living children are tracked in children_.
  ULONG publicRefs_ = 1;
  // Set once the public count has reached 0 and the device's own references are gone. From then on
  // dropChild may delete the device.
  bool released_ = false;
  // Plain pointers without references: a child must leave through dropChild before its memory
  // goes.
  std::set<FakeObject*> children_;

  // The device's own references to its swap chain surfaces, separate from those the binding slots
  // hold on the same objects.
  FakeSurface* backBuffer_ = nullptr;
  FakeSurface* autoDepth_ = nullptr;
  IDirect3DSurface9* renderTarget_ = nullptr;
  IDirect3DSurface9* depthStencil_ = nullptr;
  std::array<IDirect3DBaseTexture9*, kStages> textures_{};
  std::array<Stream, kStreams> streams_{};
  IDirect3DIndexBuffer9* indices_ = nullptr;
  IDirect3DVertexDeclaration9* declaration_ = nullptr;
  IDirect3DVertexShader9* vertexShader_ = nullptr;
  IDirect3DPixelShader9* pixelShader_ = nullptr;
  IDirect3DSurface9* cursor_ = nullptr;
  bool inScene_ = false;
  BOOL cursorShown_ = FALSE;

  // Holds just the states that were set; Reset empties both maps.
  std::map<uint32_t, DWORD> renderStates_;
  std::map<uint32_t, D3DMATRIX> transforms_;
  // Covers the full back buffer after creation and Reset. Clear cuts its rectangles to it.
  D3DVIEWPORT9 viewport_{};
};

}  // namespace orvix::test::d3d9
