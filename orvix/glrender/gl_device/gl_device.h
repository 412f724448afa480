#pragma once
// The OpenGL render device. It works on the compatibility-profile context
// that the OpenGL window made current, maps every enumeration of the device
// interface to OpenGL, and keeps only what OpenGL cannot give back cheaply:
// clear values, matrices and their stacks, texture-coordinate state, the
// enabled client arrays, the current shader and pass, its managers and
// display lists; and, so that the per-draw path sends only changes, each
// layer's texture operations and which layers a draw touched since a pass
// last reset them. Everything therefore goes through the device: OpenGL
// calls of other code on its context would leave these stale. Created by
// class name ("IGLDevice") on a current context.
#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <unordered_set>
#include <vector>

#include "gl_device/gl_device_calls.h"
#include "orvix/glrender/gl_texture_manager.h"
#include "orvix/glrender/gpu_constant_buffer.h"
#include "orvix/glrender/render_device.h"
#include "orvix/math/matrix44f.h"

namespace orvix::basic {
class q5Image;
}

namespace orvix::glrender {

class IVBManager;
class IIBManager;
class IShaderManager;
class ITexMapManager;
class IGLDisplayList;

class IGLDevice : public IRenderDevice {
 public:
  using Matrix = orvix::math::Matrix44f;
  static constexpr int kMaxLayers = 8;

  // Reads the starting state from the current context.
  IGLDevice();
  ~IGLDevice() override;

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
  // x, y, width, height with y counted from the bottom, as glScissor takes
  // them; an empty rectangle switches the scissor test off.
  void SetScissorRect(const int* rect4) override;
  void SetTransform(TransformType type, const float* matrix16) override;
  void GetTransform(TransformType type, float* matrix16) override;
  bool ReadColorBuffer(int x, int y, int width, int height, PixelFormat format, PixelType type,
                       void* data) override;
  bool ReadDepthBuffer(int x, int y, int width, int height, PixelType type, void* data) override;
  bool ReadStencilBuffer(int x, int y, int width, int height, PixelType type, void* data) override;
  // A framebuffer blit (gl_device_frame_copy.cpp); the source rectangle is
  // as SetViewport takes it for that surface.
  bool CopyColorBufferToTexture(ITexture* source, const RenderRect* sourceRect,
                                ITexture* destination, const RenderRect* destRect,
                                int filter) override;
  // A depth blit into a depth texture's framebuffer (gl_device_frame_copy.cpp).
  bool CopyDepthBufferToTexture(const RenderRect* sourceRect, ITexture* destination,
                                const RenderRect* destRect) override;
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
  uint32_t TextureUnitsInUse() override { return unitsInUse_; }
  void MarkTextureUnitsReset(uint32_t units) override { unitsInUse_ &= ~units; }
  void BindBlankTexture() override;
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
  GPUConstantBuffer* ConstantImage(int kind) override { return ConstantBuffer(kind); }

  // Base operations this device answers from OpenGL or with OpenGL work.
  void SetDepthRange(float zNear, float zFar) override;
  CullMode GetCullMode() override;
  FillMode GetFillMode() override;
  bool IsAlphaTestEnabled() override;
  bool IsAlphaBlendEnabled() override;
  bool IsLightingEnabled() override;
  bool IsFogEnabled() override;
  int EnableLight(int handle) override;
  int DisableLight(int handle) override;
  bool BeginFrame() override;
  // Draws the cursor's textured quad at the position (relative to the
  // window centre, y up) after the base form kept its rectangle current.
  void DrawCursor(int x, int y) override;
  void EndFrame() override;

  // Slot 225: reads the fog colour back from OpenGL into the cached one.
  void GetFogColorGL(float* r, float* g, float* b, float* a);
  // Slot 226: a two-dimensional texture loaded from the file, named after
  // it, with the options of the type flags (no mipmaps 0x2, normal map 0x8,
  // compressed 0x10) and the pixel format.
  AutoRef<ITexture> CreateTextureEx(const char* name, const char* file, uint32_t flags, int format);
  void UpdateResources() override;

  // The OpenGL calls the device makes, for tests that count them.
  GLDeviceCalls& Calls() { return gl_; }
  uint32_t GetEnabledArrays() const { return enabledArrays_; }
  uint32_t GetGenericArrays() const { return genericArrays_; }
  uint32_t GetStreamMaskBits() const { return streamMask_; }
  // The dirty register range of constant buffer kind (0 vertex, 1 pixel).
  GPUConstantBuffer::Range ConstantRange(int kind) {
    GPUConstantBuffer* buffer = ConstantBuffer(kind);
    return buffer != nullptr ? buffer->dirtyRange() : GPUConstantBuffer::Range{};
  }
  IVBManager* VertexArrays() { return vertexArrays_.get(); }
  IIBManager* IndexArrays() { return indexArrays_.get(); }
  IGLTextureManager* Textures() { return textures_.get(); }

