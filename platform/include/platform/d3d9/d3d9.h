/*
 * Declares the abstract surface between the engine and a pluggable Direct3D 9 backend; nothing is
 * implemented here. Control runs from Direct3DCreate9 through the installed hook to an IDirect3D9,
 * whose CreateDevice yields the IDirect3DDevice9 that makes resources, holds the current drawing
 * state and draws with it. Most calls report through an HRESULT and hand objects back through out
 * pointers, each carrying a reference the caller must release. The methods are pure virtual, so a
 * method added here must also be implemented in each concrete backend, the recording fake
 * included.
 */
#pragma once
// The Direct3D 9 interface object and device, and how a program gets one.
// There is no system Direct3D here: Direct3DCreate9 asks a creation hook
// that the program installs (the tests a recording fake, the client the
// layer over OpenGL); without a hook it gives null.
#include <functional>

#include "platform/d3d9/d3d9_resources.h"

// The value a program passes to Direct3DCreate9; the hook receives it as its only argument.
constexpr UINT D3D_SDK_VERSION = 32;
constexpr UINT D3DADAPTER_DEFAULT = 0;

// Answers questions about adapters before a device exists and then creates the device. Its base
// offers AddRef and Release but no QueryInterface, so the method table is not that of the system's
// COM interface and objects of the two kinds cannot be mixed.
struct IDirect3D9 : IUnknown {
  virtual UINT GetAdapterCount() = 0;
  virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                                       D3DADAPTER_IDENTIFIER9* identifier) = 0;
  // Counts the modes for one format only; the count bounds the mode index of EnumAdapterModes, so
  // use the same format in both calls. With 12 modes the valid indices are 0 to 11.
  virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
  virtual HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                   D3DDISPLAYMODE* displayMode) = 0;
  // The desktop's current mode.
  virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) = 0;
  // The adapter format is that of the display mode, the back buffer format that of the frames
  // drawn; the two can differ, for instance when only the back buffer has alpha.
  virtual HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                  D3DFORMAT backBufferFormat, BOOL windowed) = 0;
  // The answer holds for the whole combination: a format usable for a texture may still be refused
  // as a render target, so ask again for each usage and resource type. The D3DUSAGE_QUERY bits go
  // into usage here.
  virtual HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                    DWORD usage, D3DRESOURCETYPE resourceType,
                                    D3DFORMAT checkFormat) = 0;
  // qualityLevels may be null.
  virtual HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType,
                                             D3DFORMAT surfaceFormat, BOOL windowed,
                                             D3DMULTISAMPLE_TYPE multiSampleType,
                                             DWORD* qualityLevels) = 0;
  // Two formats that each pass CheckDeviceFormat may still not work together, so the colour and
  // depth pair needs its own check.
  virtual HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType,
                                         D3DFORMAT adapterFormat, D3DFORMAT renderTargetFormat,
                                         D3DFORMAT depthStencilFormat) = 0;
  virtual HRESULT CheckDeviceFormatConversion(UINT adapter, D3DDEVTYPE deviceType,
                                              D3DFORMAT sourceFormat, D3DFORMAT targetFormat) = 0;
  virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps) = 0;
  // The device takes the window of the parameters when focusWindow is 0.
  virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                               DWORD behaviorFlags, D3DPRESENT_PARAMETERS* presentationParameters,
                               IDirect3DDevice9** returnedDevice) = 0;
};

