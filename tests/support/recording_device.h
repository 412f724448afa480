/*
 * Turns render calls into lines of text in one log, calls, which tests search afterwards, and
 * draws nothing. Lights, frames, the cursor and draw counts also run through the base class, so
 * its bookkeeping can be checked beside the log. Arrays and queries are objects the device owns;
 * they get a callback into the same log, so their entries fall in true order among the device's
 * own. Texture lookups go to an optional manager or to prepared answers. Answers and refusal flags
 * are read at the moment of a call, so a test sets them beforehand.
 */
#pragma once
// A render device that draws nothing: every operation the base leaves to a
// device records its name, drawing counts its primitives, and the hardware
// side of the light slots, the constant uploads and the manager reports are
// recorded with their arguments. Vertex and index arrays live in CPU memory
// and record their updates; occlusion queries answer from a script (or the
// device gives none, as one without queries). Tests of the base and of the
// layers above the device use it.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "orvix/glrender/gpu_constant_buffer.h"
#include "orvix/glrender/render_device.h"
#include "orvix/glrender/texture_manager.h"
#include "support/recording_arrays.h"

namespace orvix::test {

using namespace orvix::glrender;

// Most overrides log just their name and answer a fixed value (false, zero or null), keeping no
// state. A setter followed by its getter therefore doesn't give the value back; the viewport is an
// exception. Arrays and queries hold callbacks with this object's address, so the device must stay
// where it was built while they live.
class RecordingDevice : public IRenderDevice {
 public:
  // Every call, in order ("EnableLight 3 -> 1", "Commit 0 4 8", ...).
  std::vector<std::string> calls;
  // The viewport that GetViewport answers.
  int viewport[4] = {0, 0, 800, 600};

  // Arrays and queries: refused (null) when set, as by a device that has
  // none. Each new query takes a copy of queryScript.
  bool refuseArrays = false;
  // Read at each CreateOcclusionQuery, so it can be switched between calls; queries already made
  // stay alive.
  bool refuseQueries = false;
  std::deque<QueryAnswer> queryScript;

  // The single way into the log, also for arrays and queries through recorder(). Entries are
  // appended, so the position in calls is the order of events. Clearing calls between two steps of
  // a test affects nothing else here.
  void record(const std::string& call) { calls.push_back(call); }
  // The calls that begin with the text.
  std::vector<std::string> callsStartingWith(const std::string& prefix) const {
    // A plain text prefix without a word boundary: "RenderStreams" also finds "RenderStreamsRaw 4
    // 2" and the indexed draws, while "RenderStreams " with the space finds just the draws with a
    // start time. An empty prefix returns the whole log.
    std::vector<std::string> found;
    // compare() clips the range to the entry's length, so an entry shorter than the prefix is
    // simply unequal and doesn't throw.
    for (const std::string& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0) found.push_back(c);
    return found;
  }
  // The live arrays and queries, in order of creation.
  std::vector<RecordedVertexArray*> liveVertexArrays() const { return pointers(vertexArrays_); }
  // These are borrowed pointers. One dangles once its array or query is freed, so fetch the list
  // again after a free.
  std::vector<RecordedIndexArray*> liveIndexArrays() const { return pointers(indexArrays_); }
  std::vector<RecordedOcclusionQuery*> liveQueries() const { return pointers(queries_); }
  // The array of that name ("v1"), or null once freed.
  RecordedVertexArray* vertexArray(const std::string& name) const {
    // Names come from one counter shared with index arrays and queries, so the second vertex array
    // isn't always "v2": after a vertex, an index and another vertex array the names are v1, i2,
    // v3.
    return byName(vertexArrays_, name);
  }
  RecordedIndexArray* indexArray(const std::string& name) const {
    return byName(indexArrays_, name);
  }
  // How an array or a mask shows in the log: its name, "null", or hex.
  static std::string nameOf(IVertexArray* array) {
    // The cast gives null both for a null array and for one of another class, so the array itself
    // is tested first to tell "null" from "other".
    auto* recorded = dynamic_cast<RecordedVertexArray*>(array);
    return array == nullptr ? "null" : recorded != nullptr ? recorded->name : "other";
  }
  static std::string hex(uint32_t value) {
    // The longest text is "0x" with eight digits and the terminator, 11 characters, so 16 are
    // enough. 255 becomes "0xFF": capital digits and no leading zeros, which expected strings must
    // match.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
  }
  // Compares whole entries, unlike callsStartingWith: "EnableLight 3" isn't found when the log
  // holds "EnableLight 3 -> 1".
  bool called(const std::string& call) const {
    for (const std::string& c : calls)
      if (c == call) return true;
    return false;
  }

