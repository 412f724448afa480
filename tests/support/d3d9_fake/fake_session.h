#pragma once
// A fake machine with one windowed HAL device made on it, for tests that
// start from a device.
#include <gtest/gtest.h>

#include "support/d3d9_fake/fake_d3d9.h"

namespace orvix::test::d3d9 {

// A windowed X8R8G8B8 back buffer of the size with a D24S8 depth surface,
// on the fake's window.
inline D3DPRESENT_PARAMETERS WindowedParameters(UINT width, UINT height) {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = width;
  parameters.BackBufferHeight = height;
  parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
  parameters.BackBufferCount = 1;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.hDeviceWindow = 0x400001;
  parameters.Windowed = TRUE;
  parameters.EnableAutoDepthStencil = TRUE;
  parameters.AutoDepthStencilFormat = D3DFMT_D24S8;
  return parameters;
}

struct FakeDeviceSession {
  FakeD3D9 fake;
  IDirect3D9* direct3d = nullptr;
  IDirect3DDevice9* device = nullptr;

  // A 320 x 240 windowed device with a D24S8 depth surface.
  explicit FakeDeviceSession(UINT width = 320, UINT height = 240) {
    direct3d = fake.Create();
    D3DPRESENT_PARAMETERS parameters = WindowedParameters(width, height);
    EXPECT_EQ(direct3d->CreateDevice(0, D3DDEVTYPE_HAL, 0x400001,
                                     D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters, &device),
              D3D_OK);
  }
  ~FakeDeviceSession() {
    if (device != nullptr) device->Release();
    if (direct3d != nullptr) direct3d->Release();
  }
  FakeDeviceSession(const FakeDeviceSession&) = delete;
  FakeDeviceSession& operator=(const FakeDeviceSession&) = delete;
};

}  // namespace orvix::test::d3d9
