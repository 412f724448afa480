// The layer's device: creation on the window, the back buffer, frames,
// presentation, reset and the device's objects.
#include "device.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "adapter.h"
#include "gl_api.h"
#include "layer_log.h"
#include "queries.h"
#include "range_checks.h"

namespace platform::d3d9::gl {
namespace {

namespace pw = platform::window;

// GL work asked for on a thread other than the context's.
HRESULT OffThread(const char* call) {
  LogLine("[IDirect3DDevice9::%s] needs the device's own thread", call);
  return D3DERR_INVALIDCALL;
}

int swapIntervalOf(UINT interval) {
  switch (interval) {
    case D3DPRESENT_INTERVAL_IMMEDIATE: return 0;
    case D3DPRESENT_INTERVAL_TWO: return 2;
    case D3DPRESENT_INTERVAL_THREE: return 3;
    case D3DPRESENT_INTERVAL_FOUR: return 4;
    default: return 1;
  }
}

// The GL sample count of a multisample type and quality; 0 for none, -1
// when the adapter has no such count.
int sampleCount(D3DMULTISAMPLE_TYPE type, DWORD quality) {
  if (type == D3DMULTISAMPLE_NONE) return 0;
  const std::vector<int> counts = Direct3D::SampleCounts(ProbeGL());
  if (type == D3DMULTISAMPLE_NONMASKABLE) return quality < counts.size() ? counts[quality] : -1;
  if (quality != 0 || static_cast<int>(type) > ProbeGL().maxSamples) return -1;
  return static_cast<int>(type);
}

}  // namespace

HRESULT Device::Create(Direct3D* direct3d, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** result) {
  const HWND handle = parameters->hDeviceWindow != 0 ? parameters->hDeviceWindow : focusWindow;
  pw::Window* window = pw::Window::fromNativeId(static_cast<unsigned long>(handle));
  if (window == nullptr || (window->flags() & pw::kOpenGL) == 0) {
    LogLine("[IDirect3D9::CreateDevice] window 0x%llx is no GL window of this program",
            static_cast<unsigned long long>(handle));
    return D3DERR_INVALIDCALL;
  }
  auto* device = new Device(direct3d, window, behaviorFlags);
  const HRESULT outcome = device->initialise(parameters);
  if (FAILED(outcome)) {
    device->Release();
    return outcome;
  }
  *result = device;
  return D3D_OK;
}

Device::Device(Direct3D* direct3d, pw::Window* window, DWORD behaviorFlags)
    : direct3d_(direct3d), window_(window), behaviorFlags_(behaviorFlags) {
  direct3d_->AddRef();
}

HRESULT Device::initialise(D3DPRESENT_PARAMETERS* parameters) {
  pw::GLPixelFormat format;
  format.depthBits = 0;
  format.stencilBits = 0;
  context_ = pw::GLContext::create(*window_, format);
  if (!context_) {
    LogLine("[IDirect3D9::CreateDevice] no GL context on the window: %s", pw::lastError().c_str());
    return D3DERR_NOTAVAILABLE;
  }
  LoadGLApi();
  const GLApi& gl = Gl();
  gl.GenFramebuffers(1, &drawFramebuffer_);
  gl.GenFramebuffers(1, &readFramebuffer_);
  gl.GenFramebuffers(1, &resolveFramebuffer_);
  gl.GenVertexArrays(1, &vertexArray_);
  gl.GenProgramPipelines(1, &pipeline_);
  gl.GenSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
  for (GLuint unit = 0; unit < samplers_.size(); ++unit) gl.BindSampler(unit, samplers_[unit]);
  // Direct3D's conventions, set once: a top-left origin with depth 0 to 1
  // (rows then keep Direct3D's order in every target; Present flips), and
  // flat shading from the first vertex.
  gl.ClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  gl.ProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
  glEnable(GL_PROGRAM_POINT_SIZE);
  const HRESULT outcome = makeBackBuffer(parameters);
  if (FAILED(outcome)) return outcome;
  resetState();
  return D3D_OK;
}

Device::~Device() {
  if (!context_) {  // creation failed before the context
    direct3d_->Release();
    return;
  }
  // Off the context's thread nothing of GL is touched: the context's end
  // frees its objects.
  const bool current = makeCurrent();
  const GLApi& gl = Gl();
  if (current)
    for (auto& [key, program] : programs_) DeleteFixedFunction(program.get());
  programs_.clear();
  for (Stream& stream : streams_)
    if (stream.buffer != nullptr) stream.buffer->Release();
  if (indices_ != nullptr) indices_->Release();
  if (declaration_ != nullptr) declaration_->Release();
  for (IDirect3DBaseTexture9*& texture : textures_)
    if (texture != nullptr) texture->Release();
  if (vertexShader_ != nullptr) vertexShader_->Release();
  if (pixelShader_ != nullptr) pixelShader_->Release();
  releaseBackBuffer();
  // What the program still holds keeps its memory but no GL object.
  for (DeviceChild* child : std::vector<DeviceChild*>(childList_.begin(), childList_.end()))
    child->detach(current);
  childList_.clear();
  children_.clear();
  pending_.clear();
  if (current) {
    gl.DeleteSamplers(static_cast<GLsizei>(samplers_.size()), samplers_.data());
    gl.DeleteFramebuffers(1, &drawFramebuffer_);
    gl.DeleteFramebuffers(1, &readFramebuffer_);
    gl.DeleteFramebuffers(1, &resolveFramebuffer_);
    gl.DeleteVertexArrays(1, &vertexArray_);
    gl.DeleteProgramPipelines(1, &pipeline_);
  }
  context_.reset();
  direct3d_->Release();
}

ULONG Device::AddRef() { return ++references_; }

ULONG Device::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

void Device::adopt(DeviceChild* child) {
  children_.insert(child->identity());
  childList_.insert(child);
}

void Device::forget(DeviceChild* child) {
  children_.erase(child->identity());
  childList_.erase(child);
  std::erase_if(pending_, [child](const Pending& pending) { return pending.owner == child; });
}

void Device::runGL(const DeviceChild* owner, std::function<void()> work) {
  if (makeCurrent())
    work();
  else
    pending_.push_back({owner, std::move(work)});
}

template <class Object>
bool Device::createGL(Object* object, const char* what) {
  if (makeCurrent()) return object->createGL();
  runGL(object, [object, what] {
    if (!object->createGL()) LogLine("[IDirect3DDevice9::%s] GL refused the storage", what);
  });
  return true;
}

bool Device::owns(const void* object) const { return children_.count(object) != 0; }

bool Device::makeCurrent() {
  if (!onGLThread()) return false;
  if (!context_->isCurrent()) context_->makeCurrent();
  if (!draining_ && !pending_.empty()) {
    draining_ = true;
    while (!pending_.empty()) {
      std::vector<Pending> work = std::move(pending_);
      pending_.clear();
      for (Pending& pending : work) pending.work();
    }
    draining_ = false;
  }
  return true;
}

bool Device::acquireContext() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  const std::thread::id holder = glThread_.load();
  if (holder != std::thread::id() && holder != std::this_thread::get_id()) {
    LogLine("[IDirect3DDevice9] the context is held by another thread");
    return false;
  }
  if (holder == std::thread::id()) {
    if (!context_->makeCurrent()) {
      LogLine("[IDirect3DDevice9] the context could not be made current: %s",
              pw::lastError().c_str());
      return false;
    }
    glThread_.store(std::this_thread::get_id());
  }
  return makeCurrent();
}

