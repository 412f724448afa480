#pragma once
// Creates, resets, re-creates and destroys the Direct3D 9 device that the
// render device draws with: chooses the settings with the enumeration and
// the settings search, recovers from a lost device, follows size and mode
// changes, and reports failures in the log with an exit code (0 normal,
// 1 to 10 for reported failures, 11 while on the reference device).
#include <memory>
#include <string>

#include "d3d_enumeration.h"
#include "d3d_settings_search.h"

namespace orvix::glrender {

// What the core calls on its render device at fixed points.
class D3D9CoreCallbacks : public D3DDeviceAcceptance {
 public:
  // Fixes behaviour flags, depth format, swap effect, interval and
  // multisampling before every device change.
  virtual bool ModifyDeviceSettings(DeviceSettings& settings, const D3DCAPS9& caps) = 0;
  virtual void WaitRenderIdle() = 0;
  virtual HRESULT OnCreateDevice(IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer) = 0;
  virtual HRESULT OnResetDevice(IDirect3DDevice9* device, const D3DSURFACE_DESC& backBuffer) = 0;
  virtual void OnLostDevice() = 0;
  virtual void OnDestroyDevice() = 0;
};

class CD3D9CoreDevice {
 public:
  CD3D9CoreDevice() = default;
  ~CD3D9CoreDevice();
  CD3D9CoreDevice(const CD3D9CoreDevice&) = delete;
  CD3D9CoreDevice& operator=(const CD3D9CoreDevice&) = delete;

  // 0 on success, 1 when Direct3D cannot be made, else a failure code.
  HRESULT CreateDevice(UINT adapterOrdinal, bool windowed, UINT width, UINT height,
                       D3D9CoreCallbacks* renderDevice, HWND window);
  HRESULT ChangeDevice(const DeviceSettings& newSettings, IDirect3DDevice9* deviceFromCaller,
                       bool forceRecreate);
  HRESULT Create3DEnvironment(IDirect3DDevice9* deviceFromCaller);
  HRESULT Reset3DEnvironment();
  void Cleanup3DEnvironment(bool releaseSettings);
  void Shutdown(int32_t exitCode);
  // Once per frame: re-creates or resets a lost device when it may.
  void CheckLostDevice();
  void CheckChangeDevice(UINT width, UINT height);
  HRESULT ToggleFullScreen(UINT width, UINT height);
  HRESULT FindValidSettings(DeviceSettings* out, const DeviceSettings& in,
                            const MatchOptions* options);
  void DisplayErrorMsg(HRESULT code);
  // A Present that found the device lost: the next CheckLostDevice deals
  // with it.
  void MarkDeviceLost() { deviceLost_ = true; }

  // An adapter whose description holds this text is used with the reference
  // device; empty (the default) turns the rule off.
  void SetDiagnosticAdapterMarker(std::string marker) { diagnosticMarker_ = std::move(marker); }

  IDirect3DDevice9* device() const { return device_; }
  HWND window() const { return window_; }
  IDirect3D9* direct3d() const { return d3d_; }
  const DeviceSettings* settings() const { return settings_.get(); }
  const D3DSURFACE_DESC& backBufferDesc() const { return backBufferDesc_; }
  const D3DCAPS9& caps() const { return caps_; }
  int32_t exitCode() const { return exitCode_; }
  bool deviceLost() const { return deviceLost_; }
  const std::string& statistics() const { return statistics_; }

 private:
  void readBackBuffer();
  void buildStatistics();
  void releaseDevice();

  HWND window_ = 0;
  IDirect3D9* d3d_ = nullptr;
  IDirect3DDevice9* device_ = nullptr;
  CD3DEnumeration enumeration_;
  std::unique_ptr<DeviceSettings> settings_;
  D3DSURFACE_DESC backBufferDesc_{};
  D3DCAPS9 caps_{};
  D3D9CoreCallbacks* renderDevice_ = nullptr;
  int32_t exitCode_ = 0;
  bool objectsCreated_ = false;
  bool objectsReset_ = false;
  bool deviceCreated_ = false;
  bool deviceLost_ = false;
  bool insideDeviceChange_ = false;
  std::string statistics_;
  std::string diagnosticMarker_;
};

}  // namespace orvix::glrender
