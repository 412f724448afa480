// Creation, change, reset, loss and shutdown of the Direct3D 9 device.
#include "d3d9_core_device.h"

#include <cstddef>
#include <cstring>

#include "orvix/glrender/device_objects.h"
#include "orvix/glrender/render_config.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

// The platform's rectangle has the render device's layout, so that the two
// convert by a plain copy.
static_assert(sizeof(RECT) == sizeof(RenderRect) &&
              offsetof(RECT, left) == offsetof(RenderRect, left) &&
              offsetof(RECT, bottom) == offsetof(RenderRect, bottom));

namespace {

constexpr HRESULT kErrNoCompatibleDevices = static_cast<HRESULT>(0x80040902u);
constexpr HRESULT kErrMediaNotFound = static_cast<HRESULT>(0x80040903u);
constexpr HRESULT kErrCreatingDevice = static_cast<HRESULT>(0x80040905u);
constexpr HRESULT kErrResettingDeviceObjects = static_cast<HRESULT>(0x80040908u);

// Adapter, device type and behaviour flags are fixed when a Direct3D 9 device is created. Settings
// that agree in all three can be reached by a Reset; others need a new device.
bool sameDevice(const DeviceSettings& a, const DeviceSettings& b) {
  return a.AdapterOrdinal == b.AdapterOrdinal && a.DeviceType == b.DeviceType &&
         a.BehaviorFlags == b.BehaviorFlags;
}

}  // namespace

// Only drops the references, the device before the object that made it. The callbacks to the
// render device are made in Cleanup3DEnvironment.
CD3D9CoreDevice::~CD3D9CoreDevice() {
  releaseDevice();
  if (d3d_ != nullptr) d3d_->Release();
}

void CD3D9CoreDevice::releaseDevice() {
  if (device_ != nullptr) device_->Release();
  device_ = nullptr;
}

HRESULT CD3D9CoreDevice::CreateDevice(UINT adapterOrdinal, bool windowed, UINT width, UINT height,
                                      D3D9CoreCallbacks* renderDevice, HWND window) {
  if (d3d_ == nullptr) d3d_ = Direct3DCreate9(D3D_SDK_VERSION);
  if (d3d_ == nullptr) {
    LogInfo("[CD3D9CoreDevice::CreateDevice]: D3D creating failed.\n");
    return 1;
  }
  DWORD qualities = 0;
  // Asks about the first adapter in windowed mode. If the check fails, the configured level stays
  // as it was.
  if (SUCCEEDED(d3d_->CheckDeviceMultiSampleType(0, D3DDEVTYPE_HAL, D3DFMT_A8R8G8B8, TRUE,
                                                 D3DMULTISAMPLE_NONMASKABLE, &qualities)))
    GetRenderConfig()->maxMultisampleLevel = qualities;
  window_ = window;
  renderDevice_ = renderDevice;
  // Must come before FindValidSettings, which searches what is enumerated here.
  enumeration_.Enumerate(d3d_, renderDevice, window);
  DeviceSettings in;
  in.AdapterOrdinal = adapterOrdinal;
  in.DeviceType = D3DDEVTYPE_HAL;
  in.pp.BackBufferWidth = width;
  in.pp.BackBufferHeight = height;
  in.pp.Windowed = windowed ? TRUE : FALSE;
  MatchOptions options;
  options.eAdapterOrdinal = D3DDEVICESETTINGS_MATCH_PRESERVE;
  options.eWindowed = D3DDEVICESETTINGS_MATCH_PRESERVE;
  // A window, or a full-screen mode with both sizes given, gets the closest resolution. A
  // full-screen request with a width or height of 0 leaves the size out of the match.
  options.eResolution = windowed || (width != 0 && height != 0) ? D3DDEVICESETTINGS_MATCH_CLOSEST
                                                                : D3DDEVICESETTINGS_MATCH_IGNORE;
  DeviceSettings found;
  const HRESULT searched = FindValidSettings(&found, in, &options);
  if (searched != 0) return searched;
  const HRESULT changed = ChangeDevice(found, nullptr, false);
  return changed >= 0 ? 0 : changed;
}

HRESULT CD3D9CoreDevice::FindValidSettings(DeviceSettings* out, const DeviceSettings& in,
                                           const MatchOptions* options) {
  return orvix::glrender::FindValidSettings(enumeration_, window_, out, in, options);
}