// Current state stays in force from one draw to the next until it is set again, so a draw call
// depends on the earlier Set calls and not just on its arguments.
struct IDirect3DDevice9 : IUnknown {
  // Frames and the device's life.
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual UINT GetAvailableTextureMem() = 0;
  // The returned pointer carries a reference of its own; a caller that only wants a quick look
  // must still release it.
  virtual HRESULT GetDirect3D(IDirect3D9** direct3d) = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS9* caps) = 0;
  virtual HRESULT GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) = 0;
  // Recovers a lost device or changes the present parameters. Resources in D3DPOOL_DEFAULT must be
  // released first, or the reset fails; managed ones survive it.
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* presentationParameters) = 0;
  // Shows the finished back buffer, so it belongs after EndScene. The dirty region is an untyped
  // pointer here, so the compiler does not check what is passed.
  virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                          const void* dirtyRegion) = 0;
  virtual HRESULT GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                IDirect3DSurface9** surface) = 0;
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  // Count 0 with null rects clears the whole viewport. The flags select which of colour, depth and
  // stencil are touched; values for the others are ignored.
  virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                        DWORD stencil) = 0;

  // The hardware cursor.
  virtual HRESULT SetCursorProperties(UINT xHotSpot, UINT yHotSpot,
                                      IDirect3DSurface9* cursorBitmap) = 0;
  virtual void SetCursorPosition(int x, int y, DWORD flags) = 0;
  // Returns whether the cursor was shown before the call, not a success code.
  virtual BOOL ShowCursor(BOOL show) = 0;

  // Resources.
  virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                D3DPOOL pool, IDirect3DTexture9** texture, void* sharedHandle) = 0;
  // A cube has six square faces, hence one edge length. Levels 0 asks for the full chain: an edge
  // of 256 gives 256, 128, 64 and so on to 1, which is 9 levels.
  virtual HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                                    D3DPOOL pool, IDirect3DCubeTexture9** cubeTexture,
                                    void* sharedHandle) = 0;
  // The length is in bytes, not vertices: 100 vertices of 32 bytes need 3200.
  virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer9** vertexBuffer, void* sharedHandle) = 0;
  // The length is again in bytes: 600 indices take 1200 with D3DFMT_INDEX16 and 2400 with
  // D3DFMT_INDEX32.
  virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                    IDirect3DIndexBuffer9** indexBuffer, void* sharedHandle) = 0;
  virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                            D3DMULTISAMPLE_TYPE multiSample,
                                            DWORD multisampleQuality, BOOL discard,
                                            IDirect3DSurface9** surface, void* sharedHandle) = 0;
  virtual HRESULT CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DPOOL pool, IDirect3DSurface9** surface,
                                              void* sharedHandle) = 0;
  virtual HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) = 0;
  // No count is passed, so the array must finish with D3DDECL_END; without it the reader runs past
  // the array.
  virtual HRESULT CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                          IDirect3DVertexDeclaration9** declaration) = 0;
  // Takes byte code without a length: the end token inside the code is what bounds it.
  virtual HRESULT CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) = 0;
  virtual HRESULT CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) = 0;

  // Copies between surfaces and textures.
  virtual HRESULT UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                                IDirect3DSurface9* destination, const POINT* destPoint) = 0;
  virtual HRESULT UpdateTexture(IDirect3DBaseTexture9* source,
                                IDirect3DBaseTexture9* destination) = 0;
  // Reads a render target back into system memory. It has to wait for the drawing that fills the
  // target, so calling it each frame costs speed.
  virtual HRESULT GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                      IDirect3DSurface9* destination) = 0;
  virtual HRESULT StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                              IDirect3DSurface9* destination, const RECT* destRect,
                              D3DTEXTUREFILTERTYPE filter) = 0;

  // Targets.
  virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* renderTarget) = 0;
  // Adds a reference to the returned surface. Code that saves a target, sets another and later
  // restores the first must release the saved pointer afterwards.
  virtual HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** renderTarget) = 0;
  virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* depthStencil) = 0;
  virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** depthStencil) = 0;

  // Fixed-function state.
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;
  virtual HRESULT SetMaterial(const D3DMATERIAL9* material) = 0;
  virtual HRESULT SetLight(DWORD index, const D3DLIGHT9* light) = 0;
  // Switching a light on is separate from describing it: SetLight alone does not make it shine.
  virtual HRESULT LightEnable(DWORD index, BOOL enable) = 0;
  // Reads four floats, the coefficients of the plane equation.
  virtual HRESULT SetClipPlane(DWORD index, const float* plane) = 0;
  // Every value travels as a DWORD; states that hold a float expect its bit pattern, not a numeric
  // conversion. 1.0f is passed as 0x3F800000, not as 1.
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  // Takes the base type so that flat and cube textures share one call; null empties the stage.
  virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
  virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) = 0;
  virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
  // The rectangle takes effect only while the scissor test render state is on.
  virtual HRESULT SetScissorRect(const RECT* rect) = 0;

  // Streams, programs and drawing.
  virtual HRESULT SetVertexDeclaration(IDirect3DVertexDeclaration9* declaration) = 0;
  // Vertex n starts at offsetInBytes + n * stride: with offset 64 and stride 32, vertex 3 starts
  // at byte 160.
  virtual HRESULT SetStreamSource(UINT streamNumber, IDirect3DVertexBuffer9* streamData,
                                  UINT offsetInBytes, UINT stride) = 0;
  virtual HRESULT SetIndices(IDirect3DIndexBuffer9* indexData) = 0;
  virtual HRESULT SetVertexShader(IDirect3DVertexShader9* shader) = 0;
  // Counts registers of four floats: start 4 with count 3 reads 12 floats from data and fills
  // registers 4 to 6.
  virtual HRESULT SetVertexShaderConstantF(UINT startRegister, const float* data,
                                           UINT vector4fCount) = 0;
  virtual HRESULT SetVertexShaderConstantI(UINT startRegister, const int* data,
                                           UINT vector4iCount) = 0;
  virtual HRESULT SetVertexShaderConstantB(UINT startRegister, const BOOL* data,
                                           UINT boolCount) = 0;
  virtual HRESULT SetPixelShader(IDirect3DPixelShader9* shader) = 0;
  virtual HRESULT SetPixelShaderConstantF(UINT startRegister, const float* data,
                                          UINT vector4fCount) = 0;
  virtual HRESULT SetPixelShaderConstantI(UINT startRegister, const int* data,
                                          UINT vector4iCount) = 0;
  virtual HRESULT SetPixelShaderConstantB(UINT startRegister, const BOOL* data, UINT boolCount) = 0;
  // Counts primitives, not vertices: 10 triangles read 30 vertices as a list but 12 as a strip.
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE primitiveType, UINT startVertex,
                                UINT primitiveCount) = 0;
  // baseVertexIndex is added to each index read, so index 5 with base 100 fetches vertex 105.
  // minVertexIndex and numVertices describe the range of indices used before that addition;
  // startIndex counts indices, not bytes.
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE primitiveType, INT baseVertexIndex,
                                       UINT minVertexIndex, UINT numVertices, UINT startIndex,
                                       UINT primitiveCount) = 0;
};

// Makes a Direct3D 9 object for this SDK version (D3D_SDK_VERSION), with one
// reference for the caller; null without a creation hook or when the hook
// gives none.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);

namespace platform::d3d9 {

// What Direct3DCreate9 asks: returns a new object with one reference, or
// null.
using CreationHook = std::function<IDirect3D9*(UINT sdkVersion)>;

// Installs the creation hook (an empty one removes it); returns the hook
// it replaces. Safe from any thread.
CreationHook SetCreationHook(CreationHook hook);
// Whether a creation hook is installed.
bool HasCreationHook();

}  // namespace platform::d3d9
