// The render device's adjustment of device settings.
#include "d3d9_modify_settings.h"

#include <algorithm>
#include <atomic>

#include "orvix/glrender/render_config.h"
#include "orvix/kernel/core_config.h"
#include "orvix/kernel/logger.h"

namespace orvix::glrender {
namespace {

// Turns two process-wide switches, the configuration and the device's capabilities into creation
// flags and presentation parameters. The setters only store a value; it reaches a device when
// ModifyD3D9DeviceSettings next runs on that device's settings. The switches are atomic, so they
// may be set from a thread other than the adjusting one.
std::atomic<bool> verticalSync{false};
std::atomic<int32_t> antiAliasLevel{0};
// Set until the first adjustment of the run.
std::atomic<bool> firstAdjustment{true};

// Reads the adapter and back buffer formats from the settings, so both must be chosen before the
// adjustment.
bool depthFormatFits(IDirect3D9* d3d, const DeviceSettings& settings, D3DFORMAT depth) {
  const D3DFORMAT adapter = settings.AdapterFormat;
  return SUCCEEDED(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapter, D3DUSAGE_DEPTHSTENCIL,
                                          D3DRTYPE_SURFACE, depth)) &&
         SUCCEEDED(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapter, D3DUSAGE_RENDERTARGET,
                                          D3DRTYPE_SURFACE, settings.pp.BackBufferFormat)) &&
         SUCCEEDED(d3d->CheckDepthStencilMatch(0, D3DDEVTYPE_HAL, adapter,
                                               settings.pp.BackBufferFormat, depth));
}

}  // namespace

void SetD3D9VerticalSync(bool on) { verticalSync = on; }

bool GetD3D9VerticalSync() { return verticalSync; }

void SetD3D9AntiAliasLevel(int32_t level) { antiAliasLevel = level; }

int32_t GetD3D9AntiAliasLevel() { return antiAliasLevel; }

bool ModifyD3D9DeviceSettings(IDirect3D9* d3d, DeviceSettings& settings, const D3DCAPS9& caps) {
  int32_t debug = 0;
  orvix::kernel::CoreConfig::instance().tryGetIntegerVar("GFXDebug", &debug);
  DWORD flags = debug != 0 ? D3DCREATE_SOFTWARE_VERTEXPROCESSING
                           : D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_PUREDEVICE;
  // Replaces the flags as a whole, because a pure device is valid only together with hardware
  // vertex processing.
  if (!(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) ||
      caps.VertexShaderVersion < D3DVS_VERSION(1, 1) || caps.MaxVertexBlendMatrices < 2)
    flags = D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  settings.BehaviorFlags = flags | D3DCREATE_MULTITHREADED | D3DCREATE_DISABLE_DRIVER_MANAGEMENT;

  if (d3d != nullptr) {
    if (depthFormatFits(d3d, settings, D3DFMT_D32)) {
      settings.pp.AutoDepthStencilFormat = D3DFMT_D24S8;
    } else {
      // The first format that fits wins; when none does, the settings keep the format they came
      // with.
      for (D3DFORMAT depth : {D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D24FS8}) {
        if (!depthFormatFits(d3d, settings, depth)) continue;
        settings.pp.AutoDepthStencilFormat = depth;
        break;
      }
    }
  }

  // The exchange clears the flag whatever the device type, so only the run's first adjustment can
  // log this.
  if (firstAdjustment.exchange(false) && settings.DeviceType == D3DDEVTYPE_REF)
    orvix::kernel::LogInfo("D3DDevice Reference device used !!!\n");

  // Direct3D 9 allows multisampling only with the discard swap effect.
  settings.pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  settings.pp.PresentationInterval =
      verticalSync ? D3DPRESENT_INTERVAL_ONE : D3DPRESENT_INTERVAL_IMMEDIATE;
  const int64_t samples =
      std::min<int64_t>(antiAliasLevel.load(), GetRenderConfig()->maxMultisampleLevel);
  if (samples > 0) {
    settings.pp.MultiSampleType = D3DMULTISAMPLE_NONMASKABLE;
    // Quality levels count from 0: level 4 under a maximum of 8 gives quality 3. A level of 0 or
    // below turns multisampling off.
    settings.pp.MultiSampleQuality = static_cast<DWORD>(samples - 1);
  } else {
    settings.pp.MultiSampleType = D3DMULTISAMPLE_NONE;
    settings.pp.MultiSampleQuality = 0;
  }
  return true;
}

}  // namespace orvix::glrender
