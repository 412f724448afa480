// Frames and drawing on the Direct3D 9 device: the frame bracket, clear
// and present, the streams, the loop over the current shader's passes and
// the draws without it, and the stubs of OpenGL's immediate mode and
// display lists. Quads have no Direct3D primitive: they are drawn as
// triangle lists through an index pattern the device owns.
#include <algorithm>
#include <atomic>
#include <cstdint>

#include "arrays/d3d9_array_managers.h"
#include "d3d9_device.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/vertex_array.h"
#include "orvix/kernel/logger.h"
#include "texture/d3d9_texture_manager.h"

namespace orvix::glrender {

using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

namespace {

// Frames run from BeginFrame to EndFrame, then Present; a lost device noticed in Present is marked
// on the core, and UpdateResources later has the core check it. The public draws first check type,
// count and index range, then go to RunPasses, which loops over the current shader's passes, or to
// DrawPlain, which needs no shader. Both narrow the bound streams by streamMask_, apply them, and
// end in DrawArrays or DrawIndexed, where the clip planes are sent just before the Direct3D call.
// streamMask_, currentPass_ and currentIndices_ outlive a draw, so one draw can affect what the
// next one binds.
std::atomic<bool> gPresenting{false};

// A draw of count primitives reads indicesPer * count + indicesExtra indices: a strip of 10
// triangles reads 10 * 1 + 2 = 12, a list of 10 triangles reads 30. The 64-bit fields keep that
// product from overflowing for large counts.
struct PrimitiveInfo {
  D3DPRIMITIVETYPE type;  // 0: no Direct3D primitive
  int64_t indicesPer;     // indices one primitive reads
  int64_t indicesExtra;   // and once per draw
};

// By engine type; quads read six indices each through a triangle list.
constexpr PrimitiveInfo kPrimitives[] = {
    {D3DPT_TRIANGLELIST, 6, 0}, {static_cast<D3DPRIMITIVETYPE>(0), 0, 0},
    {D3DPT_TRIANGLELIST, 3, 0}, {D3DPT_TRIANGLESTRIP, 1, 2},
    {D3DPT_TRIANGLEFAN, 1, 2},  {D3DPT_LINELIST, 2, 0},
    {D3DPT_LINESTRIP, 1, 1},    {static_cast<D3DPRIMITIVETYPE>(0), 0, 0},
    {D3DPT_POINTLIST, 1, 0},
};

// The range test must come before the table lookup. The draws index kPrimitives without a check of
// their own, so a type has to pass here first.
bool KnownPrimitive(PrimitiveType type) {
  return type >= 0 && static_cast<size_t>(type) < std::size(kPrimitives) &&
         kPrimitives[type].type != 0;
}

// Direct3D's primitive count: two triangles per quad.
UINT D3DCount(PrimitiveType type, int count) {
  // The engine's count is already in primitives, not vertices, so only quads change: 10 quads
  // become 20 triangles.
  return static_cast<UINT>(type == PRIMITIVE_QUADS ? count * 2 : count);
}

// Keeps the low 32 bits of a pointer, to suit the 0x%08X of the log line.
unsigned AddressOf(const void* pointer) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer));
}

// A mask of every stream (that of a pass naming no streams, which the
// render data sets with the position bits dropped) asks for whatever the
// data has: it stands for the bound streams, as on the OpenGL device. Any
// other mask asks for exactly its own streams.
uint32_t AskedStreams(uint32_t mask, uint32_t bound) {
  const uint32_t positions = STREAM_POSITION | STREAM_BLENDED_POSITION;
  // Position bits are put back before the comparison because SetStreamMask removes them; without
  // that, a full mask stored there would no longer be recognised as full.
  return (mask | positions) == 0xFFFFFFFFu ? bound : mask;
}

}  // namespace

// The flag is atomic, so another thread may ask while Present runs.
bool ID3D9Device::IsPresenting() { return gPresenting.load(std::memory_order_acquire); }

bool ID3D9Device::BeginFrame() {
  IRenderDevice::BeginFrame();
  if (device_ != nullptr) device_->BeginScene();
  // Both constant buffers, vertex (0) and pixel (1), are marked dirty at the start of each frame;
  // a kind without a buffer is skipped.
  for (int kind = 0; kind < 2; ++kind) {
    if (GPUConstantBuffer* buffer = ConstantBuffer(kind)) buffer->markProgramDirty();
  }
  return true;
}