void Device::releaseContext() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!onGLThread()) return;
  context_->releaseCurrent();
  glThread_.store(std::thread::id());
}

HRESULT Device::makeBackBuffer(D3DPRESENT_PARAMETERS* parameters) {
  D3DPRESENT_PARAMETERS p = *parameters;
  if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
    int width = 0, height = 0;
    window_->clientSize(&width, &height);
    if (p.BackBufferWidth == 0) p.BackBufferWidth = static_cast<UINT>(std::max(width, 1));
    if (p.BackBufferHeight == 0) p.BackBufferHeight = static_cast<UINT>(std::max(height, 1));
  }
  if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = D3DFMT_X8R8G8B8;
  if (p.BackBufferFormat != D3DFMT_X8R8G8B8 && p.BackBufferFormat != D3DFMT_A8R8G8B8) {
    LogLine("[IDirect3DDevice9] back-buffer format %u is not taken", p.BackBufferFormat);
    return D3DERR_INVALIDCALL;
  }
  if (p.BackBufferCount == 0) p.BackBufferCount = 1;
  const int samples = sampleCount(p.MultiSampleType, p.MultiSampleQuality);
  if (samples < 0) {
    LogLine("[IDirect3DDevice9] multisample type %u quality %u is not available", p.MultiSampleType,
            p.MultiSampleQuality);
    return D3DERR_INVALIDCALL;
  }
  const FormatInfo* depthFormat = nullptr;
  if (p.EnableAutoDepthStencil) {
    depthFormat = FindFormat(p.AutoDepthStencilFormat);
    if (depthFormat == nullptr || !depthFormat->depth) {
      LogLine("[IDirect3DDevice9] depth-stencil format %u is not taken", p.AutoDepthStencilFormat);
      return D3DERR_INVALIDCALL;
    }
  }
  if (!p.Windowed) {
    pw::DisplayMode mode;
    mode.width = static_cast<int>(p.BackBufferWidth);
    mode.height = static_cast<int>(p.BackBufferHeight);
    mode.refreshRate = static_cast<int>(p.FullScreen_RefreshRateInHz);
    if (!window_->setFullscreen(true, &mode)) {
      LogLine("[IDirect3DDevice9] full screen at %u x %u refused: %s", p.BackBufferWidth,
              p.BackBufferHeight, pw::lastError().c_str());
      return D3DERR_NOTAVAILABLE;
    }
  } else if (window_->isFullscreen()) {
    window_->setFullscreen(false);
  }
  auto* colour = new Surface(this, SurfaceKind::RenderTarget, *FindFormat(p.BackBufferFormat),
                             p.BackBufferWidth, p.BackBufferHeight, D3DPOOL_DEFAULT, samples,
                             p.MultiSampleQuality, (p.Flags & D3DPRESENTFLAG_LOCKABLE_BACKBUFFER));
  if (!colour->createGL()) {
    colour->Release();
    LogLine("[IDirect3DDevice9] no back buffer of %u x %u", p.BackBufferWidth, p.BackBufferHeight);
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  Surface* depth = nullptr;
  if (depthFormat != nullptr) {
    depth = new Surface(this, SurfaceKind::DepthStencil, *depthFormat, p.BackBufferWidth,
                        p.BackBufferHeight, D3DPOOL_DEFAULT, samples, p.MultiSampleQuality, false);
    if (!depth->createGL()) {
      colour->Release();
      depth->Release();
      return D3DERR_OUTOFVIDEOMEMORY;
    }
  }
  parameters_ = p;
  *parameters = p;
  backBuffer_ = colour;
  autoDepthStencil_ = depth;
  renderTarget_ = colour;
  renderTarget_->AddRef();
  depthStencil_ = depth;
  if (depthStencil_ != nullptr) depthStencil_->AddRef();
  dirty_ |= kDirtyTargets;
  applySwapInterval();
  return D3D_OK;
}

