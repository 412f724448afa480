// The Direct3D 9 render device's checks that read only its answers, never
// the recording fake's call log, hold on a device of the fake and on a
// device of the layer over OpenGL alike: one table of cases over both.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "d3d9_device/d3d9_device.h"
#include "d3d9_device/d3d9_layer.h"
#include "orvix/glrender/d3d9_device/d3d9_device_answers.h"
#include "orvix/glrender/render_display.h"
#include "platform/d3d9/gl/d3d9_gl.h"
#include "platform/window/window.h"
#include "render_kernel_fixture.h"
#include "support/d3d9_fake/fake_session.h"

namespace orvix::test::d3d9_both {

using namespace orvix::glrender;
namespace pw = platform::window;

// The render device on a Direct3D 9 device of either kind, made and
// reset as the core makes it.
class Session {
 public:
  virtual ~Session() = default;
  virtual const char* name() const = 0;
  ID3D9Device& device() { return *device_; }

 protected:
  void start(IDirect3DDevice9* direct3d) {
    D3DSURFACE_DESC desc{};
    IDirect3DSurface9* back = nullptr;
    if (SUCCEEDED(direct3d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
      back->GetDesc(&desc);
      back->Release();
    }
    device_ = std::make_unique<ID3D9Device>();
    EXPECT_EQ(device_->OnCreateDevice(direct3d, desc), D3D_OK) << name();
    EXPECT_EQ(device_->OnResetDevice(direct3d, desc), D3D_OK) << name();
  }
  std::unique_ptr<ID3D9Device> device_;
};

class FakeSession : public Session {
 public:
  FakeSession() { start(fake_.device); }
  ~FakeSession() override { device_.reset(); }
  const char* name() const override { return "fake"; }

 private:
  orvix::test::d3d9::FakeDeviceSession fake_{1024, 768};
};

class LayerSession : public Session {
 public:
  LayerSession() {
    window_ = pw::Window::create("both", 0, 0, 64, 64, pw::kOpenGL | pw::kBorderless);
    EXPECT_NE(window_, nullptr) << pw::lastError();
    if (window_ == nullptr) return;
    // The translator behind the layer's shaders, as the display installs it.
    InstallDirect3D9Layer();
    direct3d_ = platform::d3d9::gl::CreateDirect3D9OverGL(D3D_SDK_VERSION);
    EXPECT_NE(direct3d_, nullptr);
    if (direct3d_ == nullptr) return;
    D3DPRESENT_PARAMETERS parameters{};
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window_->nativeId();
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = TRUE;
    parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
    EXPECT_EQ(
        direct3d_->CreateDevice(0, D3DDEVTYPE_HAL, window_->nativeId(),
                                D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &direct3dDevice_),
        D3D_OK);
    if (direct3dDevice_ != nullptr) start(direct3dDevice_);
  }
  ~LayerSession() override {
    device_.reset();
    if (direct3dDevice_ != nullptr) direct3dDevice_->Release();
    if (direct3d_ != nullptr) direct3d_->Release();
    window_.reset();
  }
  const char* name() const override { return "layer"; }

 private:
  std::unique_ptr<pw::Window> window_;
  IDirect3D9* direct3d_ = nullptr;
  IDirect3DDevice9* direct3dDevice_ = nullptr;
};

using D3D9DeviceOnBothDevices = RenderKernelTest;

TEST_F(D3D9DeviceOnBothDevices, ChecksOfTheDevicesAnswersHoldOnTheFakeAndOnTheLayer) {
  const std::function<std::unique_ptr<Session>()> makers[] = {
      [] { return std::unique_ptr<Session>(new FakeSession); },
      [] { return std::unique_ptr<Session>(new LayerSession); },
  };
  for (const auto& make : makers) {
    for (const auto& [name, check] : orvix::test::d3d9::DeviceAnswerChecks()) {
      log.clear();
      std::unique_ptr<Session> session = make();
      SCOPED_TRACE(std::string(session->name()) + ": " + name);
      check(session->device(), log);
    }
  }
}

}  // namespace orvix::test::d3d9_both
