#pragma once
// The Direct3D 9 render device. It translates every operation of the
// render device interface into Direct3D 9 calls on the device that its
// core (CD3D9CoreDevice) made, keeps a shadow of every state so that an
// unchanged value never reaches Direct3D, and pushes that shadow to each
// new or reset Direct3D device. Operations that exist only for OpenGL log
// a fixed line and return a neutral value.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>

#include "d3d9_core_device.h"
#include "d3d9_object.h"
#include "d3d9_streams.h"
#include "orvix/glrender/gpu_constant_buffer.h"
#include "orvix/glrender/render_device.h"
#include "platform/d3d9/d3dx9.h"

namespace orvix::glrender {

class ID3D9IBManager;
class ID3D9OccludeQuery;
class ID3D9TextureManager;
class ID3D9VBManager;
class IShaderManager;
class ITexMapManager;

class ID3D9Device : public IRenderDevice, public D3D9CoreCallbacks {
 public:
  static constexpr int kStages = 8;
  static constexpr int kClipPlanes = 6;
  // The quads one draw through the device's quad index pattern can hold
  // (four vertices each, 16-bit indices).
  static constexpr int kMaxPatternQuads = 16384;

  ID3D9Device();
  ~ID3D9Device() override;

  int Reset() override;
  uint32_t GetAmbientColor() override;
  void SetAmbientColor(uint32_t rgba) override;
  void Shutdown() override;
  void SetClearColor(uint32_t abgr) override;
  void SetClearColor(float r, float g, float b, float a) override;
  void GetClearColor(float* r, float* g, float* b, float* a) override;
  void SetClearDepth(float depth) override;
  void SetClearStencil(int value) override;
  void SetViewport(int x, int y, int width, int height) override;
  void GetViewport(int* x, int* y, int* width, int* height) override;
  void SetTransform(TransformType type, const float* matrix16) override;
  void GetTransform(TransformType type, float* matrix16) override;
  bool ReadColorBuffer(int x, int y, int width, int height, PixelFormat format, PixelType type,
                       void* data) override;
  bool ReadDepthBuffer(int x, int y, int width, int height, PixelType type, void* data) override;
  bool ReadStencilBuffer(int x, int y, int width, int height, PixelType type, void* data) override;
  void PushRenderStates() override;
  void PopRenderStates() override;
  void SetGlobalColor(uint32_t abgr) override;
  void SetGlobalColor(float r, float g, float b, float a) override;
  void SetGlobalColorub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
  void GetGlobalColor(float* r, float* g, float* b, float* a) override;
  void SetClipPlane(int index, float a, float b, float c, float d) override;
  void GetClipPlane(int index, float* a, float* b, float* c, float* d) override;
  void EnableClipPlane(int index, bool enable) override;
  bool IsClipPlaneEnabled(int index) override;
  void EnableDither(bool enable) override;
  void EnableAntialias(int primitiveKind, bool enable) override;
  void SetLineWidth(float width, bool markChanged) override;
  void EnableNormalize(bool enable, bool markChanged) override;
  void SetCullMode(CullMode mode, bool markChanged) override;
  void SetFrontFace(FrontFace winding) override;
  FrontFace GetFrontFace() override;
  void InvertFrontFace() override;
  void SetShadeMode(ShadeMode mode, bool markChanged) override;
  void SetFillMode(FillMode mode, bool markChanged) override;
  void SetPointSize(float size, bool markChanged) override;
  void EnablePolygonOffset(bool enable) override;
  void SetPolygonOffset(float factor) override;
  void EnableClipping(bool enable, bool markChanged) override;
  void SetColorMask(bool r, bool g, bool b, bool a, bool markChanged) override;
  void EnableAlphaTest(bool enable, bool markChanged) override;
  void SetAlphaFunc(CompareFunc func, float ref, bool markChanged) override;
  void EnableAlphaBlend(bool enable, bool markChanged) override;
  void SetBlendOp(BlendOp op, bool markChanged) override;
  void SetBlendFunc(BlendFactor src, BlendFactor dst, bool markChanged) override;
  void SetBlendFactor(float r, float g, float b, float a, bool markChanged) override;
  void EnableZTest(bool enable, bool markChanged) override;
  void EnableZWrite(bool enable, bool markChanged) override;
  void SetZFunc(CompareFunc func, bool markChanged) override;
  void SetDepthBias(float bias, bool markChanged) override;
  void EnableStencilTest(bool enable, bool markChanged) override;
  void EnableTwoSidedStencil(bool enable, bool markChanged) override;
  void SetActiveStencilFace(int face, bool markChanged) override;
  void SetStencilOp(StencilOp fail, StencilOp zfail, StencilOp pass, bool markChanged) override;
  void SetStencilFunc(CompareFunc func, int ref, uint32_t mask, bool markChanged) override;
  void SetStencilMask(uint32_t mask, bool markChanged) override;
  void SetTextureFactor(uint32_t argb) override;
  void EnableLighting(bool enable, bool markChanged) override;
  void SetAmbientLight(uint32_t color, bool markChanged) override;
  void EnableLocalViewer(bool enable, bool markChanged) override;
  void EnableSeparateSpecular(bool enable, bool markChanged) override;
  void SetColorMaterial(ColorMaterial mode, bool markChanged) override;
  void EnableFog(bool enable, bool markChanged) override;
  void SetFogColor(float r, float g, float b, float a, bool markChanged) override;
  void SetFogStart(float start, bool markChanged) override;
  void SetFogEnd(float end, bool markChanged) override;
  void SetFogDensity(float density, bool markChanged) override;
  void SetFogMode(FogMode mode, bool markChanged) override;
  void EnableTexture(TextureKind kind, bool enable) override;
  void EnableTextureGen(enum TexCoord coord, bool enable, bool markChanged) override;
  void SetTextureGenMode(enum TexCoord coord, TexGenMode mode, bool markChanged) override;
  void SetTextureGenEyePlane(enum TexCoord coord, const float* plane4, bool markChanged) override;
  void SetTextureGenObjectPlane(enum TexCoord coord, const float* plane4,
                                bool markChanged) override;
  void SetTextureTransformFlags(int stage, int count) override;
  void SetTextureConstColor(float r, float g, float b, float a, bool markChanged) override;
  void SetTextureBlendColorOp(TexOp op, TexArg arg1, TexArg arg2, TexArg arg3, float scale,
                              bool markChanged) override;
  void SetTextureBlendAlphaOp(TexOp op, TexArg arg1, TexArg arg2, TexArg arg3, float scale,
                              bool markChanged) override;
  void SetBumpMapping_HeightMapPara(float m00, float m01, float m10, float m11,
                                    float luminanceScale, float luminanceOffset) override;
  void SetMaterial(const Material* material, bool markChanged) override;
  void Clear(bool color, bool depth, bool stencil) override;
  void ResetStreamSources() override;
  void SetStreamSource(IVertexArray* array, uint32_t streamMask) override;
  void SetStreamMask(uint32_t mask) override;
  void RenderStreams(PrimitiveType type, int count, uint32_t startTime) override;
  void RenderStreamsIndexed(IIndexArray* indices, PrimitiveType type, int count, int startIndex,
                            uint32_t startTime) override;
  void RenderStreams(PrimitiveType type, int count) override;
  void RenderStreamsIndexed(IIndexArray* indices, PrimitiveType type, int count, int startIndex,
                            int baseVertex, int numVertices) override;
  void ExecuteDisplayList(IGLDisplayList* list) override;
  void Present() override;
  int GetPassCount() override;
  void BeginPass(int index) override;
  void EndPass() override;
  bool Begin(PrimitiveType type) override;
  void Vertex(float x, float y, float z) override;
  void Normal(float x, float y, float z) override;
  void Color(float r, float g, float b) override;
  void Color(float r, float g, float b, float a) override;
  void SecondaryColor(float r, float g, float b) override;
  void FogCoord(float f) override;
  void VertexWeight(float w) override;
  void TexCoord(int unit, float s) override;
  void TexCoord(int unit, float s, float t) override;
  void TexCoord(int unit, float s, float t, float r) override;
  void End() override;
  bool SetRenderTarget(ITexture* target) override;
  AutoRef<ITexture> GetRenderTarget() override;
  void PushMatrix(TransformType type) override;
  void PopMatrix(TransformType type) override;
  void PostMultiply(TransformType type, const float* matrix16) override;
  void PreMultiply(TransformType type, const float* matrix16) override;
  void LoadIdentity(TransformType type) override;
  AutoRef<ITexture> LoadTextureFile(const char* name, const char* fileName, uint32_t flags,
                                    int format, uint32_t loadValue) override;
  AutoRef<ITexture> LoadTexture(const char* name, const TextureLoadParams* params) override;
  AutoRef<ITexture> CreateTexture(const char* name, const void* data, uint32_t width,
                                  uint32_t height, uint32_t depth, int format,
                                  uint32_t flags) override;
  AutoRef<ITexture> Create1DTexture(const char* name, const char* fileName, int imageType,
                                    bool normalMap, bool compressed, bool mipmaps) override;
  AutoRef<ITexture> Create2DTexture(const char* name, const char* fileName, int imageType,
                                    bool renderTarget, bool normalMap, bool compressed,
                                    bool mipmaps) override;
  AutoRef<ITexture> Create3DTexture(const char* name, const void* data, uint32_t width,
                                    uint32_t height, uint32_t depth, int format, bool compressed,
                                    bool mipmaps) override;
  AutoRef<ITexture> CreateDDSTexture(const char* name, const void* data, uint32_t width) override;
  AutoRef<ITexture> CreateCubeMap(const char* name, const char* const* sixFiles,
                                  const int* sixImageTypes, bool renderTarget, bool normalMap,
                                  bool compressed, bool mipmaps) override;
  AutoRef<ITexture> FindTexture(const char* name) override;
  bool OnTextureDestroyed(ITexture* texture) override;
  void FreeTexture(ITexture* texture) override;
  void FreeUnusedTextures() override;
  void BindTexture(ITexture* texture) override;
  AutoRef<ITexture> GetBoundTexture(int layer) override;
  void SetTextureFilter(ITexture* texture, int which, FilterMode mode, bool markChanged) override;
  void EnableAnisotropicFilter(ITexture* texture, bool enable, bool markChanged) override;
  void SetTextureWrapping(ITexture* texture, int axis, WrapMode mode, bool markChanged) override;
  void ActivateTextureLayer(int layer) override;
  int GetActiveTextureLayer() override;
  IVertexArray* AllocVertexArray(uint32_t format, BufferUsage usage, uint32_t count) override;
  IVertexArray* AllocShadowVertexArray(uint32_t format, IVertexArray* source) override;
  void FreeVertexArray(IVertexArray* array) override;
  IIndexArray* AllocIndexArray(BufferUsage usage, uint32_t count) override;
  void FreeIndexArray(IIndexArray* array) override;
  IGLDisplayList* AllocDisplayList() override;
  void FreeDisplayList(IGLDisplayList* list) override;
  IShader* AllocShader(const char* name) override;
  IShader* LoadShader(const char* text, int* errorLine) override;
  IShader* LookupShader(const char* name) override;
  void FreeShader(IShader* shader) override;
  void SetShader(IShader* shader) override;
  IShader* GetShader() override;
  AutoRef<ITexMap> AllocTexMap(TexMapType type, const char* name) override;
  AutoRef<ITexMap> LoadTexMap(const char* text, int* errorLine) override;
  AutoRef<ITexMap> LookupTexMap(const char* name) override;
  void FreeTexMap(ITexMap* map) override;
  IShaderPass* AllocShaderPass() override;
  void FreeShaderPass(IShaderPass* pass) override;
  void SetShaderPass(IShaderPass* pass) override;
  IShaderPass* GetShaderPass() override;
  void FreeAllBuffers() override;
  IHardwareOccludeQuery* CreateOcclusionQuery() override;
  void DestroyOcclusionQuery(IHardwareOccludeQuery* query) override;
  void SetTextureLOD(int level) override;
  bool Project(float x, float y, float z, double* wx, double* wy, double* wz, const float* world,
               const float* camera, const float* projection, const int* viewport) override;
  bool UnProject(float wx, float wy, float wz, double* x, double* y, double* z, const float* world,
                 const float* camera, const float* projection, const int* viewport) override;
  AutoRef<GPUProgram2> CreateGPUProgram(const char* name) override;
  void BindGPUProgram(GPUProgram2* program) override;
  void UnbindGPUProgram(int kind) override;
  void SetShaderConstantB(int kind, int reg, const int* data, int count) override;
  void SetShaderConstantI(int kind, int reg, const int* data, int count) override;
  void CommitShaderConstants(int kind) override;