void Device::releaseBackBuffer() {
  if (renderTarget_ != nullptr) renderTarget_->Release();
  if (depthStencil_ != nullptr) depthStencil_->Release();
  if (backBuffer_ != nullptr) backBuffer_->Release();
  if (autoDepthStencil_ != nullptr) autoDepthStencil_->Release();
  renderTarget_ = depthStencil_ = backBuffer_ = autoDepthStencil_ = nullptr;
}

void Device::applySwapInterval() {
  if (!context_->setSwapInterval(swapIntervalOf(parameters_.PresentationInterval)))
    LogLine("[IDirect3DDevice9] swap interval %d refused",
            swapIntervalOf(parameters_.PresentationInterval));
}

void Device::bindTargets() {
  const GLApi& gl = Gl();
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
  if (renderTarget_ != nullptr) renderTarget_->attach(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0);
  const bool stencil = depthStencil_ != nullptr && depthStencil_->format().stencilBits != 0;
  gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
  gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  if (depthStencil_ != nullptr) {
    depthStencil_->attach(GL_DRAW_FRAMEBUFFER,
                          stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT);
  }
  dirty_ &= ~kDirtyTargets;
  dirty_ |= kDirtyDepthStencil | kDirtyRaster;
}

void Device::bindForRead(Surface* surface) {
  const GLApi& gl = Gl();
  const bool depth = surface->kind() == SurfaceKind::DepthStencil;
  const GLenum attachment = depth ? GL_DEPTH_ATTACHMENT : GL_COLOR_ATTACHMENT0;
  const GLbitfield mask = depth ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
  gl.BindFramebuffer(GL_READ_FRAMEBUFFER, readFramebuffer_);
  gl.FramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
  gl.FramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
  surface->attach(GL_READ_FRAMEBUFFER, attachment);
  if (surface->samples() > 1) {
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
    gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, attachment, GL_RENDERBUFFER,
                               surface->resolveRenderbuffer());
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_FRAMEBUFFER_SRGB);  // copies keep the stored values
    const GLint w = static_cast<GLint>(surface->width()), h = static_cast<GLint>(surface->height());
    gl.BlitFramebuffer(0, 0, w, h, 0, 0, w, h, mask, GL_NEAREST);
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
    dirty_ |= kDirtyTargets | kDirtyScissor | kDirtyBlend;
  }
  glReadBuffer(depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
}

// Frames.

HRESULT Device::TestCooperativeLevel() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // GL has no device loss; the test hook's loss lasts until Reset.
  return lost_ ? D3DERR_DEVICENOTRESET : D3D_OK;
}

UINT Device::GetAvailableTextureMem() { return 512u * 1024u * 1024u; }

HRESULT Device::GetDirect3D(IDirect3D9** direct3d) {
  if (direct3d == nullptr) return D3DERR_INVALIDCALL;
  direct3d_->AddRef();
  *direct3d = direct3d_;
  return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS9* caps) {
  return direct3d_->GetDeviceCaps(0, D3DDEVTYPE_HAL, caps);
}

HRESULT Device::GetDisplayMode(UINT swapChain, D3DDISPLAYMODE* mode) {
  if (swapChain != 0) return D3DERR_INVALIDCALL;
  return direct3d_->GetAdapterDisplayMode(0, mode);
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* parameters) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (parameters == nullptr) return D3DERR_INVALIDCALL;
  if (!makeCurrent()) return OffThread("Reset");
  // The device's own bindings go first: only what the program still holds
  // keeps a reset from happening.
  for (Stream& stream : streams_) {
    if (stream.buffer != nullptr) stream.buffer->Release();
    stream = Stream{};
  }
  if (indices_ != nullptr) indices_->Release();
  indices_ = nullptr;
  if (declaration_ != nullptr) declaration_->Release();
  declaration_ = nullptr;
  for (IDirect3DBaseTexture9*& texture : textures_) {
    if (texture != nullptr) texture->Release();
    texture = nullptr;
  }
  if (vertexShader_ != nullptr) vertexShader_->Release();
  if (pixelShader_ != nullptr) pixelShader_->Release();
  vertexShader_ = nullptr;
  pixelShader_ = nullptr;
  if (renderTarget_ != backBuffer_) {
    renderTarget_->Release();
    renderTarget_ = backBuffer_;
    renderTarget_->AddRef();
  }
  if (depthStencil_ != autoDepthStencil_) {
    if (depthStencil_ != nullptr) depthStencil_->Release();
    depthStencil_ = autoDepthStencil_;
    if (depthStencil_ != nullptr) depthStencil_->AddRef();
  }
  size_t alive = 0;
  for (DeviceChild* child : childList_)
    if (child->pool() == D3DPOOL_DEFAULT && child != backBuffer_ && child != autoDepthStencil_)
      ++alive;
  if (alive != 0) {
    LogLine("[IDirect3DDevice9::Reset] refused: %zu default-pool resources are still alive", alive);
    return D3DERR_INVALIDCALL;
  }
  releaseBackBuffer();
  const HRESULT outcome = makeBackBuffer(parameters);
  if (FAILED(outcome)) {
    // Without a back buffer the device waits for a Reset that succeeds.
    lost_ = true;
    return outcome;
  }
  resetState();
  lost_ = false;
  lossPending_ = false;
  inScene_ = false;
  return D3D_OK;
}

