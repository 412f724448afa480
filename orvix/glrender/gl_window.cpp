// The OpenGL render window: opening, modes, embedding and closing.
#include "orvix/glrender/gl_window.h"

#include "orvix/glrender/gl_capabilities.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/logger.h"
#include "platform/window/gl_context.h"
#include "platform/window/window.h"
#include "platform/window/x11_embed.h"

namespace orvix::glrender {

namespace pw = platform::window;
using orvix::kernel::LogError;
using orvix::kernel::LogInfo;

// Picks the mode of exactly this size with the highest refresh rate; rates of 60, 144 and 120 give
// 144, and the first of equal rates stays. *found is written only when the result is true, and any
// keeps its refreshRate from being read before the first match has filled it.
bool IGLWindow::FindMode(int width, int height, pw::DisplayMode* found) const {
  bool any = false;
  for (const pw::DisplayMode& mode : pw::displayModes()) {
    if (mode.width != width || mode.height != height) continue;
    if (!any || mode.refreshRate > found->refreshRate) *found = mode;
    any = true;
  }
  return any;
}

IGLWindow::IGLWindow() = default;

IGLWindow::~IGLWindow() { Close(); }

bool IGLWindow::Open(const char* title, const WindowRequest* request, bool show, WindowId parent) {
  // A null request opens with the defaults of WindowRequest.
  const WindowRequest asked = request != nullptr ? *request : WindowRequest{};
  if (asked.fullscreen && asked.resizable) {
    LogInfo("[IGLWindow::Open] Window couldn't be both fullscreen and resizable.\n");
    return false;
  }
  if (!asked.fullscreen && asked.naked && asked.resizable) {
    LogInfo("[IGLWindow::Open] Window couldn't be both naked and resizable.\n");
    return false;
  }
  // The old window is closed only after the flag checks, so a contradictory request leaves an open
  // window as it was. Any later failure leaves no window.
  Close();
  RouteWindowLayerLog();
  pw::GLPixelFormat visual;
  visual.depthBits = asked.depthBits;
  visual.stencilBits = asked.stencilBits;
  visual.samples = asked.samples;
  // The format goes to the window layer before the window exists, because an X11 window's visual
  // is fixed when it is created.
  pw::prepareGLWindowFormat(visual);
  if (!CreatePlatformWindow(title, asked, show, parent)) return false;
  if (!createContext(asked)) {
    // Close is not used here, so no "destroy" event is fired for a window that never finished
    // opening.
    DestroyPlatformWindow();
    return false;
  }
  int width = 0;
  int height = 0;
  // The size is read back from the window and not taken from the request.
  window_->clientSize(&width, &height);
  clientRect_[0] = 0;
  clientRect_[1] = 0;
  SetClientSize(width, height);
  resizable_ = asked.resizable != 0;
  fullscreen_ = asked.fullscreen != 0;
  naked_ = asked.naked != 0;
  GetRenderConfig()->hardwareAccelerated = accelerated_ ? 1 : 0;
  logMode();
  return true;
}

// Tries a multisampled context first when more than one sample is asked, then falls back to one
// without samples. A failure returns false and leaves the platform window for Open to destroy.
bool IGLWindow::createContext(const WindowRequest& request) {
  pw::GLPixelFormat format;
  format.colorBits = colorBits_;
  format.depthBits = request.depthBits;
  format.stencilBits = request.stencilBits;
  // The count is taken before format.samples is set, so it says nothing about whether the asked
  // sample count can be had.
  const int matching = pw::countPixelFormats(*window_, format);
  LogInfo("Found %d matching pixel formats.\n", matching);
  if (matching == 0) LogInfo("[CreateGLContext] No matching pixel format.\n");
  if (matching > 0 && request.samples > 1) {
    format.samples = request.samples;
    context_ = pw::GLContext::create(*window_, format);
    if (context_ == nullptr)
      LogInfo("[CreateGLContext] No context with %d samples; opening without.\n",
              static_cast<int>(request.samples));
    // Cleared so that the second attempt below does not ask for the samples that were just
    // refused.
    format.samples = 0;
  }
  if (matching > 0 && context_ == nullptr) context_ = pw::GLContext::create(*window_, format);
  if (context_ == nullptr) {
    LogError("[CreateGLContext] Couldn't open device: No matching pixel format.\n");
    return false;
  }
  // This has to follow the creation of the context, since GL reports its extension string only for
  // a current one.
  probeGLExtensions();
  accelerated_ = context_->accelerated();
  LogInfo(accelerated_ ? "-- Full acceleration.\n" : "-- No acceleration.\n");
  // These come from the format the context really got, which may differ from the request.
  // SetDisplayMode later measures its depth and stencil arguments against them.
  doubleBuffered_ = context_->format().doubleBuffered;
  depthBits_ = context_->format().depthBits;
  stencilBits_ = context_->format().stencilBits;
  return true;
}

// The driver's offer is learnt on the window's own context: the entry points
// fetched here serve every later context of the process.
void IGLWindow::probeGLExtensions() {
  LoadGLExtensions(pw::glString(pw::GLString::Extensions), &pw::glProcAddress);
  pw::WindowSystemGL glx = pw::windowSystemGL(*window_);
  LoadGLXExtensions(glx.extensions.c_str(), glx.major, glx.minor, &pw::glProcAddress);
  FillRenderConfig(*GetRenderConfig());
}

void IGLWindow::logMode() const {
  LogInfo("IGLWindow: mode=%dx%dx%d [%s %s]\n", clientRect_[2], clientRect_[3], colorBits_,
          fullscreen_ ? "fullscreen" : "windowed",
          doubleBuffered_ ? "double-buffered" : "single-buffered");
  LogInfo("IGLWindow: bpp=%d\n", colorBits_);
  LogInfo("IGLWindow: depth=%d\n", depthBits_);
  LogInfo("IGLWindow: stencil=%d\n", stencilBits_);
  LogInfo("IGLWindow: GL Vendor=%s\n", pw::glString(pw::GLString::Vendor));
  LogInfo("IGLWindow: GL Renderer=%s\n", pw::glString(pw::GLString::Renderer));
  LogInfo("IGLWindow: GL Version=%s\n", pw::glString(pw::GLString::Version));
  LogInfo("IGLWindow: GL Extensions=%s\n", pw::glString(pw::GLString::Extensions));
}

bool IGLWindow::SetDisplayMode(int width, int height, int colorBits, int depthBits, int stencilBits,
                               uint32_t displayFlags) {
  if (window_ == nullptr) return false;
  // The framebuffer is the context's for the window's life: a request it
  // cannot hold is refused before anything changes.
  if (depthBits > depthBits_ || stencilBits > stencilBits_) {
    LogInfo(
        "[IGLWindow::SetDisplayMode] The framebuffer has %d depth and %d stencil bits, %d "
        "and %d asked.\n",
        depthBits_, stencilBits_, depthBits, stencilBits);
    return false;
  }
  return ChangeMode(width, height, colorBits, displayFlags);
}

bool IGLWindow::Embed(WindowId parent) {
  if (!AttachToParent(parent)) return false;
  LogInfo("[Embed] size = %d, %d.\r\n", clientRect_[2], clientRect_[3]);
  return true;
}

// The order matters: "destroy" fires while window and context still exist, so its handlers can use
// both, and the context goes before the window it draws to. running_ is cleared even when there is
// no window.
void IGLWindow::Close() {
  running_ = false;
  if (window_ == nullptr) return;
  Fire("destroy", nullptr);
  context_.reset();
  DestroyPlatformWindow();
}

int32_t IGLWindow::HandleMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
  return HandleCommonMessage(message, wParam, lParam);
}

void IGLWindow::SwapBuffers() {
  if (context_ != nullptr) context_->swapBuffers();
}

bool IGLWindow::AcquireContext() { return context_ != nullptr && context_->makeCurrent(); }

void IGLWindow::ReleaseContext() {
  if (context_ != nullptr) context_->releaseCurrent();
}

bool IGLWindow::SetSwapInterval(int interval) {
  return context_ != nullptr && context_->setSwapInterval(interval);
}

// True also when there is no context at all, so a true answer does not prove that GL calls are
// possible; AcquireContext returns false in that case.
bool IGLWindow::OwnsContext() const { return context_ == nullptr || context_->isCurrent(); }

// On a null rect or without a window the caller's values stay untouched, so they should be set
// beforehand.
void IGLWindow::GetWindowRect(RenderRect* rect) {
  if (rect == nullptr || window_ == nullptr) return;
  int x = 0;
  int y = 0;
  window_->position(&x, &y);
  rect->left = x;
  rect->top = y;
  // clientRect_ starts at 0, 0, so its last two entries serve as width and height: a window at x
  // 100 that is 800 wide gets right 900, one past its last column.
  rect->right = x + clientRect_[2];
  rect->bottom = y + clientRect_[3];
}

}  // namespace orvix::glrender