void ID3D9Device::EndFrame() {
  // The cursor is advanced while the Direct3D scene is still open, ahead of EndScene.
  if (cursorActive_) AdvanceCursor();
  if (device_ != nullptr) device_->EndScene();
  IRenderDevice::EndFrame();
}

void ID3D9Device::Clear(bool color, bool depth, bool stencil) {
  DWORD flags = 0;
  if (color) flags |= D3DCLEAR_TARGET;
  if (depth) flags |= D3DCLEAR_ZBUFFER;
  // Direct3D fails the whole Clear call when stencil is asked of a surface that has none, so the
  // flag is left out then and colour and depth are still cleared.
  if (stencil && GetRenderConfig()->stencilBits > 0) flags |= D3DCLEAR_STENCIL;
  if (device_ != nullptr)
    device_->Clear(0, nullptr, flags, clearColor_, clearDepth_, clearStencil_);
}

void ID3D9Device::Present() {
  if (device_ == nullptr) return;
  // Set only after the null-device return, and cleared at the single exit below, so the flag
  // cannot stay on. A new early return between the two would break that.
  gPresenting.store(true, std::memory_order_release);
  HRESULT result;
  IRenderWindow* window = GetWindow();
  const HWND target = window != nullptr ? static_cast<HWND>(window->GetWindowHandle()) : 0;
  // The device's own window needs no override. Any other window is passed as the override, so the
  // same back buffer is shown there.
  if (target == 0 || target == core_.window()) {
    result = device_->Present(nullptr, nullptr, 0, nullptr);
  } else {
    result = device_->Present(nullptr, nullptr, target, nullptr);
  }
  // A driver internal error is treated like a lost device: the core is marked, and recovery is
  // left to the CheckLostDevice call in UpdateResources.
  if (result == D3DERR_DRIVERINTERNALERROR) {
    core_.MarkDeviceLost();
    LogInfo("[ID3D9Device::Present]D3DERR_DRIVERINTERNALERROR == hr \r\n");
  } else if (result == D3DERR_DEVICELOST) {
    core_.MarkDeviceLost();
    LogInfo("[ID3D9Device::Present]D3DERR_DEVICELOST == hr \r\n");
  }
  gPresenting.store(false, std::memory_order_release);
}

void ID3D9Device::UpdateResources() {
  core_.CheckLostDevice();
  if (textures_) textures_->CollectUnusedTextures();
}

void ID3D9Device::FreeAllBuffers() {
  FreeBesideFrame([this] {
    if (vertexArrays_) vertexArrays_->Reset();
    if (indexArrays_) indexArrays_->Reset();
  });
}

void ID3D9Device::ResetStreamSources() {
  // A zero mask means no restriction: the next draw uses every bound stream.
  streamMask_ = 0;
  if (D3D9Streams* streams = Streams()) streams->ResetStreams();
}

void ID3D9Device::SetStreamSource(IVertexArray* array, uint32_t streamMask) {
  // A non-null array is bound under its own format and the streamMask argument is ignored; the
  // argument counts only when array is null.
  if (D3D9Streams* streams = Streams())
    streams->SetStreamSource(array, array != nullptr ? array->GetFormat() : streamMask);
}

void ID3D9Device::SetStreamMask(uint32_t mask) {
  // A mask naming nothing but position streams becomes 0 here, which the draws read as all bound
  // streams.
  streamMask_ = mask & ~uint32_t{STREAM_POSITION | STREAM_BLENDED_POSITION};
}

void ID3D9Device::ApplyStreams(uint32_t mask) {
  if (D3D9Streams* streams = Streams()) streams->ApplyStreams(device_, mask);
}

bool ID3D9Device::BindIndices(IIndexArray* indices) {
  // The same array is bound again only when it is dirty. The indices must not be null, which
  // IndexedDrawable ensures before both calls.
  if (indices != currentIndices_ || indices->IsDirty()) {
    indices->Bind();
    currentIndices_ = indices;
  }
  return true;
}

