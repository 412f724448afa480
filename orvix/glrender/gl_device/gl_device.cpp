// The OpenGL device: construction on the current context, shutdown, clear
// values and Clear, viewport, read-back, the render-state stack, the vertex
// colour and clip planes.
#include "gl_device/gl_device.h"

#include <algorithm>

#include "arrays/array_managers.h"
#include "orvix/glrender/display_list.h"
#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/gl_window.h"
#include "orvix/glrender/presentation_settings.h"
#include "orvix/glrender/render_config.h"
#include "orvix/glrender/shader.h"
#include "orvix/glrender/shader_registries.h"
#include "orvix/kernel/logger.h"
#include "platform/window/gl_context.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

bool Has(const char* extension) { return GetGLCapabilities()->has(extension); }

// Takes the eight bits from `shift` up and maps 0 to 255 onto 0 to 1: Byte(0x80FF0000, 24) takes
// 0x80, which is 128 / 255 or about 0.502.
float Byte(uint32_t packed, int shift) {
  return static_cast<float>((packed >> shift) & 0xFF) / 255.0f;
}

// Clamping first keeps the conversion within a byte. The fraction is cut off and not rounded, so
// 0.5 becomes 127.
uint8_t ToByte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f); }

}  // namespace

// Needs a current OpenGL context, with the capability table and the render config already filled:
// it reads the context's state into the members, and picks its managers and texture units from
// those two.
IGLDevice::IGLDevice() : gl_(GLDeviceCalls::Load()), programCalls_(GLProgramCalls::Load()) {
  KeepFogStamp();  // the fog getters are the base's
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor_);
  glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth_);
  glGetIntegerv(GL_STENCIL_CLEAR_VALUE, &clearStencil_);
  lightingEnabled_ = glIsEnabled(GL_LIGHTING);
  // The material and colour material the context starts with.
  glGetMaterialfv(GL_FRONT, GL_DIFFUSE, material_.diffuse);
  glGetMaterialfv(GL_FRONT, GL_SPECULAR, material_.specular);
  glGetMaterialfv(GL_FRONT, GL_AMBIENT, material_.ambient);
  glGetMaterialfv(GL_FRONT, GL_EMISSION, material_.emission);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, &material_.shininess);
  if (glIsEnabled(GL_COLOR_MATERIAL)) {
    GLint face = GL_AMBIENT_AND_DIFFUSE;
    glGetIntegerv(GL_COLOR_MATERIAL_PARAMETER, &face);
    // Emission and ambient have values of their own. Other parameters, among them OpenGL's default
    // of ambient and diffuse together, are recorded as diffuse.
    colorMaterial_ = face == GL_EMISSION  ? COLORMATERIAL_EMISSION
                     : face == GL_AMBIENT ? COLORMATERIAL_AMBIENT
                                          : COLORMATERIAL_DIFFUSE;
  }
  alphaBlendEnabled_ = glIsEnabled(GL_BLEND);
  glGetFloatv(GL_MODELVIEW_MATRIX, worldMatrix_.data());
  // OpenGL returns matrices by column, the members are kept by row. A translation that arrives in
  // elements 12 to 14 sits in elements 3, 7 and 11 after this.
  worldMatrix_.transpose();
  modelviewMatrix_ = worldMatrix_;
  glGetFloatv(GL_PROJECTION_MATRIX, projectionMatrix_.data());
  projectionMatrix_.transpose();
  GLint winding = GL_CCW;
  glGetIntegerv(GL_FRONT_FACE, &winding);
  frontFace_ = winding == GL_CW ? FRONTFACE_CW : FRONTFACE_CCW;
  glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &projectionStackStart_);
  glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &textureStackStart_);

  multitexture_ = Has("GL_ARB_multitexture");
  // Layers are switched through the device's deferred switch from here on.
  textures_ = std::make_unique<IGLTextureManager>(this, &platform::window::glProcAddress);
  textures_->SetLayerSwitch(&layerSwitch_);
  textureUnits_ = static_cast<int>(GetRenderConfig()->textureUnits);
  const int layers = std::min<int>(kMaxLayers, textureUnits_);
  for (int layer = 0; layer < layers; ++layer) {
    ActivateTextureLayer(layer);
    // Activating a layer only notes the wish, while glDisable acts on the unit OpenGL has active.
    // Without the flush the calls below would reach the wrong unit.
    FlushLayer();
    glDisable(GL_TEXTURE_1D);
    glDisable(GL_TEXTURE_2D);
    // Asked for only with its extension, because a target OpenGL does not know raises an error;
    // the cube map below is treated alike.
    if (Has("GL_EXT_texture3D")) glDisable(GL_TEXTURE_3D);
    if (Has("GL_ARB_texture_cube_map")) glDisable(GL_TEXTURE_CUBE_MAP);
  }
  // Others that reach OpenGL directly (the texture layer) find layer 0.
  ActivateTextureLayer(0);
  FlushLayer();

  // Vertex and index arrays are chosen together, so both live in buffer objects or neither does.
  const GLBufferCalls buffers = GLBufferCalls::FromCapabilities();
  if (buffers.present()) {
    LogInfo("IGLDevice: ARB_vertex_buffer_object extension enabled.\n");
    vertexArrays_ = std::make_unique<IVBManagerVBO>(buffers);
    indexArrays_ = std::make_unique<IIBManagerVBO>(buffers);
  } else {
    vertexArrays_ = std::make_unique<IVBManagerDEFAULT>(buffers);
    indexArrays_ = std::make_unique<IIBManagerDEFAULT>(buffers);
  }
  shaders_ = std::make_unique<IShaderManager>(this);
  texMaps_ = std::make_unique<ITexMapManager>(this);
  if (Has("GL_SGIS_generate_mipmap"))
    LogInfo("IGLDevice: SGIS_generate_mipmap extension enabled.\n");

  glReadBuffer(GL_BACK);
  glDrawBuffer(GL_BACK);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  // Fog switched on before a mode or density is given changes no colour, as
  // on the other device: OpenGL's own start (exponential, density 1, black)
  // would darken everything by its distance from the eye.
  glFogi(GL_FOG_MODE, GL_EXP);
  glFogf(GL_FOG_DENSITY, fogDensity_);
  glFogfv(GL_FOG_COLOR, fogColor_);
  glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
  if (Has("GL_EXT_separate_specular_color"))
    glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
}