  // Base operations this device answers itself.
  void SetDepthRange(float zNear, float zFar) override;
  void SetScissorRect(const int* rect4) override;
  int EnableLight(int handle) override;
  int DisableLight(int handle) override;
  bool BeginFrame() override;
  void EndFrame() override;
  void UpdateResources() override;
  bool StretchRect(ITexture* source, const RenderRect* sourceRect, ITexture* destination,
                   const RenderRect* destRect, int filter, bool depth) override;
  // StretchRect of the colour surfaces.
  bool CopyColorBufferToTexture(ITexture* source, const RenderRect* sourceRect,
                                ITexture* destination, const RenderRect* destRect,
                                int filter) override;
  // StretchRect of the depth-stencil surface being drawn (the bound
  // target's, else the back buffer's) into a depth texture, point for
  // point: rectangles of one size.
  bool CopyDepthBufferToTexture(const RenderRect* sourceRect, ITexture* destination,
                                const RenderRect* destRect) override;
  bool SetCursorTexture(ITexture* texture, int hotX, int hotY) override;
  void DrawCursor(int x, int y) override;
  void SetColorWriteMask(uint32_t mask) override;
  void EnableSRGBTexture(bool enable) override;

  // The core's calls.
  bool IsDeviceAcceptable(const D3DCAPS9& caps, D3DFORMAT adapterFormat, D3DFORMAT backBufferFormat,
                          bool windowed) override;
  bool ModifyDeviceSettings(DeviceSettings& settings, const D3DCAPS9& caps) override;
  void WaitRenderIdle() override { IRenderDevice::WaitRenderIdle(); }
  HRESULT OnCreateDevice(IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer) override;
  // Re-applies the whole shadow state to the (reset or new) device.
  HRESULT OnResetDevice(IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer) override;
  void OnLostDevice() override;
  void OnDestroyDevice() override;