HRESULT Device::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                        const void*) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (lossPending_) {
    lossPending_ = false;
    lost_ = true;
  }
  if (lost_) return D3DERR_DEVICELOST;
  // Another GL window of the program takes the picture through the
  // device's context, made current on it for the blit and taken back after.
  pw::Window* target = window_;
  if (destWindowOverride != 0 && destWindowOverride != window_->nativeId()) {
    target = pw::Window::fromNativeId(static_cast<unsigned long>(destWindowOverride));
    if (target == nullptr || (target->flags() & pw::kOpenGL) == 0) {
      LogLine("[IDirect3DDevice9::Present] window 0x%llx is no GL window of this program",
              static_cast<unsigned long long>(destWindowOverride));
      return D3DERR_INVALIDCALL;
    }
  }
  if (!makeCurrent()) return OffThread("Present");
  const GLApi& gl = Gl();
  bindForRead(backBuffer_);
  if (target != window_ && !context_->makeCurrentOn(*target)) {
    context_->makeCurrent();
    LogLine("[IDirect3DDevice9::Present] window 0x%llx takes no picture of this device",
            static_cast<unsigned long long>(destWindowOverride));
    return D3DERR_INVALIDCALL;
  }
  const RECT whole{0, 0, static_cast<LONG>(backBuffer_->width()),
                   static_cast<LONG>(backBuffer_->height())};
  int windowWidth = 0, windowHeight = 0;
  target->clientSize(&windowWidth, &windowHeight);
  const RECT source = sourceRect != nullptr ? *sourceRect : whole;
  const RECT dest = destRect != nullptr ? *destRect : RECT{0, 0, windowWidth, windowHeight};
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glDrawBuffer(GL_BACK);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_FRAMEBUFFER_SRGB);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // The window counts rows from the bottom: the flip happens here only.
  gl.BlitFramebuffer(source.left, source.top, source.right, source.bottom, dest.left,
                     windowHeight - dest.top, dest.right, windowHeight - dest.bottom,
                     GL_COLOR_BUFFER_BIT,
                     (source.right - source.left == dest.right - dest.left &&
                      source.bottom - source.top == dest.bottom - dest.top)
                         ? GL_NEAREST
                         : GL_LINEAR);
  if (target == window_) {
    context_->swapBuffers();
  } else {
    context_->swapBuffersOf(*target);
    context_->makeCurrent();
  }
  dirty_ |= kDirtyTargets | kDirtyScissor | kDirtyRaster | kDirtyBlend;
  return D3D_OK;
}

HRESULT Device::GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE,
                              IDirect3DSurface9** surface) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (surface == nullptr || swapChain != 0 || backBuffer != 0 || backBuffer_ == nullptr)
    return D3DERR_INVALIDCALL;
  backBuffer_->AddRef();
  *surface = backBuffer_;
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  if (makeCurrent()) glFlush();
  return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if ((count != 0 && rects == nullptr) || flags == 0) return D3DERR_INVALIDCALL;
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && depthStencil_ == nullptr) {
    LogLine("[IDirect3DDevice9::Clear] depth or stencil cleared without a depth-stencil surface");
    return D3DERR_INVALIDCALL;
  }
  if ((flags & D3DCLEAR_STENCIL) && depthStencil_->format().stencilBits == 0) {
    LogLine("[IDirect3DDevice9::Clear] stencil cleared on a surface without stencil");
    return D3DERR_INVALIDCALL;
  }
  if (renderTarget_ == nullptr) {
    LogLine("[IDirect3DDevice9::Clear] no render target: the last Reset failed");
    return D3DERR_INVALIDCALL;
  }
  if (!makeCurrent()) return OffThread("Clear");
  if (dirty_ & kDirtyTargets) bindTargets();
  const GLApi& gl = Gl();
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer_);
  GLbitfield mask = 0;
  if (flags & D3DCLEAR_TARGET) {
    mask |= GL_COLOR_BUFFER_BIT;
    glClearColor(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                 (color & 0xFF) / 255.0f, ((color >> 24) & 0xFF) / 255.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  }
  if (flags & D3DCLEAR_ZBUFFER) {
    mask |= GL_DEPTH_BUFFER_BIT;
    glClearDepth(std::clamp(z, 0.0f, 1.0f));
    glDepthMask(GL_TRUE);
  }
  if (flags & D3DCLEAR_STENCIL) {
    mask |= GL_STENCIL_BUFFER_BIT;
    glClearStencil(static_cast<GLint>(stencil));
    glStencilMask(0xFF);
  }
  // The clear colour goes through the sRGB write state like a draw's.
  if (renderStates_[D3DRS_SRGBWRITEENABLE])
    glEnable(GL_FRAMEBUFFER_SRGB);
  else
    glDisable(GL_FRAMEBUFFER_SRGB);
  // The viewport bounds every clear, and so does the scissor rectangle
  // while its test is on.
  RECT bound{static_cast<LONG>(viewport_.X), static_cast<LONG>(viewport_.Y),
             static_cast<LONG>(viewport_.X + viewport_.Width),
             static_cast<LONG>(viewport_.Y + viewport_.Height)};
  if (renderStates_[D3DRS_SCISSORTESTENABLE]) {
    bound.left = std::max(bound.left, scissor_.left);
    bound.top = std::max(bound.top, scissor_.top);
    bound.right = std::min(bound.right, scissor_.right);
    bound.bottom = std::min(bound.bottom, scissor_.bottom);
  }
  glEnable(GL_SCISSOR_TEST);
  auto clearRect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
    x1 = std::max(x1, bound.left);
    y1 = std::max(y1, bound.top);
    x2 = std::min(x2, bound.right);
    y2 = std::min(y2, bound.bottom);
    if (x2 <= x1 || y2 <= y1) return;
    glScissor(x1, y1, x2 - x1, y2 - y1);
    glClear(mask);
  };
  if (count == 0) {
    clearRect(bound.left, bound.top, bound.right, bound.bottom);
  } else {
    for (DWORD i = 0; i < count; ++i) clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
  }
  dirty_ |= kDirtyScissor | kDirtyBlend | kDirtyDepthStencil;
  return D3D_OK;
}

// The cursor: a colour cursor of the window layer, made from the image's
// pixels. The window system draws it, so SetCursorPosition has nothing to
// move.

