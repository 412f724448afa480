// The Direct3D 9 adapter enumeration.
#include "d3d_enumeration.h"

#include <strings.h>
#include <algorithm>
#include <cstdio>
#include <tuple>

#include "orvix/kernel/logger.h"

namespace orvix::glrender {
namespace {

// Builds a tree of what the machine can do: adapters, their device types, and for each device the
// workable combinations of formats and windowed state with their depth, multisample and interval
// choices. Enumerate collects the display modes and formats of an adapter, EnumerateDevices probes
// the device types, and EnumerateCombos tests these arrays against each other. Branches that end
// up empty are dropped. LinkCombos runs last to set the pointers back up the tree, and the Get
// methods then search the finished result.
const D3DFORMAT kAdapterFormats[] = {D3DFMT_X8R8G8B8, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5,
                                     D3DFMT_A2R10G10B10};
const D3DFORMAT kBackBufferFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_A2R10G10B10,
                                        D3DFMT_R5G6B5,   D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5};
const D3DDEVTYPE kDeviceTypes[] = {D3DDEVTYPE_HAL, D3DDEVTYPE_SW, D3DDEVTYPE_REF};

template <typename T>
bool contains(const std::vector<T>& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Gives the width of the narrowest colour channel and ignores alpha: R5G6B5 gives 5 although green
// has 6, and R3G3B2 gives 2. A format not listed gives 0.
UINT ColorChannelBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_R8G8B8:
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8: return 8;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: return 5;
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4: return 4;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8R3G3B2: return 2;
    case D3DFMT_A2B10G10R10:
    case D3DFMT_A2R10G10B10: return 10;
    case D3DFMT_A16B16G16R16: return 16;
    default: return 0;
  }
}

// Counts depth bits alone, without stencil or unused bits, so D24S8 and D24X8 both give 24. A
// format not listed gives 0.
UINT DepthBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE: return 16;
    case D3DFMT_D32:
    case D3DFMT_D32F_LOCKABLE: return 32;
    case D3DFMT_D15S1: return 15;
    case D3DFMT_D24X8:
    case D3DFMT_D24S8:
    case D3DFMT_D24X4S4:
    case D3DFMT_D24FS8: return 24;
    default: return 0;
  }
}

// A depth format without stencil, such as D24X8, falls to the default and gives 0.
UINT StencilBits(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_D15S1: return 1;
    case D3DFMT_D24S8:
    case D3DFMT_D24FS8: return 8;
    case D3DFMT_D24X4S4: return 4;
    default: return 0;
  }
}

CD3DEnumeration::CD3DEnumeration() {
  depthStencilCandidates = {D3DFMT_D16,   D3DFMT_D15S1,   D3DFMT_D24X8,
                            D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D32};
  multiSampleCandidates = {D3DMULTISAMPLE_NONE, D3DMULTISAMPLE_NONMASKABLE};
  // The enumeration values for 2 to 16 samples equal the sample counts, which makes the cast
  // valid.
  for (uint32_t samples = 2; samples <= 16; ++samples)
    multiSampleCandidates.push_back(static_cast<D3DMULTISAMPLE_TYPE>(samples));
  presentIntervalCandidates = {D3DPRESENT_INTERVAL_IMMEDIATE, D3DPRESENT_INTERVAL_DEFAULT,
                               D3DPRESENT_INTERVAL_ONE,       D3DPRESENT_INTERVAL_TWO,
                               D3DPRESENT_INTERVAL_THREE,     D3DPRESENT_INTERVAL_FOUR};
}

