#pragma once
// The one interface through which the engine draws. Its operations keep a
// fixed order (after the six object operations); the OpenGL and Direct3D 9
// devices implement the same list, and the rest of the engine holds only an
// IRenderDevice. The base keeps what both devices share: cached states, the
// light table with eight hardware slots, the frame bracket and counters, the
// mouse cursor, the two GPU-program constant buffers, the colour-write mask
// and the sRGB switch. Every other operation belongs to a device.
//
// Threads: a frame runs between BeginFrame and EndFrame/Present on one
// thread; any other thread calls WaitRenderIdle before it changes resources
// a frame may use. Device objects that another thread frees while a frame is
// in progress are destroyed at that frame's end (FreeBesideFrame), so a
// thread that frees never waits for the frame.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "orvix/glrender/device_objects.h"
#include "orvix/glrender/light_desc.h"
#include "orvix/glrender/material.h"
#include "orvix/glrender/render_types.h"
#include "orvix/glrender/render_window.h"
#include "orvix/glrender/texture.h"
#include "orvix/kernel/autoref.h"

namespace orvix::glrender {

using orvix::kernel::q5Resource;
using orvix::utils::AutoRef;

class GPUConstantBuffer;

// The managers whose reports DumpResources calls, in its order.
enum ResourceManagerKind : int32_t {
  MANAGER_TEXMAPS = 0,
  MANAGER_TEXTURES = 1,
  MANAGER_VERTEX_ARRAYS = 2,
  MANAGER_INDEX_ARRAYS = 3,
  MANAGER_SHADERS = 4,
};

class IRenderDevice : public orvix::kernel::q5Object {
 public:
  static constexpr int kHardwareLights = 8;
  static constexpr uint32_t kLightBlock = 32;

  IRenderDevice();
  // Frees the light table, drops the cursor texture and the window (clearing
  // the window's device pointer).
  ~IRenderDevice() override;

  // Slots 6 to 9.
  virtual int Reset() = 0;
  virtual uint32_t GetAmbientColor() = 0;  // 0xRRGGBBAA
  virtual void SetAmbientColor(uint32_t rgba) = 0;
  // Releases every manager, display list and the render target once.
  virtual void Shutdown() = 0;

  // Slots 10 to 21: clear values, viewport, depth range, transforms.
  virtual void SetClearColor(uint32_t abgr) = 0;  // red in the low byte
  virtual void SetClearColor(float r, float g, float b, float a) = 0;
  virtual void GetClearColor(float* r, float* g, float* b, float* a) = 0;
  virtual void SetClearDepth(float depth) = 0;
  virtual void SetClearStencil(int value) = 0;
  virtual void SetViewport(int x, int y, int width, int height) = 0;
  virtual void GetViewport(int* x, int* y, int* width, int* height) = 0;
  // Cached (defaults 0 and 1).
  virtual void SetDepthRange(float zNear, float zFar);
  virtual float GetDepthRangeNear();
  virtual float GetDepthRangeFar();
  virtual void SetTransform(TransformType type, const float* matrix16) = 0;
  virtual void GetTransform(TransformType type, float* matrix16) = 0;

