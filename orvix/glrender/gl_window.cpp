// The OpenGL render window: opening, modes, embedding and closing.
#include "orvix/glrender/gl_window.h"

#include <map>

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

namespace {

// The open windows by their window-layer id: messages find their window
// here, so several windows can be served at once.
std::map<uint32_t, IGLWindow*>& openWindows() {
  static std::map<uint32_t, IGLWindow*> windows;
  return windows;
}

// The display mode of exactly that size, when the display offers one.
bool findMode(int width, int height, pw::DisplayMode* found) {
  bool any = false;
  for (const pw::DisplayMode& mode : pw::displayModes()) {
    if (mode.width != width || mode.height != height) continue;
    // The highest refresh rate among the modes of that size.
    if (!any || mode.refreshRate > found->refreshRate) *found = mode;
    any = true;
  }
  return any;
}

uint32_t windowFlags(bool fullscreen, bool naked, bool resizable, bool show) {
  uint32_t flags = pw::kOpenGL;
  if (fullscreen) flags |= pw::kFullscreen | pw::kBorderless;
  if (naked) flags |= pw::kBorderless;
  if (resizable && !fullscreen) flags |= pw::kResizable;
  if (!show) flags |= pw::kHidden;
  return flags;
}

}  // namespace

IGLWindow::IGLWindow() = default;

IGLWindow::~IGLWindow() { Close(); }

uint32_t IGLWindow::GetWindowId() const { return window_ != nullptr ? window_->id() : 0; }

IGLWindow* IGLWindow::FromWindowId(uint32_t id) {
  const auto found = openWindows().find(id);
  return found == openWindows().end() ? nullptr : found->second;
}

bool IGLWindow::Open(const char* title, const WindowRequest* request, bool show, WindowId parent) {
  const WindowRequest asked = request != nullptr ? *request : WindowRequest{};
  if (asked.fullscreen && asked.resizable) {
    LogInfo("[IGLWindow::Open] Window couldn't be both fullscreen and resizable.\n");
    return false;
  }
  if (!asked.fullscreen && asked.naked && asked.resizable) {
    LogInfo("[IGLWindow::Open] Window couldn't be both naked and resizable.\n");
    return false;
  }
  Close();
  routeWindowLayerLog();
  if (!createWindow(title, asked, show, parent)) return false;
  if (!createContext(asked)) {
    openWindows().erase(window_->id());
    window_.reset();
    nativeId_ = 0;
    return false;
  }
  int width = 0;
  int height = 0;
  window_->clientSize(&width, &height);
  clientRect_[0] = 0;
  clientRect_[1] = 0;
  clientRect_[2] = width;
  clientRect_[3] = height;
  resizable_ = asked.resizable != 0;
  fullscreen_ = asked.fullscreen != 0;
  naked_ = asked.naked != 0;
  GetRenderConfig()->hardwareAccelerated = accelerated_ ? 1 : 0;
  logMode();
  return true;
}

bool IGLWindow::createWindow(const char* title, const WindowRequest& request, bool show,
                             WindowId parent) {
  std::string error;
  if (!pw::initialiseVideo(&error)) {
    LogError("[CreateRenderWindow] Create window failed.\n");
    return false;
  }
  pw::DisplayMode desktop;
  pw::desktopMode(&desktop);
  int width = request.width;
  int height = request.height;
  colorBits_ = request.colorBits != 0 ? request.colorBits : desktop.bitsPerPixel;
  if (request.fullscreen) {
    if (width < 1) width = desktop.width;
    if (height < 1) height = desktop.height;
    pw::DisplayMode mode;
    if (!findMode(width, height, &mode)) {
      LogError("[CreateRenderWindow] Fullscreen mode not support: %dx%dx%d.\n", width, height,
               colorBits_);
      return false;
    }
  } else if (parent == 0 && (width > desktop.width || height > desktop.height)) {
    LogError("[CreateRenderWindow] Invalid window size.\n");
    return false;
  }
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  const char* name = title != nullptr ? title : "orvix render window";
  window_ =
      pw::Window::create(name, request.fullscreen ? 0 : (desktop.width - width) / 2,
                         request.fullscreen ? 0 : (desktop.height - height) / 2, width, height,
                         windowFlags(request.fullscreen, request.naked, request.resizable, show));
  if (window_ == nullptr) {
    LogError("[CreateRenderWindow] Create window failed.\n");
    return false;
  }
  openWindows()[window_->id()] = this;
  nativeId_ = static_cast<WindowId>(window_->nativeId());
  embedded_ = false;
  if (parent == 0 || (request.fullscreen ? adoptParent(parent) : Embed(parent))) return true;
  LogError("[CreateRenderWindow] Invalid window handle: 0x%08X.\n", static_cast<unsigned>(parent));
  openWindows().erase(window_->id());
  window_.reset();
  nativeId_ = 0;
  return false;
}