HRESULT CD3DEnumeration::Enumerate(IDirect3D9* d3d, D3DDeviceAcceptance* acceptance, HWND window) {
  // The result 1 passes the SUCCEEDED macro, so callers have to compare with S_OK. An earlier
  // enumeration stays in place in this case.
  if (d3d == nullptr) return 1;
  d3d_ = d3d;
  acceptance_ = acceptance;
  window_ = window;
  // Pointers handed out by the Get methods after an earlier run end here.
  adapters_.clear();
  const UINT count = d3d->GetAdapterCount();
  for (UINT ordinal = 0; ordinal < count; ++ordinal) {
    AdapterInfo adapter;
    adapter.AdapterOrdinal = ordinal;
    d3d->GetAdapterIdentifier(ordinal, 0, &adapter.AdapterIdentifier);
    std::vector<D3DFORMAT> formats;
    for (D3DFORMAT format : kAdapterFormats) {
      const UINT modes = d3d->GetAdapterModeCount(ordinal, format);
      for (UINT index = 0; index < modes; ++index) {
        D3DDISPLAYMODE mode{};
        if (FAILED(d3d->EnumAdapterModes(ordinal, format, index, &mode))) continue;
        // The limits are inclusive; a mode equal to a minimum or maximum is kept.
        if (mode.Width < minWidth || mode.Width > maxWidth || mode.Height < minHeight ||
            mode.Height > maxHeight || mode.RefreshRate < minRefresh ||
            mode.RefreshRate > maxRefresh)
          continue;
        adapter.displayModes.push_back(mode);
        if (!contains(formats, mode.Format)) formats.push_back(mode.Format);
      }
    }
    D3DDISPLAYMODE desktop{};
    d3d->GetAdapterDisplayMode(ordinal, &desktop);
    // The desktop format is added even when none of its modes passed the limits, so windowed
    // combinations can still be tried with it.
    if (!contains(formats, desktop.Format)) formats.push_back(desktop.Format);
    // Sorted by width, then height, format and refresh rate, so modes that differ only in refresh
    // rate lie side by side.
    std::sort(adapter.displayModes.begin(), adapter.displayModes.end(),
              [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
                return std::tie(a.Width, a.Height, a.Format, a.RefreshRate) <
                       std::tie(b.Width, b.Height, b.Format, b.RefreshRate);
              });
    // A dropped adapter leaves a gap between position and ordinal: if adapter 0 has no usable
    // device, the first element carries ordinal 1. With no window every adapter is dropped here,
    // and Enumerate still returns S_OK with an empty list.
    if (EnumerateDevices(adapter, formats) != S_OK || adapter.deviceInfos.empty()) continue;
    adapters_.push_back(std::move(adapter));
  }
  // Equal descriptions (in any letter case) make every one carry its ordinal.
  bool equalPair = false;
  for (size_t i = 0; i < adapters_.size(); ++i)
    for (size_t j = i + 1; j < adapters_.size(); ++j)
      equalPair = equalPair || strcasecmp(adapters_[i].AdapterIdentifier.Description,
                                          adapters_[j].AdapterIdentifier.Description) == 0;
  for (AdapterInfo& adapter : adapters_) {
    // Longer text is cut to fit. The limit of 100 characters on the description leaves room for
    // the ordinal suffix.
    char text[256];
    if (equalPair)
      std::snprintf(text, sizeof text, "%.100s (#%u)", adapter.AdapterIdentifier.Description,
                    adapter.AdapterOrdinal);
    else
      std::snprintf(text, sizeof text, "%s", adapter.AdapterIdentifier.Description);
    adapter.szUniqueDescription = text;
  }
  // Has to wait until the adapter list is complete: growing the vector or moving an adapter into
  // it changes the addresses that the combos store.
  LinkCombos();
  return S_OK;
}

HRESULT CD3DEnumeration::EnumerateDevices(AdapterInfo& adapter,
                                          const std::vector<D3DFORMAT>& adapterFormats) {
  if (window_ == 0) {
    orvix::kernel::LogInfo("[CD3DEnumeration::EnumerateDevices] hWnd is NULL");
    return 1;
  }
  for (D3DDEVTYPE type : kDeviceTypes) {
    DeviceInfo device;
    device.AdapterOrdinal = adapter.AdapterOrdinal;
    device.DevType = type;
    // A device type the adapter does not support is skipped, not treated as an error.
    if (FAILED(d3d_->GetDeviceCaps(adapter.AdapterOrdinal, type, &device.Caps))) continue;
    if (type != D3DDEVTYPE_HAL) {
      // Only a device that can be made counts.
      D3DDISPLAYMODE primary{};
      d3d_->GetAdapterDisplayMode(0, &primary);
      // A windowed back buffer of one pixel is enough to learn whether creation works, and the
      // test device is released at once.
      D3DPRESENT_PARAMETERS pp{};
      pp.BackBufferWidth = 1;
      pp.BackBufferHeight = 1;
      pp.BackBufferFormat = primary.Format;
      pp.BackBufferCount = 1;
      pp.SwapEffect = D3DSWAPEFFECT_COPY;
      pp.hDeviceWindow = window_;
      pp.Windowed = TRUE;
      IDirect3DDevice9* test = nullptr;
      if (FAILED(d3d_->CreateDevice(adapter.AdapterOrdinal, type, window_,
                                    D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_FPU_PRESERVE,
                                    &pp, &test)))
        continue;
      test->Release();
    }
    EnumerateCombos(adapter, device, adapterFormats);
    // The device is moved only after its combos are filled in; one without combos is left out.
    if (!device.deviceCombos.empty()) adapter.deviceInfos.push_back(std::move(device));
  }
  return S_OK;
}

