#pragma once
// The OpenGL render window: a window of the platform's window layer with its
// GL context, its message loop and its events. It can live inside a foreign
// window (a parent given to Open, or Embed later).
#include <cstdint>
#include <memory>

#include "orvix/glrender/render_window.h"
#include "orvix/glrender/window_events.h"
#include "orvix/glrender/window_request.h"

namespace platform::window {
class Window;
class GLContext;
}  // namespace platform::window

namespace orvix::glrender {

class IGLWindow : public IRenderWindow {
 public:
  IGLWindow();
  ~IGLWindow() override;

  bool Open(const char* title, const WindowRequest* request, bool show, WindowId parent) override;
  bool SetDisplayMode(int width, int height, int colorBits, int depthBits, int stencilBits,
                      uint32_t displayFlags) override;
  bool Embed(WindowId parent) override;
  void Close() override;
  bool PumpMessages() override;
  int MainLoop() override;
  void Quit(int exitCode) override;
  void SwapBuffers() override;
  void GetCursorPos(int* x, int* y) override;
  void SetCursorPos(int x, int y) override;
  bool IsMouseButtonDown(int button) override;
  bool IsKeyDown(int engineKey) override;
  void ShowCursor(bool show) override;
  WindowId GetWindowHandle() override;
  void SetCapture() override;
  void ReleaseCapture() override;
  void SetImeOpen(bool open) override;
  int32_t HandleMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;
  bool HasFocus() override;
  void GetWindowRect(RenderRect* rect) override;

  bool IsOpen() const { return window_ != nullptr; }
  bool IsFullscreen() const { return fullscreen_; }
  bool IsNaked() const { return naked_; }
  bool IsResizable() const { return resizable_; }
  bool IsEmbedded() const { return embedded_; }
  // The window-layer id of the open window (0 when closed); messages name
  // their window by it.
  uint32_t GetWindowId() const;
  // The open window with that id, or null.
  static IGLWindow* FromWindowId(uint32_t id);
  // The foreign window the window lives in, or was moved out of for
  // fullscreen (0: none).
  WindowId GetParentWindow() const { return parent_; }

  // Hands a 32 x 32 cursor image (rows top first, 0xAARRGGBB pixels) to the
  // host window, else to the parent, which shows it over its window. False
  // when there is neither, or the hot spot lies outside the image.
  bool SetHostCursorImage(int hotX, int hotY, const uint32_t* pixels);

 private:
  static void routeWindowLayerLog();
  bool createWindow(const char* title, const WindowRequest& request, bool show, WindowId parent);
  bool createContext(const WindowRequest& request);
  void probeGLExtensions();
  void logMode() const;
  // Embedded: takes the parent's size when it changed.
  void followParent();
  bool adoptParent(WindowId parent);
  // Leaves the parent for fullscreen, or goes back into it.
  bool leaveParent();
  bool reenterParent();
  // A window message or host command from this window to another X window.
  void notify(WindowId to, uint32_t message, uint32_t wParam);
  void hostCommand(uint32_t command, uint32_t value);
  // Takes one message off the queue; false when it is empty.
  bool nextMessage(uint32_t* message, uint32_t* wParam, int32_t* lParam, uint32_t* window);
  // "pre_trans_msg", then the message's window handles it.
  void dispatch(uint32_t message, uint32_t wParam, int32_t lParam, uint32_t window);

  std::unique_ptr<platform::window::Window> window_;
  WindowId nativeId_ = 0;  // the platform window's id, read once per window
  std::unique_ptr<platform::window::GLContext> context_;
  WindowMessageHandler handler_;
  bool fullscreen_ = false;
  bool naked_ = false;
  bool resizable_ = false;
  bool embedded_ = false;
  WindowId parent_ = 0;
  bool accelerated_ = false;
  bool doubleBuffered_ = false;
  int colorBits_ = 0;
  int depthBits_ = 0;
  int stencilBits_ = 0;
  bool running_ = false;
  int exitCode_ = 0;
  bool imeOpen_ = false;
  bool cursorWanted_ = true;
};

}  // namespace orvix::glrender
