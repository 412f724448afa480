// Lost devices, size and mode changes, failure messages and the device
// statistics of the Direct3D 9 core device.
#include <cstdio>

#include "d3d9_core_device.h"
#include "d3d_format_names.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {

using orvix::kernel::LogInfo;

namespace {

// The three codes repeat rows of kErrorMessages, so DisplayErrorMsg turns them into exit codes 3,
// 4 and 9. Their top bit is set, so FAILED() holds for each.
constexpr HRESULT kErrNoCompatibleDevices = static_cast<HRESULT>(0x80040902u);
constexpr HRESULT kErrMediaNotFound = static_cast<HRESULT>(0x80040903u);
constexpr HRESULT kErrResettingDeviceObjects = static_cast<HRESULT>(0x80040908u);

struct ErrorMessage {
  // Unsigned, because a literal such as 0x80040901 does not fit a signed HRESULT and would be a
  // narrowing error in the braces of the table.
  uint32_t code;
  int32_t exitCode;
  const char* text;
};

// clang-format off
const ErrorMessage kErrorMessages[] = {
  {0x80040901, 2, "Could not initialize Direct3D. You may want to check that the latest version of DirectX is correctly installed on your system.  Also make sure that this program was compiled with header files that match the installed DirectX DLLs."},
  // There is never a remote session here.
  {0x80040902, 3, "Could not find any compatible Direct3D devices."},
  {0x80040903, 4, "Could not find required media. Ensure that the DirectX SDK is correctly installed."},
  {0x80040904, 5, "The D3D device has a non-zero reference count, meaning some objects were not released."},
  {0x80040905, 6, "Failed creating the Direct3D device."},
  {0x80040906, 7, "Failed resetting the Direct3D device."},
  {0x80040907, 8, "Failed creating Direct3D device objects."},
  {0x80040908, 9, "Failed resetting Direct3D device objects."},
  {0x80040909, 10, "Incorrect version of Direct3D and/or D3DX."},
};
// clang-format on

}  // namespace

// Looks the code up in the table and keeps the row's exit code: 0x80040906 gives 7 and logs the
// reset failure text. It reports and records but does not shut anything down; callers do that
// themselves.
void CD3D9CoreDevice::DisplayErrorMsg(HRESULT code) {
  for (const ErrorMessage& entry : kErrorMessages) {
    if (entry.code != static_cast<uint32_t>(code)) continue;
    exitCode_ = entry.exitCode;
    char message[512];
    std::snprintf(message, sizeof message, "%s", entry.text);
    LogInfo("Error : %s\n", message);
    return;
  }
  // A code without a row ends here with exit code 1 and no log line.
  exitCode_ = 1;
}

