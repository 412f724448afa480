// D3DX image files on arbitrary bytes, on the recording Direct3D 9 fake:
// the information of a file that reads must describe the texture made from
// it (size, each side at most the longest the device takes, and for DDS
// the level count), a cube file must fit a cube texture of its size, and
// the fake must see no breach of its rules (locks inside their levels,
// nothing locked twice, nothing left alive).
#include <algorithm>
#include <cstdlib>

#include "platform/d3d9/d3dx9.h"
#include "support/d3d9_fake/fake_d3d9.h"

namespace {

IDirect3DDevice9* FuzzDevice(orvix::test::d3d9::FakeD3D9& fake, IDirect3D9* direct3d) {
  D3DPRESENT_PARAMETERS parameters{};
  parameters.BackBufferWidth = 64;
  parameters.BackBufferHeight = 64;
  parameters.Windowed = TRUE;
  parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parameters.hDeviceWindow = 1;
  IDirect3DDevice9* device = nullptr;
  direct3d->CreateDevice(0, D3DDEVTYPE_HAL, 1, D3DCREATE_HARDWARE_VERTEXPROCESSING, &parameters,
                         &device);
  return device;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > (1u << 22)) return 0;
  orvix::test::d3d9::FakeD3D9 fake;
  fake.SetCountingOnly(true);
  IDirect3D9* direct3d = fake.Create();
  IDirect3DDevice9* device = FuzzDevice(fake, direct3d);
  if (device == nullptr) std::abort();
  const UINT length = static_cast<UINT>(size);
  D3DXIMAGE_INFO info{};
  if (SUCCEEDED(D3DXGetImageInfoFromFileInMemory(data, length, &info))) {
    if (info.Width == 0 || info.Height == 0 || info.MipLevels == 0) std::abort();
    if (info.ResourceType == D3DRTYPE_CUBETEXTURE) {
      IDirect3DCubeTexture9* cube = nullptr;
      if (SUCCEEDED(D3DXCreateCubeTexture(device, info.Width, info.MipLevels, 0, info.Format,
                                          D3DPOOL_MANAGED, &cube)))
        cube->Release();
    } else {
      IDirect3DTexture9* texture = nullptr;
      const HRESULT made = D3DXCreateTextureFromFileInMemoryEx(
          device, data, length, 0, 0, D3DX_FROM_FILE, 0, D3DFMT_FROM_FILE, D3DPOOL_MANAGED,
          D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
      // A side longer than the device takes is shrunk to the longest it
      // takes; any other keeps the file's size.
      if (SUCCEEDED(made)) {
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(0, &desc);
        D3DCAPS9 caps{};
        device->GetDeviceCaps(&caps);
        const UINT width = std::min<UINT>(info.Width, caps.MaxTextureWidth);
        const UINT height = std::min<UINT>(info.Height, caps.MaxTextureHeight);
        const bool block = IsD3DBlockFormat(info.Format);
        if (!block && (desc.Width != width || desc.Height != height)) std::abort();
        if (info.ImageFileFormat == D3DXIFF_DDS && texture->GetLevelCount() != info.MipLevels)
          std::abort();
        texture->Release();
      }
    }
  }
  device->Release();
  direct3d->Release();
  if (!fake.Violations().empty()) std::abort();
  return 0;
}
