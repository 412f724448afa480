#pragma once
// The display object: chooses the window and device pair, opens the window,
// creates the device under "$RenderDevice", gives it its starting state and
// joins the two.
#include <cstdint>

#include "orvix/glrender/render_device.h"
#include "orvix/glrender/render_window.h"
#include "orvix/kernel/autoref.h"
#include "orvix/kernel/object.h"

namespace orvix::glrender {

// Non-zero: the display opens the Direct3D 9 pair. The Linux client runs the
// OpenGL pair, so it starts at 0.
extern uint8_t useDirect3D9;

class q5RenderGL : public orvix::kernel::q5Object {
 public:
  q5RenderGL() = default;
  ~q5RenderGL() override;

  // Opens the window and device; false (with the reason logged) when a
  // display is already open or a step fails, leaving the object closed.
  virtual bool OpenDisplay(int width, int height, int colorBits, int depthBits, int stencilBits,
                           uint32_t displayFlags, const char* title, bool show,
                           WindowId parentWindow);
  // Closes the window and releases the device; only logs when closed.
  virtual void CloseDisplay();
  // The device, null while closed.
  virtual AutoRef<IRenderDevice> GetRenderDevice();
  // The device's window, null while closed.
  virtual AutoRef<IRenderWindow> GetRenderWindow();

 private:
  bool openDirect3D9(const WindowRequest& request, const char* title, bool show,
                     WindowId parentWindow);
  bool openGL(const WindowRequest& request, const char* title, bool show, WindowId parentWindow);

  AutoRef<IRenderDevice> device_;
};

// The OpenGL device's starting state for a viewport of that size.
void SetDefaultRenderStates(IRenderDevice& device, int width, int height);

// Registers the render classes built so far with the kernel factory; true.
bool RegisterRenderClasses();

}  // namespace orvix::glrender