  // Slots 22 to 27: read-backs, surface copies, render-state stack.
  virtual bool ReadColorBuffer(int x, int y, int width, int height, PixelFormat format,
                               PixelType type, void* data) = 0;
  virtual bool ReadDepthBuffer(int x, int y, int width, int height, PixelType type, void* data) = 0;
  virtual bool ReadStencilBuffer(int x, int y, int width, int height, PixelType type,
                                 void* data) = 0;
  // Direct3D 9 only; the base answers false.
  virtual bool StretchRect(ITexture* source, const RenderRect* sourceRect, ITexture* destination,
                           const RenderRect* destRect, int filter, bool depth);
  // Copies a rectangle of the source texture's colour, or of the colour
  // buffer being drawn (source null: the bound render target, else the back
  // buffer), into a rectangle of the destination texture, stretched with
  // linear filtering when filter is 1 and the sizes differ. A null
  // rectangle is the whole surface. Rectangles count rows from the top, as
  // a texture's v does. False when nothing was copied; the base answers
  // false.
  virtual bool CopyColorBufferToTexture(ITexture* source, const RenderRect* sourceRect,
                                        ITexture* destination, const RenderRect* destRect,
                                        int filter);
  // Copies a rectangle of the depth buffer being drawn (the bound render
  // target's, else the window's) into a rectangle of the same size of a
  // depth texture (pixel format PF_D24S8), rows counted from the top as in
  // CopyColorBufferToTexture. False when nothing was copied; the base
  // answers false.
  virtual bool CopyDepthBufferToTexture(const RenderRect* sourceRect, ITexture* destination,
                                        const RenderRect* destRect);
  virtual void PushRenderStates() = 0;
  virtual void PopRenderStates() = 0;

  // Slots 28 to 39: vertex colour, clip planes, raster switches.
  virtual void SetGlobalColor(uint32_t abgr) = 0;
  virtual void SetGlobalColor(float r, float g, float b, float a) = 0;
  virtual void SetGlobalColorub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
  virtual void GetGlobalColor(float* r, float* g, float* b, float* a) = 0;
  virtual void SetClipPlane(int index, float a, float b, float c, float d) = 0;
  virtual void GetClipPlane(int index, float* a, float* b, float* c, float* d) = 0;
  virtual void EnableClipPlane(int index, bool enable) = 0;
  // False at or above RenderConfig::maxClipPlanes.
  virtual bool IsClipPlaneEnabled(int index) = 0;
  virtual void EnableDither(bool enable) = 0;
  virtual void EnableAntialias(int primitiveKind, bool enable) = 0;
  virtual void SetLineWidth(float width, bool markChanged) = 0;
  virtual void EnableNormalize(bool enable, bool markChanged) = 0;

  // Slots 40 to 52: culling, winding, shading, fill, points, offsets, mask.
  virtual void SetCullMode(CullMode mode, bool markChanged) = 0;
  virtual CullMode GetCullMode();
  virtual void SetFrontFace(FrontFace winding) = 0;
  virtual FrontFace GetFrontFace() = 0;
  virtual void InvertFrontFace() = 0;
  virtual void SetShadeMode(ShadeMode mode, bool markChanged) = 0;
  virtual void SetFillMode(FillMode mode, bool markChanged) = 0;
  virtual FillMode GetFillMode();
  virtual void SetPointSize(float size, bool markChanged) = 0;
  virtual void EnablePolygonOffset(bool enable) = 0;
  virtual void SetPolygonOffset(float factor) = 0;
  virtual void EnableClipping(bool enable, bool markChanged) = 0;
  virtual void SetColorMask(bool r, bool g, bool b, bool a, bool markChanged) = 0;

  // Slots 53 to 71: alpha test, blending, depth, stencil.
  virtual void EnableAlphaTest(bool enable, bool markChanged) = 0;
  virtual bool IsAlphaTestEnabled();
  virtual void SetAlphaFunc(CompareFunc func, float ref, bool markChanged) = 0;
  virtual void EnableAlphaBlend(bool enable, bool markChanged) = 0;
  virtual bool IsAlphaBlendEnabled();
  virtual void SetBlendOp(BlendOp op, bool markChanged) = 0;
  virtual void SetBlendFunc(BlendFactor src, BlendFactor dst, bool markChanged) = 0;
  virtual void SetBlendFactor(float r, float g, float b, float a, bool markChanged) = 0;
  virtual void EnableZTest(bool enable, bool markChanged) = 0;
  virtual void EnableZWrite(bool enable, bool markChanged) = 0;
  virtual void SetZFunc(CompareFunc func, bool markChanged) = 0;
  virtual void SetDepthBias(float bias, bool markChanged) = 0;
  virtual void EnableStencilTest(bool enable, bool markChanged) = 0;
  virtual void EnableTwoSidedStencil(bool enable, bool markChanged) = 0;
  virtual void SetActiveStencilFace(int face, bool markChanged) = 0;
  virtual void SetStencilOp(StencilOp fail, StencilOp zfail, StencilOp pass, bool markChanged) = 0;
  virtual void SetStencilFunc(CompareFunc func, int ref, uint32_t mask, bool markChanged) = 0;
  virtual void SetStencilMask(uint32_t mask, bool markChanged) = 0;
  virtual void SetTextureFactor(uint32_t argb) = 0;