HRESULT Device::SetCursorProperties(UINT hotX, UINT hotY, IDirect3DSurface9* image) {
  constexpr UINT kSide = 32;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!owns(image)) {
    LogLine("[IDirect3DDevice9::SetCursorProperties] a surface of another or a released device");
    return D3DERR_INVALIDCALL;
  }
  D3DSURFACE_DESC desc{};
  image->GetDesc(&desc);
  if (desc.Format != D3DFMT_A8R8G8B8 || desc.Width != kSide || desc.Height != kSide ||
      hotX >= kSide || hotY >= kSide) {
    LogLine(
        "[IDirect3DDevice9::SetCursorProperties] needs a 32 x 32 A8R8G8B8 surface and a hot spot "
        "inside it");
    return D3DERR_INVALIDCALL;
  }
  D3DLOCKED_RECT locked{};
  if (FAILED(image->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
    LogLine("[IDirect3DDevice9::SetCursorProperties] the surface cannot be read");
    return D3DERR_INVALIDCALL;
  }
  std::vector<uint32_t> pixels(kSide * kSide);
  for (UINT row = 0; row < kSide; ++row)
    std::memcpy(&pixels[row * kSide],
                static_cast<const uint8_t*>(locked.pBits) + row * locked.Pitch, kSide * 4);
  image->UnlockRect();
  if (!pw::setColorCursor(pixels.data(), kSide, kSide, static_cast<int>(hotX),
                          static_cast<int>(hotY))) {
    LogLine("[IDirect3DDevice9::SetCursorProperties] no colour cursor: %s",
            pw::lastError().c_str());
    return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

void Device::SetCursorPosition(int, int, DWORD) {}

BOOL Device::ShowCursor(BOOL show) {
  const bool was = pw::cursorShown();
  pw::showCursor(show != FALSE);
  return was ? TRUE : FALSE;
}

// Objects.

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture9** texture, void*) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (texture == nullptr) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  const FormatInfo* info = FindFormat(format);
  if (info == nullptr || width == 0 || height == 0 ||
      width > static_cast<UINT>(ProbeGL().maxTextureSize) ||
      height > static_cast<UINT>(ProbeGL().maxTextureSize) ||
      ((usage & D3DUSAGE_RENDERTARGET) && (!info->renderTarget || pool != D3DPOOL_DEFAULT)) ||
      ((usage & D3DUSAGE_DEPTHSTENCIL) && (!info->depth || pool != D3DPOOL_DEFAULT)) ||
      (info->depth && !(usage & D3DUSAGE_DEPTHSTENCIL))) {
    LogLine(
        "[IDirect3DDevice9::CreateTexture] %u x %u, format %u, usage 0x%x, pool %u is not "
        "taken",
        width, height, format, usage, pool);
    return D3DERR_INVALIDCALL;
  }
  auto* created = new Texture(this, *info, width, height, levels, usage, pool);
  if (!createGL(created, "CreateTexture")) {
    created->Release();
    LogLine("[IDirect3DDevice9::CreateTexture] GL refused a %u x %u texture", width, height);
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  *texture = created;
  return D3D_OK;
}

HRESULT Device::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DCubeTexture9** cubeTexture, void*) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (cubeTexture == nullptr) return D3DERR_INVALIDCALL;
  *cubeTexture = nullptr;
  const FormatInfo* info = FindFormat(format);
  if (info == nullptr || info->depth || edgeLength == 0 ||
      edgeLength > static_cast<UINT>(ProbeGL().maxTextureSize) ||
      ((usage & D3DUSAGE_RENDERTARGET) && (!info->renderTarget || pool != D3DPOOL_DEFAULT))) {
    LogLine(
        "[IDirect3DDevice9::CreateCubeTexture] edge %u, format %u, usage 0x%x, pool %u is "
        "not taken",
        edgeLength, format, usage, pool);
    return D3DERR_INVALIDCALL;
  }
  auto* created = new CubeTexture(this, *info, edgeLength, levels, usage, pool);
  if (!createGL(created, "CreateCubeTexture")) {
    created->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  *cubeTexture = created;
  return D3D_OK;
}

HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer9** vertexBuffer, void*) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (vertexBuffer == nullptr || length == 0) return D3DERR_INVALIDCALL;
  auto* buffer = new VertexBuffer(this, length, usage, D3DFMT_VERTEXDATA, pool, fvf);
  if (!createGL(buffer, "CreateVertexBuffer")) {
    buffer->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  *vertexBuffer = buffer;
  return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer9** indexBuffer, void*) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (indexBuffer == nullptr || length == 0 ||
      (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32))
    return D3DERR_INVALIDCALL;
  auto* buffer = new IndexBuffer(this, length, usage, format, pool, 0);
  if (!createGL(buffer, "CreateIndexBuffer")) {
    buffer->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  *indexBuffer = buffer;
  return D3D_OK;
}

HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                          D3DMULTISAMPLE_TYPE multiSample, DWORD quality, BOOL,
                                          IDirect3DSurface9** surface, void*) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (surface == nullptr || width == 0 || height == 0) return D3DERR_INVALIDCALL;
  const FormatInfo* info = FindFormat(format);
  const int samples = sampleCount(multiSample, quality);
  if (info == nullptr || !info->depth || samples < 0) {
    LogLine("[IDirect3DDevice9::CreateDepthStencilSurface] format %u, multisample %u not taken",
            format, multiSample);
    return D3DERR_INVALIDCALL;
  }
  auto* created =
      new Surface(this, SurfaceKind::DepthStencil, *info, width, height, D3DPOOL_DEFAULT, samples,
                  quality, format == D3DFMT_D16_LOCKABLE || format == D3DFMT_D32F_LOCKABLE);
  if (!createGL(created, "CreateDepthStencilSurface")) {
    created->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  *surface = created;
  return D3D_OK;
}

