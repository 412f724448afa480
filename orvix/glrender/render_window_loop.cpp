// The render windows' message loop, the message handling both kinds share,
// and the input.
#include "orvix/glrender/platform_render_window.h"

#include "orvix/glrender/render_window_keys.h"
#include "orvix/kernel/codepage.h"
#include "orvix/kernel/logger.h"
#include "platform/host_protocol.h"
#include "platform/window/event_pump.h"
#include "platform/window/window.h"
#include "platform/window/x11_embed.h"

namespace orvix::glrender {

namespace pw = platform::window;

namespace {

// The program's one event queue, read by whichever window pumps.
pw::EventPump& eventPump() {
  static pw::EventPump pump(orvix::kernel::GetSystemCodePage());
  return pump;
}

}  // namespace

bool PlatformRenderWindow::nextMessage(uint32_t* message, uint32_t* wParam, int32_t* lParam,
                                       uint32_t* window) {
  pw::Message next;
  if (!eventPump().poll(&next)) return false;
  *message = next.message;
  *wParam = next.wParam;
  *lParam = next.lParam;
  *window = next.window;
  return true;
}

void PlatformRenderWindow::dispatch(uint32_t message, uint32_t wParam, int32_t lParam,
                                    uint32_t window) {
  PlatformRenderWindow* target = window != 0 ? FromWindowId(window) : this;
  if (target == nullptr) return;
  PreTransMsgRecord record{message, wParam, lParam, target->nativeId_};
  if (Fire("pre_trans_msg", &record) == 0) return;
  target->HandleMessage(message, wParam, lParam);
}

void PlatformRenderWindow::FollowParent() {
  // The window system reports the new size as a size message of its own.
  if (embedded_ && window_ != nullptr) pw::followParentSize(*window_);
}

bool PlatformRenderWindow::PumpMessages() {
  FollowParent();
  uint32_t message = 0;
  uint32_t wParam = 0;
  int32_t lParam = 0;
  uint32_t window = 0;
  while (nextMessage(&message, &wParam, &lParam, &window)) {
    if (message == pw::kMsgQuit) return true;
    dispatch(message, wParam, lParam, window);
  }
  return false;
}

int PlatformRenderWindow::MainLoop() {
  if (window_ == nullptr) {
    orvix::kernel::LogInfo("[IGLWindow::MainLoop] Display not opened.\n");
    return -1;
  }
  running_ = true;
  while (running_) {
    FollowParent();
    uint32_t message = 0;
    uint32_t wParam = 0;
    int32_t lParam = 0;
    uint32_t window = 0;
    // The quit message is taken but neither dispatched nor an end: only
    // Quit ends the loop.
    while (running_ && nextMessage(&message, &wParam, &lParam, &window)) {
      if (message == pw::kMsgQuit) {
        PreTransMsgRecord record{message, wParam, lParam, nativeId_};
        Fire("pre_trans_msg", &record);
        continue;
      }
      dispatch(message, wParam, lParam, window);
    }
    if (running_ && CanIdle()) Fire("idle", nullptr);
  }
  return exitCode_;
}

void PlatformRenderWindow::Quit(int exitCode) {
  exitCode_ = exitCode;
  running_ = false;
}

int32_t PlatformRenderWindow::HandleCommonMessage(uint32_t message, uint32_t wParam,
                                                  int32_t lParam) {
  if (window_ != nullptr) {
    int x = 0;
    int y = 0;
    window_->position(&x, &y);
    handler_.setClientOrigin(x, y);
  }
  handler_.setCursorWanted(cursorWanted_);
  switch (message) {
    case pw::kMsgButtonDown:
    case pw::kMsgButtonDblClk:
      if (window_ != nullptr) window_->raise();
      break;
    case pw::kMsgMouseLeave:
      if (!pw::cursorShown()) pw::showCursor(true);
      return kNotHandled;
    case pw::kMsgHostMode: {
      // The host's mode request: naked at its size, or naked fullscreen.
      const uint32_t flags = wParam == 0 ? kDisplayNaked : kDisplayNaked | kDisplayFullscreen;
      if (!SetDisplayMode(pw::sizeWidth(lParam), pw::sizeHeight(lParam), 32, 8, 8, flags)) return 0;
      useHostWindow_ = wParam == 0;
      if (wParam != 0 && window_ != nullptr) {
        window_->show();
        window_->raise();
      }
      return 0;
    }
    default: break;
  }
  const bool shownBefore = handler_.cursorShown();
  const int32_t result = handler_.handle(*this, message, wParam, lParam);
  if (message == pw::kMsgSize) {
    SetClientSize(handler_.width(), handler_.height());
  }
  if (shownBefore && !handler_.cursorShown()) pw::showCursor(false);
  return result;
}

bool PlatformRenderWindow::HasFocus() { return handler_.hasFocus(); }

void PlatformRenderWindow::GetCursorPos(int* x, int* y) {
  int mouseX = 0;
  int mouseY = 0;
  if (window_ != nullptr) window_->mouseState(&mouseX, &mouseY);
  if (x != nullptr) *x = mouseX;
  if (y != nullptr) *y = mouseY;
}

void PlatformRenderWindow::SetCursorPos(int x, int y) {
  if (window_ == nullptr) return;
  window_->warpMouse(x, y);
  handler_.setLastMousePos(x, y);
}

bool PlatformRenderWindow::IsMouseButtonDown(int button) {
  if (window_ == nullptr) return false;
  return (window_->mouseState(nullptr, nullptr) & static_cast<uint32_t>(button)) != 0;
}

bool PlatformRenderWindow::IsKeyDown(int engineKey) {
  return engineKey > 0 && pw::keyDown(VirtualKeyFromKey(static_cast<uint32_t>(engineKey)));
}

}  // namespace orvix::glrender