  // The base's protected parts, for checks.
  using IRenderDevice::AdvanceCursor;
  using IRenderDevice::ConstantBuffer;
  using IRenderDevice::CountDraw;
  bool cursorActive() const { return cursorActive_ != 0; }
  bool cursorLoaded() const { return cursorLoaded_ != 0; }
  // A borrowed pointer; the base keeps its own reference, and a later cursor change may release
  // the texture.
  ITexture* cursorTexture() const { return cursorTexture_.get(); }
  int hotSpotX() const { return hotSpotX_; }
  int hotSpotY() const { return hotSpotY_; }
  int cursorWidth() const { return cursorWidth_; }
  int cursorHeight() const { return cursorHeight_; }
  // Points at the base's own values and not at a copy, so copy the numbers before a call that may
  // change them if a test compares before and after.
  const float* cursorRect() const { return cursorRect_; }
  // The base's own table as well, so it shows the state at the time of reading.
  const int* hardwareLights() const { return enabledLights_; }
  uint32_t lightCapacity() const { return lightCapacity_; }
  // The texture CreateTexture hands out (none: null).
  AutoRef<ITexture> createdTexture;
  // When set, FindTexture, LoadTexture and OnTextureDestroyed go to it;
  // otherwise LoadTexture answers loadAnswer. Every LoadTexture request is
  // kept.
  ITextureManager* textures = nullptr;
  // Used just while textures is null. FindTexture doesn't look at it, so a texture answered here
  // still isn't found by name.
  AutoRef<ITexture> loadAnswer;
  std::vector<TextureLoadParams> loadRequests;

  // Hardware side of the light slots.
  int EnableLight(int handle) override {
    // The base chooses the slot first because the entry contains its answer. Whatever the base
    // logs on the way stands before this line.
    const int slot = IRenderDevice::EnableLight(handle);
    record("EnableLight " + std::to_string(handle) + " -> " + std::to_string(slot));
    return slot;
  }
  int DisableLight(int handle) override {
    // Same order as in EnableLight: the slot is known only after the base has run, and the caller
    // gets the base's answer unchanged.
    const int slot = IRenderDevice::DisableLight(handle);
    record("DisableLight " + std::to_string(handle) + " -> " + std::to_string(slot));
    return slot;
  }
  bool BeginFrame() override {
    // The base runs before the entry here and after it in EndFrame, so anything it logs falls
    // outside the BeginScene and EndScene pair. Its result is dropped, and the frame is always
    // reported as begun.
    IRenderDevice::BeginFrame();
    record("BeginScene");
    return true;
  }
  void EndFrame() override {
    // Logged as "EndScene", so a search for "EndFrame" doesn't find this entry.
    record("EndScene");
    IRenderDevice::EndFrame();
  }
  // The OpenGL order: the cursor advances at presentation.
  void Present() override {
    // Logged before the cursor moves on, so entries caused by AdvanceCursor follow "Present".
    record("Present");
    AdvanceCursor();
  }
  void DrawCursor(int x, int y) override {
    // The base still does its part after the entry, so draws or state changes it makes through
    // this device show up behind "DrawCursor x y".
    record("DrawCursor " + std::to_string(x) + " " + std::to_string(y));
    IRenderDevice::DrawCursor(x, y);
  }
  void CommitShaderConstants(int kind) override {
    // A kind without a buffer leaves no entry at all, so a missing "Commit" can mean an unknown
    // kind as well as a commit that wasn't made.
    GPUConstantBuffer* buffer = ConstantBuffer(kind);
    if (buffer == nullptr) return;
    // The range is taken from the buffer and nothing is uploaded. For kind 0 with first 4 and
    // count 8 the entry is "Commit 0 4 8". The count isn't tested, so an empty range is logged
    // too.
    const GPUConstantBuffer::Range range = buffer->takeDirty();
    record("Commit " + std::to_string(kind) + " " + std::to_string(range.first) + " " +
           std::to_string(range.count));
  }
  // Kept in viewport and not logged, so check the array or GetViewport instead of calls. Values
  // are stored as given, even negative or zero sizes.
  void SetViewport(int x, int y, int width, int height) override {
    viewport[0] = x;
    viewport[1] = y;
    viewport[2] = width;
    viewport[3] = height;
  }
  // Answers the last SetViewport or what a test wrote into viewport, 0 0 800 600 at the start. The
  // four pointers are written without a test and must not be null.
  void GetViewport(int* x, int* y, int* width, int* height) override {
    *x = viewport[0];
    *y = viewport[1];
    *width = viewport[2];
    *height = viewport[3];
  }
  // Draws are recorded with their arguments: "RenderStreams 2 12 at 40",
  // "RenderStreamsRaw 4 2", "RenderStreamsIndexed i1 2 12 0 at 40",
  // "RenderStreamsIndexedRaw i1 2 12 0" (with " base B vertices N" when a
  // vertex range is given).
  void RenderStreams(PrimitiveType type, int count, uint32_t startTime) override {
    // The primitive type is logged as its enum number, so expected strings depend on the enum's
    // order. The start time goes into the entry and nowhere else.
    record("RenderStreams " + std::to_string(type) + " " + std::to_string(count) + " at " +
           std::to_string(startTime));
    // Passes the count to the base's statistics; the flag is false for plain draws and true for
    // indexed ones. Without this call the log would be right but the base's counters would stay
    // behind.
    CountDraw(count, false);
  }
  void RenderStreams(PrimitiveType type, int count) override {
    // The "Raw" in the entry tells this overload from the one with a start time, as both share a
    // method name.
    record("RenderStreamsRaw " + std::to_string(type) + " " + std::to_string(count));
    CountDraw(count, false);
  }
  void RenderStreamsIndexed(IIndexArray* indices, PrimitiveType type, int count, int startIndex,
                            uint32_t startTime) override {
    // The indices are named and not read, so a null array or a start beyond its end is logged like
    // any other draw.
    record("RenderStreamsIndexed " + indexName(indices) + " " + std::to_string(type) + " " +
           std::to_string(count) + " " + std::to_string(startIndex) + " at " +
           std::to_string(startTime));
    CountDraw(count, true);
  }
  // The range is left out only when both numbers are zero: base 0 with 24 vertices still gives "
  // base 0 vertices 24". A test that expects the short form must pass 0 for both.
  void RenderStreamsIndexed(IIndexArray* indices, PrimitiveType type, int count, int startIndex,
                            int baseVertex, int numVertices) override {
    // The vertex range only when one is given: "... base 8 vertices 24".
    const std::string range =
        baseVertex != 0 || numVertices != 0
            ? " base " + std::to_string(baseVertex) + " vertices " + std::to_string(numVertices)
            : std::string();
    record("RenderStreamsIndexedRaw " + indexName(indices) + " " + std::to_string(type) + " " +
           std::to_string(count) + " " + std::to_string(startIndex) + range);
    CountDraw(count, true);
  }
  AutoRef<ITexture> CreateTexture(const char* name, const void* data, uint32_t width,
                                  uint32_t height, uint32_t depth, int format,
                                  uint32_t flags) override {
    // A null name is replaced because adding a null pointer to a std::string is undefined. The
    // data pointer isn't read or logged. A 64 by 32 texture of depth 1 with format 0 and flags 0
    // gives "CreateTexture $t 64x32 1 0 0".
    record(std::string("CreateTexture ") + (name != nullptr ? name : "(null)") + " " +
           std::to_string(width) + "x" + std::to_string(height) + " " + std::to_string(depth) +
           " " + std::to_string(format) + " " + std::to_string(flags));
    // The same texture is handed out on each call, whatever name and size were asked for, until
    // the test sets another.
    return createdTexture;
  }