HRESULT Device::CreateOffscreenPlainSurface(UINT width, UINT height, D3DFORMAT format, D3DPOOL pool,
                                            IDirect3DSurface9** surface, void*) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (surface == nullptr || width == 0 || height == 0) return D3DERR_INVALIDCALL;
  const FormatInfo* info = FindFormat(format);
  if (info == nullptr || info->depth) {
    LogLine("[IDirect3DDevice9::CreateOffscreenPlainSurface] format %u not taken", format);
    return D3DERR_INVALIDCALL;
  }
  if (pool != D3DPOOL_SYSTEMMEM && pool != D3DPOOL_SCRATCH) {
    LogLine("[IDirect3DDevice9::CreateOffscreenPlainSurface] only system memory is taken");
    return D3DERR_INVALIDCALL;
  }
  *surface = new Surface(this, SurfaceKind::Offscreen, *info, width, height, pool, 0, 0, true);
  return D3D_OK;
}

HRESULT Device::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (type != D3DQUERYTYPE_OCCLUSION && type != D3DQUERYTYPE_EVENT) return D3DERR_NOTAVAILABLE;
  // Without a place for the query, the call only asks whether the type is there.
  if (query == nullptr) return D3D_OK;
  auto* created = new Query(this, type);
  if (!createGL(created, "CreateQuery")) {
    created->Release();
    return D3DERR_NOTAVAILABLE;
  }
  *query = created;
  return D3D_OK;
}

HRESULT Device::CreateVertexDeclaration(const D3DVERTEXELEMENT9* elements,
                                        IDirect3DVertexDeclaration9** declaration) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (elements == nullptr || declaration == nullptr) return D3DERR_INVALIDCALL;
  std::vector<D3DVERTEXELEMENT9> list;
  for (size_t i = 0; !IsD3DDeclEnd(elements[i]); ++i) {
    if (i >= 64 || elements[i].Stream >= 16 || elements[i].Type >= D3DDECLTYPE_UNUSED) {
      LogLine("[IDirect3DDevice9::CreateVertexDeclaration] element %zu is not valid", i);
      return D3DERR_INVALIDCALL;
    }
    list.push_back(elements[i]);
  }
  *declaration = new VertexDeclaration(this, std::move(list));
  return D3D_OK;
}

template <class ShaderType, class Interface>
HRESULT Device::createShader(ShaderStage stage, const DWORD* function, Interface** shader) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (function == nullptr || shader == nullptr) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  if (!makeCurrent()) return OffThread("CreateVertexShader or CreatePixelShader");
  ShaderProgram program;
  std::vector<DWORD> tokens;
  if (!BuildShaderProgram(stage, function, &program, &tokens)) return D3DERR_INVALIDCALL;
  *shader = new ShaderType(this, stage, std::move(tokens), program);
  return D3D_OK;
}

HRESULT Device::CreateVertexShader(const DWORD* function, IDirect3DVertexShader9** shader) {
  return createShader<VertexShader>(ShaderStage::Vertex, function, shader);
}

HRESULT Device::CreatePixelShader(const DWORD* function, IDirect3DPixelShader9** shader) {
  return createShader<PixelShader>(ShaderStage::Pixel, function, shader);
}

// Copies.

HRESULT Device::UpdateSurface(IDirect3DSurface9* source, const RECT* sourceRect,
                              IDirect3DSurface9* destination, const POINT* destPoint) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!owns(source) || !owns(destination)) {
    LogLine("[IDirect3DDevice9::UpdateSurface] a surface of another or a released device");
    return D3DERR_INVALIDCALL;
  }
  auto* from = static_cast<Surface*>(source);
  auto* to = static_cast<Surface*>(destination);
  if (from->pool() != D3DPOOL_SYSTEMMEM || from->texture() != nullptr ||
      to->pool() != D3DPOOL_DEFAULT || to->texture() == nullptr ||
      from->format().format != to->format().format) {
    LogLine(
        "[IDirect3DDevice9::UpdateSurface] needs a system-memory surface and a default-pool "
        "texture level of one format");
    return D3DERR_INVALIDCALL;
  }
  const RECT a = sourceRect != nullptr ? *sourceRect
                                       : RECT{0, 0, static_cast<LONG>(from->width()),
                                              static_cast<LONG>(from->height())};
  const POINT at = destPoint != nullptr ? *destPoint : POINT{0, 0};
  const RECT b{at.x, at.y, at.x + (a.right - a.left), at.y + (a.bottom - a.top)};
  const bool blocks = from->format().block;
  // Block formats copy whole blocks, but a rectangle may end at the
  // level's own edge.
  const auto blockEdge = [&](const RECT& r, UINT width, UINT height) {
    return !blocks || (((r.right & 3) == 0 || r.right == static_cast<LONG>(width)) &&
                       ((r.bottom & 3) == 0 || r.bottom == static_cast<LONG>(height)));
  };
  if (!RectInside(a, from->width(), from->height(), blocks) ||
      !RectInside(b, to->width(), to->height(), blocks) ||
      !blockEdge(a, from->width(), from->height()) || !blockEdge(b, to->width(), to->height())) {
    LogLine("[IDirect3DDevice9::UpdateSurface] a rectangle lies outside its surface");
    return D3DERR_INVALIDCALL;
  }
  if (!makeCurrent()) return OffThread("UpdateSurface");
  const FormatInfo& format = from->format();
  const size_t row = blocks ? static_cast<size_t>(a.top) / 4 : static_cast<size_t>(a.top);
  const size_t column = blocks ? static_cast<size_t>(a.left) / 4 * format.bytes
                               : static_cast<size_t>(a.left) * format.bytes;
  const uint8_t* first = from->memory().data() + row * from->pitch() + column;
  TextureStore* store = to->texture();
  if (store->inMemory()) {
    // Dynamic textures keep their copy in step.
    std::vector<uint8_t>& memory = store->levelMemory(to->face(), to->level());
    const unsigned pitch = RowPitch(format, to->width());
    const size_t rows = blocks ? static_cast<size_t>(b.bottom - b.top + 3) / 4
                               : static_cast<size_t>(b.bottom - b.top);
    const size_t bytes = RowPitch(format, static_cast<unsigned>(b.right - b.left));
    const size_t targetRow = blocks ? static_cast<size_t>(b.top) / 4 : static_cast<size_t>(b.top);
    const size_t targetColumn = blocks ? static_cast<size_t>(b.left) / 4 * format.bytes
                                       : static_cast<size_t>(b.left) * format.bytes;
    for (size_t r = 0; r < rows; ++r)
      std::memcpy(memory.data() + (targetRow + r) * pitch + targetColumn, first + r * from->pitch(),
                  bytes);
  }
  store->uploadFrom(to->face(), to->level(), b, first, from->pitch());
  return D3D_OK;
}

