// Drawing on the OpenGL device: the loop over the current shader's passes,
// the draws without passes, immediate mode and display lists.
#include <algorithm>
#include <limits>

#include "arrays/array_managers.h"
#include "arrays/index_buffer.h"
#include "gl_device/gl_device.h"
#include "orvix/glrender/display_list.h"
#include "orvix/glrender/primitive_shapes.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/shader.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// The OpenGL mode of each primitive kind.
constexpr GLenum kModes[] = {GL_QUADS,          GL_QUAD_STRIP,   GL_TRIANGLES,
                             GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_LINES,
                             GL_LINE_STRIP,     GL_LINE_LOOP,    GL_POINTS};

// The count is held in 64 bits so that the checks below can compare it with a limit before the
// draws narrow it to int.
int64_t Elements(PrimitiveType type, int count) { return PrimitiveElements(type, count); }

// Arrays are locked only while vertex buffer objects are switched off in the configuration.
bool CompiledArrays() {
  const RenderConfig* config = GetRenderConfig();
  return config->compiledVertexArrays != 0 && config->vertexBufferObjects == 0;
}

// For log lines only: %08X takes an unsigned int, so a 64-bit address loses its upper half,
// 0x7F0012345678 printing as 0x12345678.
unsigned AddressOf(const void* pointer) {
  return static_cast<unsigned>(reinterpret_cast<uintptr_t>(pointer));
}

// The checks of the non-indexed draws: nothing for count 0, a line for a
// type outside the primitives, a negative count, or more vertices than a
// draw can name.
bool ArraysDrawable(PrimitiveType type, int count) {
  if (count == 0) return false;
  // The type range also guards kModes, which the draws index with the type without a further test.
  if (type < PRIMITIVE_QUADS || type > PRIMITIVE_POINTS || count < 0 ||
      Elements(type, count) > std::numeric_limits<GLsizei>::max()) {
    LogInfo("[IGLDevice::RenderStreams] Invalid arguments: %d, %d\n", static_cast<int>(type),
            count);
    return false;
  }
  return true;
}

// The indexed draws also refuse loops and points, and a run of indices
// that passes the end of the index array wherever it starts.
bool IndexedDrawable(IIndexArray* indices, PrimitiveType type, int count, int startIndex) {
  if (indices == nullptr) {
    LogInfo("[IGLDevice::RenderStreamsIndexed] Invalid arguments: 0x%08X, %d, %d.\n",
            AddressOf(indices), static_cast<int>(type), count);
    return false;
  }
  if (count == 0) return false;
  if (type < PRIMITIVE_QUADS || type > PRIMITIVE_LINE_STRIP || count < 0) {
    LogInfo("[IGLDevice::RenderStreams] Invalid arguments: %d, %d\n", static_cast<int>(type),
            count);
    return false;
  }
  // Summed in 64 bits, so a large start cannot wrap past the test. With 100 indices, a run of 12
  // from index 88 ends at 100 and is drawn; from 90 it would end at 102 and is refused.
  const int64_t end = int64_t{startIndex} + Elements(type, count);
  if (startIndex < 0 || end > indices->GetIndexCount()) {
    LogInfo("[IGLDevice::RenderStreamsIndexed] Primitive count overflow: %d.\n", count);
    return false;
  }
  return true;
}

}  // namespace