  // Slots 72 to 90: lighting and fog.
  virtual void EnableLighting(bool enable, bool markChanged) = 0;
  virtual bool IsLightingEnabled();
  virtual void SetAmbientLight(uint32_t color, bool markChanged) = 0;
  virtual uint32_t GetAmbientLight();
  virtual void EnableLocalViewer(bool enable, bool markChanged) = 0;
  virtual void EnableSeparateSpecular(bool enable, bool markChanged) = 0;
  virtual void SetColorMaterial(ColorMaterial mode, bool markChanged) = 0;
  virtual void EnableFog(bool enable, bool markChanged) = 0;
  virtual bool IsFogEnabled();
  virtual void SetFogColor(float r, float g, float b, float a, bool markChanged) = 0;
  // The cached fog colour (default 1, 1, 1, 1); null pointers are skipped.
  virtual void GetFogColor(float* r, float* g, float* b, float* a);
  virtual void SetFogStart(float start, bool markChanged) = 0;
  virtual void SetFogEnd(float end, bool markChanged) = 0;
  virtual void SetFogDensity(float density, bool markChanged) = 0;
  virtual void SetFogMode(FogMode mode, bool markChanged) = 0;
  virtual float GetFogStart();
  virtual float GetFogEnd();
  virtual float GetFogDensity();
  // A number that takes a new value (never one another device had) with
  // every change of what the four fog getters above answer; 0 for a device
  // that keeps none, whose fog must be read back each time.
  uint64_t FogStamp() const { return fogStamp_; }
  virtual FogMode GetFogMode();

  // Slots 91 to 98: values kept by the base, the scissor rectangle.
  virtual void SetExtraFloat0(float value);
  virtual float GetExtraFloat0();
  virtual void SetExtraFloat1(float value);
  virtual float GetExtraFloat1();
  virtual void SetExtraVector(const float* xyz);
  virtual const float* GetExtraVector();
  // Cached (left, top, right, bottom); a device also applies it.
  virtual void SetScissorRect(const int* rect4);
  virtual const int* GetScissorRect();

  // Slots 99 to 109: texture targets, coordinate generation, combiners, material.
  virtual void EnableTexture(TextureKind kind, bool enable) = 0;
  virtual void EnableTextureGen(TexCoord coord, bool enable, bool markChanged) = 0;
  virtual void SetTextureGenMode(TexCoord coord, TexGenMode mode, bool markChanged) = 0;
  virtual void SetTextureGenEyePlane(TexCoord coord, const float* plane4, bool markChanged) = 0;
  virtual void SetTextureGenObjectPlane(TexCoord coord, const float* plane4, bool markChanged) = 0;
  virtual void SetTextureTransformFlags(int stage, int count) = 0;
  virtual void SetTextureConstColor(float r, float g, float b, float a, bool markChanged) = 0;
  virtual void SetTextureBlendColorOp(TexOp op, TexArg arg1, TexArg arg2, TexArg arg3, float scale,
                                      bool markChanged) = 0;
  virtual void SetTextureBlendAlphaOp(TexOp op, TexArg arg1, TexArg arg2, TexArg arg3, float scale,
                                      bool markChanged) = 0;
  virtual void SetBumpMapping_HeightMapPara(float m00, float m01, float m10, float m11,
                                            float luminanceScale, float luminanceOffset) = 0;
  virtual void SetMaterial(const Material* material, bool markChanged) = 0;