  // Makes the Direct3D device on the window (its platform window, windowed
  // unless the window is fullscreen, at its client size) and fills the
  // render configuration from its capabilities; false when the core fails.
  bool Open(IRenderWindow* window);
  // Whether a Direct3D device exists and is not lost.
  bool CanDraw() const;
  // The back buffer follows the window's client size (a zero size is
  // ignored).
  void ResizeBackBuffer(int width, int height);

  // The core that makes the Direct3D device.
  CD3D9CoreDevice& Core() { return core_; }
  IDirect3DDevice9* D3DDevice() const { return device_; }
  // The device's streams (the vertex-buffer manager); tests hand in their
  // own.
  void SetStreams(std::unique_ptr<D3D9Streams> streams) { testStreams_ = std::move(streams); }
  ID3D9VBManager* VertexArrays() { return vertexArrays_.get(); }
  ID3D9TextureManager* Textures() { return textures_.get(); }
  // A 1 x 1 white texture bound in place of a texture without a Direct3D
  // texture; made on first use, kept until the Direct3D device goes.
  IDirect3DTexture9* WhiteTexture();
  // Whether the device shows its own cursor image.
  bool HasDeviceCursor() const { return deviceCursor_ != 0; }
  // The level of detail every texture gets (negative: the kept one again).
  static int GetTextureLODValue();
  ID3D9IBManager* IndexArrays() { return indexArrays_.get(); }
  uint32_t GetStreamMaskBits() const { return streamMask_; }
  // The dirty register range of constant buffer kind (0 vertex, 1 pixel).
  GPUConstantBuffer::Range ConstantRange(int kind) {
    GPUConstantBuffer* buffer = ConstantBuffer(kind);
    return buffer != nullptr ? buffer->dirtyRange() : GPUConstantBuffer::Range{};
  }
  // The viewport as sent to Direct3D.
  const D3DVIEWPORT9& DeviceViewport() const { return viewport_; }
  // True while Present runs.
  static bool IsPresenting();
  // The loaded GPU programs, told when the Direct3D device goes
  // (OnDestroyDevice) and when a new one comes (OnCreate). A program leaves
  // before it goes.
  void AttachProgram(ID3D9Object* program);
  void DetachProgram(ID3D9Object* program);