// The last step of each pass and of the indexed draw from a base vertex. It comes after the pass
// is applied, because SendProgramClipPlanes looks at the program in use at that moment.
void IGLDevice::DrawOnce(PassDraw kind, uint32_t mode, int elements, IIndexArray* indices,
                         int startIndex, IGLDisplayList* list, int baseVertex) {
  PrepareSampledLevels();
  SendProgramClipPlanes();
  if (kind == PassDraw::kList) return glCallList(list->GetName());
  PrepareVertexColour();
  LendFirstSet();
  if (kind == PassDraw::kArrays) return gl_.drawArrays(mode, 0, elements);
  // OpenGL reads this pointer as an offset while an element buffer is bound and as a client
  // address otherwise, so BindIndices must have run for the same index array.
  const void* first = indices->GetIndexBuffer()->GetIndexArrayDataPointer(indices, startIndex);
  // The base is added to each index after it is read: index 5 with base 100 fetches vertex 105.
  // The caller has already made sure that the entry point exists.
  if (baseVertex != 0)
    return gl_.drawElementsBaseVertex(mode, elements, GL_UNSIGNED_SHORT, first, baseVertex);
  gl_.drawElements(mode, elements, GL_UNSIGNED_SHORT, first);
}

void IGLDevice::RunPasses(PassDraw kind, PrimitiveType type, int count, IIndexArray* indices,
                          int startIndex, uint32_t startTime, IGLDisplayList* list) {
  // At least one round runs: with no shader, or a shader of 0 passes, the pass is null and the
  // geometry is drawn once without Apply or Restore.
  const int passes = currentShader_ != nullptr ? std::max(1, currentShader_->GetNumPasses()) : 1;
  const uint32_t mode = kind == PassDraw::kList ? 0 : kModes[type];
  const int elements = kind == PassDraw::kList ? 0 : static_cast<int>(Elements(type, count));
  if (currentShader_ == nullptr) {
    glColor4ubv(globalColor_);
    if (kind == PassDraw::kArrays) ApplyClientArrays(STREAM_POSITION);
  }
  for (int i = 0; i < passes; ++i) {
    IShaderPass* pass = currentShader_ != nullptr && i < currentShader_->GetNumPasses()
                            ? currentShader_->GetPass(i)
                            : nullptr;
    SetShaderPass(pass);
    if (pass != nullptr) {
      const uint32_t passMask = pass->Desc().GetStreamMask();
      if (kind == PassDraw::kArrays) ApplyClientArrays(passMask);
      // An indexed draw takes only the streams that are both wanted by the pass and present in
      // streamMask_: 0b0111 with 0b0101 leaves 0b0101.
      if (kind == PassDraw::kIndexed) ApplyClientArrays(passMask & streamMask_);
      // Clearing the flag here means the lights are enabled again once, not for each pass of the
      // list. Without a pass the flag stays set for a later list.
      if (kind == PassDraw::kList && lightsDirty_) {
        for (int handle : enabledLights_)
          if (handle != 0) EnableLight(handle);
        lightsDirty_ = false;
      }
      pass->Compile();
    }
    // The lock follows ApplyClientArrays so that it covers the arrays of this pass, and is
    // released before the next pass changes them.
    const bool lock = kind == PassDraw::kArrays && CompiledArrays() && gl_.lockArrays != nullptr;
    if (lock) gl_.lockArrays(0, elements);
    if (kind == PassDraw::kIndexed) BindIndices(indices);
    if (pass != nullptr) pass->Apply(i, kind == PassDraw::kList ? 0 : startTime);
    DrawOnce(kind, mode, elements, indices, startIndex, list);
    if (lock) gl_.unlockArrays();
    if (pass != nullptr) pass->Restore();
    // Counted per pass: 10 primitives under a two-pass shader are counted as two draws of 10.
    if (kind != PassDraw::kList) CountDraw(count, kind == PassDraw::kIndexed);
  }
}

// A buffer left bound from an earlier draw would make OpenGL take a client address for an offset
// into it, hence the explicit unbinding.
void IGLDevice::BindIndices(IIndexArray* indices) {
  IIndexBuffer* buffer = indices->GetIndexBuffer();
  // Indices in client memory are read with no element buffer bound.
  if (buffer->store().isObject())
    buffer->Bind();
  else if (indexArrays_)
    indexArrays_->target().bind(0);
}