  // Slots 110 to 117: the light table. A handle is the entry index plus 1;
  // entries grow in blocks of 32 so handles stay stable.
  // The handle of the stored light; 0 for a light of type 0.
  virtual int AddLight(const LightDesc* light);
  // The stored light while it holds a hardware slot, else null (0 means 1).
  virtual LightDesc* GetLight(int handle);
  // Replaces the entry; a light holding a hardware slot is switched off (the
  // caller enables it again). True whenever the entry was replaced.
  virtual bool SetLight(int handle, const LightDesc* light);
  // The hardware slot (1 to 8) the light holds or takes; 0 when the handle
  // is invalid or all eight are taken. A device overrides it to program the
  // hardware light after calling the base.
  virtual int EnableLight(int handle);
  // Frees the light's hardware slot; the slot, or 0 when it held none.
  virtual int DisableLight(int handle);
  virtual void RemoveLight(int handle);
  virtual bool IsLightValid(int handle);
  virtual bool IsLightEnabled(int handle);

  // Slots 118 to 130: the frame bracket and drawing. A device's BeginFrame
  // calls the base first (wait idle, busy, counters, lights) and then begins
  // its scene; its EndFrame ends its scene and then calls the base (frame
  // number, published counters, not busy).
  virtual bool BeginFrame();
  virtual void EndFrame();
  // Waits (yielding) while a frame is in progress, with one Error line once
  // a frame has been in progress for several seconds.
  virtual void WaitRenderIdle();
  virtual void Clear(bool color, bool depth, bool stencil) = 0;
  virtual void ResetStreamSources() = 0;
  virtual void SetStreamSource(IVertexArray* array, uint32_t streamMask) = 0;
  virtual void SetStreamMask(uint32_t mask) = 0;
  virtual void RenderStreams(PrimitiveType type, int count, uint32_t startTime) = 0;
  virtual void RenderStreamsIndexed(IIndexArray* indices, PrimitiveType type, int count,
                                    int startIndex, uint32_t startTime) = 0;
  virtual void RenderStreams(PrimitiveType type, int count) = 0;
  virtual void RenderStreamsIndexed(IIndexArray* indices, PrimitiveType type, int count,
                                    int startIndex, int baseVertex, int numVertices) = 0;
  virtual void ExecuteDisplayList(IGLDisplayList* list) = 0;
  virtual void Present() = 0;

  // Slots 131 to 145: passes and immediate mode.
  virtual int GetPassCount() = 0;
  virtual void BeginPass(int index) = 0;
  virtual void EndPass() = 0;
  virtual bool Begin(PrimitiveType type) = 0;
  virtual void Vertex(float x, float y, float z) = 0;
  virtual void Normal(float x, float y, float z) = 0;
  virtual void Color(float r, float g, float b) = 0;
  virtual void Color(float r, float g, float b, float a) = 0;
  virtual void SecondaryColor(float r, float g, float b) = 0;
  virtual void FogCoord(float f) = 0;
  virtual void VertexWeight(float w) = 0;
  virtual void TexCoord(int unit, float s) = 0;
  virtual void TexCoord(int unit, float s, float t) = 0;
  virtual void TexCoord(int unit, float s, float t, float r) = 0;
  virtual void End() = 0;

  // Slots 146 to 149: render target and the mouse cursor.
  virtual bool SetRenderTarget(ITexture* target) = 0;
  virtual AutoRef<ITexture> GetRenderTarget() = 0;
  // Makes the texture the cursor with its hot spot; null shows the window's
  // own cursor again. True.
  virtual bool SetCursorTexture(ITexture* texture, int hotX, int hotY);
  // A texture made from the image (named by its path and name) becomes the
  // cursor; null only switches the cursor off. The result of SetCursorTexture.
  virtual bool SetCursorImage(q5Resource* image, int hotX, int hotY);