HRESULT CD3D9CoreDevice::ChangeDevice(const DeviceSettings& newSettings,
                                      IDirect3DDevice9* deviceFromCaller, bool forceRecreate) {
  if (d3d_ == nullptr) return 1;
  // A copy, because ModifyDeviceSettings may change it and settings_ takes it over below.
  auto copy = std::make_unique<DeviceSettings>(newSettings);
  if (renderDevice_ != nullptr) {
    renderDevice_->WaitRenderIdle();
    // Tested again in case a Shutdown during the wait cleared it.
    if (d3d_ == nullptr) return 1;
    D3DCAPS9 caps{};
    d3d_->GetDeviceCaps(copy->AdapterOrdinal, copy->DeviceType, &caps);
    // A refusal leaves the current settings and device untouched. The message appears only when
    // there are no settings yet, that is, when no earlier device is there to fall back on.
    if (!renderDevice_->ModifyDeviceSettings(*copy, caps)) {
      if (!settings_) DisplayErrorMsg(kErrNoCompatibleDevices);
      return E_ABORT;
    }
  }
  std::unique_ptr<DeviceSettings> old = std::move(settings_);
  settings_ = std::move(copy);
  insideDeviceChange_ = true;
  // A Reset is possible only when the caller passes the current device. CreateDevice passes null
  // and so always has the device built anew.
  const bool recreate = forceRecreate || deviceFromCaller != device_ || device_ == nullptr;
  if (recreate) {
    if (old) Cleanup3DEnvironment(false);
  } else if (old && sameDevice(*old, *settings_)) {
    const HRESULT reset = Reset3DEnvironment();
    // A lost device counts as a completed change: the new settings stay and deviceLost_ records
    // the state.
    if (SUCCEEDED(reset) || reset == D3DERR_DEVICELOST) {
      if (reset == D3DERR_DEVICELOST) deviceLost_ = true;
      insideDeviceChange_ = false;
      deviceCreated_ = true;
      return 0;
    }
    if (reset == kErrMediaNotFound || reset == kErrResettingDeviceObjects) {
      DisplayErrorMsg(reset);
      Shutdown(0);
      return reset;
    }
    // Put the old settings back and build the device anew.
    const DeviceSettings wanted = *settings_;
    // The recursive call then finds these as its old settings and so cleans up the present device
    // before creating. Its forceRecreate keeps it out of the reset branch, so the recursion goes
    // only one level deep.
    settings_ = std::move(old);
    insideDeviceChange_ = false;
    if (FAILED(ChangeDevice(wanted, deviceFromCaller, true))) {
      Shutdown(0);
      return kErrCreatingDevice;
    }
    return 0;
  } else {
    Cleanup3DEnvironment(false);
  }
  const HRESULT created = Create3DEnvironment(deviceFromCaller);
  if (FAILED(created)) {
    Cleanup3DEnvironment(true);
    DisplayErrorMsg(created);
    insideDeviceChange_ = false;
    return created;
  }
  insideDeviceChange_ = false;
  deviceCreated_ = true;
  return 0;
}

HRESULT CD3D9CoreDevice::Create3DEnvironment(IDirect3DDevice9* deviceFromCaller) {
  if (deviceFromCaller != nullptr) {
    // Balances the Release in releaseDevice, which treats a caller's device and one created here
    // alike.
    deviceFromCaller->AddRef();
    device_ = deviceFromCaller;
  } else {
    UINT adapter = 0;
    D3DDEVTYPE type = D3DDEVTYPE_HAL;
    D3DADAPTER_IDENTIFIER9 identifier{};
    D3DADAPTER_IDENTIFIER9 chosen{};
    d3d_->GetAdapterIdentifier(0, 0, &chosen);
    // An empty marker must skip the loop, since strstr finds an empty string in every description.
    // Without a match, adapter 0 and the hardware type stay chosen.
    for (UINT i = 0; !diagnosticMarker_.empty() && i < d3d_->GetAdapterCount(); ++i) {
      if (FAILED(d3d_->GetAdapterIdentifier(i, 0, &identifier))) continue;
      if (std::strstr(identifier.Description, diagnosticMarker_.c_str()) == nullptr) continue;
      orvix::kernel::LogWarn(
          "[CD3D9CoreDevice::Create3DEnvironment] adapter %s holds the diagnostic marker \"%s\": "
          "the reference device is used\n",
          identifier.Description, diagnosticMarker_.c_str());
      adapter = i;
      type = D3DDEVTYPE_REF;
      chosen = identifier;
      break;
    }
    LogInfo("CreateDevice %s device type = %d, behaviorflag = %d.\r\n", chosen.Description,
            int(type), int(settings_->BehaviorFlags));
    HRESULT result = d3d_->CreateDevice(adapter, type, window_, settings_->BehaviorFlags,
                                        &settings_->pp, &device_);
    // The first attempt used the adapter and type chosen above; the second uses those of the
    // settings.
    if (FAILED(result)) {
      LogInfo("CreateDevice type = %d failed.\r\n", int(type));
      D3DADAPTER_IDENTIFIER9 own{};
      d3d_->GetAdapterIdentifier(settings_->AdapterOrdinal, 0, &own);
      LogInfo("CreateDevice %s device type = %d, behaviorflag = %d.\r\n", own.Description,
              int(settings_->DeviceType), int(settings_->BehaviorFlags));
      result = d3d_->CreateDevice(settings_->AdapterOrdinal, settings_->DeviceType, window_,
                                  settings_->BehaviorFlags, &settings_->pp, &device_);
    }
    if (result == D3DERR_DEVICELOST) {
      LogInfo("[CD3D9CoreDevice::Create3DEnvironment]hr == D3DERR_DEVICELOST\r\n");
      // Returns before the steps below, which all need a working device. ChangeDevice sees
      // success, and deviceLost_ tells the difference.
      deviceLost_ = true;
      return 0;
    }
    if (FAILED(result)) return result;
  }
  // Exit code 11 marks settings that ask for the reference device. It replaces only a 0 and is
  // taken back once the settings ask for a hardware device, so other exit codes survive.
  if (settings_->DeviceType == D3DDEVTYPE_REF && exitCode_ == 0) exitCode_ = 11;
  if (settings_->DeviceType == D3DDEVTYPE_HAL && exitCode_ == 11) exitCode_ = 0;
  readBackBuffer();
  device_->GetDeviceCaps(&caps_);
  buildStatistics();
  if (!objectsCreated_ && renderDevice_ != nullptr) {
    const HRESULT made = renderDevice_->OnCreateDevice(device_, backBufferDesc_);
    // Set before the result is looked at, so OnCreateDevice is not called again until
    // Cleanup3DEnvironment has cleared the flag.
    objectsCreated_ = true;
    if (FAILED(made)) {
      LogInfo("[CD3D9CoreDevice::Create3DEnvironment] OnCreate Call failed\n");
      return 1;
    }
  }
  // Comes after OnCreateDevice on a new device. After a plain Reset, Reset3DEnvironment makes this
  // call by itself, without OnCreateDevice.
  if (!objectsReset_ && renderDevice_ != nullptr) {
    const HRESULT reset = renderDevice_->OnResetDevice(device_, backBufferDesc_);
    objectsReset_ = true;
    if (FAILED(reset)) {
      LogInfo("[CD3D9CoreDevice::Create3DEnvironment] OnReset Call failed\n");
      return 1;
    }
  }
  return 0;
}