void IGLDevice::RenderStreams(PrimitiveType type, int count, uint32_t startTime) {
  if (ArraysDrawable(type, count))
    RunPasses(PassDraw::kArrays, type, count, nullptr, 0, startTime, nullptr);
}

void IGLDevice::RenderStreamsIndexed(IIndexArray* indices, PrimitiveType type, int count,
                                     int startIndex, uint32_t startTime) {
  if (IndexedDrawable(indices, type, count, startIndex))
    RunPasses(PassDraw::kIndexed, type, count, indices, startIndex, startTime, nullptr);
}

// Draws once with the state in force and neither selects, applies nor restores a pass. BeginPass
// and EndPass let the caller do part of that around it.
void IGLDevice::RenderStreams(PrimitiveType type, int count) {
  if (!ArraysDrawable(type, count)) return;
  const int elements = static_cast<int>(Elements(type, count));
  const bool lock = CompiledArrays() && gl_.lockArrays != nullptr;
  if (lock) gl_.lockArrays(0, elements);
  PrepareSampledLevels();
  SendProgramClipPlanes();
  PrepareVertexColour();
  gl_.drawArrays(kModes[type], 0, elements);
  if (lock) gl_.unlockArrays();
  CountDraw(count, false);
}

// The unnamed last argument is not read. Both refusals come before BindIndices, so a refused draw
// leaves the element buffer binding alone.
void IGLDevice::RenderStreamsIndexed(IIndexArray* indices, PrimitiveType type, int count,
                                     int startIndex, int baseVertex, int) {
  if (!IndexedDrawable(indices, type, count, startIndex)) return;
  // Indices count from the base vertex. Without the call that adds it, the
  // draw would read the arrays' first vertices instead: nothing is drawn.
  if (baseVertex != 0 && gl_.drawElementsBaseVertex == nullptr) {
    orvix::kernel::LogError("[IGLDevice::RenderStreamsIndexed] base vertex %d needs OpenGL 3.2.\n",
                            baseVertex);
    return;
  }
  BindIndices(indices);
  DrawOnce(PassDraw::kIndexed, kModes[type], static_cast<int>(Elements(type, count)), indices,
           startIndex, nullptr, baseVertex);
  CountDraw(count, true);
}

// The pointer is only compared with the device's own lists, never followed, until it is found
// there.
void IGLDevice::ExecuteDisplayList(IGLDisplayList* list) {
  if (list == nullptr ||
      std::find(displayLists_.begin(), displayLists_.end(), list) == displayLists_.end()) {
    LogInfo("[IGLDevice::ExecuteDisplayList] Invalid arguments: 0x%08X.\n", AddressOf(list));
    return;
  }
  // The type, count and indices are fillers that a list draw does not use; RunPasses sets mode and
  // elements to 0 for it.
  RunPasses(PassDraw::kList, PRIMITIVE_POINTS, 0, nullptr, 0, 0, list);
}

// Gives 0 without a shader, although RunPasses still draws once in that case.
int IGLDevice::GetPassCount() {
  return currentShader_ != nullptr ? currentShader_->GetNumPasses() : 0;
}

// An index out of range selects a null pass. The pass is compiled here but not applied.
void IGLDevice::BeginPass(int index) {
  IShaderPass* pass =
      currentShader_ != nullptr && index >= 0 && index < currentShader_->GetNumPasses()
          ? currentShader_->GetPass(index)
          : nullptr;
  SetShaderPass(pass);
  if (currentPass_ != nullptr) currentPass_->Compile();
}

void IGLDevice::EndPass() {
  if (currentPass_ != nullptr) currentPass_->Restore();
}