  // Slots 150 to 154: matrix stacks.
  virtual void PushMatrix(TransformType type) = 0;
  virtual void PopMatrix(TransformType type) = 0;
  virtual void PostMultiply(TransformType type, const float* matrix16) = 0;
  virtual void PreMultiply(TransformType type, const float* matrix16) = 0;
  virtual void LoadIdentity(TransformType type) = 0;

  // Slots 155 to 174: textures.
  // Direct3D 9 only; the base answers null.
  virtual AutoRef<ITexture> LoadTextureFile(const char* name, const char* fileName, uint32_t flags,
                                            int format, uint32_t loadValue);
  virtual AutoRef<ITexture> LoadTexture(const char* name, const TextureLoadParams* params) = 0;
  virtual AutoRef<ITexture> CreateTexture(const char* name, const void* data, uint32_t width,
                                          uint32_t height, uint32_t depth, int format,
                                          uint32_t flags) = 0;
  // Makes the texture a texture script describes (ReadTextureScript).
  virtual AutoRef<ITexture> ParseTextureScript(const char* scriptText, int* errorLine);
  virtual AutoRef<ITexture> Create1DTexture(const char* name, const char* fileName, int imageType,
                                            bool normalMap, bool compressed, bool mipmaps) = 0;
  virtual AutoRef<ITexture> Create2DTexture(const char* name, const char* fileName, int imageType,
                                            bool renderTarget, bool normalMap, bool compressed,
                                            bool mipmaps) = 0;
  virtual AutoRef<ITexture> Create3DTexture(const char* name, const void* data, uint32_t width,
                                            uint32_t height, uint32_t depth, int format,
                                            bool compressed, bool mipmaps) = 0;
  virtual AutoRef<ITexture> CreateDDSTexture(const char* name, const void* data,
                                             uint32_t width) = 0;
  virtual AutoRef<ITexture> CreateCubeMap(const char* name, const char* const* sixFiles,
                                          const int* sixImageTypes, bool renderTarget,
                                          bool normalMap, bool compressed, bool mipmaps) = 0;
  virtual AutoRef<ITexture> FindTexture(const char* name) = 0;
  virtual bool OnTextureDestroyed(ITexture* texture) = 0;
  virtual void FreeTexture(ITexture* texture) = 0;
  virtual void FreeUnusedTextures() = 0;
  virtual void BindTexture(ITexture* texture) = 0;
  virtual AutoRef<ITexture> GetBoundTexture(int layer) = 0;
  virtual void SetTextureFilter(ITexture* texture, int which, FilterMode mode,
                                bool markChanged) = 0;
  virtual void EnableAnisotropicFilter(ITexture* texture, bool enable, bool markChanged) = 0;
  virtual void SetTextureWrapping(ITexture* texture, int axis, WrapMode mode, bool markChanged) = 0;
  virtual void ActivateTextureLayer(int layer) = 0;
  virtual int GetActiveTextureLayer() = 0;

  // Slots 175 to 192: arrays, display lists, shaders, texture maps.
  virtual IVertexArray* AllocVertexArray(uint32_t format, BufferUsage usage, uint32_t count) = 0;
  virtual IVertexArray* AllocShadowVertexArray(uint32_t format, IVertexArray* source) = 0;
  virtual void FreeVertexArray(IVertexArray* array) = 0;
  virtual IIndexArray* AllocIndexArray(BufferUsage usage, uint32_t count) = 0;
  virtual void FreeIndexArray(IIndexArray* array) = 0;
  virtual IGLDisplayList* AllocDisplayList() = 0;
  virtual void FreeDisplayList(IGLDisplayList* list) = 0;
  virtual IShader* AllocShader(const char* name) = 0;
  virtual IShader* LoadShader(const char* text, int* errorLine) = 0;
  virtual IShader* LookupShader(const char* name) = 0;
  virtual void FreeShader(IShader* shader) = 0;
  virtual void SetShader(IShader* shader) = 0;
  virtual IShader* GetShader() = 0;
  virtual AutoRef<ITexMap> AllocTexMap(TexMapType type, const char* name) = 0;
  virtual AutoRef<ITexMap> LoadTexMap(const char* text, int* errorLine) = 0;
  virtual AutoRef<ITexMap> LookupTexMap(const char* name) = 0;
  virtual void FreeTexMap(ITexMap* map) = 0;
  virtual void UpdateResources() = 0;