 protected:
  void DumpManager(ResourceManagerKind kind, bool saveFiles) override;

 private:
  struct StageState {
    DWORD constant = 0;
    DWORD colorOp = D3DTOP_DISABLE;
    DWORD colorArg1 = D3DTA_TEXTURE;
    DWORD colorArg2 = D3DTA_CURRENT;
    DWORD colorArg0 = D3DTA_CURRENT;
    DWORD alphaOp = D3DTOP_DISABLE;
    DWORD alphaArg1 = D3DTA_TEXTURE;
    DWORD alphaArg2 = D3DTA_CURRENT;
    DWORD alphaArg0 = D3DTA_CURRENT;
    DWORD texCoordIndex = 0;
    DWORD transformFlags = D3DTTFF_DISABLE;
  };
  using Matrix16 = std::array<float, 16>;

  void Mark(bool changed, bool markChanged) {
    if (changed && markChanged) stateChanged_ = true;
  }
  void RenderState(D3DRENDERSTATETYPE state, DWORD value);
  // Sets the render state when the shadow differs; true when it did.
  bool ChangeState(DWORD& shadow, D3DRENDERSTATETYPE state, DWORD value);
  bool ChangeStageState(int stage, DWORD& shadow, D3DTEXTURESTAGESTATETYPE type, DWORD value);
  bool ChangeFloatState(float& shadow, D3DRENDERSTATETYPE state, float value);
  DWORD CullValue(int mode) const;
  int ActiveStage() const;
  bool SetCombiner(bool alpha, TexOp op, TexArg arg1, TexArg arg2, TexArg arg3);
  void SendTransform(D3DTRANSFORMSTATETYPE state, const D3DXMATRIX& matrix);
  void FillRenderConfig();
  void ReapplyRenderStates();
  void ReapplyTransforms();
  // The height of the current render target, or of the back buffer.
  int TargetWidth() const;
  int TargetHeight() const;
  void ApplyViewport();
  // Picks the declaration for the stream mask; false (after the diffuse
  // fallback) when the mask asks for a stream that is not bound.
  D3D9Streams* Streams() const;
  uint32_t BoundMask() const { return Streams() ? Streams()->BoundMask() : 0; }
  uint32_t LastVertexCount() const { return Streams() ? Streams()->LastVertexCount() : 0; }
  void ApplyStreams(uint32_t mask);
  bool BindIndices(IIndexArray* indices);
  bool EnsureQuadPattern(int quads);
  HRESULT DrawArrays(PrimitiveType type, int count);
  HRESULT DrawIndexed(PrimitiveType type, int baseVertex, int numVertices, int startIndex,
                      int count);
  void RunPasses(bool indexed, PrimitiveType type, int count, int startIndex, uint32_t startTime);
  void DrawPlain(bool indexed, PrimitiveType type, int count, int startIndex, int baseVertex,
                 int numVertices);
  Matrix16* StackTop(TransformType type);