IGLDevice::~IGLDevice() { Shutdown(); }

// Can be called before the destructor, which then finds the flag set and does nothing. The order
// matters: pending frees need their managers, the device's own references are dropped before the
// managers go, and the arrays are flushed while they still exist. The display-list loop ends only
// because FreeDisplayList takes the list it is given out of displayLists_. The OpenGL context must
// still be current.
void IGLDevice::Shutdown() {
  if (shutDown_) return;
  RunPendingFrees();  // before the managers that free them go
  cursorTexMaps_ = nullptr;
  cursorTexture_ = nullptr;
  renderTarget_ = nullptr;
  blankTexture_ = nullptr;
  ReleaseFrameCopy();
  if (indexArrays_) indexArrays_->target().flush();
  if (vertexArrays_) vertexArrays_->target().flush();
  shaders_.reset();
  texMaps_.reset();
  textures_.reset();
  vertexArrays_.reset();
  indexArrays_.reset();
  currentPass_ = nullptr;
  currentShader_ = nullptr;
  renderTarget_ = nullptr;
  while (!displayLists_.empty()) FreeDisplayList(displayLists_.front());
  shutDown_ = 1;
}

// The OpenGL context needs no rebuild: a reset applies the process-wide
// vertical sync switch to the window's swap interval. The anti-alias level
// takes effect when a window next opens.
int IGLDevice::Reset() {
  // The cast gives null both without a window and for a window of another kind; the reset then
  // changes nothing and still returns 0.
  if (auto* window = dynamic_cast<IGLWindow*>(GetWindow()))
    window->SetSwapInterval(GetD3D9VerticalSync() ? 1 : 0);
  return 0;
}

uint32_t IGLDevice::GetAmbientColor() {
  float ambient[4];
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, ambient);
  // Each step moves the earlier channels up a byte, so red ends on top and alpha at the bottom: an
  // ambient of (1, 0, 0, 1) packs to 0xFF0000FF. SetAmbientColor unpacks in the same order.
  uint32_t packed = 0;
  for (float channel : ambient)
    packed = packed << 8 | static_cast<uint32_t>(std::clamp(channel, 0.0f, 1.0f) * 255.0f);
  return packed;
}