// The pattern (0 1 2, 0 2 3) + 4q for every quad q, made once in the
// managed pool so that it survives resets.
bool ID3D9Device::EnsureQuadPattern(int quads) {
  // The pattern is built at full size whatever was asked, so once it exists any request up to
  // kMaxPatternQuads returns here.
  if (quadPattern_ != nullptr && quadPatternQuads_ >= quads) return true;
  if (device_ == nullptr) return false;
  if (quadPattern_ != nullptr) quadPattern_->Release();
  quadPattern_ = nullptr;
  quadPatternQuads_ = 0;
  const UINT bytes = kMaxPatternQuads * 6 * sizeof(uint16_t);
  if (FAILED(device_->CreateIndexBuffer(bytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED,
                                        &quadPattern_, nullptr))) {
    quadPattern_ = nullptr;
    LogInfo("[ID3D9Device::RenderStreams] cannot make the quad index pattern\n");
    return false;
  }
  void* data = nullptr;
  if (FAILED(quadPattern_->Lock(0, 0, &data, 0)) || data == nullptr) {
    quadPattern_->Release();
    quadPattern_ = nullptr;
    LogInfo("[ID3D9Device::RenderStreams] cannot make the quad index pattern\n");
    return false;
  }
  auto* indices = static_cast<uint16_t*>(data);
  static constexpr uint16_t kCorners[6] = {0, 1, 2, 0, 2, 3};
  for (int quad = 0; quad < kMaxPatternQuads; ++quad) {
    for (int corner = 0; corner < 6; ++corner) {
      // The highest index is 16383 * 4 + 3 = 65535, the largest a uint16_t holds, so
      // kMaxPatternQuads cannot grow with 16-bit indices. Quad 2 gets 8 9 10, 8 10 11.
      indices[quad * 6 + corner] = static_cast<uint16_t>(quad * 4 + kCorners[corner]);
    }
  }
  quadPattern_->Unlock();
  quadPatternQuads_ = kMaxPatternQuads;
  return true;
}

HRESULT ID3D9Device::DrawArrays(PrimitiveType type, int count) {
  if (device_ == nullptr) return D3DERR_INVALIDCALL;
  // Sent here, after the pass has been applied, because the form of a plane depends on the vertex
  // shader bound at the time of the draw.
  SendClipPlanesForDraw();
  if (type != PRIMITIVE_QUADS) {
    return device_->DrawPrimitive(kPrimitives[type].type, 0, D3DCount(type, count));
  }
  // Only unindexed quads use the pattern. Indexed quads go through DrawIndexed, where the caller's
  // array already holds six indices per quad.
  if (!EnsureQuadPattern(std::min(count, int{kMaxPatternQuads}))) return D3DERR_INVALIDCALL;
  if (FAILED(device_->SetIndices(quadPattern_))) return D3DERR_INVALIDCALL;
  currentIndices_ = nullptr;  // the next indexed draw binds its own again
  HRESULT result = D3D_OK;
  // Each batch reuses the pattern from index 0 and moves the base vertex instead. 40000 quads give
  // batches of 16384, 16384 and 7232 at base vertices 0, 65536 and 131072. The first failure ends
  // the loop.
  for (int first = 0; first < count && SUCCEEDED(result); first += kMaxPatternQuads) {
    const int quads = std::min(count - first, int{kMaxPatternQuads});
    result = device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, first * 4, 0,
                                           static_cast<UINT>(quads * 4), 0,
                                           static_cast<UINT>(quads * 2));
  }
  return result;
}

HRESULT ID3D9Device::DrawIndexed(PrimitiveType type, int baseVertex, int numVertices,
                                 int startIndex, int count) {
  if (device_ == nullptr) return D3DERR_INVALIDCALL;
  SendClipPlanesForDraw();
  return device_->DrawIndexedPrimitive(kPrimitives[type].type, baseVertex, 0,
                                       static_cast<UINT>(numVertices),
                                       static_cast<UINT>(startIndex), D3DCount(type, count));
}