  CD3D9CoreDevice core_;
  IDirect3DDevice9* device_ = nullptr;
  D3DCAPS9 caps_{};
  D3DSURFACE_DESC backBuffer_{};
  std::unique_ptr<ID3D9VBManager> vertexArrays_;
  std::unique_ptr<ID3D9IBManager> indexArrays_;
  std::unique_ptr<D3D9Streams> testStreams_;

  // Clear values.
  D3DCOLOR clearColor_ = 0;
  float clearDepth_ = 1.0f;
  DWORD clearStencil_ = 0;
  D3DCOLOR fogColorD3D_ = 0;
  D3DVIEWPORT9 viewport_{0, 0, 0, 0, 0.0f, 1.0f};
  // The user clip planes as the engine gave them, in world space, and as
  // last sent: the same for the fixed function, in the bound vertex
  // shader's clip space for a shader draw, which Direct3D 9 cuts in that
  // space (a bit each in clipSpacePlanes_).
  float clipPlanes_[kClipPlanes][4] = {};
  float sentClipPlanes_[kClipPlanes][4] = {};
  uint32_t clipSpacePlanes_ = 0;
  // d3d9_device_clip_planes.cpp: sends a plane in the form the bound
  // vertex stage takes, when it changed; before a draw, every enabled plane.
  void SendClipPlane(int index);
  void SendClipPlanesForDraw();
  DWORD clipPlaneMask_ = 0;
  DWORD clipping_ = TRUE;
  DWORD dither_ = FALSE;
  DWORD shadeMode_ = D3DSHADE_GOURAUD;
  float pointSize_ = 1.0f;
  DWORD colorMask_ = 15;
  DWORD normalize_ = FALSE;
  DWORD alphaFunc_ = D3DCMP_ALWAYS;
  DWORD alphaRef_ = 0;
  DWORD blendOp_ = D3DBLENDOP_ADD;
  DWORD srcBlend_ = D3DBLEND_ONE;
  DWORD dstBlend_ = D3DBLEND_ZERO;
  DWORD blendFactor_ = 0xFFFFFFFF;
  DWORD zFunc_ = D3DCMP_LESSEQUAL;
  DWORD stencilEnable_ = FALSE;
  DWORD twoSidedStencil_ = FALSE;
  DWORD ccwStencilFail_ = D3DSTENCILOP_KEEP;
  DWORD ccwStencilZFail_ = D3DSTENCILOP_KEEP;
  DWORD ccwStencilPass_ = D3DSTENCILOP_KEEP;
  DWORD stencilFail_ = D3DSTENCILOP_KEEP;
  DWORD stencilZFail_ = D3DSTENCILOP_KEEP;
  DWORD stencilPass_ = D3DSTENCILOP_KEEP;
  DWORD ccwStencilFunc_ = D3DCMP_ALWAYS;
  DWORD stencilFunc_ = D3DCMP_ALWAYS;
  DWORD stencilMask_ = 0xFFFFFFFF;
  DWORD stencilWriteMask_ = 0xFFFFFFFF;
  DWORD stencilRef_ = 0;
  int activeStencilFace_ = 0;
  DWORD localViewer_ = TRUE;
  DWORD specular_ = FALSE;
  DWORD textureFactor_ = 0;
  DWORD srgbWrite_ = FALSE;
  // The slope-scaled depth bias SetPolygonOffset keeps (its factor).
  float slopeBias_ = 0.0f;
  int frontFace_ = FRONTFACE_CCW;
  D3DMATERIAL9 material_{{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}, 0.0f};
  Material lastMaterial_;
  bool materialSet_ = false;
  D3DLIGHT9 d3dLights_[kHardwareLights] = {};
  bool lightOn_[kHardwareLights] = {};
  StageState stages_[kStages];