// False means that no new pair was opened; after a nested call the outer pair is still open.
bool IGLDevice::Begin(PrimitiveType type) {
  if (inBeginEnd_) {
    LogInfo("[IGLDevice::Begin] Already in begin: %d\n", static_cast<int>(type));
    return false;
  }
  if (type < PRIMITIVE_QUADS || type > PRIMITIVE_POINTS) {
    LogInfo("[IGLDevice::Begin] Invalid arguments: %d\n", static_cast<int>(type));
    return false;
  }
  // Both steps must precede glBegin, since OpenGL accepts little besides vertex data until glEnd.
  PrepareSampledLevels();
  SendProgramClipPlanes();
  glBegin(kModes[type]);
  inBeginEnd_ = true;
  return true;
}

// Without an open pair this does nothing, so glEnd is not sent unmatched.
void IGLDevice::End() {
  if (!inBeginEnd_) return;
  glEnd();
  inBeginEnd_ = false;
}

// glVertex3f emits the vertex with the current normal, colour and texture coordinates, so those
// must be given before it.
void IGLDevice::Vertex(float x, float y, float z) {
  if (inBeginEnd_) glVertex3f(x, y, z);
}

void IGLDevice::Normal(float x, float y, float z) {
  if (inBeginEnd_) glNormal3f(x, y, z);
}

void IGLDevice::Color(float r, float g, float b) {
  if (inBeginEnd_) glColor3f(r, g, b);
}

void IGLDevice::Color(float r, float g, float b, float a) {
  if (inBeginEnd_) glColor4f(r, g, b, a);
}

// Dropped silently when the extension is absent, as are the fog coordinate and vertex weight
// below.
void IGLDevice::SecondaryColor(float r, float g, float b) {
  if (inBeginEnd_ && gl_.secondaryColor3f != nullptr) gl_.secondaryColor3f(r, g, b);
}

void IGLDevice::FogCoord(float f) {
  if (inBeginEnd_ && gl_.fogCoordf != nullptr) gl_.fogCoordf(f);
}

void IGLDevice::VertexWeight(float w) {
  if (inBeginEnd_ && gl_.vertexWeightf != nullptr) gl_.vertexWeightf(w);
}

// The texture unit enums are consecutive, so unit 2 becomes GL_TEXTURE2. Without multitexture only
// unit 0 has a call to go to, and coordinates for other units are dropped.
void IGLDevice::TexCoord(int unit, float s) {
  if (!inBeginEnd_) return;
  if (gl_.multiTexCoord1f != nullptr)
    gl_.multiTexCoord1f(GL_TEXTURE0 + unit, s);
  else if (unit == 0)
    glTexCoord1f(s);
}

void IGLDevice::TexCoord(int unit, float s, float t) {
  if (!inBeginEnd_) return;
  if (gl_.multiTexCoord2f != nullptr)
    gl_.multiTexCoord2f(GL_TEXTURE0 + unit, s, t);
  else if (unit == 0)
    glTexCoord2f(s, t);
}

void IGLDevice::TexCoord(int unit, float s, float t, float r) {
  if (!inBeginEnd_) return;
  if (gl_.multiTexCoord3f != nullptr)
    gl_.multiTexCoord3f(GL_TEXTURE0 + unit, s, t, r);
  else if (unit == 0)
    glTexCoord3f(s, t, r);
}

// glGenLists gives 0 on failure, and the caller then gets null. The device keeps the list until
// FreeDisplayList deletes it, so callers must not delete it themselves.
IGLDisplayList* IGLDevice::AllocDisplayList() {
  const GLuint name = glGenLists(1);
  if (name == 0) return nullptr;
  auto* list = new IGLDisplayList(name);
  displayLists_.push_back(list);
  return list;
}

// Null and unknown pointers are ignored. The OpenGL name is read from the object, so it is
// released before the object is deleted.
void IGLDevice::FreeDisplayList(IGLDisplayList* list) {
  auto found = std::find(displayLists_.begin(), displayLists_.end(), list);
  if (list == nullptr || found == displayLists_.end()) return;
  displayLists_.erase(found);
  glDeleteLists(list->GetName(), 1);
  delete list;
}

}  // namespace orvix::glrender