// Works as a small state machine run once per frame. deviceLost_ stays set while recovery has to
// wait, so the next frame tries again; each exit below either waits, recovers the device or shuts
// the core down.
void CD3D9CoreDevice::CheckLostDevice() {
  // Without a device there is nothing to test or reset, so a full change is made from the
  // remembered settings, provided a loss was marked and settings still exist.
  if (device_ == nullptr) {
    if (!deviceLost_ || !settings_) return;
    LogInfo("[CD3D9CoreDevice::CheckLostDevice] device lost, d3ddevice=NULL, change device\r\n");
    // A copy, because ChangeDevice takes a reference and settings_ belongs to the object that it
    // changes.
    const DeviceSettings copy = *settings_;
    ChangeDevice(copy, nullptr, false);
    return;
  }
  if (!deviceLost_) return;
  const HRESULT level = device_->TestCooperativeLevel();
  // The device works again without a reset, so clearing the flag is enough.
  if (SUCCEEDED(level)) {
    deviceLost_ = false;
    return;
  }
  // Still lost, and Direct3D refuses a reset in this state. The flag is left set for the next
  // frame.
  if (level == D3DERR_DEVICELOST) return;
  D3DDISPLAYMODE desktop{};
  if (settings_->pp.Windowed && d3d_ != nullptr) {
    d3d_->GetAdapterDisplayMode(settings_->AdapterOrdinal, &desktop);
  }
  // A windowed device shares the desktop's format. If the user went from 32-bit to 16-bit colour
  // while the device was lost, the old settings no longer fit, so a new valid set is searched for
  // instead of resetting with the old one.
  if (settings_->pp.Windowed && desktop.Format != settings_->AdapterFormat) {
    MatchOptions options;
    options.eAdapterOrdinal = options.eDeviceType = options.eWindowed = options.eAdapterFormat =
        D3DDEVICESETTINGS_MATCH_PRESERVE;
    for (MatchType* closest :
         {&options.eVertexProcessing, &options.eResolution, &options.eBackBufferFormat,
          &options.eBackBufferCount, &options.eMultiSample, &options.eSwapEffect,
          &options.eDepthFormat, &options.eStencilFormat, &options.ePresentFlags,
          &options.eRefreshRate, &options.ePresentInterval})
      *closest = D3DDEVICESETTINGS_MATCH_CLOSEST;
    // The adapter format is a preserved option, so putting the new desktop format in the input
    // forces the search to keep to it, while the options marked closest may move.
    DeviceSettings in = *settings_;
    in.AdapterFormat = desktop.Format;
    DeviceSettings found;
    if (FindValidSettings(&found, in, &options) != 0) {
      DisplayErrorMsg(kErrNoCompatibleDevices);
      // The Direct3D object is gone: nothing more can be tried.
      Shutdown(0);
      return;
    }
    LogInfo(
        "[CD3D9CoreDevice::CheckLostDevice] device lost, lookup valid pixelformat, change "
        "device\r\n");
    // If the windowed change fails, the other screen mode is tried before giving up. settings_ may
    // be empty after the failed change, hence the fall back to the values just found.
    if (FAILED(ChangeDevice(found, nullptr, false))) {
      const DeviceSettings current = settings_ ? *settings_ : found;
      if (FAILED(ToggleFullScreen(current.pp.BackBufferWidth, current.pp.BackBufferHeight)))
        Shutdown(0);
    }
    return;
  }
  const HRESULT reset = Reset3DEnvironment();
  // The device was lost again during the reset; the flag stays set and the next frame retries.
  if (reset == D3DERR_DEVICELOST) return;
  if (reset == kErrMediaNotFound || reset == kErrResettingDeviceObjects) {
    DisplayErrorMsg(reset);
    Shutdown(0);
    return;
  }
  // Other reset failures get one more chance: the last argument forces a new device instead of
  // another reset.
  if (FAILED(reset)) {
    const DeviceSettings current = *settings_;
    if (FAILED(ChangeDevice(current, nullptr, true))) {
      Shutdown(0);
      return;
    }
  }
  deviceLost_ = false;
}

// Compares the given size with the back buffer's and changes the device only on a difference, so
// it can be called repeatedly with the same size at little cost.
void CD3D9CoreDevice::CheckChangeDevice(UINT width, UINT height) {
  if (!settings_) return;
  if (width == settings_->pp.BackBufferWidth && height == settings_->pp.BackBufferHeight) return;
  DeviceSettings copy = *settings_;
  // Zero stands for a size not chosen here. In windowed mode Direct3D 9 itself reads a zero back
  // buffer size as the client area of the window.
  copy.pp.BackBufferWidth = 0;
  copy.pp.BackBufferHeight = 0;
  ChangeDevice(copy, nullptr, false);
  LogInfo("[CD3D9CoreDevice::CheckChangeDevice] size chagne, change device\r\n");
}

// Flips the windowed flag, searches for valid settings near the present ones and changes to them.
// If the change fails it tries to return to the former mode, and shuts down if that fails too.
HRESULT CD3D9CoreDevice::ToggleFullScreen(UINT width, UINT height) {
  if (!settings_) return 1;
  DeviceSettings wanted = *settings_;
  wanted.pp.Windowed = !wanted.pp.Windowed;
  MatchOptions options;
  options.eAdapterOrdinal = D3DDEVICESETTINGS_MATCH_PRESERVE;
  options.eDeviceType = D3DDEVICESETTINGS_MATCH_CLOSEST;
  // Preserve applies to the flag already flipped in wanted, so the search cannot answer with the
  // mode being left.
  options.eWindowed = D3DDEVICESETTINGS_MATCH_PRESERVE;
  options.eVertexProcessing = D3DDEVICESETTINGS_MATCH_CLOSEST;
  // Both sides must be non-zero: 1280 x 0 counts as no size, and the resolution is then left out
  // of the matching.
  const bool sized = width > 0 && height > 0;
  options.eResolution = sized ? D3DDEVICESETTINGS_MATCH_CLOSEST : D3DDEVICESETTINGS_MATCH_IGNORE;
  if (sized) {
    wanted.pp.BackBufferWidth = width;
    wanted.pp.BackBufferHeight = height;
  }
  for (MatchType* closest : {&options.eBackBufferCount, &options.eMultiSample, &options.eSwapEffect,
                             &options.eDepthFormat, &options.eStencilFormat, &options.ePresentFlags,
                             &options.ePresentInterval})
    *closest = D3DDEVICESETTINGS_MATCH_CLOSEST;
  DeviceSettings found;
  HRESULT result = FindValidSettings(&found, wanted, &options);
  if (result != 0) return result;
  result = ChangeDevice(found, nullptr, false);
  // E_ABORT is handed back at once, without an attempt to restore the former mode.
  if (SUCCEEDED(result) || result == E_ABORT) return result;
  // Back to the mode it was in.
  wanted.pp.Windowed = !wanted.pp.Windowed;
  if (FindValidSettings(&found, wanted, &options) != 0 ||
      FAILED(ChangeDevice(found, nullptr, false)))
    Shutdown(0);
  // Still the first failure, even when the former mode was restored, so the caller learns that the
  // toggle did not happen.
  return result;
}

