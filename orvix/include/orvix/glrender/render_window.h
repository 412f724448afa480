#pragma once
// The window a render device draws into: it owns the platform window and its
// message loop. The window layer builds it; the device uses the client size,
// the mouse position and the cursor switch.
#include <atomic>
#include <cstdint>

#include "orvix/glrender/device_objects.h"
#include "orvix/kernel/named_handler_table.h"
#include "orvix/kernel/object.h"

namespace orvix::glrender {

class IRenderDevice;
struct WindowRequest;

// Its events are fired through its own table of handlers by event name.
class IRenderWindow : public virtual orvix::kernel::q5Object, public orvix::kernel::Signaler {
 public:
  ~IRenderWindow() override = default;

  virtual bool Open(const char* title, const WindowRequest* request, bool show,
                    WindowId parent) = 0;
  virtual bool SetDisplayMode(int width, int height, int colorBits, int depthBits, int stencilBits,
                              uint32_t displayFlags) = 0;
  virtual bool Embed(WindowId parent) = 0;
  virtual void Close() = 0;
  // True when a quit message was met.
  virtual bool PumpMessages() = 0;
  // Runs until Quit; the exit code.
  virtual int MainLoop() = 0;
  virtual void Quit(int exitCode) = 0;
  virtual void SwapBuffers() = 0;
  // Mouse position in client coordinates; null pointers are skipped.
  virtual void GetCursorPos(int* x, int* y) = 0;
  virtual void SetCursorPos(int x, int y) = 0;
  virtual bool IsMouseButtonDown(int button) = 0;
  virtual bool IsKeyDown(int engineKey) = 0;
  virtual void ShowCursor(bool show) = 0;
  virtual WindowId GetWindowHandle() = 0;
  virtual void SetCapture() = 0;
  virtual void ReleaseCapture() = 0;
  virtual void SetImeOpen(bool open) = 0;
  // The window procedure's body; 100 means not handled.
  virtual int32_t HandleMessage(uint32_t message, uint32_t wParam, int32_t lParam) = 0;
  virtual bool HasFocus() = 0;
  virtual void GetWindowRect(RenderRect* rect) = 0;
  // The drawing context's hand-over between threads (docs/frame-loop.md):
  // Acquire makes it current on the calling thread, Release leaves the
  // calling thread without it, Owns tells whether the calling thread has
  // it. A window without a context of its own answers true and does
  // nothing.
  virtual bool AcquireContext() { return true; }
  virtual void ReleaseContext() {}
  virtual bool OwnsContext() const { return true; }

  // The client area. The size is read on any thread (the render thread's
  // viewport) while the main thread's window messages change it.
  int32_t GetClientWidth() const { return clientSide(2); }
  int32_t GetClientHeight() const { return clientSide(3); }
  // The device drawing into the window (not counted: the device holds the
  // window's reference).
  IRenderDevice* GetDevice() const { return device_; }
  void SetDevice(IRenderDevice* device) { device_ = device; }

  // The top window of another program that hosts this one (0: none). While
  // it is set, capture, cursor and input-method requests go to it as host
  // commands instead of to the platform. Set by whoever knows the host.
  void SetHostWindow(WindowId host) { hostWindow_ = host; }
  WindowId GetHostWindow() const { return hostWindow_; }

 protected:
  // Publishes a new client size; every write of the size goes through it.
  void SetClientSize(int32_t width, int32_t height) {
    std::atomic_ref<int32_t>(clientRect_[2]).store(width, std::memory_order_relaxed);
    std::atomic_ref<int32_t>(clientRect_[3]).store(height, std::memory_order_relaxed);
  }
  int32_t clientSide(int index) const {
    return std::atomic_ref<int32_t>(const_cast<int32_t&>(clientRect_[index]))
        .load(std::memory_order_relaxed);
  }

  alignas(std::atomic_ref<int32_t>::required_alignment) int32_t clientRect_[4] = {0, 0, 0, 0};
  IRenderDevice* device_ = nullptr;
  WindowId hostWindow_ = 0;
  // Whether GetWindowHandle answers with the host window (cleared while the
  // host has made the window fullscreen).
  bool useHostWindow_ = true;
};

}  // namespace orvix::glrender
