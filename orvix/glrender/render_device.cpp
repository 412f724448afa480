/*
 * Holds the part of a render device that does not depend on the graphics API: its link to the
 * window, its clock, and the plain state behind the getters. The setters here store values and
 * draw nothing. Device and window point at each other, and SetWindow() and the destructor keep the
 * two ends in step. The copy and texture-loading calls do no work at this level and report
 * failure.
 */
#include "orvix/glrender/render_device.h"

#include <algorithm>
#include <atomic>

#include "orvix/glrender/gpu_constant_buffer.h"
#include "orvix/kernel/clock.h"

namespace orvix::glrender {

uint64_t GPUProgram2::nextProgramSerial() {
  static std::atomic<uint64_t> next{0};
  // The first serial is 1, so 0 is free to mean no program. The atomic counter keeps serials
  // distinct across threads.
  return ++next;
}

IRenderDevice::IRenderDevice()
    : vertexConstants_(std::make_unique<GPUConstantBuffer>()),
      pixelConstants_(std::make_unique<GPUConstantBuffer>()) {}

IRenderDevice::~IRenderDevice() {
  cursorTexture_ = nullptr;
  // The window is told before the reference is dropped; a window that lives on would otherwise
  // keep a pointer to a destroyed device.
  if (window_) window_->SetDevice(nullptr);
  window_ = nullptr;
}

void IRenderDevice::SetWindow(IRenderWindow* window) {
  // The old window is unlinked while it is still held. Setting the same window again skips this,
  // and null just detaches.
  if (window_ && window_.get() != window) window_->SetDevice(nullptr);
  window_ = window;
  if (window_) window_->SetDevice(this);
}

void IRenderDevice::SetTickSource(TickSource source) { tickSource_ = source; }

uint32_t IRenderDevice::Tick() const {
  // Without a source, or after SetTickSource(nullptr), the kernel clock is used.
  return tickSource_ != nullptr ? tickSource_() : orvix::kernel::GetTickMs();
}

void IRenderDevice::SetDepthRange(float zNear, float zFar) {
  depthNear_ = zNear;
  depthFar_ = zFar;
}

float IRenderDevice::GetDepthRangeNear() { return depthNear_; }
float IRenderDevice::GetDepthRangeFar() { return depthFar_; }

bool IRenderDevice::StretchRect(ITexture*, const RenderRect*, ITexture*, const RenderRect*, int,
                                bool) {
  // The answer for a device that has no such copy; callers must be ready for false.
  return false;
}

bool IRenderDevice::CopyColorBufferToTexture(ITexture*, const RenderRect*, ITexture*,
                                             const RenderRect*, int) {
  return false;
}

bool IRenderDevice::CopyDepthBufferToTexture(const RenderRect*, ITexture*, const RenderRect*) {
  return false;
}

CullMode IRenderDevice::GetCullMode() { return static_cast<CullMode>(cullMode_); }
FillMode IRenderDevice::GetFillMode() { return static_cast<FillMode>(fillMode_); }
bool IRenderDevice::IsAlphaTestEnabled() { return alphaTestEnabled_ != 0; }
bool IRenderDevice::IsAlphaBlendEnabled() { return alphaBlendEnabled_ != 0; }
bool IRenderDevice::IsLightingEnabled() { return lightingEnabled_ != 0; }
uint32_t IRenderDevice::GetAmbientLight() { return ambientLight_; }
bool IRenderDevice::IsFogEnabled() { return fogEnabled_ != 0; }

void IRenderDevice::GetFogColor(float* r, float* g, float* b, float* a) {
  float* outs[4] = {r, g, b, a};
  // Null outputs are skipped, so a caller can ask for single channels.
  for (int i = 0; i < 4; ++i)
    if (outs[i] != nullptr) *outs[i] = fogColor_[i];
}

void IRenderDevice::KeepFogStamp() {
  static std::atomic<uint64_t> last{0};
  // The counter is shared by all devices, so two of them never get the same stamp. Relaxed order
  // is enough, since only the number itself matters.
  fogStamp_ = last.fetch_add(1, std::memory_order_relaxed) + 1;
}

float IRenderDevice::GetFogStart() { return fogStart_; }
float IRenderDevice::GetFogEnd() { return fogEnd_; }
float IRenderDevice::GetFogDensity() { return fogDensity_; }
FogMode IRenderDevice::GetFogMode() { return static_cast<FogMode>(fogMode_); }

void IRenderDevice::SetExtraFloat0(float value) { extraFloat0_ = value; }
float IRenderDevice::GetExtraFloat0() { return extraFloat0_; }
void IRenderDevice::SetExtraFloat1(float value) { extraFloat1_ = value; }
float IRenderDevice::GetExtraFloat1() { return extraFloat1_; }

void IRenderDevice::SetExtraVector(const float* xyz) {
  // Copies three floats; null keeps the earlier vector.
  if (xyz != nullptr) std::copy_n(xyz, 3, extraVector_);
}

// Points into the device: valid while it lives, and showing later changes.
const float* IRenderDevice::GetExtraVector() { return extraVector_; }

void IRenderDevice::SetScissorRect(const int* rect4) {
  // Four ints are read; null keeps the earlier rectangle.
  if (rect4 != nullptr) std::copy_n(rect4, 4, scissorRect_);
}

const int* IRenderDevice::GetScissorRect() { return scissorRect_; }

AutoRef<ITexture> IRenderDevice::LoadTextureFile(const char*, const char*, uint32_t, int,
                                                 uint32_t) {
  return nullptr;
}

int IRenderDevice::GetPrimitiveCount() { return static_cast<int>(counters_.primitives); }
int IRenderDevice::GetDrawCallCount() { return static_cast<int>(counters_.drawCalls); }
int IRenderDevice::GetIndexedDrawCallCount() {
  return static_cast<int>(counters_.indexedDrawCalls);
}

bool IRenderDevice::HasStateChanged() { return stateChanged_; }
void IRenderDevice::SetStateChanged(bool changed) { stateChanged_ = changed; }

void IRenderDevice::DumpResources(bool saveFiles) {
  // The managers are dumped in this order, each with the same saveFiles choice.
  for (ResourceManagerKind kind : {MANAGER_TEXMAPS, MANAGER_TEXTURES, MANAGER_VERTEX_ARRAYS,
                                   MANAGER_INDEX_ARRAYS, MANAGER_SHADERS})
    DumpManager(kind, saveFiles);
}

void IRenderDevice::SetColorWriteMask(uint32_t mask) { colorWriteMask_ = mask; }
uint32_t IRenderDevice::GetColorWriteMask() { return colorWriteMask_; }
void IRenderDevice::EnableSRGBTexture(bool enable) { srgbTexture_ = enable ? 1 : 0; }
bool IRenderDevice::IsSRGBTextureEnabled() { return srgbTexture_ != 0; }

}  // namespace orvix::glrender