  // Matrices as given (engine layout), as sent to Direct3D, per stage.
  Matrix16 camera_, world_, projection_;
  D3DXMATRIX sentView_, sentWorld_, sentProjection_;
  D3DXMATRIX textureMatrices_[kStages];
  std::deque<Matrix16> stacks_[3];

  // Drawing.
  uint32_t streamMask_ = 0;
  IIndexArray* currentIndices_ = nullptr;
  IShader* currentShader_ = nullptr;
  IShaderPass* currentPass_ = nullptr;
  ITexture* renderTarget_ = nullptr;
  IDirect3DSurface9* depthStencil_ = nullptr;
  IDirect3DIndexBuffer9* quadPattern_ = nullptr;
  int quadPatternQuads_ = 0;
  bool quadPatternBound_ = false;

  // Managers and bound textures.
  std::unique_ptr<IShaderManager> shaders_;
  std::unique_ptr<ITexMapManager> texMaps_;
  std::unique_ptr<ID3D9TextureManager> textures_;
  IDirect3DTexture9* whiteTexture_ = nullptr;
  uint8_t deviceCursor_ = 0;

  // Live occlusion queries.
  std::set<ID3D9OccludeQuery*> queries_;

  // Programs.
  std::mutex programsMutex_;
  std::set<ID3D9Object*> programs_;
  IDirect3DVertexShader9* currentVertexShader_ = nullptr;
  IDirect3DPixelShader9* currentPixelShader_ = nullptr;
};

}  // namespace orvix::glrender
