#pragma once
// The layer's one adapter: what a probe context tells about the GL
// renderer, read once per process, and the Direct3D 9 object over it.
#include <atomic>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace platform::d3d9::gl {

struct GLProbe {
  bool ok = false;
  std::string vendor;
  std::string renderer;
  std::string version;
  std::string extensions;
  int maxTextureSize = 0;
  int maxTextureUnits = 0;
  float maxAnisotropy = 1;
  int maxClipPlanes = 0;
  int maxSamples = 0;
  float maxPointSize = 1;
  int maxAttribStride = 2048;
};

// The probe's findings; probes on the first call (a hidden window with a
// context of its own). ok false when no context could be made.
const GLProbe& ProbeGL();

// Whether a translator is installed (the shader versions claimed).
bool HasShaderTranslator();

// The capabilities table of the adapter.
D3DCAPS9 AdapterCaps(const GLProbe& probe);

class Direct3D final : public IDirect3D9 {
 public:
  Direct3D() = default;
  ULONG AddRef() override;
  ULONG Release() override;
  UINT GetAdapterCount() override;
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                               D3DADAPTER_IDENTIFIER9* identifier) override;
  UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
  HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                           D3DDISPLAYMODE* displayMode) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override;
  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                          D3DFORMAT backBufferFormat, BOOL windowed) override;
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                            DWORD usage, D3DRESOURCETYPE resourceType,
                            D3DFORMAT checkFormat) override;
  HRESULT CheckDeviceMultiSampleType(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT surfaceFormat,
                                     BOOL windowed, D3DMULTISAMPLE_TYPE multiSampleType,
                                     DWORD* qualityLevels) override;
  HRESULT CheckDepthStencilMatch(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT adapterFormat,
                                 D3DFORMAT renderTargetFormat,
                                 D3DFORMAT depthStencilFormat) override;
  HRESULT CheckDeviceFormatConversion(UINT adapter, D3DDEVTYPE deviceType, D3DFORMAT sourceFormat,
                                      D3DFORMAT targetFormat) override;
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE deviceType, D3DCAPS9* caps) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow, DWORD behaviorFlags,
                       D3DPRESENT_PARAMETERS* presentationParameters,
                       IDirect3DDevice9** returnedDevice) override;

  // The sample counts the multisample types map to, from 2 up.
  static std::vector<int> SampleCounts(const GLProbe& probe);

 private:
  ~Direct3D() override = default;
  std::vector<D3DDISPLAYMODE> modes() const;
  std::atomic<ULONG> references_{1};
};

// Answers for the adapter and device type every Direct3D 9 call starts
// with: D3D_OK for adapter 0 with HAL, D3DERR_NOTAVAILABLE for SW and REF,
// D3DERR_INVALIDCALL otherwise.
HRESULT CheckAdapter(UINT adapter, D3DDEVTYPE deviceType);

}  // namespace platform::d3d9::gl
