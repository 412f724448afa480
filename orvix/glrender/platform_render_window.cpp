// The render windows' platform window: opening, embedding, mode changes and
// the look-up by window-layer id.
#include "orvix/glrender/platform_render_window.h"

#include <map>

#include "orvix/kernel/logger.h"
#include "platform/window/host_link.h"
#include "platform/window/window.h"
#include "platform/window/x11_embed.h"

namespace orvix::glrender {

namespace pw = platform::window;
using orvix::kernel::LogError;

namespace {

// The open windows of both kinds by their window-layer id: messages find
// their window here, so several windows can be served at once.
std::map<uint32_t, PlatformRenderWindow*>& openWindows() {
  // Built on first use. The pointers do not own their windows, so each path that releases a
  // registered window must erase its entry first. No lock guards the map, so calls from several
  // threads have to be kept apart by the callers.
  static std::map<uint32_t, PlatformRenderWindow*> windows;
  return windows;
}

uint32_t windowFlags(bool fullscreen, bool naked, bool resizable, bool show) {
  // Every render window can take an OpenGL context: the Direct3D 9 layer
  // draws with one too.
  uint32_t flags = pw::kOpenGL;
  // Fullscreen implies borderless and overrides resizable: fullscreen and resizable, not shown,
  // gives OpenGL, fullscreen, borderless and hidden.
  if (fullscreen) flags |= pw::kFullscreen | pw::kBorderless;
  if (naked) flags |= pw::kBorderless;
  if (resizable && !fullscreen) flags |= pw::kResizable;
  if (!show) flags |= pw::kHidden;
  return flags;
}

}  // namespace

PlatformRenderWindow::PlatformRenderWindow() = default;

PlatformRenderWindow::~PlatformRenderWindow() {
  // The id is read through window_, so the entry goes while the window still exists. The detach
  // message to a parent is sent by DestroyPlatformWindow(), not here.
  if (window_ != nullptr) openWindows().erase(window_->id());
}

uint32_t PlatformRenderWindow::GetWindowId() const {
  // 0 stands for no open window.
  return window_ != nullptr ? window_->id() : 0;
}

void PlatformRenderWindow::SetTitle(const char* title) {
  if (window_ != nullptr && title != nullptr) window_->setTitle(title);
}

bool PlatformRenderWindow::SetIcon(const uint32_t* pixels, int width, int height) {
  return window_ != nullptr && window_->setIcon(pixels, width, height);
}

void PlatformRenderWindow::Show() {
  if (window_ != nullptr) window_->show();
}

PlatformRenderWindow* PlatformRenderWindow::FromWindowId(uint32_t id) {
  const auto found = openWindows().find(id);
  return found == openWindows().end() ? nullptr : found->second;
}

// Checks the request, opens and registers the window, then ties it to its parent. Each failure
// returns false, and one after the window was opened also undoes the registration.
bool PlatformRenderWindow::CreatePlatformWindow(const char* title, const WindowRequest& request,
                                                bool show, WindowId parent) {
  std::string error;
  if (!pw::initialiseVideo(&error)) {
    LogError("[CreateRenderWindow] Create window failed.\n");
    return false;
  }
  pw::DisplayMode desktop;
  pw::desktopMode(&desktop);
  int width = request.width;
  int height = request.height;
  // A depth of 0 in the request means the desktop's.
  colorBits_ = request.colorBits != 0 ? request.colorBits : desktop.bitsPerPixel;
  refreshRate_ = 0;
  if (request.fullscreen) {
    // A missing size means the desktop's size, filled in before the look-up so that FindMode()
    // gets real numbers.
    if (width < 1) width = desktop.width;
    if (height < 1) height = desktop.height;
    pw::DisplayMode mode;
    if (!FindMode(width, height, &mode)) {
      LogError("[CreateRenderWindow] Fullscreen mode not support: %dx%dx%d.\n", width, height,
               colorBits_);
      return false;
    }
    // Known for fullscreen alone; a windowed request leaves it at 0.
    refreshRate_ = mode.refreshRate;
  } else if (parent == 0 && (width > desktop.width || height > desktop.height)) {
    LogError("[CreateRenderWindow] Invalid window size.\n");
    return false;
  }
  // Matters for windowed requests, as a fullscreen size was settled above. It comes after the
  // desktop check and before the size is used for centring.
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  const char* name = title != nullptr ? title : "orvix render window";
  // Windowed windows are centred: 800 wide on a 1920 desktop starts at x = 560.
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
  // A fullscreen window just remembers its parent, a windowed one is embedded right away.
  if (parent == 0 || (request.fullscreen ? adoptParent(parent) : Embed(parent))) return true;
  LogError("[CreateRenderWindow] Invalid window handle: 0x%08X.\n", static_cast<unsigned>(parent));
  // Erased before the reset, since the id comes from the window.
  openWindows().erase(window_->id());
  window_.reset();
  nativeId_ = 0;
  return false;
}

void PlatformRenderWindow::DestroyPlatformWindow() {
  if (window_ == nullptr) return;
  // Sent first, while parent_ and nativeId_ still hold the values the message needs. A second call
  // returns above and sends nothing.
  if (parent_ != 0) Notify(parent_, pw::kMsgDetach, static_cast<uint32_t>(nativeId_));
  parent_ = 0;
  openWindows().erase(window_->id());
  window_.reset();
  nativeId_ = 0;
  embedded_ = false;
}

// A fullscreen window keeps its parent for later: it goes into it when it
// is made windowed, and the parent hears of it from the start.
bool PlatformRenderWindow::adoptParent(WindowId parent) {
  // With null outputs this serves as a test that the parent window exists.
  if (!pw::xWindowSize(static_cast<unsigned long>(parent), nullptr, nullptr)) return false;
  parent_ = parent;
  Notify(parent_, pw::kMsgAttach, static_cast<uint32_t>(nativeId_));
  return true;
}

// Keeps parent_, so that reenterParent() knows where to go back to.
bool PlatformRenderWindow::leaveParent() {
  if (!embedded_) return true;
  if (!pw::unparent(*window_)) return false;
  embedded_ = false;
  return true;
}

void PlatformRenderWindow::readClientSize() {
  int width = 0;
  int height = 0;
  // Needs an open window; the callers have checked window_ or used it already.
  window_->clientSize(&width, &height);
  SetClientSize(width, height);
}

// Needs a parent_ set earlier. Unlike AttachToParent() it sends no attach message, because the
// parent was told when it was first taken on.
bool PlatformRenderWindow::reenterParent() {
  if (embedded_) return true;
  if (!pw::reparentInto(*window_, static_cast<unsigned long>(parent_))) return false;
  embedded_ = true;
  readClientSize();
  return true;
}

bool PlatformRenderWindow::AttachToParent(WindowId parent) {
  if (window_ == nullptr || parent == 0) return false;
  // The members change only after this succeeds, so a failed call leaves any earlier parent in
  // place.
  if (!pw::reparentInto(*window_, static_cast<unsigned long>(parent))) return false;
  embedded_ = true;
  parent_ = parent;
  readClientSize();
  Notify(parent_, pw::kMsgAttach, static_cast<uint32_t>(nativeId_));
  return true;
}

// The mode members are written at the end, after the window has really changed, so fullscreen_
// describes the old mode throughout the steps before that.
bool PlatformRenderWindow::ChangeMode(int width, int height, int colorBits, uint32_t displayFlags) {
  if (window_ == nullptr) return false;
  const bool fullscreen = (displayFlags & kDisplayFullscreen) != 0;
  const bool resizable = (displayFlags & kDisplayResizable) != 0;
  const bool naked = (displayFlags & kDisplayNaked) != 0;
  if (fullscreen) {
    pw::DisplayMode desktop;
    pw::desktopMode(&desktop);
    if (width < 1) width = desktop.width;
    if (height < 1) height = desktop.height;
    pw::DisplayMode mode;
    const bool offered = FindMode(width, height, &mode);
    // Saved because leaveParent() clears embedded_.
    const bool wasEmbedded = embedded_;
    // The order matters: the window leaves its parent only for a mode that is offered, and it has
    // to be out before it goes fullscreen. On failure it is put back; if it never left,
    // reenterParent() returns at once.
    if (!offered || !leaveParent() || !window_->setFullscreen(true, &mode)) {
      if (wasEmbedded) reenterParent();
      LogError("[CreateRenderWindow] Fullscreen mode not support: %dx%dx%d.\n", width, height,
               colorBits);
      return false;
    }
    refreshRate_ = mode.refreshRate;
  } else {
    // Fullscreen is left before the window is embedded again or given its new border and size.
    if (fullscreen_ && !window_->setFullscreen(false)) return false;
    // With a parent, the requested width, height and border are not applied.
    if (parent_ != 0) {
      // A child again, at the parent's size.
      if (!reenterParent()) return false;
    } else {
      window_->setBordered(!naked);
      // A naked window is not resizable, even when the flag asks for it.
      window_->setResizable(resizable && !naked);
      window_->setClientSize(width, height);
    }
  }
  // Read back from the window rather than copied from the request, since the two can differ.
  readClientSize();
  fullscreen_ = fullscreen;
  naked_ = naked;
  resizable_ = resizable;
  // 0 or less keeps the depth in use.
  if (colorBits > 0) colorBits_ = colorBits;
  if (parent_ != 0) Notify(parent_, pw::kMsgHostNotice, fullscreen ? 1 : 0);
  return true;
}

}  // namespace orvix::glrender