HRESULT Device::UpdateTexture(IDirect3DBaseTexture9* source, IDirect3DBaseTexture9* destination) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!owns(source) || !owns(destination)) {
    LogLine("[IDirect3DDevice9::UpdateTexture] a texture of another or a released device");
    return D3DERR_INVALIDCALL;
  }
  TextureStore* from = StoreOf(source);
  TextureStore* to = StoreOf(destination);
  if (from->pool() != D3DPOOL_SYSTEMMEM || to->pool() != D3DPOOL_DEFAULT ||
      from->cube() != to->cube() || from->format().format != to->format().format ||
      from->levelWidth(0) != to->levelWidth(0) || from->levelHeight(0) != to->levelHeight(0)) {
    LogLine(
        "[IDirect3DDevice9::UpdateTexture] needs a system-memory and a default-pool texture "
        "of one kind, format and size");
    return D3DERR_INVALIDCALL;
  }
  if (!makeCurrent()) return OffThread("UpdateTexture");
  const UINT levels = std::min(from->levelCount(), to->levelCount());
  for (UINT face = 0; face < (from->cube() ? 6u : 1u); ++face) {
    for (UINT level = 0; level < levels; ++level) {
      const RECT whole{0, 0, static_cast<LONG>(to->levelWidth(level)),
                       static_cast<LONG>(to->levelHeight(level))};
      const std::vector<uint8_t>& memory = from->levelMemory(face, level);
      if (to->inMemory()) to->levelMemory(face, level) = memory;
      to->uploadFrom(face, level, whole, memory.data(),
                     RowPitch(from->format(), from->levelWidth(level)));
    }
  }
  if (to->usage() & D3DUSAGE_AUTOGENMIPMAP) to->generateMipmaps();
  return D3D_OK;
}

HRESULT Device::GetRenderTargetData(IDirect3DSurface9* renderTarget,
                                    IDirect3DSurface9* destination) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!owns(renderTarget) || !owns(destination)) {
    LogLine("[IDirect3DDevice9::GetRenderTargetData] a surface of another or a released device");
    return D3DERR_INVALIDCALL;
  }
  auto* source = static_cast<Surface*>(renderTarget);
  auto* target = static_cast<Surface*>(destination);
  if (source->kind() != SurfaceKind::RenderTarget || target->kind() != SurfaceKind::Offscreen ||
      target->pool() != D3DPOOL_SYSTEMMEM) {
    LogLine(
        "[IDirect3DDevice9::GetRenderTargetData] needs a render target and a system-memory "
        "surface");
    return D3DERR_INVALIDCALL;
  }
  if (source->format().format != target->format().format || source->width() != target->width() ||
      source->height() != target->height()) {
    LogLine(
        "[IDirect3DDevice9::GetRenderTargetData] refused: the surfaces differ in format or "
        "size");
    return D3DERR_INVALIDCALL;
  }
  if (!makeCurrent()) return OffThread("GetRenderTargetData");
  readBack(source, target->memory().data());
  return D3D_OK;
}

void Device::readBack(Surface* source, uint8_t* into) {
  bindForRead(source);
  const FormatInfo& format = source->format();
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  // Rows arrive in the target's own order, which is Direct3D's (top first).
  glReadPixels(0, 0, static_cast<GLsizei>(source->width()), static_cast<GLsizei>(source->height()),
               format.uploadFormat, format.uploadType, into);
  if (format.format == D3DFMT_X8R8G8B8) {
    const size_t bytes = static_cast<size_t>(source->pitch()) * source->height();
    for (size_t i = 3; i < bytes; i += 4) into[i] = 0xFF;
  }
}

