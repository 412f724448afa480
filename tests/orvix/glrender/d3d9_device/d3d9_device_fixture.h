#pragma once
// The Direct3D 9 render device on a 1024 x 768 device of the recording
// fake, with its log captured, and helpers that spell the fake's call
// lines.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "d3d9_device/d3d9_device.h"
#include "support/capture_appender.h"
#include "support/d3d9_fake/fake_session.h"
#include "support/d3d9_fake/fake_world.h"

namespace orvix::test::d3d9 {

inline std::string RenderStateCall(D3DRENDERSTATETYPE state, DWORD value) {
  return "SetRenderState(" + FakeArgs(state, value) + ")";
}

inline DWORD FloatStateBits(float value) {
  DWORD bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

struct D3D9DeviceOnFake {
  FakeDeviceSession session{1024, 768};
  orvix::test::CaptureAppender log;
  std::unique_ptr<orvix::glrender::ID3D9Device> device =
      std::make_unique<orvix::glrender::ID3D9Device>();

  D3D9DeviceOnFake() {
    device->OnCreateDevice(session.device, backBufferDesc());
    device->OnResetDevice(session.device, backBufferDesc());
    session.fake.ClearCalls();
  }
  ~D3D9DeviceOnFake() { device.reset(); }
  D3D9DeviceOnFake(const D3D9DeviceOnFake&) = delete;
  D3D9DeviceOnFake& operator=(const D3D9DeviceOnFake&) = delete;

  D3DSURFACE_DESC backBufferDesc() {
    D3DSURFACE_DESC desc{};
    IDirect3DSurface9* back = nullptr;
    if (SUCCEEDED(session.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
      back->GetDesc(&desc);
      back->Release();
    }
    return desc;
  }
  // A reset of the fake's device as the core makes it: the device's
  // default-pool objects go first and come back after.
  HRESULT resetDevice() {
    device->OnLostDevice();
    D3DPRESENT_PARAMETERS parameters = WindowedParameters(1024, 768);
    const HRESULT result = session.device->Reset(&parameters);
    if (SUCCEEDED(result)) device->OnResetDevice(session.device, backBufferDesc());
    return result;
  }
  // The Direct3D device goes and another takes its place, as the core
  // re-creates: the device's objects first, then the old device itself.
  HRESULT recreateDevice() {
    device->OnLostDevice();
    device->OnDestroyDevice();
    session.device->Release();
    session.device = nullptr;
    D3DPRESENT_PARAMETERS parameters = WindowedParameters(1024, 768);
    const HRESULT result = session.direct3d->CreateDevice(0, D3DDEVTYPE_HAL, 0x400001,
                                                          D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                                          &parameters, &session.device);
    if (FAILED(result)) return result;
    device->OnCreateDevice(session.device, backBufferDesc());
    return device->OnResetDevice(session.device, backBufferDesc());
  }
  std::vector<std::string> calls() const { return session.fake.Calls(); }
  std::vector<std::string> callsOf(const std::string& method) const {
    return session.fake.CallsOf(method);
  }
  // The render-state calls for one state, in order.
  std::vector<std::string> stateCalls(D3DRENDERSTATETYPE state) const {
    std::vector<std::string> found;
    const std::string prefix = "SetRenderState(" + FakeArgs(state) + ", ";
    for (const std::string& call : callsOf("SetRenderState"))
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
};

}  // namespace orvix::test::d3d9