  // The rest: recorded by name.
  int Reset() override {
    record("Reset");
    // Value-initialised, so the answer is 0.
    return {};
  }
  uint32_t GetAmbientColor() override {
    record("GetAmbientColor");
    return {};
  }
  void SetAmbientColor(uint32_t rgba) override { record("SetAmbientColor"); }
  void Shutdown() override { record("Shutdown"); }
  void SetClearColor(uint32_t abgr) override { record("SetClearColor"); }
  void SetClearColor(float r, float g, float b, float a) override { record("SetClearColor"); }
  // The outputs are left untouched, as in the other getters that log just their name. A caller
  // must give its variables a value first or it reads garbage.
  void GetClearColor(float* r, float* g, float* b, float* a) override { record("GetClearColor"); }
  void SetClearDepth(float depth) override { record("SetClearDepth"); }
  void SetClearStencil(int value) override { record("SetClearStencil"); }
  void SetTransform(TransformType type, const float* matrix16) override { record("SetTransform"); }
  // Nothing is written to matrix16, even after a SetTransform of the same type.
  void GetTransform(TransformType type, float* matrix16) override { record("GetTransform"); }
  bool ReadColorBuffer(int x, int y, int width, int height, PixelFormat format, PixelType type,
                       void* data) override {
    // Answers false and leaves data unwritten, as do the depth and stencil reads, so callers take
    // their path for a failed read.
    record("ReadColorBuffer");
    return false;
  }
  bool ReadDepthBuffer(int x, int y, int width, int height, PixelType type, void* data) override {
    record("ReadDepthBuffer");
    return false;
  }
  bool ReadStencilBuffer(int x, int y, int width, int height, PixelType type, void* data) override {
    record("ReadStencilBuffer");
    return false;
  }
  // A rectangle as left, top, right, bottom, or "all" for none.
  static std::string rectText(const RenderRect* r) {
    // The values are edges and not sizes: left 10, top 20, right 110 and bottom 70 give "10 20 110
    // 70", which is 100 wide and 50 high.
    return r == nullptr ? std::string("all")
                        : std::to_string(r->left) + " " + std::to_string(r->top) + " " +
                              std::to_string(r->right) + " " + std::to_string(r->bottom);
  }
  // "CopyColorBufferToTexture current 0 0 800 600 -> $t 0 0 800 600 1" (the
  // source texture's name or "current", each rectangle as left, top, right,
  // bottom or "all", the filter); answers copyAnswer.
  bool copyAnswer = true;
  bool CopyColorBufferToTexture(ITexture* source, const RenderRect* sourceRect,
                                ITexture* destination, const RenderRect* destRect,
                                int filter) override {
    // The word for a missing texture depends on its role: a null source is the current colour
    // buffer, while a null destination is logged as "null".
    const auto name = [](ITexture* texture, const char* none) {
      return std::string(texture != nullptr ? texture->GetName() : none);
    };
    record("CopyColorBufferToTexture " + name(source, "current") + " " + rectText(sourceRect) +
           " -> " + name(destination, "null") + " " + rectText(destRect) + " " +
           std::to_string(filter));
    // The answer doesn't depend on the arguments: a null destination also gets copyAnswer.
    return copyAnswer;
  }
  // "CopyDepthBufferToTexture 0 0 800 600 -> $t 0 0 800 600" (rectangles as
  // above); answers depthCopyAnswer.
  bool depthCopyAnswer = true;
  bool CopyDepthBufferToTexture(const RenderRect* sourceRect, ITexture* destination,
                                const RenderRect* destRect) override {
    record("CopyDepthBufferToTexture " + rectText(sourceRect) + " -> " +
           (destination != nullptr ? destination->GetName() : "null") + " " + rectText(destRect));
    return depthCopyAnswer;
  }
  // No state is saved or restored. Balance can be checked by counting the push and pop entries,
  // but a surplus pop isn't refused here.
  void PushRenderStates() override { record("PushRenderStates"); }
  void PopRenderStates() override { record("PopRenderStates"); }
  void SetGlobalColor(uint32_t abgr) override { record("SetGlobalColor"); }
  void SetGlobalColor(float r, float g, float b, float a) override { record("SetGlobalColor"); }
  void SetGlobalColorub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override {
    record("SetGlobalColorub");
  }
  void GetGlobalColor(float* r, float* g, float* b, float* a) override { record("GetGlobalColor"); }
  void SetClipPlane(int index, float a, float b, float c, float d) override {
    record("SetClipPlane");
  }
  void GetClipPlane(int index, float* a, float* b, float* c, float* d) override {
    record("GetClipPlane");
  }
  void EnableClipPlane(int index, bool enable) override { record("EnableClipPlane"); }
  bool IsClipPlaneEnabled(int index) override {
    // Answers false even after EnableClipPlane with true.
    record("IsClipPlaneEnabled");
    return false;
  }
  void EnableDither(bool enable) override { record("EnableDither"); }
  void EnableAntialias(int primitiveKind, bool enable) override { record("EnableAntialias"); }
  void SetLineWidth(float width, bool markChanged) override { record("SetLineWidth"); }
  void EnableNormalize(bool enable, bool markChanged) override { record("EnableNormalize"); }
  void SetCullMode(CullMode mode, bool markChanged) override { record("SetCullMode"); }
  void SetFrontFace(FrontFace winding) override { record("SetFrontFace"); }
  FrontFace GetFrontFace() override {
    record("GetFrontFace");
    // The enum's zero value, whatever SetFrontFace or InvertFrontFace was told.
    return {};
  }
  void InvertFrontFace() override { record("InvertFrontFace"); }
  void SetShadeMode(ShadeMode mode, bool markChanged) override { record("SetShadeMode"); }
  void SetFillMode(FillMode mode, bool markChanged) override { record("SetFillMode"); }
  void SetPointSize(float size, bool markChanged) override { record("SetPointSize"); }
  void EnablePolygonOffset(bool enable) override { record("EnablePolygonOffset"); }
  void SetPolygonOffset(float factor) override { record("SetPolygonOffset"); }
  void EnableClipping(bool enable, bool markChanged) override { record("EnableClipping"); }
  void SetColorMask(bool r, bool g, bool b, bool a, bool markChanged) override {
    record("SetColorMask");
  }
  void EnableAlphaTest(bool enable, bool markChanged) override { record("EnableAlphaTest"); }
  void SetAlphaFunc(CompareFunc func, float ref, bool markChanged) override {
    record("SetAlphaFunc");
  }
  void EnableAlphaBlend(bool enable, bool markChanged) override { record("EnableAlphaBlend"); }
  void SetBlendOp(BlendOp op, bool markChanged) override { record("SetBlendOp"); }
  void SetBlendFunc(BlendFactor src, BlendFactor dst, bool markChanged) override {
    record("SetBlendFunc");
  }
  void SetBlendFactor(float r, float g, float b, float a, bool markChanged) override {
    record("SetBlendFactor");
  }
  // The arguments aren't in the entry: switching on and switching off both give "EnableZTest".
  // Such entries prove the order and number of calls, not the values. A test that needs a value
  // must extend the text here, which changes each exact match on the old entry.
  void EnableZTest(bool enable, bool markChanged) override { record("EnableZTest"); }
  void EnableZWrite(bool enable, bool markChanged) override { record("EnableZWrite"); }
  void SetZFunc(CompareFunc func, bool markChanged) override { record("SetZFunc"); }
  void SetDepthBias(float bias, bool markChanged) override { record("SetDepthBias"); }
  void EnableStencilTest(bool enable, bool markChanged) override { record("EnableStencilTest"); }
  void EnableTwoSidedStencil(bool enable, bool markChanged) override {
    record("EnableTwoSidedStencil");
  }
  void SetActiveStencilFace(int face, bool markChanged) override { record("SetActiveStencilFace"); }
  void SetStencilOp(StencilOp fail, StencilOp zfail, StencilOp pass, bool markChanged) override {
    record("SetStencilOp");
  }
  void SetStencilFunc(CompareFunc func, int ref, uint32_t mask, bool markChanged) override {
    record("SetStencilFunc");
  }
  void SetStencilMask(uint32_t mask, bool markChanged) override { record("SetStencilMask"); }
  void SetTextureFactor(uint32_t argb) override { record("SetTextureFactor"); }
  void EnableLighting(bool enable, bool markChanged) override { record("EnableLighting"); }
  void SetAmbientLight(uint32_t color, bool markChanged) override { record("SetAmbientLight"); }
  void EnableLocalViewer(bool enable, bool markChanged) override { record("EnableLocalViewer"); }
  void EnableSeparateSpecular(bool enable, bool markChanged) override {
    record("EnableSeparateSpecular");
  }
  void SetColorMaterial(ColorMaterial mode, bool markChanged) override {
    record("SetColorMaterial");
  }
  void EnableFog(bool enable, bool markChanged) override { record("EnableFog"); }
  void SetFogColor(float r, float g, float b, float a, bool markChanged) override {
    record("SetFogColor");
  }
  void SetFogStart(float start, bool markChanged) override { record("SetFogStart"); }
  void SetFogEnd(float end, bool markChanged) override { record("SetFogEnd"); }
  void SetFogDensity(float density, bool markChanged) override { record("SetFogDensity"); }
  void SetFogMode(FogMode mode, bool markChanged) override { record("SetFogMode"); }
  void EnableTexture(TextureKind kind, bool enable) override { record("EnableTexture"); }
  // TexCoord is written with its namespace because inside this class the plain name means the
  // TexCoord methods further down, which hide the type.
  void EnableTextureGen(orvix::glrender::TexCoord coord, bool enable, bool markChanged) override {
    record("EnableTextureGen");
  }
  void SetTextureGenMode(orvix::glrender::TexCoord coord, TexGenMode mode,
                         bool markChanged) override {
    record("SetTextureGenMode");
  }
  void SetTextureGenEyePlane(orvix::glrender::TexCoord coord, const float* plane4,
                             bool markChanged) override {
    record("SetTextureGenEyePlane");
  }
  void SetTextureGenObjectPlane(orvix::glrender::TexCoord coord, const float* plane4,
                                bool markChanged) override {
    record("SetTextureGenObjectPlane");
  }
  void SetTextureTransformFlags(int stage, int count) override {
    record("SetTextureTransformFlags");
  }
  void SetTextureConstColor(float r, float g, float b, float a, bool markChanged) override {
    record("SetTextureConstColor");
  }
  void SetTextureBlendColorOp(TexOp op, TexArg arg1, TexArg arg2, TexArg arg3, float scale,
                              bool markChanged) override {
    record("SetTextureBlendColorOp");
  }
  void SetTextureBlendAlphaOp(TexOp op, TexArg arg1, TexArg arg2, TexArg arg3, float scale,
                              bool markChanged) override {
    record("SetTextureBlendAlphaOp");
  }
  void SetBumpMapping_HeightMapPara(float m00, float m01, float m10, float m11,
                                    float luminanceScale, float luminanceOffset) override {
    record("SetBumpMapping_HeightMapPara");
  }
  // The material is neither read nor kept, so null and short-lived objects are fine here.
  void SetMaterial(const Material* material, bool markChanged) override { record("SetMaterial"); }
  void Clear(bool color, bool depth, bool stencil) override { record("Clear"); }
  void ResetStreamSources() override { record("ResetStreamSources"); }
  // "SetStreamSource v1 0x1", "SetStreamSource null 0x4".
  void SetStreamSource(IVertexArray* array, uint32_t streamMask) override {
    record("SetStreamSource " + nameOf(array) + " " + hex(streamMask));
  }
  void SetStreamMask(uint32_t mask) override { record("SetStreamMask " + hex(mask)); }
  void ExecuteDisplayList(IGLDisplayList* list) override { record("ExecuteDisplayList"); }
  int GetPassCount() override {
    record("GetPassCount");
    // Zero passes: a caller that loops up to this count draws nothing, and no BeginPass or EndPass
    // appears from that loop.
    return {};
  }
  void BeginPass(int index) override { record("BeginPass"); }
  void EndPass() override { record("EndPass"); }
  bool Begin(PrimitiveType type) override {
    record("Begin");
    // Begin reports failure, so a caller that heeds the answer sends no vertices. Vertex and End
    // log their names regardless of a preceding Begin.
    return false;
  }
  void Vertex(float x, float y, float z) override { record("Vertex"); }
  void Normal(float x, float y, float z) override { record("Normal"); }
  void Color(float r, float g, float b) override { record("Color"); }
  void Color(float r, float g, float b, float a) override { record("Color"); }
  void SecondaryColor(float r, float g, float b) override { record("SecondaryColor"); }
  void FogCoord(float f) override { record("FogCoord"); }
  void VertexWeight(float w) override { record("VertexWeight"); }
  void TexCoord(int unit, float s) override { record("TexCoord"); }
  void TexCoord(int unit, float s, float t) override { record("TexCoord"); }
  void TexCoord(int unit, float s, float t, float r) override { record("TexCoord"); }
  void End() override { record("End"); }
  bool SetRenderTarget(ITexture* target) override {
    // The refusal isn't remembered, and the target's name isn't logged; GetRenderTarget answers
    // null before and after.
    record("SetRenderTarget");
    return false;
  }
  AutoRef<ITexture> GetRenderTarget() override {
    record("GetRenderTarget");
    return nullptr;
  }
  // There is no matrix stack: pushes, pops and multiplications leave an entry but compute nothing.
  void PushMatrix(TransformType type) override { record("PushMatrix"); }
  void PopMatrix(TransformType type) override { record("PopMatrix"); }
  void PostMultiply(TransformType type, const float* matrix16) override { record("PostMultiply"); }
  void PreMultiply(TransformType type, const float* matrix16) override { record("PreMultiply"); }
  void LoadIdentity(TransformType type) override { record("LoadIdentity"); }
  AutoRef<ITexture> LoadTexture(const char* name, const TextureLoadParams* params) override {
    // The name must not be null here; unlike CreateTexture, no replacement text is used.
    record(std::string("LoadTexture ") + name);
    // Copied, so the caller's struct may go away. A request without params leaves its entry in
    // calls but nothing in loadRequests, so the two don't match by index when some requests come
    // without.
    if (params) loadRequests.push_back(*params);
    // The manager is borrowed and must outlive its use here. When one is set, loadAnswer is
    // ignored even if the manager answers null.
    return textures ? textures->LoadTexture(name, params) : loadAnswer;
  }
  AutoRef<ITexture> Create1DTexture(const char* name, const char* fileName, int imageType,
                                    bool normalMap, bool compressed, bool mipmaps) override {
    // The special creators log their name and answer null; createdTexture belongs to CreateTexture
    // alone.
    record("Create1DTexture");
    return nullptr;
  }
  AutoRef<ITexture> Create2DTexture(const char* name, const char* fileName, int imageType,
                                    bool renderTarget, bool normalMap, bool compressed,
                                    bool mipmaps) override {
    record("Create2DTexture");
    return nullptr;
  }
  AutoRef<ITexture> Create3DTexture(const char* name, const void* data, uint32_t width,
                                    uint32_t height, uint32_t depth, int format, bool compressed,
                                    bool mipmaps) override {
    record("Create3DTexture");
    return nullptr;
  }
  AutoRef<ITexture> CreateDDSTexture(const char* name, const void* data, uint32_t width) override {
    record("CreateDDSTexture");
    return nullptr;
  }
  AutoRef<ITexture> CreateCubeMap(const char* name, const char* const* sixFiles,
                                  const int* sixImageTypes, bool renderTarget, bool normalMap,
                                  bool compressed, bool mipmaps) override {
    record("CreateCubeMap");
    return nullptr;
  }
  AutoRef<ITexture> FindTexture(const char* name) override {
    // Needs a name that isn't null, as LoadTexture does. Without a manager each lookup misses.
    record(std::string("FindTexture ") + name);
    return textures ? textures->FindTexture(name) : nullptr;
  }
  bool OnTextureDestroyed(ITexture* texture) override {
    record("OnTextureDestroyed");
    // Without a manager the answer is false, meaning nothing was removed.
    return textures ? textures->RemoveTexture(texture) : false;
  }
  // Logged only: the manager isn't told, so the texture stays registered there.
  void FreeTexture(ITexture* texture) override { record("FreeTexture"); }
  void FreeUnusedTextures() override { record("FreeUnusedTextures"); }
  void BindTexture(ITexture* texture) override { record("BindTexture"); }
  AutoRef<ITexture> GetBoundTexture(int layer) override {
    record("GetBoundTexture");
    return nullptr;
  }
  void SetTextureFilter(ITexture* texture, int which, FilterMode mode, bool markChanged) override {
    record("SetTextureFilter");
  }
  void EnableAnisotropicFilter(ITexture* texture, bool enable, bool markChanged) override {
    record("EnableAnisotropicFilter");
  }
  void SetTextureWrapping(ITexture* texture, int axis, WrapMode mode, bool markChanged) override {
    record("SetTextureWrapping");
  }
  void ActivateTextureLayer(int layer) override { record("ActivateTextureLayer"); }
  int GetActiveTextureLayer() override {
    record("GetActiveTextureLayer");
    return {};
  }
  // "AllocVertexArray 0x1 0 8 -> v1" (format, usage, count), or "-> null".
  IVertexArray* AllocVertexArray(uint32_t format, BufferUsage usage, uint32_t count) override {
    // The entry is built up to the arrow first, since the refused and the granted call differ only
    // in what follows it.
    std::string call = "AllocVertexArray " + hex(format) + " " + std::to_string(usage) + " " +
                       std::to_string(count) + " -> ";
    // Returns before the counter moves, so a refusal uses up no number: with v1 made, one refusal
    // and another request, the next array is v2.
    if (refuseArrays) {
      record(call + "null");
      return nullptr;
    }
    const std::string name = "v" + std::to_string(++serial_);
    record(call + name);
    // Logged before the array is built, so anything its constructor reports comes after the "->
    // v1" entry.
    vertexArrays_.push_back(std::make_unique<RecordedVertexArray>(name, format, count, recorder()));
    // The array sits on the heap, so this pointer stays valid when the vector grows. The device
    // keeps ownership; callers give it back through FreeVertexArray and must not delete it.
    return vertexArrays_.back().get();
  }
  IVertexArray* AllocShadowVertexArray(uint32_t format, IVertexArray* source) override {
    // Answers null whatever refuseArrays says, and uses no number.
    record("AllocShadowVertexArray");
    return nullptr;
  }
  void FreeVertexArray(IVertexArray* array) override {
    // The name must be read before erase(), which destroys the array. A null array, or one this
    // device doesn't own, is still logged but frees nothing.
    record("FreeVertexArray " + nameOf(array));
    erase(vertexArrays_, array);
  }
  // "AllocIndexArray 0 36 -> i2" (usage, count).
  IIndexArray* AllocIndexArray(BufferUsage usage, uint32_t count) override {
    std::string call =
        "AllocIndexArray " + std::to_string(usage) + " " + std::to_string(count) + " -> ";
    if (refuseArrays) {
      record(call + "null");
      return nullptr;
    }
    // Takes the next number of the shared counter, so the number also tells which of two resources
    // was made first.
    const std::string name = "i" + std::to_string(++serial_);
    record(call + name);
    indexArrays_.push_back(std::make_unique<RecordedIndexArray>(name, count, recorder()));
    return indexArrays_.back().get();
  }
  void FreeIndexArray(IIndexArray* array) override {
    // Named before it is destroyed, as in FreeVertexArray.
    record("FreeIndexArray " + indexName(array));
    erase(indexArrays_, array);
  }
  IGLDisplayList* AllocDisplayList() override {
    record("AllocDisplayList");
    return nullptr;
  }
  void FreeDisplayList(IGLDisplayList* list) override { record("FreeDisplayList"); }
  IShader* AllocShader(const char* name) override {
    record("AllocShader");
    // No shader is ever made here, so callers run their path for a device without shaders. Loading
    // leaves errorLine unwritten.
    return nullptr;
  }
  IShader* LoadShader(const char* text, int* errorLine) override {
    record("LoadShader");
    return nullptr;
  }
  IShader* LookupShader(const char* name) override {
    record("LookupShader");
    return nullptr;
  }
  void FreeShader(IShader* shader) override { record("FreeShader"); }
  void SetShader(IShader* shader) override { record("SetShader"); }
  IShader* GetShader() override {
    record("GetShader");
    return nullptr;
  }
  AutoRef<ITexMap> AllocTexMap(TexMapType type, const char* name) override {
    record("AllocTexMap");
    return nullptr;
  }
  AutoRef<ITexMap> LoadTexMap(const char* text, int* errorLine) override {
    record("LoadTexMap");
    return nullptr;
  }
  AutoRef<ITexMap> LookupTexMap(const char* name) override {
    record("LookupTexMap");
    return nullptr;
  }
  void FreeTexMap(ITexMap* map) override { record("FreeTexMap"); }
  void UpdateResources() override { record("UpdateResources"); }
  IShaderPass* AllocShaderPass() override {
    record("AllocShaderPass");
    return nullptr;
  }
  void FreeShaderPass(IShaderPass* pass) override { record("FreeShaderPass"); }
  void SetShaderPass(IShaderPass* pass) override { record("SetShaderPass"); }
  IShaderPass* GetShaderPass() override {
    record("GetShaderPass");
    return nullptr;
  }
  // Logs the call but frees nothing: liveVertexArrays and liveIndexArrays still list the arrays,
  // and pointers to them stay valid.
  void FreeAllBuffers() override { record("FreeAllBuffers"); }
  // "CreateOcclusionQuery -> q3", or "-> null" when queries are refused.
  IHardwareOccludeQuery* CreateOcclusionQuery() override {
    if (refuseQueries) {
      record("CreateOcclusionQuery -> null");
      return nullptr;
    }
    const std::string name = "q" + std::to_string(++serial_);
    record("CreateOcclusionQuery -> " + name);
    // The query gets the device, its name, the script as it stands now and the log callback. Set
    // queryScript before this call; a later change reaches only queries made afterwards.
    queries_.push_back(
        std::make_unique<RecordedOcclusionQuery>(this, name, queryScript, recorder()));
    return queries_.back().get();
  }
  void DestroyOcclusionQuery(IHardwareOccludeQuery* query) override {
    auto* recorded = dynamic_cast<RecordedOcclusionQuery*>(query);
    // Here "null" covers both a null query and one of another class; nameOf would call the second
    // "other". The name is read before erase() destroys the query.
    record("DestroyOcclusionQuery " + (recorded != nullptr ? recorded->name : "null"));
    erase(queries_, query);
  }
  void SetTextureLOD(int level) override { record("SetTextureLOD"); }
  bool Project(float x, float y, float z, double* wx, double* wy, double* wz, const float* world,
               const float* camera, const float* projection, const int* viewport) override {
    // Answers false and leaves the three outputs unwritten, as does UnProject, so callers must not
    // use them after the refusal.
    record("Project");
    return false;
  }
  bool UnProject(float wx, float wy, float wz, double* x, double* y, double* z, const float* world,
                 const float* camera, const float* projection, const int* viewport) override {
    record("UnProject");
    return false;
  }
  AutoRef<GPUProgram2> CreateGPUProgram(const char* name) override {
    record("CreateGPUProgram");
    return nullptr;
  }
  void BindGPUProgram(GPUProgram2* program) override { record("BindGPUProgram"); }
  void UnbindGPUProgram(int kind) override { record("UnbindGPUProgram"); }
  void SetShaderConstantB(int kind, int reg, const int* data, int count) override {
    // Register, count and values are neither logged nor stored here, for integers as well as
    // booleans.
    record("SetShaderConstantB");
  }
  void SetShaderConstantI(int kind, int reg, const int* data, int count) override {
    record("SetShaderConstantI");
  }

