#pragma once
// The OpenGL render window: a window of the platform's window layer with its
// GL context, its message loop and its events. It can live inside a foreign
// window (a parent given to Open, or Embed later).
#include <cstdint>
#include <memory>

#include "orvix/glrender/platform_render_window.h"

namespace platform::window {
class GLContext;
}  // namespace platform::window

namespace orvix::glrender {

class IGLWindow : public PlatformRenderWindow {
 public:
  IGLWindow();
  ~IGLWindow() override;

  bool Open(const char* title, const WindowRequest* request, bool show, WindowId parent) override;
  bool SetDisplayMode(int width, int height, int colorBits, int depthBits, int stencilBits,
                      uint32_t displayFlags) override;
  bool Embed(WindowId parent) override;
  void Close() override;
  void SwapBuffers() override;
  int32_t HandleMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;
  void GetWindowRect(RenderRect* rect) override;
  bool AcquireContext() override;
  void ReleaseContext() override;
  bool OwnsContext() const override;
  // Waiting for the vertical blank (1) or not (0) on the window's context;
  // false without a context or when the driver refuses.
  bool SetSwapInterval(int interval);

 protected:
  const char* KindName() const override { return "IGLWindow"; }
  // The highest refresh rate among the modes of that size.
  bool FindMode(int width, int height, platform::window::DisplayMode* found) const override;

 private:
  bool createContext(const WindowRequest& request);
  void probeGLExtensions();
  void logMode() const;

  std::unique_ptr<platform::window::GLContext> context_;
  bool accelerated_ = false;
  bool doubleBuffered_ = false;
};

}  // namespace orvix::glrender