  // Slots 193 to 195: the counters of the running frame.
  virtual int GetPrimitiveCount();
  virtual int GetDrawCallCount();
  virtual int GetIndexedDrawCallCount();

  // Slots 196 to 206: device passes, the state-changed flag, lights, cursor.
  virtual IShaderPass* AllocShaderPass() = 0;
  virtual void FreeShaderPass(IShaderPass* pass) = 0;
  virtual void SetShaderPass(IShaderPass* pass) = 0;
  virtual IShaderPass* GetShaderPass() = 0;
  virtual bool HasStateChanged();
  virtual void SetStateChanged(bool changed);
  // EnableLight, respectively DisableLight, for each of the eight slots in
  // use, in slot order.
  virtual void RestoreLights();
  virtual void SuspendLights();
  // Disables and clears every entry.
  virtual void RemoveAllLights();
  // The cursor at a position relative to the window centre (y up). The base
  // form rebuilds the cursor rectangle when the viewport size changed or the
  // texture became loaded.
  virtual void DrawCursor(int x, int y);
  virtual void FreeAllBuffers() = 0;

  // Slots 207 to 213: queries, texture level, reports, projection, programs.
  virtual IHardwareOccludeQuery* CreateOcclusionQuery() = 0;
  virtual void DestroyOcclusionQuery(IHardwareOccludeQuery* query) = 0;
  virtual void SetTextureLOD(int level) = 0;
  // The manager reports in the order texture maps, textures, vertex arrays,
  // index arrays, shaders.
  virtual void DumpResources(bool saveFiles);
  virtual bool Project(float x, float y, float z, double* wx, double* wy, double* wz,
                       const float* world, const float* camera, const float* projection,
                       const int* viewport) = 0;
  virtual bool UnProject(float wx, float wy, float wz, double* x, double* y, double* z,
                         const float* world, const float* camera, const float* projection,
                         const int* viewport) = 0;
  virtual AutoRef<GPUProgram2> CreateGPUProgram(const char* name) = 0;

  // Slots 214 to 224: GPU programs and their constants, colour-write mask,
  // sRGB sampling.
  virtual void BindGPUProgram(GPUProgram2* program) = 0;
  virtual void UnbindGPUProgram(int kind) = 0;
  virtual void SetShaderConstantB(int kind, int reg, const int* data, int count) = 0;
  virtual void SetShaderConstantI(int kind, int reg, const int* data, int count) = 0;
  // Buffers float4 registers of kind 0 (vertex) or 1 (pixel): equal values
  // change nothing, others widen the dirty range. A range beyond the buffer
  // is refused with an Info line.
  virtual void SetShaderConstantF(int kind, int reg, const float* data, int count);
  // count 4×4 matrices as 4 registers each from reg, like SetShaderConstantF.
  virtual void SetShaderConstantMatrices(int kind, int reg, const float* matrices, int count);
  // Uploads the dirty range of the buffer and empties it.
  virtual void CommitShaderConstants(int kind) = 0;
  // The float register buffer of kind 0 or 1 when SetShaderConstantF and
  // SetShaderConstantMatrices are this device's only way into it, so that
  // writing it directly (its setFloats and setMatrices) does what they
  // would do; null otherwise.
  virtual GPUConstantBuffer* ConstantImage(int kind) { return nullptr; }
  virtual void SetColorWriteMask(uint32_t mask);
  virtual uint32_t GetColorWriteMask();
  virtual void EnableSRGBTexture(bool enable);
  virtual bool IsSRGBTextureEnabled();

