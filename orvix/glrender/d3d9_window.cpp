// The Direct3D 9 render window: opening, modes, embedding, closing and its
// differences in message handling.
#include "orvix/glrender/d3d9_window.h"

#include <cstdlib>

#include "d3d9_device/d3d9_device.h"
#include "d3d9_device/d3d9_layer.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/logger.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"
#include "platform/window/x11_embed.h"

namespace orvix::glrender {

namespace pw = platform::window;
using orvix::kernel::LogInfo;

namespace {

// Ties a platform window to a Direct3D 9 device and keeps the two in step. The base class holds
// device_, and each method asks for its Direct3D 9 form anew, so a window without such a device
// still works and merely skips the device's part. Open creates the window, SetDisplayMode, Embed
// and size messages pass new sizes on to the back buffer, and Close shuts the device down before
// the window goes. The client rectangle is the shared record of the size, so it must be current
// before resizeDevice runs.
constexpr uint32_t kFullscreenExclusiveFlags = 8;

// The device's Direct3D 9 object, null before it exists.
IDirect3DDevice9* Direct3DDeviceOf(ID3D9Device* device) {
  return device != nullptr ? device->Core().device() : nullptr;
}

}  // namespace

ID3D9Window::ID3D9Window() = default;

// Close returns early when no window is open, so destroying one that was never opened fires no
// event.
ID3D9Window::~ID3D9Window() { Close(); }

// Null both when there is no device and when the device is of another kind; callers have to test
// for it.
ID3D9Device* ID3D9Window::d3d9Device() const { return dynamic_cast<ID3D9Device*>(device_); }

// Without a Direct3D device there is no context to take, so this counts as success, and
// OwnsContext likewise answers true.
bool ID3D9Window::AcquireContext() {
  IDirect3DDevice9* device = Direct3DDeviceOf(d3d9Device());
  return device == nullptr || platform::d3d9::gl::AcquireDeviceContext(device);
}

void ID3D9Window::ReleaseContext() {
  if (IDirect3DDevice9* device = Direct3DDeviceOf(d3d9Device()))
    platform::d3d9::gl::ReleaseDeviceContext(device);
}

bool ID3D9Window::OwnsContext() const {
  IDirect3DDevice9* device = Direct3DDeviceOf(d3d9Device());
  return device == nullptr || platform::d3d9::gl::HoldsDeviceContext(device);
}

// Tells whether the device itself runs full screen, which is separate from the window's own
// fullscreen_ flag. A device without settings counts as windowed.
bool ID3D9Window::deviceFullscreen() const {
  ID3D9Device* device = d3d9Device();
  const DeviceSettings* settings = device != nullptr ? device->Core().settings() : nullptr;
  return settings != nullptr && settings->pp.Windowed == FALSE;
}

void ID3D9Window::resizeDevice() {
  if (ID3D9Device* device = d3d9Device()) device->ResizeBackBuffer(clientRect_[2], clientRect_[3]);
}

bool ID3D9Window::CanIdle() {
  ID3D9Device* device = d3d9Device();
  return device != nullptr && device->CanDraw();
}

// Among modes of exactly this size, picks the refresh rate nearest the desktop's: with the desktop
// at 60, a mode at 50 beats one at 75. found is read only after a first match has filled it, so
// the caller need not initialise it, and it stays untouched when the result is false.
bool ID3D9Window::FindMode(int width, int height, pw::DisplayMode* found) const {
  pw::DisplayMode desktop;
  pw::desktopMode(&desktop);
  bool any = false;
  for (const pw::DisplayMode& mode : pw::displayModes()) {
    if (mode.width != width || mode.height != height) continue;
    if (!any || std::abs(mode.refreshRate - desktop.refreshRate) <
                    std::abs(found->refreshRate - desktop.refreshRate)) {
      *found = mode;
    }
    any = true;
    if (mode.refreshRate == desktop.refreshRate) break;
  }
  return any;
}

// Contradictory requests are refused before Close, so a refused call leaves a window that is
// already open alone. Once past those tests the old window is gone, even if creating the new one
// fails.
bool ID3D9Window::Open(const char* title, const WindowRequest* request, bool show,
                       WindowId parent) {
  const WindowRequest asked = request != nullptr ? *request : WindowRequest{};
  if (asked.fullscreen && asked.resizable) {
    LogInfo("[ID3D9Window::Open] Window couldn't be both fullscreen and resizable.\n");
    return false;
  }
  if (asked.naked && asked.resizable) {
    LogInfo("[ID3D9Window::Open] Window couldn't be both naked and resizable.\n");
    return false;
  }
  // Exclusive mode rules out plain full screen as well as resizing, but may be combined with
  // naked.
  if (asked.fullscreenExclusive && (asked.fullscreen || asked.resizable)) {
    LogInfo("[ID3D9Window::Open] Window couldn't be both fullscreen_exclusive and resizable.\n");
    return false;
  }
  Close();
  fullscreenExclusive_ = asked.fullscreenExclusive != 0;
  RouteWindowLayerLog();
  if (!CreatePlatformWindow(title, asked, show, parent)) return false;
  clientRect_[0] = 0;
  clientRect_[1] = 0;
  readClientSize();
  if (parent != 0 && !asked.fullscreen)
    LogInfo("[CreateRenderWindow] size = %d, %d.\r\n", clientRect_[2], clientRect_[3]);
  // Window titles reach X11 as UTF-8, so every window takes wide text.
  LogInfo("Create unicode?(%d) win\r\n", 1);
  resizable_ = asked.resizable != 0;
  fullscreen_ = asked.fullscreen != 0;
  naked_ = asked.naked != 0;
  depthBits_ = asked.depthBits;
  stencilBits_ = asked.stencilBits;
  if (fullscreen_) {
    LogInfo("[D3D9Window::d3dCreateWindow] Full Screen Mode[%d*%d %dbits %dHz]\n", clientRect_[2],
            clientRect_[3], colorBits_, refreshRate_);
  }
  return true;
}

// The exclusive value switches a windowed device over and returns at once, without touching the
// window's mode or the stored depth and stencil bits. If the device is exclusive already, the
// flags become 0 and the normal mode change follows. Any other flags first toggle an exclusive
// device back, then change the window.
bool ID3D9Window::SetDisplayMode(int width, int height, int colorBits, int depthBits,
                                 int stencilBits, uint32_t displayFlags) {
  if (!IsOpen()) return false;
  if (ID3D9Device* device = d3d9Device(); device != nullptr && device->Core().settings()) {
    const bool exclusive = deviceFullscreen();
    if (displayFlags == kFullscreenExclusiveFlags && !exclusive) {
      device->Core().ToggleFullScreen(static_cast<UINT>(width), static_cast<UINT>(height));
      return true;
    }
    if (displayFlags == kFullscreenExclusiveFlags) {
      displayFlags = 0;
    } else if (exclusive) {
      device->Core().ToggleFullScreen(static_cast<UINT>(width), static_cast<UINT>(height));
    }
  }
  // Only the low three bits reach the window. Without device settings the exclusive value 8
  // therefore arrives as 8 & 7 = 0, a plain mode change.
  if (!ChangeMode(width, height, colorBits, displayFlags & 7u)) return false;
  depthBits_ = depthBits;
  stencilBits_ = stencilBits;
  if (fullscreen_) {
    LogInfo("[D3D9Window::d3dResizeWindow] Full Screen Mode[%d*%d %dbits %dHz]\n", clientRect_[2],
            clientRect_[3], colorBits_, refreshRate_);
  }
  resizeDevice();
  return true;
}

bool ID3D9Window::Embed(WindowId parent) {
  if (!AttachToParent(parent)) return false;
  LogInfo("[Embed] size = %d, %d.\r\n", clientRect_[2], clientRect_[3]);
  // The device draws at the parent's size from now on.
  resizeDevice();
  return true;
}

// The order matters: the device draws into this window, so it is shut down while the window still
// exists. Handlers of "destroy" then run with the device already down but the window not yet
// destroyed. running_ is cleared even if nothing is open.
void ID3D9Window::Close() {
  running_ = false;
  if (!IsOpen()) return;
  if (IRenderDevice* device = device_) device->Shutdown();
  Fire("destroy", nullptr);
  DestroyPlatformWindow();
}

int ID3D9Window::MainLoop() {
  // The loop's own reference: a handler that drops the last other one does
  // not pull the window away under the loop.
  AutoRef<ID3D9Window> keep(IsOpen() ? this : nullptr);
  return PlatformRenderWindow::MainLoop();
}

// The base class gets the exit code before Close fires "destroy".
void ID3D9Window::Quit(int exitCode) {
  PlatformRenderWindow::Quit(exitCode);
  Close();
}

int32_t ID3D9Window::HandleMessage(uint32_t message, uint32_t wParam, int32_t lParam) {
  ID3D9Device* device = d3d9Device();
  // X11 has no move or resize drag bracket: every size change is followed
  // at once, unless the device owns the screen or the window is minimised.
  // The back buffer changes before "resize" fires, as at the end of a drag,
  // so that the handlers' viewport fits it.
  if (message == pw::kMsgSize && wParam != pw::kSizeMinimized && device != nullptr &&
      !deviceFullscreen()) {
    // The mask keeps each size within 0 to 65535; a coordinate read as -1 would become 65535 and
    // not a negative size.
    device->ResizeBackBuffer(pw::pointX(lParam) & 0xFFFF, pw::pointY(lParam) & 0xFFFF);
  }
  // Refreshed for every message and after any resize above, so handlers see whether the device can
  // draw now.
  handler_.setCanDraw(device != nullptr && device->CanDraw());
  return HandleCommonMessage(message, wParam, lParam);
}

// Prefers the host window's rectangle on screen. Failing that, an embedded window asks for its
// own, and a top-level one joins its position to the client size. Right and bottom lie just past
// the edge: x 100 and width 640 give 740. A closed window leaves rect unchanged.
void ID3D9Window::GetWindowRect(RenderRect* rect) {
  if (rect == nullptr || !IsOpen()) return;
  int x = 0;
  int y = 0;
  int width = clientRect_[2];
  int height = clientRect_[3];
  if (hostWindow_ == 0 ||
      !pw::xWindowScreenRect(static_cast<unsigned long>(hostWindow_), &x, &y, &width, &height)) {
    if (embedded_) {
      pw::xWindowScreenRect(static_cast<unsigned long>(nativeId_), &x, &y, &width, &height);
    } else {
      window_->position(&x, &y);
    }
  }
  rect->left = x;
  rect->top = y;
  rect->right = x + width;
  rect->bottom = y + height;
}

}  // namespace orvix::glrender
