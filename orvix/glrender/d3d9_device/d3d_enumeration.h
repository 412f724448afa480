#pragma once
// What the machine's Direct3D 9 adapters offer: display modes, device types
// and the usable combinations of formats, multisampling and presentation
// intervals, filtered by fixed acceptance rules. The settings search
// (d3d_settings_search.h) chooses from this list.
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace orvix::glrender {

// One complete description of a device to create.
struct DeviceSettings {
  UINT AdapterOrdinal = 0;
  D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
  D3DFORMAT AdapterFormat = D3DFMT_UNKNOWN;
  DWORD BehaviorFlags = 0;
  D3DPRESENT_PARAMETERS pp{};
};

struct D3DDSMSConflict {
  D3DFORMAT DSFormat;
  D3DMULTISAMPLE_TYPE MSType;
};

struct AdapterInfo;
struct DeviceInfo;

struct DeviceCombo {
  UINT AdapterOrdinal = 0;
  D3DDEVTYPE DeviceType = D3DDEVTYPE_HAL;
  D3DFORMAT AdapterFormat = D3DFMT_UNKNOWN;
  D3DFORMAT BackBufferFormat = D3DFMT_UNKNOWN;
  bool Windowed = false;
  std::vector<D3DFORMAT> depthStencilFormats;
  std::vector<D3DMULTISAMPLE_TYPE> multiSampleTypes;
  std::vector<DWORD> multiSampleQualities;  // parallel to the types
  std::vector<UINT> presentIntervals;
  std::vector<D3DDSMSConflict> conflicts;
  const AdapterInfo* adapterInfo = nullptr;
  const DeviceInfo* deviceInfo = nullptr;
};

struct DeviceInfo {
  UINT AdapterOrdinal = 0;
  D3DDEVTYPE DevType = D3DDEVTYPE_HAL;
  D3DCAPS9 Caps{};
  std::vector<DeviceCombo> deviceCombos;
};

struct AdapterInfo {
  UINT AdapterOrdinal = 0;
  D3DADAPTER_IDENTIFIER9 AdapterIdentifier{};
  std::string szUniqueDescription;  // at most 255 characters
  std::vector<D3DDISPLAYMODE> displayModes;
  std::vector<DeviceInfo> deviceInfos;
};

// The render device's acceptance test of a combination.
class D3DDeviceAcceptance {
 public:
  virtual ~D3DDeviceAcceptance() = default;
  virtual bool IsDeviceAcceptable(const D3DCAPS9& caps, D3DFORMAT adapterFormat,
                                  D3DFORMAT backBufferFormat, bool windowed) = 0;
};

class CD3DEnumeration {
 public:
  CD3DEnumeration();

  // Rebuilds the adapter list; 1 at once without a Direct3D object (the
  // list is left as it was).
  HRESULT Enumerate(IDirect3D9* d3d, D3DDeviceAcceptance* acceptance, HWND window);

  const std::vector<AdapterInfo>& adapters() const { return adapters_; }
  // Look-ups, null when absent.
  const AdapterInfo* GetAdapterInfo(UINT ordinal) const;
  const DeviceInfo* GetDeviceInfo(UINT ordinal, D3DDEVTYPE type) const;
  const DeviceCombo* GetDeviceCombo(UINT ordinal, D3DDEVTYPE type, D3DFORMAT adapterFormat,
                                    D3DFORMAT backBufferFormat, bool windowed) const;
  IDirect3D9* direct3d() const { return d3d_; }

  // The acceptance rules, public so that a caller may tighten them.
  bool requirePostPixelShaderBlending = true;
  std::vector<D3DFORMAT> depthStencilCandidates;
  std::vector<D3DMULTISAMPLE_TYPE> multiSampleCandidates;
  std::vector<UINT> presentIntervalCandidates;
  bool softwareVP = true, hardwareVP = true, pureHardwareVP = true, mixedVP = false;
  UINT minWidth = 640, maxWidth = 0xFFFFFFFF, minHeight = 480, maxHeight = 0xFFFFFFFF;
  UINT minRefresh = 0, maxRefresh = 0xFFFFFFFF;
  UINT maxMultiSampleQuality = 65535;

 private:
  HRESULT EnumerateDevices(AdapterInfo& adapter, const std::vector<D3DFORMAT>& adapterFormats);
  void EnumerateCombos(const AdapterInfo& adapter, DeviceInfo& device,
                       const std::vector<D3DFORMAT>& adapterFormats);
  void LinkCombos();

  IDirect3D9* d3d_ = nullptr;
  D3DDeviceAcceptance* acceptance_ = nullptr;
  HWND window_ = 0;
  std::vector<AdapterInfo> adapters_;
};

// Bits per colour channel, depth bits and stencil bits of a format (0 for
// formats the tables do not list).
UINT ColorChannelBits(D3DFORMAT format);
UINT DepthBits(D3DFORMAT format);
UINT StencilBits(D3DFORMAT format);

}  // namespace orvix::glrender