  // Not part of the operation list.

  // The texture units whose state a draw may have changed since
  // MarkTextureUnitsReset last named them, one bit a unit: a pass resets
  // only those of its unused units. A device that keeps no such record
  // answers every unit, and every reset is sent.
  virtual uint32_t TextureUnitsInUse() { return ~0u; }
  // The units given are back to no texture, identity matrix, no coordinate
  // generation and both operations off.
  virtual void MarkTextureUnitsReset(uint32_t units) {}
  // Binds a 1 x 1 white two-dimensional texture on the active layer, for a
  // stage whose combiners read no texture: a fixed-function unit without an
  // enabled texture is skipped, combiners and all. A device whose stages run
  // without a texture does nothing.
  virtual void BindBlankTexture() {}

  // The window the device draws into (counted); its device pointer is set.
  void SetWindow(IRenderWindow* window);
  IRenderWindow* GetWindow() const { return window_.get(); }
  // Frame number and the kernel clock at the first frame.
  uint32_t GetFrameNumber() const { return frameNumber_; }
  uint32_t GetFirstFrameTime() const { return firstFrameTime_; }
  // The counters of the last finished frame.
  int GetLastPrimitiveCount() const { return static_cast<int>(lastCounters_.primitives); }
  int GetLastDrawCallCount() const { return static_cast<int>(lastCounters_.drawCalls); }
  int GetLastIndexedDrawCallCount() const {
    return static_cast<int>(lastCounters_.indexedDrawCalls);
  }
  bool IsRenderBusy() const { return renderBusy_.load(std::memory_order_acquire) != 0; }
  // The millisecond clock of the first-frame time and of the idle wait's
  // report (null: the kernel clock). Tests step it.
  using TickSource = uint32_t (*)();
  void SetTickSource(TickSource source);
  // That clock now.
  uint32_t Tick() const;
  // Milliseconds a frame may stay in progress before WaitRenderIdle reports.
  static constexpr uint32_t kIdleReportMs = 5000;
  // A thread that hands the next frame to another thread to draw calls this
  // before it lets that thread go: from here until the frame's EndFrame the
  // frame counts as in progress, though its BeginFrame has not run yet.
  void HandOverFrame();
  // Frees that wait for the end of the frame in progress.
  size_t PendingFrees();

 protected:
  struct FrameCounters {
    uint32_t primitives = 0;
    uint32_t drawCalls = 0;
    uint32_t indexedDrawCalls = 0;
  };

  // Counts one draw of count primitives; a count of 0 draws nothing and is
  // not counted.
  void CountDraw(int primitives, bool indexed);
  // Runs free, which destroys a device object the frame may draw from: at
  // once on the thread that draws the frame in progress or while no frame
  // is in progress, otherwise at the end of that frame (by its thread).
  // Either way it runs under the frame lock, so frees never overlap; a free
  // therefore takes no lock that a freeing thread may hold (the object
  // lock), nor frees through the device again.
  void FreeBesideFrame(std::function<void()> free);
  // Runs the frees that wait for the frame; a device's shutdown calls it
  // before its objects go.
  void RunPendingFrees();
  // Once per frame while the cursor is active: the mouse position from the
  // window, relative to its centre with y up, to DrawCursor, under the
  // cursor lock.
  void AdvanceCursor();
  // The report of one manager, called by DumpResources in its order.
  virtual void DumpManager(ResourceManagerKind kind, bool saveFiles) = 0;
  // The constant buffer of kind 0 (vertex) or 1 (pixel); null otherwise.
  GPUConstantBuffer* ConstantBuffer(int kind);
  // A device whose fog getters are the base's calls KeepFogStamp once; from
  // then on every writer of the cached fog values (fogColor_, fogStart_,
  // fogEnd_, fogDensity_) calls FogChanged after it.
  void KeepFogStamp();
  void FogChanged() {
    if (fogStamp_ != 0) KeepFogStamp();
  }