// Needs settings_ to be set. A pure hardware device gives "HAL (pure hw vp)(pure): " followed by
// the adapter's description.
void CD3D9CoreDevice::buildStatistics() {
  std::string text;
  const D3DDEVTYPE type = settings_->DeviceType;
  const bool hal = type == D3DDEVTYPE_HAL;
  text = hal ? "HAL" : type == D3DDEVTYPE_SW ? "SW" : "REF";
  const DWORD flags = settings_->BehaviorFlags;
  // Tested first, because a pure device also carries the hardware flag and would otherwise be
  // reported by the plain branch.
  if ((flags & D3DCREATE_HARDWARE_VERTEXPROCESSING) && (flags & D3DCREATE_PUREDEVICE))
    text += hal ? " (pure hw vp)" : " (simulated pure hw vp)";
  else if (flags & D3DCREATE_HARDWARE_VERTEXPROCESSING)
    text += hal ? " (hw vp)" : " (simulated hw vp)";
  else if (flags & D3DCREATE_MIXED_VERTEXPROCESSING)
    text += hal ? " (mixed vp)" : " (simulated mixed vp)";
  else if (flags & D3DCREATE_SOFTWARE_VERTEXPROCESSING)
    text += " (sw vp)";
  if (flags & D3DCREATE_MULTITHREADED) text += "(mt)";
  if (flags & D3DCREATE_DISABLE_DRIVER_MANAGEMENT) text += "(d3dmanagement)";
  if (flags & D3DCREATE_PUREDEVICE) text += "(pure)";
  const DeviceCombo* combo =
      enumeration_.GetDeviceCombo(settings_->AdapterOrdinal, type, settings_->AdapterFormat,
                                  settings_->pp.BackBufferFormat, settings_->pp.Windowed != 0);
  if (hal) {
    text += ": ";
    // The enumeration's unique description is preferred; without a matching combo the driver's own
    // description is asked for.
    if (combo != nullptr && combo->adapterInfo != nullptr) {
      text += combo->adapterInfo->szUniqueDescription;
    } else {
      D3DADAPTER_IDENTIFIER9 identifier{};
      d3d_->GetAdapterIdentifier(settings_->AdapterOrdinal, 0, &identifier);
      text += identifier.Description;
    }
  }
  statistics_ = text.substr(0, 255);

  const D3DPRESENT_PARAMETERS& pp = settings_->pp;
  std::string formats = D3DFormatToString(pp.BackBufferFormat, true);
  if (pp.BackBufferFormat != settings_->AdapterFormat) {
    formats = std::string("BackBuffer ") + D3DFormatToString(pp.BackBufferFormat, true) +
              ", Adapter " + D3DFormatToString(settings_->AdapterFormat, true);
  }
  std::string depth;
  if (pp.EnableAutoDepthStencil)
    depth = std::string(" (") + D3DFormatToString(pp.AutoDepthStencilFormat, true) + ")";
  char multisample[64];
  // The enum value doubles as the sample count, so D3DMULTISAMPLE_4_SAMPLES prints 4x. NONMASKABLE
  // has the value 1 and needs its own text.
  if (pp.MultiSampleType == D3DMULTISAMPLE_NONE)
    std::snprintf(multisample, sizeof multisample, " No Multisample");
  else if (pp.MultiSampleType == D3DMULTISAMPLE_NONMASKABLE)
    std::snprintf(multisample, sizeof multisample, " (Nonmaskable Multisample)");
  else
    std::snprintf(multisample, sizeof multisample, " (%dx Multisample)", int(pp.MultiSampleType));
  LogInfo("--------->  D3D9 Device Information Report :\n");
  LogInfo("--------->  State : %s\n", statistics_.c_str());
  LogInfo("--------->  Verticl Sycn : %s\n",
          pp.PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? "Off" : "On");
  LogInfo("--------->  Dsiplay Format : %s(%s)\n", formats.c_str(), depth.c_str());
  LogInfo("--------->  MultiSample : %s\n", multisample);
}

}  // namespace orvix::glrender