HRESULT Device::StretchRect(IDirect3DSurface9* source, const RECT* sourceRect,
                            IDirect3DSurface9* destination, const RECT* destRect,
                            D3DTEXTUREFILTERTYPE filter) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!owns(source) || !owns(destination)) {
    LogLine("[IDirect3DDevice9::StretchRect] a surface of another or a released device");
    return D3DERR_INVALIDCALL;
  }
  auto* from = static_cast<Surface*>(source);
  auto* to = static_cast<Surface*>(destination);
  const bool depth = from->kind() == SurfaceKind::DepthStencil;
  const auto onDevice = [](const Surface* s) {
    return s->kind() == SurfaceKind::RenderTarget || s->kind() == SurfaceKind::DepthStencil;
  };
  if (!onDevice(from) || !onDevice(to) || depth != (to->kind() == SurfaceKind::DepthStencil) ||
      to->samples() > 1) {
    LogLine(
        "[IDirect3DDevice9::StretchRect] needs two targets of one kind, the destination "
        "single-sampled");
    return D3DERR_INVALIDCALL;
  }
  const RECT wholeFrom{0, 0, static_cast<LONG>(from->width()), static_cast<LONG>(from->height())};
  const RECT wholeTo{0, 0, static_cast<LONG>(to->width()), static_cast<LONG>(to->height())};
  const RECT a = sourceRect != nullptr ? *sourceRect : wholeFrom;
  const RECT b = destRect != nullptr ? *destRect : wholeTo;
  if (!RectInside(a, from->width(), from->height(), false) ||
      !RectInside(b, to->width(), to->height(), false)) {
    LogLine("[IDirect3DDevice9::StretchRect] a rectangle lies outside its surface");
    return D3DERR_INVALIDCALL;
  }
  const bool sameSize =
      a.right - a.left == b.right - b.left && a.bottom - a.top == b.bottom - b.top;
  if (depth && (filter != D3DTEXF_POINT && filter != D3DTEXF_NONE)) {
    LogLine("[IDirect3DDevice9::StretchRect] depth copies only with POINT");
    return D3DERR_INVALIDCALL;
  }
  if (depth && (!sameSize || from->format().format != to->format().format)) {
    LogLine("[IDirect3DDevice9::StretchRect] depth copies rectangles of one size and format");
    return D3DERR_INVALIDCALL;
  }
  if (!makeCurrent()) return OffThread("StretchRect");
  const GLApi& gl = Gl();
  bindForRead(from);  // resolves a multisampled source
  gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
  gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
  gl.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
  const bool stencil = depth && to->format().stencilBits != 0;
  to->attach(
      GL_DRAW_FRAMEBUFFER,
      depth ? (stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT) : GL_COLOR_ATTACHMENT0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_FRAMEBUFFER_SRGB);  // copies keep the stored values
  if (!depth) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl.BlitFramebuffer(
      a.left, a.top, a.right, a.bottom, b.left, b.top, b.right, b.bottom,
      depth ? (GL_DEPTH_BUFFER_BIT | (stencil ? GL_STENCIL_BUFFER_BIT : 0)) : GL_COLOR_BUFFER_BIT,
      depth || filter == D3DTEXF_POINT || filter == D3DTEXF_NONE ? GL_NEAREST : GL_LINEAR);
  dirty_ |= kDirtyTargets | kDirtyScissor | kDirtyBlend;
  return D3D_OK;
}

// Targets.

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* renderTarget) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (index != 0) {
    LogLine("[IDirect3DDevice9::SetRenderTarget] one target at a time");
    return D3DERR_INVALIDCALL;
  }
  if (renderTarget == nullptr || !owns(renderTarget) ||
      static_cast<Surface*>(renderTarget)->kind() != SurfaceKind::RenderTarget) {
    LogLine("[IDirect3DDevice9::SetRenderTarget] not a render target of this device");
    return D3DERR_INVALIDCALL;
  }
  auto* surface = static_cast<Surface*>(renderTarget);
  surface->AddRef();
  if (renderTarget_ != nullptr) renderTarget_->Release();
  renderTarget_ = surface;
  // Direct3D sets the viewport to the whole new target.
  viewport_ = {0, 0, surface->width(), surface->height(), 0.0f, 1.0f};
  dirty_ |= kDirtyTargets | kDirtyViewport | kDirtyTransforms | kDirtyVertexConstants;
  return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** renderTarget) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (renderTarget == nullptr || index != 0 || renderTarget_ == nullptr) return D3DERR_INVALIDCALL;
  renderTarget_->AddRef();
  *renderTarget = renderTarget_;
  return D3D_OK;
}

HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* depthStencil) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (depthStencil != nullptr &&
      (!owns(depthStencil) ||
       static_cast<Surface*>(depthStencil)->kind() != SurfaceKind::DepthStencil)) {
    LogLine(
        "[IDirect3DDevice9::SetDepthStencilSurface] not a depth-stencil surface of this "
        "device");
    return D3DERR_INVALIDCALL;
  }
  auto* surface = static_cast<Surface*>(depthStencil);
  if (surface != nullptr) surface->AddRef();
  if (depthStencil_ != nullptr) depthStencil_->Release();
  depthStencil_ = surface;
  dirty_ |= kDirtyTargets;
  return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** depthStencil) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (depthStencil == nullptr) return D3DERR_INVALIDCALL;
  *depthStencil = depthStencil_;
  if (depthStencil_ == nullptr) return D3DERR_NOTFOUND;
  depthStencil_->AddRef();
  return D3D_OK;
}

// Test hooks.

bool ForceDeviceLoss(IDirect3DDevice9* device) {
  auto* layerDevice = dynamic_cast<Device*>(device);
  if (layerDevice == nullptr) return false;
  std::lock_guard<std::recursive_mutex> lock(layerDevice->lock());
  layerDevice->forceLoss();
  return true;
}

bool AcquireDeviceContext(IDirect3DDevice9* device) {
  auto* layerDevice = dynamic_cast<Device*>(device);
  return layerDevice == nullptr || layerDevice->acquireContext();
}

void ReleaseDeviceContext(IDirect3DDevice9* device) {
  if (auto* layerDevice = dynamic_cast<Device*>(device)) layerDevice->releaseContext();
}

bool HoldsDeviceContext(IDirect3DDevice9* device) {
  auto* layerDevice = dynamic_cast<Device*>(device);
  return layerDevice == nullptr || layerDevice->onGLThread();
}

ProgramCacheCounts FixedFunctionCacheCounts(IDirect3DDevice9* device) {
  auto* layerDevice = dynamic_cast<Device*>(device);
  if (layerDevice == nullptr) return {};
  std::lock_guard<std::recursive_mutex> lock(layerDevice->lock());
  return layerDevice->cacheCounts();
}

}  // namespace platform::d3d9::gl