  // Cached states, in the order both devices keep them.
  uint8_t lightingEnabled_ = 0;
  uint32_t ambientLight_ = 0;
  uint8_t alphaBlendEnabled_ = 0;
  uint8_t zTestEnabled_ = 1;
  uint8_t zWriteEnabled_ = 1;
  float depthBias_ = 0.0f;
  uint8_t alphaTestEnabled_ = 0;
  uint8_t fogEnabled_ = 0;
  float fogColor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float fogStart_ = 0.0f;
  float fogEnd_ = 0.0f;
  float fogDensity_ = 0.0f;
  uint64_t fogStamp_ = 0;
  int32_t fogMode_ = FOGMODE_EXP;
  float extraFloat0_ = 0.1f;
  float extraFloat1_ = 0.1f;
  float extraVector_[3] = {1.0f, 0.0f, 0.0f};
  int32_t cullMode_ = CULLMODE_BACK;
  int32_t fillMode_ = FILLMODE_SOLID;
  FrameCounters counters_;
  FrameCounters lastCounters_;
  float depthNear_ = 0.0f;
  float depthFar_ = 1.0f;
  int32_t scissorRect_[4] = {0, 0, 0, 0};
  std::atomic<int32_t> renderBusy_{0};
  // Under frameLock_: whether a frame is in progress (handed over or begun),
  // the thread drawing it (none until its BeginFrame) and the frees that
  // wait for its end.
  std::mutex frameLock_;
  bool frameInProgress_ = false;
  std::thread::id drawingThread_;
  std::vector<std::function<void()>> pendingFrees_;
  uint32_t frameNumber_ = 0;
  uint32_t firstFrameTime_ = 0;
  bool firstFrameSeen_ = false;
  bool stateChanged_ = false;

  // The light table: handles in the eight hardware slots (0 = free), and the
  // entries, grown in blocks.
  int32_t enabledLights_[kHardwareLights] = {};
  std::unique_ptr<LightDesc[]> lights_;
  uint32_t lightCapacity_ = 0;

  // The mouse cursor. The quad that draws it (its shader, arrays and
  // texture-map group) is built by the drawing device. The thread that sets
  // the cursor (the main thread) and the one that draws it (the render
  // thread, at presentation) take cursorLock_ around their work on these
  // fields; the switch alone is read without it, to skip the lock while no
  // cursor is drawn.
  std::mutex cursorLock_;
  std::atomic<uint8_t> cursorActive_{0};
  uint8_t cursorLoaded_ = 1;
  AutoRef<ITexture> cursorTexture_;
  IShader* cursorShader_ = nullptr;
  IVertexArray* cursorArrays_[2] = {nullptr, nullptr};
  TexMapGroup* cursorTexMaps_ = nullptr;
  int32_t hotSpotX_ = 0;
  int32_t hotSpotY_ = 0;
  int32_t cursorWidth_ = 16;
  int32_t cursorHeight_ = 16;
  int32_t cursorViewport_[2] = {0, 0};  // the size the rectangle was built for
  // The cursor rectangle in normalized device units of that viewport:
  // left, bottom, right, top, with the hot spot at the origin.
  float cursorRect_[4] = {0.0f, 0.0f, 0.0f, 0.0f};

  AutoRef<IRenderWindow> window_;

  uint8_t shutDown_ = 0;
  uint8_t vertexProgramBound_ = 0;
  uint8_t pixelProgramBound_ = 0;
  std::unique_ptr<GPUConstantBuffer> vertexConstants_;
  std::unique_ptr<GPUConstantBuffer> pixelConstants_;
  uint32_t colorWriteMask_ = 0xF;  // all four channels
  uint8_t srgbTexture_ = 0;

 private:
  bool HandleInRange(int handle) const;
  void GrowLights();
  void RebuildCursorRect(int viewportWidth, int viewportHeight);

  TickSource tickSource_ = nullptr;
};

}  // namespace orvix::glrender
