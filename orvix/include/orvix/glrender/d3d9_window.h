#pragma once
// The Direct3D 9 render window: the same platform window, embedding, host
// requests, loop and input as the OpenGL window, without a context of its
// own (the Direct3D 9 device is made on it). It hands its device's context
// between threads as the OpenGL window hands its own, follows its size with
// the device's back buffer, raises "focus" events, and shuts its device
// down when it closes.
#include <cstdint>

#include "orvix/glrender/platform_render_window.h"

namespace orvix::glrender {

class ID3D9Device;

class ID3D9Window : public PlatformRenderWindow {
 public:
  ID3D9Window();
  ~ID3D9Window() override;

  bool Open(const char* title, const WindowRequest* request, bool show, WindowId parent) override;
  bool SetDisplayMode(int width, int height, int colorBits, int depthBits, int stencilBits,
                      uint32_t displayFlags) override;
  bool Embed(WindowId parent) override;
  // Shuts the device down, then destroys the platform window.
  void Close() override;
  int MainLoop() override;
  // Ends the loop and closes the window at once.
  void Quit(int exitCode) override;
  void SwapBuffers() override {}
  // The device's context (docs/frame-loop.md); before the device exists,
  // or on a device without a context to hand over, true and nothing done.
  bool AcquireContext() override;
  void ReleaseContext() override;
  bool OwnsContext() const override;
  int32_t HandleMessage(uint32_t message, uint32_t wParam, int32_t lParam) override;
  // With a host window its client area on the screen, else the window's own.
  void GetWindowRect(RenderRect* rect) override;

  bool IsFullscreenExclusive() const { return fullscreenExclusive_; }

 protected:
  const char* KindName() const override { return "ID3D9Window"; }
  // Only while the device exists and can draw.
  bool CanIdle() override;
  // The refresh rate nearest to the desktop's among the modes of that size.
  bool FindMode(int width, int height, platform::window::DisplayMode* found) const override;

 private:
  ID3D9Device* d3d9Device() const;
  // Whether the device runs in exclusive fullscreen.
  bool deviceFullscreen() const;
  void resizeDevice();

  bool fullscreenExclusive_ = false;
};

}  // namespace orvix::glrender