void ID3D9Device::RunPasses(bool indexed, PrimitiveType type, int count, int startIndex,
                            uint32_t startTime) {
  if (currentShader_ == nullptr) return;
  // A shader with no passes still draws once, with a null pass and the stream mask left from
  // before.
  const int passes = std::max(1, currentShader_->GetNumPasses());
  const uint32_t bound = BoundMask();
  for (int i = 0; i < passes; ++i) {
    IShaderPass* pass = i < currentShader_->GetNumPasses() ? currentShader_->GetPass(i) : nullptr;
    SetShaderPass(pass);
    if (currentPass_ != nullptr) {
      // The pass is compiled before its description is read for the stream mask.
      currentPass_->Compile();
      streamMask_ = AskedStreams(currentPass_->Desc().GetStreamMask(), bound);
    }
    // The bits 0x21 get through whatever the pass asks, provided they are bound. With bound 0x27
    // and streamMask_ 0x02 the mask is 0x27 & 0x23 = 0x23.
    const uint32_t mask = streamMask_ != 0 ? bound & (streamMask_ | 0x21u) : bound;
    if (streamMask_ != 0 && (streamMask_ & ~bound) != 0) {
      // The pass asks for a stream that is not bound: draw once with the
      // diffuse colour and stop.
      streamMask_ = bound;
      if (indexed) ActivateTextureLayer(0);
      // The pass's Apply has not run at this point, so the combiner is set here by hand: diffuse
      // times the previous colour, with the alpha operation disabled.
      SetTextureBlendColorOp(TEXTUREOP_MODULATE, TEXTUREARG_NONE, TEXTUREARG_DIFFUSE,
                             TEXTUREARG_PREVIOUS, 1.0f, false);
      SetTextureBlendAlphaOp(TEXTUREOP_DISABLE, TEXTUREARG_NONE, TEXTUREARG_NONE, TEXTUREARG_NONE,
                             1.0f, false);
      ApplyStreams(bound);
      if (indexed) {
        DrawIndexed(type, 0, static_cast<int>(LastVertexCount()), startIndex, count);
      } else {
        DrawArrays(type, count);
      }
      return;
    }
    if (currentPass_ != nullptr) currentPass_->Apply(i, startTime);
    ApplyStreams(mask);
    const HRESULT result =
        indexed ? DrawIndexed(type, 0, static_cast<int>(LastVertexCount()), startIndex, count)
                : DrawArrays(type, count);
    // A failed draw is only logged. Restore still runs, which keeps Apply and Restore paired, and
    // the remaining passes go on.
    if (FAILED(result)) {
      LogError("[RenderStreamsIndexedRaw] failed. hr= 0x%X, primitive count = %d\r\n",
               static_cast<unsigned>(result), count);
    }
    if (currentPass_ != nullptr) currentPass_->Restore();
    CountDraw(count, indexed);
  }
}

void ID3D9Device::DrawPlain(bool indexed, PrimitiveType type, int count, int startIndex,
                            int baseVertex, int numVertices) {
  const uint32_t bound = BoundMask();
  streamMask_ = AskedStreams(streamMask_, bound);
  uint32_t mask = streamMask_ != 0 ? bound & (streamMask_ | 0x21u) : bound;
  // Unlike RunPasses, a missing stream changes no combiner here: the draw goes ahead with whatever
  // is bound.
  if (streamMask_ != 0 && (streamMask_ & ~bound) != 0) {
    streamMask_ = bound;
    mask = bound;
  }
  ApplyStreams(mask);
  const HRESULT result = indexed ? DrawIndexed(type, baseVertex, numVertices, startIndex, count)
                                 : DrawArrays(type, count);
  if (FAILED(result)) {
    LogError("[RenderStreamsIndexedRaw] failed. hr= 0x%X, primitive count = %d\r\n",
             static_cast<unsigned>(result), count);
  }
  CountDraw(count, indexed);
}

namespace {

bool ArraysDrawable(PrimitiveType type, int count) {
  // An empty draw is normal and is skipped without a log line, even for an unknown type.
  if (count == 0) return false;
  if (!KnownPrimitive(type) || count < 0) {
    LogInfo("[ID3D9Device::RenderStreams] Invalid arguments: %d, %d\n", static_cast<int>(type),
            count);
    return false;
  }
  return true;
}

// The indices the draw reads, from startIndex, must lie inside the array.
bool IndexedDrawable(IIndexArray* indices, PrimitiveType type, int count, int startIndex) {
  if (indices == nullptr) {
    LogInfo("[ID3D9Device::RenderStreamsIndexed] Invalid arguments: 0x%08X, %d, %d.\n",
            AddressOf(indices), static_cast<int>(type), count);
    return false;
  }
  if (count == 0) return false;
  if (!KnownPrimitive(type) || count < 0) {
    LogInfo("[ID3D9Device::RenderStreamsIndexed] Invalid arguments: %d, %d\n",
            static_cast<int>(type), count);
    return false;
  }
  const PrimitiveInfo& info = kPrimitives[type];
  // Computed in 64 bits so that a huge count cannot wrap and pass the test. A strip of 10
  // triangles from startIndex 4 ends at 4 + 10 + 2 = 16, so the array needs at least 16 indices.
  const int64_t end = int64_t{startIndex} + info.indicesPer * count + info.indicesExtra;
  if (startIndex < 0 || end > int64_t{indices->GetIndexCount()}) {
    LogInfo("[ID3D9Device::RenderStreamsIndexed] Primitive count overflow: %d.\n", count);
    return false;
  }
  return true;
}

}  // namespace