void IGLDevice::SetAmbientColor(uint32_t rgba) {
  const float ambient[4] = {Byte(rgba, 24), Byte(rgba, 16), Byte(rgba, 8), Byte(rgba, 0)};
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
}

// Red is the lowest byte here, the reverse of SetAmbientColor: 0xFF000080 means red 128 / 255, no
// green or blue, and full alpha.
void IGLDevice::SetClearColor(uint32_t abgr) {
  SetClearColor(Byte(abgr, 0), Byte(abgr, 8), Byte(abgr, 16), Byte(abgr, 24));
}

void IGLDevice::SetClearColor(float r, float g, float b, float a) {
  clearColor_[0] = r;
  clearColor_[1] = g;
  clearColor_[2] = b;
  clearColor_[3] = a;
  // OpenGL gets the value only at the next Clear that includes colour; setting it several times in
  // between costs no OpenGL call.
  clearColorPending_ = true;
}

// Gives the last value set, even if OpenGL has not received it yet. Null pointers are skipped, so
// a caller can ask for single channels.
void IGLDevice::GetClearColor(float* r, float* g, float* b, float* a) {
  float* out[4] = {r, g, b, a};
  for (int i = 0; i < 4; ++i)
    if (out[i] != nullptr) *out[i] = clearColor_[i];
}

void IGLDevice::SetClearDepth(float depth) {
  clearDepth_ = depth;
  clearDepthPending_ = true;
}

void IGLDevice::SetClearStencil(int value) {
  clearStencil_ = value;
  clearStencilPending_ = true;
}