void CD3D9CoreDevice::readBackBuffer() {
  // Cleared first, so a failed query leaves zeros and not the previous buffer's description.
  backBufferDesc_ = D3DSURFACE_DESC{};
  IDirect3DSurface9* back = nullptr;
  if (SUCCEEDED(device_->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back))) {
    back->GetDesc(&backBufferDesc_);
    // GetBackBuffer adds a reference; while one is held, a later Reset of the device would fail.
    back->Release();
  }
}

HRESULT CD3D9CoreDevice::Reset3DEnvironment() {
  LogInfo("CD3D9CoreDevice::Reset3DEnvironment\r\n");
  // Direct3D 9 refuses a Reset while resources of the default pool exist, so the render device
  // must let go of them first. Clearing the flag keeps a further attempt after a failed Reset from
  // announcing the loss twice.
  if (objectsReset_ && renderDevice_ != nullptr) {
    renderDevice_->OnLostDevice();
    objectsReset_ = false;
  }
  const HRESULT reset = device_->Reset(&settings_->pp);
  if (FAILED(reset)) return reset;
  readBackBuffer();
  const HRESULT restored =
      renderDevice_ != nullptr ? renderDevice_->OnResetDevice(device_, backBufferDesc_) : D3D_OK;
  if (SUCCEEDED(restored)) {
    objectsReset_ = true;
    return 0;
  }
  // Lets the render device drop whatever OnResetDevice had already built; objectsReset_ stays
  // false.
  if (renderDevice_ != nullptr) renderDevice_->OnLostDevice();
  return restored;
}

void CD3D9CoreDevice::Cleanup3DEnvironment(bool releaseSettings) {
  if (device_ != nullptr && renderDevice_ != nullptr) {
    // Undoes creation in reverse: first what a reset rebuilds, then what lives as long as the
    // device, then the device itself. The callbacks run while the device still exists.
    renderDevice_->OnLostDevice();
    objectsReset_ = false;
    renderDevice_->OnDestroyDevice();
    objectsCreated_ = false;
    releaseDevice();
  }
  // ChangeDevice passes false before building a new device, because settings_ already holds the
  // new settings by then.
  if (releaseSettings) settings_.reset();
  backBufferDesc_ = D3DSURFACE_DESC{};
  caps_ = D3DCAPS9{};
  deviceCreated_ = false;
}

void CD3D9CoreDevice::Shutdown(int32_t exitCode) {
  LogInfo("[CD3D9CoreDevice::Shutdown] exitcode = %d\r\n", exitCode);
  exitCode_ = exitCode;
  // Comes before d3d_ is released, so the device goes first. Afterwards ChangeDevice returns at
  // once on the null d3d_, until CreateDevice makes a new one.
  Cleanup3DEnvironment(true);
  if (d3d_ != nullptr) d3d_->Release();
  d3d_ = nullptr;
}

}  // namespace orvix::glrender
