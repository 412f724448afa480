// The render windows' requests that a host program takes over while it
// hosts the window: capture, cursor, input method and the cursor image, and
// the notices the window sends its parent.
#include "orvix/glrender/platform_render_window.h"

#include "orvix/kernel/logger.h"
#include "platform/window/host_link.h"
#include "platform/window/window.h"
#include "platform/window/x11_embed.h"

namespace orvix::glrender {

namespace pw = platform::window;

namespace {

void logErrorLine(const char* line) { orvix::kernel::LogError("%s", line); }
void logInfoLine(const char* line) { orvix::kernel::LogInfo("%s", line); }

}  // namespace

// The window layer's own lines (X errors, refused host messages) go to the
// engine's log from the first window on.
void PlatformRenderWindow::RouteWindowLayerLog() {
  static const bool routed = [] {
    pw::setErrorSink(logErrorLine);
    pw::setInfoSink(logInfoLine);
    return true;
  }();
  (void)routed;
}

void PlatformRenderWindow::Notify(WindowId to, uint32_t message, uint32_t wParam) {
  if (window_ == nullptr || to == 0) return;
  pw::HostMessage notice;
  notice.kind = pw::HostMessage::Kind::Window;
  notice.number = message;
  notice.wParam = wParam;
  pw::sendFromWindow(*window_, static_cast<unsigned long>(to), notice);
}

void PlatformRenderWindow::HostCommand(uint32_t command, uint32_t value) {
  if (window_ == nullptr) return;
  pw::HostMessage request;
  request.kind = pw::HostMessage::Kind::Command;
  request.number = command;
  request.wParam = value;
  pw::sendFromWindow(*window_, static_cast<unsigned long>(hostWindow_), request);
}

void PlatformRenderWindow::SetCapture() {
  if (hostWindow_ != 0) {
    HostCommand(pw::kHostCapture, 1);
  } else {
    pw::captureMouse(true);
  }
}

void PlatformRenderWindow::ReleaseCapture() {
  if (hostWindow_ != 0) {
    HostCommand(pw::kHostCapture, 0);
  } else {
    pw::captureMouse(false);
  }
}

void PlatformRenderWindow::ShowCursor(bool show) {
  cursorWanted_ = show;
  handler_.setCursorShown(show);
  // The host switches its cursor; the window's own is switched as well.
  if (hostWindow_ != 0) HostCommand(pw::kHostCursorShow, show ? 1 : 0);
  pw::showCursor(show);
}

void PlatformRenderWindow::SetImeOpen(bool open) {
  if (hostWindow_ != 0) {
    HostCommand(pw::kHostInputMethod, open ? 1 : 0);
    return;
  }
  if (open == imeOpen_) return;
  imeOpen_ = open;
  if (open) {
    pw::startTextInput();
  } else {
    pw::stopTextInput();
  }
}

WindowId PlatformRenderWindow::GetWindowHandle() {
  return useHostWindow_ && hostWindow_ != 0 ? hostWindow_ : nativeId_;
}

bool PlatformRenderWindow::SetHostCursorImage(int hotX, int hotY, const uint32_t* pixels) {
  const WindowId to = hostWindow_ != 0 ? hostWindow_ : parent_;
  if (window_ == nullptr || to == 0 || pixels == nullptr) return false;
  if (hotX < 0 || hotY < 0 || hotX >= pw::kCursorSide || hotY >= pw::kCursorSide) {
    orvix::kernel::LogInfo("[%s::SetHostCursorImage] Hot spot %d, %d outside the cursor.\n",
                           KindName(), hotX, hotY);
    return false;
  }
  pw::HostCursorImage image;
  image.hotX = hotX;
  image.hotY = hotY;
  for (int i = 0; i < pw::kCursorSide * pw::kCursorSide; ++i) image.pixels[i] = pixels[i];
  return pw::sendCursorFromWindow(*window_, static_cast<unsigned long>(to), image);
}

}  // namespace orvix::glrender