// OpenGL's clear obeys the write masks. For each buffer asked for, the current mask is saved,
// opened fully for the clear and put back after it, so drawing goes on with the masks it had.
// Clear values that are still pending are handed over on the way.
void IGLDevice::Clear(bool color, bool depth, bool stencil) {
  GLbitfield bits = 0;
  GLboolean colorMask[4];
  GLboolean depthMask = GL_TRUE;
  GLint stencilMask = -1;
  if (color) {
    // A pending value is sent only when its own buffer is cleared; a depth-only clear leaves a new
    // colour waiting.
    if (clearColorPending_)
      glClearColor(clearColor_[0], clearColor_[1], clearColor_[2], clearColor_[3]);
    clearColorPending_ = false;
    glGetBooleanv(GL_COLOR_WRITEMASK, colorMask);
    SetColorMask(true, true, true, true, false);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    if (clearDepthPending_) glClearDepth(clearDepth_);
    clearDepthPending_ = false;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    EnableZWrite(true, false);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (stencil) {
    if (clearStencilPending_) glClearStencil(clearStencil_);
    clearStencilPending_ = false;
    // Read as a signed integer and cast back when restored, which keeps all 32 bits: a full mask
    // reads as -1 and returns as 0xFFFFFFFF.
    glGetIntegerv(GL_STENCIL_WRITEMASK, &stencilMask);
    SetStencilMask(0xFFFFFFFF, false);
    bits |= GL_STENCIL_BUFFER_BIT;
  }
  if (bits == 0) return;
  // The scissor test limits this as well, so while a scissor rectangle is in force only the pixels
  // inside it are cleared.
  glClear(bits);
  // The saved masks hold values only for the buffers that were asked for, hence the same
  // conditions as above.
  if (color) glColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
  if (depth) glDepthMask(depthMask);
  if (stencil) glStencilMask(static_cast<GLuint>(stencilMask));
}

// Turns a rectangle's row round when the bound target is drawn upside down. In a target 256 high,
// a rectangle at row 10 with height 100 goes to 256 - 10 - 100 = 146; applying it again to 146
// gives 10 back.
int IGLDevice::DeviceRow(int y, int height) const {
  if (!targetFlip_ || !renderTarget_) return y;
  return static_cast<int>(renderTarget_->GetHeight()) - y - height;
}

void IGLDevice::SetViewport(int x, int y, int width, int height) {
  // Kept with the caller's rows, not the turned ones, so that ApplyViewportAndScissor can work
  // them out anew for another target.
  viewport_[0] = x;
  viewport_[1] = y;
  viewport_[2] = width;
  viewport_[3] = height;
  const int row = DeviceRow(y, height);
  glViewport(x, row, width, height);
  // The scissor box follows the viewport unless a scissor rectangle is in
  // force, which a viewport change does not move.
  if (scissorRect_[2] == 0 || scissorRect_[3] == 0) glScissor(x, row, width, height);
}

// Sends the kept rectangles again with rows for the present target, whose height or flip may
// differ from when they were set. Empty rectangles are skipped, so a viewport that was never given
// a size leaves OpenGL's own in place.
void IGLDevice::ApplyViewportAndScissor() {
  const int* v = viewport_;
  if (v[2] > 0 && v[3] > 0) glViewport(v[0], DeviceRow(v[1], v[3]), v[2], v[3]);
  const int* box = scissorRect_[2] != 0 && scissorRect_[3] != 0 ? scissorRect_ : v;
  if (box[2] > 0 && box[3] > 0) glScissor(box[0], DeviceRow(box[1], box[3]), box[2], box[3]);
}

// The scissor test was missing on this device, so clip rectangles of
// screen-space batches cut nothing; the rectangle works as the Direct3D 9
// device's does.
void IGLDevice::SetScissorRect(const int* rect4) {
  if (rect4 == nullptr) return;
  // Must be read before the copy below overwrites the old rectangle. The test is switched only on
  // a change between empty and not empty.
  const bool wasEmpty = scissorRect_[2] == 0 || scissorRect_[3] == 0;
  std::copy_n(rect4, 4, scissorRect_);
  // A negative size counts as empty too. The kept size is then set to 0, because the other methods
  // recognise an absent rectangle by a size of exactly 0.
  const bool empty = rect4[2] <= 0 || rect4[3] <= 0;
  if (empty) {
    // With the test off the box cuts nothing; the next rectangle or
    // viewport sets it again.
    scissorRect_[2] = scissorRect_[3] = 0;
    if (!wasEmpty) glDisable(GL_SCISSOR_TEST);
    return;
  }
  glScissor(rect4[0], DeviceRow(rect4[1], rect4[3]), rect4[2], rect4[3]);
  if (wasEmpty) glEnable(GL_SCISSOR_TEST);
}

// With a window the answer is its whole client area from 0, 0, whatever SetViewport was given
// last. Only without one is OpenGL's viewport read. Null pointers are skipped.
void IGLDevice::GetViewport(int* x, int* y, int* width, int* height) {
  GLint viewport[4] = {0, 0, 0, 0};
  if (IRenderWindow* window = GetWindow()) {
    viewport[2] = window->GetClientWidth();
    viewport[3] = window->GetClientHeight();
  } else {
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Rows as the engine gave them (turning them round twice gives them
    // back).
    viewport[1] = DeviceRow(viewport[1], viewport[3]);
  }
  int* out[4] = {x, y, width, height};
  for (int i = 0; i < 4; ++i)
    if (out[i] != nullptr) *out[i] = viewport[i];
}

void IGLDevice::SetDepthRange(float zNear, float zFar) {
  // Repeated values are dropped here, so the two members must match what OpenGL holds.
  if (zNear == depthNear_ && zFar == depthFar_) return;
  depthNear_ = zNear;
  depthFar_ = zFar;
  gl_.depthRange(zNear, zFar);
}

namespace {

// Pairs of engine formats share one OpenGL format. The 0 means that the format cannot be read
// back, and ReadColorBuffer refuses it.
GLenum PixelFormatGL(int format) {
  switch (format) {
    case 0:
    case 1: return GL_RGBA;
    case 4:
    case 5: return GL_BGRA;
    case 8: return GL_RGB;
    case 9: return GL_BGR;
    case 23: return GL_ALPHA;
    case 24: return GL_LUMINANCE;
    case 25: return GL_LUMINANCE_ALPHA;
    default: return 0;
  }
}

GLenum PixelTypeGL(int type) {
  // Indexed by the engine's type number, so the order of the entries is part of the mapping.
  // Numbers outside 0 to 6 give 0, which ReadPixels reports as invalid.
  constexpr GLenum kTypes[] = {GL_INT,  GL_UNSIGNED_INT,  GL_SHORT, GL_UNSIGNED_SHORT,
                               GL_BYTE, GL_UNSIGNED_BYTE, GL_FLOAT};
  return type >= 0 && type < 7 ? kTypes[type] : 0;
}

// Shared by the three read-backs; `operation` only names the caller in the log. `data` must have
// room for width × height pixels of the format and type, as nothing here knows its size.
bool ReadPixels(const char* operation, int x, int y, int width, int height, GLenum format, int type,
                void* data) {
  const GLenum glType = PixelTypeGL(type);
  if (glType == 0) {
    LogInfo("[IGLDevice::%s] Invalid type: %d.\n", operation, type);
    return false;
  }
  // Packs rows without padding: 3 RGB pixels of bytes take 9 bytes a row, where OpenGL's default
  // alignment of 4 would take 12. The setting stays in force afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, width, height, format, glType, data);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace

bool IGLDevice::ReadColorBuffer(int x, int y, int width, int height, PixelFormat format,
                                PixelType type, void* data) {
  const GLenum glFormat = PixelFormatGL(format);
  if (glFormat == 0) {
    LogInfo("[IGLDevice::ReadColorBuffer] Invalid format: %d.\n", static_cast<int>(format));
    return false;
  }
  return ReadPixels("ReadColorBuffer", x, y, width, height, glFormat, type, data);
}

bool IGLDevice::ReadDepthBuffer(int x, int y, int width, int height, PixelType type, void* data) {
  return ReadPixels("ReadDepthBuffer", x, y, width, height, GL_DEPTH_COMPONENT, type, data);
}

bool IGLDevice::ReadStencilBuffer(int x, int y, int width, int height, PixelType type, void* data) {
  return ReadPixels("ReadStencilBuffer", x, y, width, height, GL_STENCIL_INDEX, type, data);
}

// OpenGL saves the winding it was given, which depends on whether the target was flipped at the
// time, so that flip is kept beside it. Pushes and pops must pair up for the two stacks to stay in
// step, and OpenGL's own stack has a limited depth.
void IGLDevice::PushRenderStates() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  statePushFlips_.push_back(targetFlip_);
}

void IGLDevice::PopRenderStates() {
  glPopAttrib();
  // The winding comes back as OpenGL held it at the push, turned round if a
  // target was bound then.
  if (!statePushFlips_.empty()) {
    const bool pushedFlipped = statePushFlips_.back();
    statePushFlips_.pop_back();
    GLint winding = GL_CCW;
    glGetIntegerv(GL_FRONT_FACE, &winding);
    // Undoes the flip of the pushed state to get the engine's winding: clockwise in OpenGL under a
    // flipped target means the engine asked for counter-clockwise, and without a flip the two
    // agree.
    frontFace_ = (winding == GL_CW) != pushedFlipped ? FRONTFACE_CW : FRONTFACE_CCW;
    // The restored winding fits the flip at the push. If the present target differs in that,
    // OpenGL has to be given the winding again.
    if (pushedFlipped != targetFlip_) ApplyFrontFace();
  }
  Mark(true);
}

// Red is the lowest byte, as in SetClearColor. Alpha needs no mask, since an unsigned shift by 24
// leaves just its eight bits.
void IGLDevice::SetGlobalColor(uint32_t abgr) {
  SetGlobalColorub(abgr & 0xFF, (abgr >> 8) & 0xFF, (abgr >> 16) & 0xFF, abgr >> 24);
}

void IGLDevice::SetGlobalColor(float r, float g, float b, float a) {
  SetGlobalColorub(ToByte(r), ToByte(g), ToByte(b), ToByte(a));
}

// The other two forms end here, so the kept bytes and OpenGL's current colour change together.
void IGLDevice::SetGlobalColorub(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  globalColor_[0] = r;
  globalColor_[1] = g;
  globalColor_[2] = b;
  globalColor_[3] = a;
  glColor4ubv(globalColor_);
}

// Reads the kept bytes and not OpenGL, so a colour set as floats comes back in steps of 1 / 255:
// 0.5 was stored as 127 and returns as about 0.498.
void IGLDevice::GetGlobalColor(float* r, float* g, float* b, float* a) {
  float* out[4] = {r, g, b, a};
  for (int i = 0; i < 4; ++i)
    if (out[i] != nullptr) *out[i] = globalColor_[i] / 255.0f;
}

// Goes through the calls loaded at construction; it keeps no record of the state and filters no
// repeats.
void IGLDevice::Switch(uint32_t capability, bool on) {
  if (on)
    gl_.enable(capability);
  else
    gl_.disable(capability);
}

}  // namespace orvix::glrender