// Tries each adapter format with each back buffer format, full screen and windowed. The cheap
// refusals come first, and a combo is stored only once its lists are complete.
void CD3DEnumeration::EnumerateCombos(const AdapterInfo& adapter, DeviceInfo& device,
                                      const std::vector<D3DFORMAT>& adapterFormats) {
  const UINT ordinal = adapter.AdapterOrdinal;
  const D3DDEVTYPE type = device.DevType;
  for (D3DFORMAT adapterFormat : adapterFormats) {
    for (D3DFORMAT backBuffer : kBackBufferFormats) {
      for (bool windowed : {false, true}) {
        // Full screen needs a display mode to switch to, so an adapter with none left after the
        // limits gets windowed combos only.
        if (!windowed && adapter.displayModes.empty()) continue;
        if (FAILED(d3d_->CheckDeviceType(ordinal, type, adapterFormat, backBuffer, windowed)))
          continue;
        if (requirePostPixelShaderBlending &&
            FAILED(d3d_->CheckDeviceFormat(ordinal, type, adapterFormat,
                                           D3DUSAGE_QUERY_POSTPIXELSHADER_BLENDING,
                                           D3DRTYPE_TEXTURE, backBuffer)))
          continue;
        // Without an acceptance object no combination is refused at this point.
        if (acceptance_ != nullptr &&
            !acceptance_->IsDeviceAcceptable(device.Caps, adapterFormat, backBuffer, windowed))
          continue;
        DeviceCombo combo;
        combo.AdapterOrdinal = ordinal;
        combo.DeviceType = type;
        combo.AdapterFormat = adapterFormat;
        combo.BackBufferFormat = backBuffer;
        combo.Windowed = windowed;
        // A depth format must be usable on the adapter and also match this back buffer. The list
        // may stay empty; that alone does not drop the combo.
        for (D3DFORMAT depth : depthStencilCandidates) {
          if (SUCCEEDED(d3d_->CheckDeviceFormat(ordinal, type, adapterFormat, D3DUSAGE_DEPTHSTENCIL,
                                                D3DRTYPE_SURFACE, depth)) &&
              SUCCEEDED(
                  d3d_->CheckDepthStencilMatch(ordinal, type, adapterFormat, backBuffer, depth)))
            combo.depthStencilFormats.push_back(depth);
        }
        for (D3DMULTISAMPLE_TYPE samples : multiSampleCandidates) {
          DWORD qualities = 0;
          if (FAILED(d3d_->CheckDeviceMultiSampleType(ordinal, type, backBuffer, windowed, samples,
                                                      &qualities)))
            continue;
          combo.multiSampleTypes.push_back(samples);
          // This list runs parallel to multiSampleTypes, so both must grow together. It holds a
          // count of levels, not the highest level: with 8 reported and a maximum quality of 3, 4
          // is stored, for qualities 0 to 3.
          combo.multiSampleQualities.push_back(
              std::min<DWORD>(qualities, maxMultiSampleQuality + 1));
        }
        if (combo.multiSampleTypes.empty()) continue;
        // Pairs the device refuses are recorded, not removed, because each half may still work
        // with another partner. Whoever picks a depth format and a sample type has to check this
        // list.
        for (D3DFORMAT depth : combo.depthStencilFormats)
          for (D3DMULTISAMPLE_TYPE samples : combo.multiSampleTypes)
            if (FAILED(d3d_->CheckDeviceMultiSampleType(ordinal, type, depth, windowed, samples,
                                                        nullptr)))
              combo.conflicts.push_back({depth, samples});
        for (UINT interval : presentIntervalCandidates) {
          const bool slow = interval == D3DPRESENT_INTERVAL_TWO ||
                            interval == D3DPRESENT_INTERVAL_THREE ||
                            interval == D3DPRESENT_INTERVAL_FOUR;
          // Intervals of two or more refreshes are offered for full screen only.
          if (windowed && slow) continue;
          // The default interval has the value 0, so the capability test could never let it
          // through; it needs its own condition.
          if (interval == D3DPRESENT_INTERVAL_DEFAULT ||
              (device.Caps.PresentationIntervals & interval))
            combo.presentIntervals.push_back(interval);
        }
        device.deviceCombos.push_back(std::move(combo));
      }
    }
  }
}

void CD3DEnumeration::LinkCombos() {
  for (AdapterInfo& adapter : adapters_)
    for (DeviceInfo& device : adapter.deviceInfos)
      for (DeviceCombo& combo : device.deviceCombos) {
        combo.adapterInfo = &adapter;
        combo.deviceInfo = &device;
      }
}

// Searches by ordinal instead of indexing, since dropped adapters shift positions. The pointer
// leads into the enumeration's own list and lasts until the next Enumerate that clears it.
const AdapterInfo* CD3DEnumeration::GetAdapterInfo(UINT ordinal) const {
  for (const AdapterInfo& adapter : adapters_)
    if (adapter.AdapterOrdinal == ordinal) return &adapter;
  return nullptr;
}

const DeviceInfo* CD3DEnumeration::GetDeviceInfo(UINT ordinal, D3DDEVTYPE type) const {
  const AdapterInfo* adapter = GetAdapterInfo(ordinal);
  // An unknown adapter gives null, as does a device type that was dropped during enumeration.
  if (adapter == nullptr) return nullptr;
  for (const DeviceInfo& device : adapter->deviceInfos)
    if (device.DevType == type) return &device;
  return nullptr;
}

// All five values must match exactly; no nearest combination is looked for, and null means this
// one was not found usable.
const DeviceCombo* CD3DEnumeration::GetDeviceCombo(UINT ordinal, D3DDEVTYPE type,
                                                   D3DFORMAT adapterFormat,
                                                   D3DFORMAT backBufferFormat,
                                                   bool windowed) const {
  const DeviceInfo* device = GetDeviceInfo(ordinal, type);
  if (device == nullptr) return nullptr;
  for (const DeviceCombo& combo : device->deviceCombos)
    if (combo.AdapterFormat == adapterFormat && combo.BackBufferFormat == backBufferFormat &&
        combo.Windowed == windowed)
      return &combo;
  return nullptr;
}

}  // namespace orvix::glrender