 protected:
  void DumpManager(ResourceManagerKind kind, bool saveFiles) override;

 private:
  enum class PassDraw { kArrays, kIndexed, kList };

  void Mark(bool markChanged) {
    if (markChanged) stateChanged_ = true;
  }
  void Switch(uint32_t capability, bool on);
  // Stores a fog value the getters answer, renewing the fog stamp when it
  // changes.
  void keepFogValue(float& kept, float value);
  int ActiveLayer();
  void ApplyClientArrays(uint32_t mask);
  void SelectClientLayer(int layer);
  bool SwitchClientArray(int stream, bool on);
  // Generic vertex attributes at a translated program's locations.
  void SwitchGeneric(int location, bool on);
  void PointGeneric(int location, GLint size, GLenum type, bool normalized, GLsizei stride,
                    const void* data);
  void RunPasses(PassDraw kind, PrimitiveType type, int count, IIndexArray* indices, int startIndex,
                 uint32_t startTime, IGLDisplayList* list);
  void DrawOnce(PassDraw kind, uint32_t mode, int elements, IIndexArray* indices, int startIndex,
                IGLDisplayList* list, int baseVertex = 0);
  void BindIndices(IIndexArray* indices);
  // Before a draw: every texture layer that the pass may sample and whose
  // own coordinate set the streams lack reads set 0, so a batch with one
  // set of coordinates feeds all its stages alike.
  void LendFirstSet();
  // Before an array draw: a stream without colours has white vertices (the
  // global colour) and lit ones take the material alone; with colours, the
  // asked-for material colour follows them.
  void PrepareVertexColour();
  // Before a draw: the stale lazy level chains of the textures bound with a
  // minifying filter that reads levels are made again.
  void PrepareSampledLevels();
  // Sends the kept material to OpenGL.
  void LoadMaterial();
  void UpdateModelview();
  // Loads the kept projection into OpenGL, its y negated while a texture
  // render target is bound.
  void LoadProjection();
  // Sends the kept winding to OpenGL, turned round while y is flipped.
  void ApplyFrontFace();
  // Turns the render-target flip on or off: the projection, the winding and
  // the bound translated vertex program follow.
  void SetTargetFlip(bool on);
  // Gives the bound translated vertex program the flip.
  void SendTargetFlip();
  // Clip planes (gl_device_clip_planes.cpp): whether an index has a plane
  // here; the fixed function's copy of a plane, sent again after a view
  // change; before a draw, the enabled planes in the running vertex
  // program's clip space.
  static bool ClipPlaneInRange(int index);
  void LoadClipPlane(int index);
  void ReloadClipPlanes();
  void SendProgramClipPlanes();
  Matrix* MatrixOf(TransformType type);
  const Matrix& Derived(TransformType type);
  // Makes the asked-for layer OpenGL's active one.
  void FlushLayer();
  // The texture manager asks for layers through the device's deferred switch.
  struct LayerSwitch : TextureLayerSwitch {
    explicit LayerSwitch(IGLDevice* owner) : device(owner) {}
    void SelectLayer(int layer) override { device->activeLayer_ = layer; }
    void MakeLayerCurrent() override { device->FlushLayer(); }
    IGLDevice* device;
  };
  // An image file decoded for the image-based creations, converted to RGBA8
  // (or RGB8 when it has no alpha and alphaAlways is false); null, logged
  // with the caller's name, when it cannot be read.
  AutoRef<orvix::basic::q5Image> DecodeImage(const char* caller, const char* file, int imageType,
                                             bool alphaAlways);
  // The image-based creations of one or two dimensions.
  AutoRef<ITexture> CreateFromImage(const char* caller, const char* name, const char* file,
                                    int imageType, uint32_t flags);
  void SetCombiner(bool alpha, TexOp op, TexArg arg1, TexArg arg2, TexArg arg3, float scale);
  void DisableStage(bool alpha);
  // Loads the texture factor as the active unit's constant colour.
  void LoadTextureFactor();

