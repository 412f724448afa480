// The display object's open and close.
#include "orvix/glrender/render_display.h"

#include "d3d9_device/d3d9_device.h"
#include "d3d9_device/d3d9_layer.h"
#include "orvix/glrender/presentation_settings.h"
#include "orvix/glrender/window_request.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogError;

uint8_t useDirect3D9 = 0;

namespace {

constexpr uint32_t kFlagFullscreenExclusive = 8;

WindowRequest requestOf(int width, int height, int colorBits, int depthBits, int stencilBits,
                        uint32_t displayFlags) {
  WindowRequest request;
  request.width = width;
  request.height = height;
  request.fullscreen = (displayFlags & kDisplayFullscreen) != 0;
  request.resizable = (displayFlags & kDisplayResizable) != 0;
  request.naked = (displayFlags & kDisplayNaked) != 0;
  request.fullscreenExclusive = (displayFlags & kFlagFullscreenExclusive) != 0;
  request.visible = 1;
  request.colorBits = request.fullscreen ? static_cast<uint8_t>(colorBits) : 0;
  request.depthBits = static_cast<uint8_t>(depthBits);
  request.stencilBits = static_cast<uint8_t>(stencilBits);
  // The anti-alias level that "SetAntiAlias" stored: the OpenGL window asks
  // for that many samples per pixel.
  const int32_t level = GetD3D9AntiAliasLevel();
  request.samples = static_cast<uint8_t>(level < 0 ? 0 : (level > 16 ? 16 : level));
  return request;
}

// Creates the window by class name and opens it; null, with the step that
// failed logged under `where`, when either fails.
AutoRef<IRenderWindow> openWindow(const char* className, const char* where,
                                  const WindowRequest& request, const char* title, bool show,
                                  WindowId parentWindow) {
  AutoRef<IRenderWindow> window(q5Kernel_CreateObject(className, "render window"));
  if (window.get() == nullptr) {
    LogError("[%s] Couldn't create render window, maybe a internal error.\n", where);
    return nullptr;
  }
  if (!window->Open(title, &request, show, parentWindow)) {
    LogError("[%s] Couldn't setup display mode.\n", where);
    return nullptr;
  }
  return window;
}

}  // namespace

q5RenderGL::~q5RenderGL() {
  if (device_.get() != nullptr) CloseDisplay();
}

namespace {

// A new device of the class under the name "$RenderDevice". A device of an
// earlier display that is still held somewhere keeps that name after its
// display closed, and the object factory would answer it instead of a new
// one: a display opened after it would draw into a closed window. The name
// passes to the new device.
AutoRef<IRenderDevice> newPublishedDevice(const char* className) {
  bool existed = false;
  orvix::kernel::AutorefObject made = q5Kernel_CreateObject(className, "$RenderDevice", &existed);
  if (existed && made.get() != nullptr) {
    made->SetObjectName(nullptr);
    made = q5Kernel_CreateObject(className, "$RenderDevice");
  }
  return AutoRef<IRenderDevice>(made);
}

}  // namespace

bool q5RenderGL::OpenDisplay(int width, int height, int colorBits, int depthBits, int stencilBits,
                             uint32_t displayFlags, const char* title, bool show,
                             WindowId parentWindow) {
  if (device_.get() != nullptr) {
    LogError("[q5RenderGL::OpenDisplay] Display already opened.\n");
    return false;
  }
  WindowRequest request = requestOf(width, height, colorBits, depthBits, stencilBits, displayFlags);
  if (useDirect3D9 != 0) return openDirect3D9(request, title, show, parentWindow);
  return openGL(request, title, show, parentWindow);
}

bool q5RenderGL::openDirect3D9(const WindowRequest& request, const char* title, bool show,
                               WindowId parentWindow) {
  const char* kWhere = "q5RenderGL::_OpenD3D9Diplay";
  InstallDirect3D9Layer();
  AutoRef<IRenderWindow> window =
      openWindow("ID3D9Window", kWhere, request, title, show, parentWindow);
  if (window.get() == nullptr) return false;
  AutoRef<IRenderDevice> device = newPublishedDevice("ID3D9Device");
  auto* d3d9 = dynamic_cast<ID3D9Device*>(device.get());
  if (d3d9 == nullptr || !d3d9->Open(window.get())) {
    LogError("[%s] CreateDevice failed.\n", kWhere);
    // The window's close shuts down what the device made so far.
    window->Close();
    if (device.get() != nullptr) device->SetWindow(nullptr);
    return false;
  }
  device->SetClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  device->SetViewport(0, 0, window->GetClientWidth(), window->GetClientHeight());
  device->SetWindow(window.get());
  device_ = device;
  return true;
}

bool q5RenderGL::openGL(const WindowRequest& request, const char* title, bool show,
                        WindowId parentWindow) {
  AutoRef<IRenderWindow> window =
      openWindow("IGLWindow", "q5RenderGL::OpenDisplay", request, title, show, parentWindow);
  if (window.get() == nullptr) return false;
  AutoRef<IRenderDevice> device = newPublishedDevice("IGLDevice");
  if (device.get() == nullptr) {
    LogError("[q5RenderGL::OpenDisplay] Couldn't create render device.\n");
    window->Close();
    return false;
  }
  // The window made its context current when it opened; the viewport takes
  // the size it actually got.
  SetDefaultRenderStates(*device, window->GetClientWidth(), window->GetClientHeight());
  device->SetWindow(window.get());
  device_ = device;
  return true;
}

void q5RenderGL::CloseDisplay() {
  if (device_.get() == nullptr) {
    LogError("[q5RenderGL::CloseDisplay] Display not opened.\n");
    return;
  }
  if (IRenderWindow* window = device_->GetWindow()) window->Close();
  device_.reset();
}

AutoRef<IRenderDevice> q5RenderGL::GetRenderDevice() { return device_; }

AutoRef<IRenderWindow> q5RenderGL::GetRenderWindow() {
  if (device_.get() == nullptr) return nullptr;
  return AutoRef<IRenderWindow>(device_->GetWindow());
}

}  // namespace orvix::glrender