bool IGLWindow::createContext(const WindowRequest& request) {
  pw::GLPixelFormat format;
  format.colorBits = colorBits_;
  format.depthBits = request.depthBits;
  format.stencilBits = request.stencilBits;
  const int matching = pw::countPixelFormats(*window_, format);
  LogInfo("Found %d matching pixel formats.\n", matching);
  if (matching == 0) LogInfo("[CreateGLContext] No matching pixel format.\n");
  if (matching > 0) context_ = pw::GLContext::create(*window_, format);
  if (context_ == nullptr) {
    LogError("[CreateGLContext] Couldn't open device: No matching pixel format.\n");
    return false;
  }
  probeGLExtensions();
  accelerated_ = context_->accelerated();
  LogInfo(accelerated_ ? "-- Full acceleration.\n" : "-- No acceleration.\n");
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
  const bool fullscreen = (displayFlags & kDisplayFullscreen) != 0;
  const bool resizable = (displayFlags & kDisplayResizable) != 0;
  const bool naked = (displayFlags & kDisplayNaked) != 0;
  if (fullscreen) {
    pw::DisplayMode desktop;
    pw::desktopMode(&desktop);
    if (width < 1) width = desktop.width;
    if (height < 1) height = desktop.height;
    pw::DisplayMode mode;
    const bool offered = findMode(width, height, &mode);
    const bool wasEmbedded = embedded_;
    if (!offered || !leaveParent() || !window_->setFullscreen(true, &mode)) {
      if (wasEmbedded) reenterParent();
      LogError("[CreateRenderWindow] Fullscreen mode not support: %dx%dx%d.\n", width, height,
               colorBits);
      return false;
    }
  } else {
    if (fullscreen_ && !window_->setFullscreen(false)) return false;
    if (parent_ != 0) {
      // A child again, at the parent's size.
      if (!reenterParent()) return false;
    } else {
      window_->setBordered(!naked);
      window_->setResizable(resizable && !naked);
      window_->setClientSize(width, height);
    }
  }
  window_->clientSize(&clientRect_[2], &clientRect_[3]);
  fullscreen_ = fullscreen;
  naked_ = naked;
  resizable_ = resizable;
  if (colorBits > 0) colorBits_ = colorBits;
  if (parent_ != 0) notify(parent_, pw::kMsgHostNotice, fullscreen ? 1 : 0);
  return true;
}

// A fullscreen window keeps its parent for later: it goes into it when it
// is made windowed, and the parent hears of it from the start.
bool IGLWindow::adoptParent(WindowId parent) {
  if (!pw::xWindowSize(static_cast<unsigned long>(parent), nullptr, nullptr)) return false;
  parent_ = parent;
  notify(parent_, pw::kMsgAttach, static_cast<uint32_t>(nativeId_));
  return true;
}

bool IGLWindow::leaveParent() {
  if (!embedded_) return true;
  if (!pw::unparent(*window_)) return false;
  embedded_ = false;
  return true;
}

bool IGLWindow::reenterParent() {
  if (embedded_) return true;
  if (!pw::reparentInto(*window_, static_cast<unsigned long>(parent_))) return false;
  embedded_ = true;
  window_->clientSize(&clientRect_[2], &clientRect_[3]);
  return true;
}

bool IGLWindow::Embed(WindowId parent) {
  if (window_ == nullptr || parent == 0) return false;
  if (!pw::reparentInto(*window_, static_cast<unsigned long>(parent))) return false;
  embedded_ = true;
  parent_ = parent;
  window_->clientSize(&clientRect_[2], &clientRect_[3]);
  LogInfo("[Embed] size = %d, %d.\r\n", clientRect_[2], clientRect_[3]);
  notify(parent_, pw::kMsgAttach, static_cast<uint32_t>(nativeId_));
  return true;
}

void IGLWindow::Close() {
  running_ = false;
  if (window_ == nullptr) return;
  Fire("destroy", nullptr);
  if (parent_ != 0) notify(parent_, pw::kMsgDetach, static_cast<uint32_t>(nativeId_));
  parent_ = 0;
  context_.reset();
  openWindows().erase(window_->id());
  window_.reset();
  nativeId_ = 0;
  embedded_ = false;
}

void IGLWindow::SwapBuffers() {
  if (context_ != nullptr) context_->swapBuffers();
}

void IGLWindow::GetWindowRect(RenderRect* rect) {
  if (rect == nullptr || window_ == nullptr) return;
  int x = 0;
  int y = 0;
  window_->position(&x, &y);
  rect->left = x;
  rect->top = y;
  rect->right = x + clientRect_[2];
  rect->bottom = y + clientRect_[3];
}

}  // namespace orvix::glrender