  GLDeviceCalls gl_;
  uint8_t globalColor_[4] = {255, 255, 255, 255};
  float clearColor_[4] = {0, 0, 0, 0};
  bool clearColorPending_ = false;
  float clearDepth_ = 1.0f;
  bool clearDepthPending_ = false;
  int32_t clearStencil_ = 0;
  bool clearStencilPending_ = false;
  bool lightingQueried_ = false;
  // The material colour that follows the vertex colour when a stream has
  // colours, and the last material given (OpenGL's colour material
  // overwrites its copy).
  ColorMaterial colorMaterial_ = COLORMATERIAL_NONE;
  Material material_;
  int32_t frontFace_ = FRONTFACE_CCW;
  // Programs and materials follow Direct3D 9: a texture rendered into has
  // its top row at v = 0. OpenGL puts clip-space y = +1 at a framebuffer's
  // last row, so while a texture target is bound the device negates clip
  // y (through the projection for the fixed function, through the
  // translated vertex program's flip uniform) and turns the front-face
  // winding round, so culling is unchanged. The engine's own matrices and
  // winding (GetTransform, GetFrontFace) stay unflipped.
  bool targetFlip_ = false;
  // User clip planes as the engine gave them, in world space (OpenGL's own
  // copies are in eye space); which were given, which are enabled, and
  // whether the running vertex program's planes are older than the planes,
  // the view, the projection or the program.
  static constexpr int kClipPlanes = 8;
  float clipPlanes_[kClipPlanes][4] = {};
  uint32_t clipPlanesSet_ = 0;
  uint32_t clipPlanesEnabled_ = 0;
  bool programClipPlanesStale_ = true;
  // The programs last given planes that were not all 0.
  std::unordered_set<uint32_t> programsHoldingClipPlanes_;
  // The viewport as the engine last gave it (rows from the bottom of what
  // it draws into). While a target is bound the device draws its picture
  // upside down, so the viewport and the scissor rectangle go to OpenGL
  // with their rows turned round within the target (DeviceRow), the way the
  // Direct3D 9 device turns them for every target.
  int viewport_[4] = {0, 0, 0, 0};
  int DeviceRow(int y, int height) const;
  // Sends the viewport and the scissor box again, for the flip in force.
  void ApplyViewportAndScissor();
  // The flip in force at each push of OpenGL's projection stack and of its
  // attribute stack, to tell what a pop gives back.
  std::vector<bool> projectionPushFlips_;
  std::vector<bool> statePushFlips_;
  // The texture factor (argument 13). OpenGL has no such state: a unit
  // whose colour or alpha combiner reads it gets it as its constant colour,
  // which argument 4 reads too (the factor wins on such a unit).
  float textureFactor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // The last stage constant colour: a unit whose combiner reads argument 4
  // gets it when the combiner is set, whichever unit was active when the
  // colour was given.
  float constColor_[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  bool factorReaders_[kMaxLayers][2] = {};
  // The colour (0) and alpha (1) operation each layer was last given, with
  // the capability generation it was sent under; a layer whose texture
  // switch came on since (the operation "disable" switches it off) or that
  // was never given one has none.
  struct KeptCombiner {
    uint64_t generation = 0;
    int op = 0, arg1 = 0, arg2 = 0, arg3 = 0;
    float scale = 0.0f;
  };
  KeptCombiner keptCombiners_[kMaxLayers][2] = {};
  void ForgetCombiners(int layer);
  bool bumpParametersReported_ = false;

  Matrix cameraMatrix_, worldMatrix_, projectionMatrix_, modelviewMatrix_, viewMatrix_;
  Matrix wvpMatrix_, inverseWorldMatrix_, inverseProjectionMatrix_, inverseModelviewMatrix_,
      inverseWvpMatrix_;
  Matrix textureMatrices_[kMaxLayers];
  bool wvpStale_ = true, inverseWorldStale_ = true, inverseModelviewStale_ = true,
       inverseProjectionStale_ = true, inverseWvpStale_ = true;
  std::deque<Matrix> cameraStack_, worldStack_, projectionStack_, textureStacks_[kMaxLayers];
  int projectionPushes_ = 0;
  int texturePushes_[kMaxLayers] = {};
  int projectionStackStart_ = 1;
  int textureStackStart_ = 1;

  bool inBeginEnd_ = false;
  std::unique_ptr<IVBManager> vertexArrays_;
  std::unique_ptr<IIBManager> indexArrays_;
  std::unique_ptr<IShaderManager> shaders_;
  std::unique_ptr<ITexMapManager> texMaps_;
  LayerSwitch layerSwitch_{this};
  std::unique_ptr<IGLTextureManager> textures_;
  IShaderPass* currentPass_ = nullptr;
  IShader* currentShader_ = nullptr;
  uint32_t enabledArrays_ = 0;
  // The generic attribute arrays switched on, by location.
  uint32_t genericArrays_ = 0;
  uint32_t streamMask_ = 0;
  // Where set 0's coordinates were last pointed (buffer object name, 0 for
  // client memory), and the layers reading them in place of their own.
  struct FirstSet {
    bool present = false;
    bool object = false;
    uint32_t buffer = 0;
    const void* data = nullptr;
    GLint components = 0;
    GLsizei stride = 0;
  };
  FirstSet firstSet_;
  uint32_t lentLayers_ = 0;
  // Set 0 as the lent layers were last pointed at it.
  FirstSet lentSet_;
  // The last mask ApplyClientArrays worked through and what it left.
  uint32_t appliedMask_ = 0;
  uint32_t appliedArrays_ = ~0u;
  std::vector<IGLDisplayList*> displayLists_;
  static constexpr uint32_t kRenderTargetFlag = 0x1;
  AutoRef<ITexture> renderTarget_;
  // The white texture of stages that read none (BindBlankTexture), made on
  // first use.
  AutoRef<ITexture> blankTexture_;
  // The window's viewport while a target drawn through its framebuffer
  // has the viewport of its own size.
  int windowViewport_[4] = {0, 0, 0, 0};
  bool windowViewportSaved_ = false;
  void EndRenderTarget();
  // The frame copy's framebuffers (0: not made yet): one holding the
  // destination texture, one holding a source texture, each with the
  // serial number of the texture attached last.
  struct CopyFramebuffer {
    uint32_t name = 0;
    uint32_t serial = 0;
  };
  // Draw, read and depth-copy framebuffers.
  CopyFramebuffer copyFramebuffers_[3];
  bool AttachCopyTexture(CopyFramebuffer& framebuffer, uint32_t binding, ITexture* texture,
                         uint32_t attachment);
  // The rectangle of the surface being drawn as x0, y0, x1, y1 in OpenGL's
  // rows (turned round for the back buffer).
  void DrawnCopyRect(const RenderRect* sourceRect, int out[4]) const;
  void ReleaseFrameCopy();
  // The GLSL program objects bound for each kind, and the one in use.
  void UseProgram(uint32_t program);
  GLProgramCalls programCalls_;
  uint32_t boundPrograms_[2] = {0, 0};
  uint32_t programInUse_ = 0;
  // Separable programs go into one pipeline, a stage each; their int and
  // bool registers are kept here and uploaded on commit.
  void BindSeparable(int kind, uint32_t program);
  void ApplyProgramBinding();
  void CommitIntAndBoolRegisters(int kind);
  static constexpr int kIntRegisters = 16;
  static constexpr int kBoolRegisters = 16;
  bool separable_[2] = {false, false};
  uint32_t pipeline_ = 0;
  int intRegisters_[2][kIntRegisters * 4] = {};
  int boolRegisters_[2][kBoolRegisters] = {};
  bool intsDirty_[2] = {false, false};
  bool boolsDirty_[2] = {false, false};
  // The uniform location of each element of the bound program's float
  // array, looked up on the first upload from that element (kUnknown until
  // then), for the program object and resource it was looked up in. Binding
  // another program or unbinding the kind forgets them.
  static constexpr int kUnknownLocation = -2;
  int ConstantElementLocation(int kind, int first);
  void ForgetConstantLocations(int kind);
  std::vector<int> elementLocations_[2];
  // The bound vertex program's flip uniform (kUnknownLocation until looked up).
  int flipLocation_ = kUnknownLocation;
  uint32_t locationsProgram_[2] = {0, 0};
  uint64_t locationsSerial_[2] = {0, 0};
  bool lightsDirty_ = false;
  // The texture layer asked for last, and the one OpenGL has active. The
  // switch reaches OpenGL only before an operation on the layer's state, so
  // a pass that walks every layer to unbind textures costs nothing.
  int activeLayer_ = 0;
  int glLayer_ = -1;
  // Every layer that was made OpenGL's active one since a pass last reset
  // it (FlushLayer precedes every change to a layer's state); all of them
  // until the first reset.
  uint32_t unitsInUse_ = ~0u;
  // Read once at construction: the draws ask for them every time.
  bool multitexture_ = false;
  int textureUnits_ = 1;
  int32_t texGenModes_[kMaxLayers][4] = {};
  int32_t texCoordCounts_[kMaxLayers] = {};
};

}  // namespace orvix::glrender