void ID3D9Device::RenderStreams(PrimitiveType type, int count, uint32_t startTime) {
  if (ArraysDrawable(type, count)) RunPasses(false, type, count, 0, startTime);
}

void ID3D9Device::RenderStreamsIndexed(IIndexArray* indices, PrimitiveType type, int count,
                                       int startIndex, uint32_t startTime) {
  // The check comes first because BindIndices dereferences the array.
  if (!IndexedDrawable(indices, type, count, startIndex)) return;
  BindIndices(indices);
  RunPasses(true, type, count, startIndex, startTime);
}

void ID3D9Device::RenderStreams(PrimitiveType type, int count) {
  if (ArraysDrawable(type, count)) DrawPlain(false, type, count, 0, 0, 0);
}

void ID3D9Device::RenderStreamsIndexed(IIndexArray* indices, PrimitiveType type, int count,
                                       int startIndex, int baseVertex, int numVertices) {
  if (!IndexedDrawable(indices, type, count, startIndex)) return;
  BindIndices(indices);
  // Zero asks the device to supply the vertex count, taken from the streams.
  if (numVertices == 0) numVertices = static_cast<int>(LastVertexCount());
  DrawPlain(true, type, count, startIndex, baseVertex, numVertices);
}

void ID3D9Device::SetShader(IShader* shader) {
  if (shader == currentShader_) return;
  currentShader_ = shader;
  // The old pass belongs to the previous shader, so it is dropped; RunPasses or BeginPass picks
  // one from the new shader.
  SetShaderPass(nullptr);
}

IShader* ID3D9Device::GetShader() { return currentShader_; }

void ID3D9Device::SetShaderPass(IShaderPass* pass) {
  if (pass == currentPass_) return;
  currentPass_ = pass;
  // Set only on a real change of pass; selecting the current pass again leaves it alone.
  stateChanged_ = true;
}

IShaderPass* ID3D9Device::GetShaderPass() { return currentPass_; }

int ID3D9Device::GetPassCount() {
  // One pass without a shader, so a caller looping over the count still runs its body once.
  if (currentShader_ == nullptr) return 1;
  return std::max(1, currentShader_->GetNumPasses());
}

// An index out of range, or no shader, selects the null pass. The pass is selected and compiled
// but not applied here.
void ID3D9Device::BeginPass(int index) {
  IShaderPass* pass =
      currentShader_ != nullptr && index >= 0 && index < currentShader_->GetNumPasses()
          ? currentShader_->GetPass(index)
          : nullptr;
  SetShaderPass(pass);
  if (currentPass_ != nullptr) currentPass_->Compile();
}

void ID3D9Device::EndPass() {
  if (currentPass_ != nullptr) currentPass_->Restore();
}

// OpenGL's display lists and immediate mode.
void ID3D9Device::ExecuteDisplayList(IGLDisplayList*) {
  LogInfo("ExecuteDisplayList , this method isn't supported in D3D9 Mode\n");
}
IGLDisplayList* ID3D9Device::AllocDisplayList() {
  LogInfo("Display List series methods are not supported in D3D9 Mode\n");
  // Callers get null and must not expect a usable list.
  return nullptr;
}
void ID3D9Device::FreeDisplayList(IGLDisplayList*) {
  LogInfo("Display List series methods are not supported in D3D9 Mode\n");
}

namespace {
void NoImmediateMode() { LogInfo("Emits Series methods are not supported in D3D9 mode\n"); }
}  // namespace

bool ID3D9Device::Begin(PrimitiveType) {
  NoImmediateMode();
  // False tells the caller that no primitive was opened; the calls that would follow only log.
  return false;
}
void ID3D9Device::Vertex(float, float, float) { NoImmediateMode(); }
void ID3D9Device::Normal(float, float, float) { NoImmediateMode(); }
void ID3D9Device::Color(float, float, float) { NoImmediateMode(); }
void ID3D9Device::Color(float, float, float, float) { NoImmediateMode(); }
void ID3D9Device::SecondaryColor(float, float, float) { NoImmediateMode(); }
void ID3D9Device::FogCoord(float) { NoImmediateMode(); }
void ID3D9Device::VertexWeight(float) { NoImmediateMode(); }
void ID3D9Device::TexCoord(int, float) { NoImmediateMode(); }
void ID3D9Device::TexCoord(int, float, float) { NoImmediateMode(); }
void ID3D9Device::TexCoord(int, float, float, float) { NoImmediateMode(); }
void ID3D9Device::End() { NoImmediateMode(); }

}  // namespace orvix::glrender