 protected:
  void DumpManager(ResourceManagerKind kind, bool saveFiles) override {
    // The kind appears as its number: kind 2 with files gives "Dump 2 save", without files "Dump
    // 2".
    record("Dump " + std::to_string(kind) + (saveFiles ? " save" : ""));
  }

 private:
  RecordCall recorder() {
    // The closure holds this device's address, not a copy of the log, which is why entries of
    // arrays and queries land in the same sequence.
    return [this](const std::string& call) { record(call); };
  }
  static std::string indexName(IIndexArray* array) {
    // The index side of nameOf, with the same three outcomes: name, "null" or "other".
    auto* recorded = dynamic_cast<RecordedIndexArray*>(array);
    return array == nullptr ? "null" : recorded != nullptr ? recorded->name : "other";
  }
  template <class T>
  static std::vector<T*> pointers(const std::vector<std::unique_ptr<T>>& owned) {
    // Keeps the order of the vector. Freed items are already gone from it, so the result holds no
    // null.
    std::vector<T*> out;
    for (const auto& item : owned) out.push_back(item.get());
    return out;
  }
  template <class T>
  static T* byName(const std::vector<std::unique_ptr<T>>& owned, const std::string& name) {
    // A linear search. The shared counter makes names unique, so the first match is the only one.
    for (const auto& item : owned)
      if (item->name == name) return item.get();
    return nullptr;
  }
  // T is the recorded class and U the interface callers hold; the comparison converts the owned
  // pointer to the interface type. An item that isn't in the list, null included, changes nothing.
  template <class T, class U>
  static void erase(std::vector<std::unique_ptr<T>>& owned, U* item) {
    for (auto it = owned.begin(); it != owned.end(); ++it)
      if (it->get() == item) {
        // Destroys the object as well, since the vector owns it. The loop must end here because
        // erasing makes the iterator invalid.
        owned.erase(it);
        return;
      }
  }

  // Raised before use, so the first name ends in 1, and not lowered on a free. A freed v1 is
  // followed by v2, so a name in the log always means one object.
  int serial_ = 0;
  // Declared after calls, and members are destroyed in reverse order, so the log still exists
  // while remaining arrays and queries are torn down and may report to it. Keep them below calls.
  std::vector<std::unique_ptr<RecordedVertexArray>> vertexArrays_;
  std::vector<std::unique_ptr<RecordedIndexArray>> indexArrays_;
  std::vector<std::unique_ptr<RecordedOcclusionQuery>> queries_;
};

}  // namespace orvix::test
