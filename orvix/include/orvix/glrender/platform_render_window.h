#pragma once
// What both render window kinds (OpenGL and Direct3D 9) do the same way on
// the platform's window layer: the platform window and its look-up by id,
// the embedding into a foreign window, the requests handed to a host
// program's window, the message loop, the input and the mode changes. The
// kinds add their own opening, closing, log texts and message differences.
#include <cstdint>
#include <memory>

#include "orvix/glrender/render_window.h"
#include "orvix/glrender/window_events.h"
#include "orvix/glrender/window_request.h"

namespace platform::window {
class Window;
struct DisplayMode;
}  // namespace platform::window

namespace orvix::glrender {

class PlatformRenderWindow : public IRenderWindow {
 public:
  PlatformRenderWindow();
  ~PlatformRenderWindow() override;

  bool PumpMessages() override;
  int MainLoop() override;
  void Quit(int exitCode) override;
  void GetCursorPos(int* x, int* y) override;
  void SetCursorPos(int x, int y) override;
  bool IsMouseButtonDown(int button) override;
  bool IsKeyDown(int engineKey) override;
  void ShowCursor(bool show) override;
  WindowId GetWindowHandle() override;
  void SetCapture() override;
  void ReleaseCapture() override;
  void SetImeOpen(bool open) override;
  bool HasFocus() override;

  // The title as UTF-8 text, the icon (rows of 0xAARRGGBB pixels, top row
  // first) and the showing of a window opened hidden; each does nothing, or
  // answers false, while no window is open.
  void SetTitle(const char* title);
  bool SetIcon(const uint32_t* pixels, int width, int height);
  void Show();

  bool IsOpen() const { return window_ != nullptr; }
  bool IsFullscreen() const { return fullscreen_; }
  bool IsNaked() const { return naked_; }
  bool IsResizable() const { return resizable_; }
  bool IsEmbedded() const { return embedded_; }
  // The window-layer id of the open window (0 when closed); messages name
  // their window by it.
  uint32_t GetWindowId() const;
  // The platform (X11) window itself, whoever hosts it (0 when closed).
  WindowId GetNativeWindow() const { return nativeId_; }
  // The open window of either kind with that id, or null.
  static PlatformRenderWindow* FromWindowId(uint32_t id);
  // The foreign window the window lives in, or was moved out of for
  // fullscreen (0: none).
  WindowId GetParentWindow() const { return parent_; }

  // Hands a 32 x 32 cursor image (rows top first, 0xAARRGGBB pixels) to the
  // host window, else to the parent, which shows it over its window. False
  // when there is neither, or the hot spot lies outside the image.
  bool SetHostCursorImage(int hotX, int hotY, const uint32_t* pixels);

 protected:
  // The platform window's client size, published as the window's.
  void readClientSize();
  // The kind's name in its log lines ("IGLWindow", "ID3D9Window").
  virtual const char* KindName() const = 0;
  // Whether the loop may fire "idle" now (the Direct3D 9 window: only while
  // its device can draw).
  virtual bool CanIdle() { return true; }
  // The fullscreen mode of exactly that size; the kinds prefer different
  // refresh rates.
  virtual bool FindMode(int width, int height, platform::window::DisplayMode* found) const = 0;

  static void RouteWindowLayerLog();
  // Opens the platform window for the request (with a parent: inside it,
  // or remembering it when fullscreen); false with the step's line logged.
  bool CreatePlatformWindow(const char* title, const WindowRequest& request, bool show,
                            WindowId parent);
  // Drops the platform window (after the kind's own clean-up); tells the
  // parent it is gone.
  void DestroyPlatformWindow();
  // Moves the open window into `parent` at its client size and tells the
  // parent; false when there is no window or parent, or the parent is gone.
  bool AttachToParent(WindowId parent);
  // Changes the open window to fullscreen, or windowed (a child of its
  // parent again when it has one), by the display flags' low three bits;
  // tells the parent the new mode. False, with the window as it was, when
  // the display has no fullscreen mode of that size.
  bool ChangeMode(int width, int height, int colorBits, uint32_t displayFlags);
  // The body both kinds' HandleMessage share.
  int32_t HandleCommonMessage(uint32_t message, uint32_t wParam, int32_t lParam);
  // Embedded: takes the parent's size when it changed.
  void FollowParent();
  // A window message or host command from this window to another X window.
  void Notify(WindowId to, uint32_t message, uint32_t wParam);
  void HostCommand(uint32_t command, uint32_t value);

  std::unique_ptr<platform::window::Window> window_;
  WindowId nativeId_ = 0;  // the platform window's id, read once per window
  WindowMessageHandler handler_;
  bool fullscreen_ = false;
  bool naked_ = false;
  bool resizable_ = false;
  bool embedded_ = false;
  WindowId parent_ = 0;
  int colorBits_ = 0;
  int depthBits_ = 0;
  int stencilBits_ = 0;
  bool running_ = false;
  int exitCode_ = 0;
  bool imeOpen_ = false;
  bool cursorWanted_ = true;
  // The refresh rate of the fullscreen mode last chosen (0: none).
  int refreshRate_ = 0;

 private:
  bool adoptParent(WindowId parent);
  // Leaves the parent for fullscreen, or goes back into it.
  bool leaveParent();
  bool reenterParent();
  // Takes one message off the queue; false when it is empty.
  bool nextMessage(uint32_t* message, uint32_t* wParam, int32_t* lParam, uint32_t* window);
  // "pre_trans_msg", then the message's window handles it.
  void dispatch(uint32_t message, uint32_t wParam, int32_t lParam, uint32_t window);
};

}  // namespace orvix::glrender
