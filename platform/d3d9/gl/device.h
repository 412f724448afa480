#pragma once
// The layer's device: a compatibility GL context on the device window, the
// back buffer and its depth-stencil surface as framebuffer attachments,
// the Direct3D 9 state applied to GL from dirty bits at draw time, and
// draws through separable programs (generated for the fixed function).
#include <GL/gl.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "ff_program.h"
#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/gl/d3d9_gl.h"
#include "platform/window/gl_context.h"
#include "platform/window/window.h"
#include "resources.h"
#include "shaders.h"
#include "textures.h"

namespace platform::d3d9::gl {

class Direct3D;

class Device final : public IDirect3DDevice9 {
 public:
  static HRESULT Create(Direct3D* direct3d, HWND focusWindow, DWORD behaviorFlags,
                        D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device);

  ULONG AddRef() override;
  ULONG Release() override;

  HRESULT TestCooperativeLevel() override;
  UINT GetAvailableTextureMem() override;
  HRESULT GetDirect3D(IDirect3D9** direct3d) override;
  HRESULT GetDeviceCaps(D3DCAPS9* caps) override;
  HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* parameters) override;
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                  const void* dirtyRegion) override;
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

  HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                        IDirect3DSurface9* destination, const POINT* destPoint) override;
  HRESULT UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) override;
  HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                              IDirect3DSurface9* destination) override;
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
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, INT baseVertexIndex,
                               UINT minVertexIndex, UINT numVertices, UINT startIndex,
                               UINT primitiveCount) override;

  // For the resources: their registration, and the context made current
  // before they touch GL.
  void adopt(DeviceChild* child);
  void forget(DeviceChild* child);
  // On the context's thread: makes the context current, runs the GL work
  // that other threads queued, and answers true. On any other thread it
  // answers false and touches nothing of GL.
  bool makeCurrent();
  // Runs GL work now on the context's thread, or queues it for that
  // thread's next entry (at the latest the next draw). Work of an object
  // is dropped when the object goes first.
  void runGL(const DeviceChild* owner, std::function<void()> work);
  bool onGLThread() const { return std::this_thread::get_id() == glThread_.load(); }
  // The context's hand-over between threads: acquire makes the calling
  // thread the GL thread (the context current, the queued GL work run);
  // false with a log line while another thread holds it. Release leaves
  // the device without a GL thread until the next acquire, so that every
  // thread's GL work waits; nothing on any other thread.
  bool acquireContext();
  void releaseContext();
  // Whether the object is one of this device's live objects (looked up,
  // never dereferenced).
  bool owns(const void* object) const;
  std::recursive_mutex& lock() { return mutex_; }
  // Reads a target's pixels (resolved) into memory of its pitch, top row
  // first; on the context's thread.
  void readBack(Surface* source, uint8_t* into);

  void forceLoss() { lossPending_ = true; }
  // A texture went through unit 0 outside the draw path: bind again.
  void texturesMoved() { dirty_ |= kDirtyTextures; }
  ProgramCacheCounts cacheCounts() const { return {programsMade_, programHits_}; }

 private:
  Device(Direct3D* direct3d, platform::window::Window* window, DWORD behaviorFlags);
  ~Device();
  Device(const Device&) = delete;
  Device& operator=(const Device&) = delete;

  HRESULT initialise(D3DPRESENT_PARAMETERS* parameters);
  HRESULT makeBackBuffer(D3DPRESENT_PARAMETERS* parameters);
  void releaseBackBuffer();
  void resetState();
  void applySwapInterval();
  // Attaches the current targets to the draw framebuffer.
  void bindTargets();
  // The surface's pixels in a framebuffer for reading (resolved when
  // multisampled); returns the framebuffer bound for reading.
  void bindForRead(Surface* surface);
  void applyTextures();

  // Draw-time state (device_state.cpp, device_draw.cpp).
  void markRenderState(D3DRENDERSTATETYPE state);
  void applyState();
  void applyBlend();
  void applyDepthStencil();
  void applyRaster();
  void applyViewportScissor();
  bool prepareDraw(D3DPRIMITIVETYPE type, UINT vertexCount, INT baseVertex, UINT firstVertex,
                   UINT vertexRange, const char* call);
  bool bindVertexInput(INT baseVertex, UINT firstVertex, UINT vertexRange, const char* call);
  bool bindProgram();
  FixedFunctionKey fixedFunctionKey() const;
  D3DMATRIX transform(uint32_t state) const;
  void uploadFixedFunctionUniforms(const FixedFunctionProgram& program);

  enum Dirty : uint32_t {
    kDirtyBlend = 1u << 0,
    kDirtyDepthStencil = 1u << 1,
    kDirtyRaster = 1u << 2,
    kDirtyViewport = 1u << 3,
    kDirtyScissor = 1u << 4,
    kDirtyVertexInput = 1u << 5,
    kDirtyProgram = 1u << 6,
    kDirtyTransforms = 1u << 7,
    kDirtyTargets = 1u << 8,
    kDirtyTextures = 1u << 9,
    kDirtyVertexConstants = 1u << 10,
    kDirtyPixelConstants = 1u << 11,
    kDirtyAll = 0xFFFFFFFFu,
  };

  std::atomic<ULONG> references_{1};
  std::recursive_mutex mutex_;
  // The thread that holds the context: the creator's until it hands the
  // context over; none between a release and the next acquire. Changed
  // under the lock; read without it by onGLThread.
  std::atomic<std::thread::id> glThread_{std::this_thread::get_id()};
  struct Pending {
    const DeviceChild* owner;
    std::function<void()> work;
  };
  std::vector<Pending> pending_;
  bool draining_ = false;
  // Makes the object's GL storage now or, from another thread, later;
  // false when made now and GL refused it.
  template <class Object>
  bool createGL(Object* object, const char* what);
  Direct3D* direct3d_;
  platform::window::Window* window_;
  std::unique_ptr<platform::window::GLContext> context_;
  DWORD behaviorFlags_;
  D3DPRESENT_PARAMETERS parameters_{};
  std::unordered_set<const void*> children_;
  std::unordered_set<DeviceChild*> childList_;

  Surface* backBuffer_ = nullptr;
  Surface* autoDepthStencil_ = nullptr;
  Surface* renderTarget_ = nullptr;  // a reference held
  Surface* depthStencil_ = nullptr;  // a reference held, or null
  GLuint drawFramebuffer_ = 0;
  GLuint readFramebuffer_ = 0;
  GLuint resolveFramebuffer_ = 0;
  GLuint vertexArray_ = 0;
  GLuint pipeline_ = 0;

  bool inScene_ = false;
  bool lossPending_ = false;
  bool lost_ = false;

  uint32_t dirty_ = kDirtyAll;
  std::array<DWORD, kD3DRenderStateCount> renderStates_{};
  std::array<std::array<DWORD, kD3DTextureStageStateCount>, 8> stageStates_{};
  std::array<std::array<DWORD, kD3DSamplerStateCount>, 16> samplerStates_{};
  std::map<uint32_t, D3DMATRIX> transforms_;
  D3DVIEWPORT9 viewport_{};
  RECT scissor_{};
  D3DMATERIAL9 material_{};
  std::array<D3DLIGHT9, 8> lights_{};
  std::array<bool, 8> lightEnabled_{};
  std::array<float, 32> clipPlanes_{};
  uint32_t enabledClipPlanes_ = 0;

  struct Stream {
    VertexBuffer* buffer = nullptr;  // a reference held
    UINT offset = 0;
    UINT stride = 0;
  };
  std::array<Stream, 16> streams_{};
  IndexBuffer* indices_ = nullptr;            // a reference held
  VertexDeclaration* declaration_ = nullptr;  // a reference held
  uint32_t enabledAttributes_ = 0;
  // The texture of each sampler (a reference held) with its GL sampler
  // object, and which samplers' states changed.
  std::array<IDirect3DBaseTexture9*, 16> textures_{};
  std::array<GLuint, 16> samplers_{};
  uint32_t dirtySamplers_ = 0xFFFF;

  // Programmable stages (references held) and their registers.
  VertexShader* vertexShader_ = nullptr;
  PixelShader* pixelShader_ = nullptr;
  std::array<float, 256 * 4> vertexFloats_{};
  std::array<float, 224 * 4> pixelFloats_{};
  std::array<int, 16 * 4> vertexInts_{};
  std::array<int, 16 * 4> pixelInts_{};
  std::array<int, 16> vertexBools_{};
  std::array<int, 16> pixelBools_{};
  GLuint boundVertex_ = 0;
  GLuint boundPixel_ = 0;
  // The clip planes as given, for a vertex shader: in its clip space.
  void uploadShaderClipPlanes();
  void uploadShaderRegisters(bool vertex);
  template <class ShaderType, class Interface>
  HRESULT createShader(ShaderStage stage, const DWORD* function, Interface** shader);

  std::map<FixedFunctionKey, std::unique_ptr<FixedFunctionProgram>> programs_;
  FixedFunctionProgram* currentProgram_ = nullptr;
  unsigned programsMade_ = 0;
  unsigned programHits_ = 0;
};

}  // namespace platform::d3d9::gl
