// The settings search over the enumeration: optimal settings, the Preserve
// test, the ranking and the valid settings of the chosen combination.
#include "d3d_settings_search.h"

#include <algorithm>
#include <cstdlib>

namespace orvix::glrender {
namespace {

// Turns wanted device settings into ones the enumerated adapters can give. FindValidSettings first
// fills an ideal from the input and the defaults, then walks each adapter, device and combination,
// drops those that break a Preserve option and ranks the rest against the ideal. Only the winner
// goes to validSettings, which starts again from the input and takes each value from the
// combination, the input or a default, as the options say. The ideal thus steers the choice but is
// not itself returned. The helpers keep no state between calls, but they read the enumeration in
// place, so it must not be rebuilt during a search.
constexpr MatchType kIgnore = D3DDEVICESETTINGS_MATCH_IGNORE;
constexpr MatchType kPreserve = D3DDEVICESETTINGS_MATCH_PRESERVE;
constexpr MatchType kClosest = D3DDEVICESETTINGS_MATCH_CLOSEST;
// The flags that say where vertices are processed. Direct3D 9 wants exactly one of them at device
// creation, so validBehavior uses this mask to see whether one is still set.
constexpr DWORD kProcessingFlags = D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                   D3DCREATE_MIXED_VERTEXPROCESSING |
                                   D3DCREATE_SOFTWARE_VERTEXPROCESSING;

template <typename T>
bool listed(const std::vector<T>& list, T value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Follows deviceInfo without a null test, as the mode look-ups below do with adapterInfo, so a
// combination must be linked to its device and adapter before it gets here.
bool hasHardwareTnL(const DeviceCombo& combo) {
  return (combo.deviceInfo->Caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0;
}

// Without a Direct3D object the mode stays all zero, which makes its format D3DFMT_UNKNOWN.
D3DDISPLAYMODE desktopOf(const CD3DEnumeration& enumeration, UINT ordinal) {
  D3DDISPLAYMODE mode{};
  if (enumeration.direct3d() != nullptr)
    enumeration.direct3d()->GetAdapterDisplayMode(ordinal, &mode);
  return mode;
}

// A size counts only in the combination's own adapter format; the same size listed in another
// format does not help.
bool modeWith(const DeviceCombo& combo, UINT width, UINT height) {
  for (const D3DDISPLAYMODE& mode : combo.adapterInfo->displayModes)
    if (mode.Format == combo.AdapterFormat && mode.Width == width && mode.Height == height)
      return true;
  return false;
}

bool modeWithRate(const DeviceCombo& combo, UINT rate) {
  for (const D3DDISPLAYMODE& mode : combo.adapterInfo->displayModes)
    if (mode.Format == combo.AdapterFormat && mode.RefreshRate == rate) return true;
  return false;
}

// The type must match exactly, while the stored quality may exceed the one asked for. The two
// lists are read by one index and must stay the same length.
bool multiSampleWith(const DeviceCombo& combo, D3DMULTISAMPLE_TYPE type, DWORD quality) {
  for (size_t i = 0; i < combo.multiSampleTypes.size(); ++i)
    if (combo.multiSampleTypes[i] == type && combo.multiSampleQualities[i] >= quality) return true;
  return false;
}

// Equal formats score 1. Otherwise the score starts at 0.9 and loses 0.2 per bit of difference in
// channel width: 8 against 8 bits gives 0.9, 8 against 5 gives 0.3, and a difference of 5 or more
// is held at 0 so that it never lowers a ranking.
float formatCloseness(D3DFORMAT a, D3DFORMAT b) {
  if (a == b) return 1.0f;
  const int difference = std::abs(int(ColorChannelBits(a)) - int(ColorChannelBits(b)));
  return std::max(0.9f - 0.2f * difference, 0.0f);
}

// Builds the ideal that rank compares with. Preserve and Closest are treated alike here: both copy
// the input, and only Ignore brings in a default. Later defaults build on earlier fields, so the
// order matters: the window mode decides the size, the adapter format feeds the back buffer
// format, and that one feeds the depth format.
DeviceSettings optimalSettings(const CD3DEnumeration& enumeration, const DeviceSettings& in,
                               const MatchOptions& o) {
  DeviceSettings best;
  best.AdapterOrdinal = o.eAdapterOrdinal == kIgnore ? 0 : in.AdapterOrdinal;
  best.DeviceType = o.eDeviceType == kIgnore ? D3DDEVTYPE_HAL : in.DeviceType;
  best.pp.Windowed = o.eWindowed == kIgnore ? TRUE : in.pp.Windowed;
  best.AdapterFormat = o.eAdapterFormat == kIgnore ? D3DFMT_A8R8G8B8 : in.AdapterFormat;
  best.BehaviorFlags =
      o.eVertexProcessing == kIgnore ? D3DCREATE_HARDWARE_VERTEXPROCESSING : in.BehaviorFlags;
  if (o.eResolution == kIgnore) {
    const D3DDISPLAYMODE desktop = desktopOf(enumeration, best.AdapterOrdinal);
    best.pp.BackBufferWidth = best.pp.Windowed ? 640 : desktop.Width;
    best.pp.BackBufferHeight = best.pp.Windowed ? 480 : desktop.Height;
  } else {
    best.pp.BackBufferWidth = in.pp.BackBufferWidth;
    best.pp.BackBufferHeight = in.pp.BackBufferHeight;
  }
  best.pp.BackBufferFormat =
      o.eBackBufferFormat == kIgnore ? best.AdapterFormat : in.pp.BackBufferFormat;
  best.pp.BackBufferCount = o.eBackBufferCount == kIgnore ? 2 : in.pp.BackBufferCount;
  best.pp.MultiSampleType = o.eMultiSample == kIgnore ? D3DMULTISAMPLE_NONE : in.pp.MultiSampleType;
  best.pp.MultiSampleQuality = o.eMultiSample == kIgnore ? 0 : in.pp.MultiSampleQuality;
  best.pp.SwapEffect = o.eSwapEffect == kIgnore ? D3DSWAPEFFECT_DISCARD : in.pp.SwapEffect;
  // One format value carries both depth and stencil bits, so asking for either of them takes the
  // whole input format. With both ignored, 8 or more bits per channel lead to D32 and fewer to
  // D16.
  if (o.eDepthFormat != kIgnore || o.eStencilFormat != kIgnore)
    best.pp.AutoDepthStencilFormat = in.pp.AutoDepthStencilFormat;
  else
    best.pp.AutoDepthStencilFormat =
        ColorChannelBits(best.pp.BackBufferFormat) < 8 ? D3DFMT_D16 : D3DFMT_D32;
  best.pp.Flags = o.ePresentFlags == kIgnore ? D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL : in.pp.Flags;
  best.pp.FullScreen_RefreshRateInHz =
      o.eRefreshRate == kIgnore ? 0 : in.pp.FullScreen_RefreshRateInHz;
  best.pp.PresentationInterval =
      o.ePresentInterval == kIgnore ? D3DPRESENT_INTERVAL_DEFAULT : in.pp.PresentationInterval;
  return best;
}

// Rejects a combination that cannot give a value marked Preserve; Ignore and Closest never reject.
// Back buffer count, swap effect and present flags are not tested, since a combination lists no
// choices for them; validSettings copies them from the input instead.
bool passesPreserve(const DeviceCombo& combo, const DeviceSettings& in, const MatchOptions& o) {
  if (o.eAdapterOrdinal == kPreserve && combo.AdapterOrdinal != in.AdapterOrdinal) return false;
  if (o.eDeviceType == kPreserve && combo.DeviceType != in.DeviceType) return false;
  if (o.eWindowed == kPreserve && combo.Windowed != (in.pp.Windowed != 0)) return false;
  if (o.eAdapterFormat == kPreserve && combo.AdapterFormat != in.AdapterFormat) return false;
  // Only a request for hardware processing can fail here. Input with just the software flag passes
  // on every device.
  if (o.eVertexProcessing == kPreserve &&
      (in.BehaviorFlags & D3DCREATE_HARDWARE_VERTEXPROCESSING) && !hasHardwareTnL(combo))
    return false;
  if (o.eResolution == kPreserve && !modeWith(combo, in.pp.BackBufferWidth, in.pp.BackBufferHeight))
    return false;
  if (o.eBackBufferFormat == kPreserve && combo.BackBufferFormat != in.pp.BackBufferFormat)
    return false;
  if (o.eMultiSample == kPreserve &&
      !multiSampleWith(combo, in.pp.MultiSampleType, in.pp.MultiSampleQuality))
    return false;
  // An input without a depth format skips the depth and stencil tests altogether, even when those
  // options say Preserve.
  const D3DFORMAT depth = in.pp.AutoDepthStencilFormat;
  if (depth != D3DFMT_UNKNOWN) {
    // With both options on Preserve the exact format must be listed. With one of them, equal bits
    // are enough: if only depth is preserved, another format with the same depth bits and a
    // different stencil passes.
    const bool both = o.eDepthFormat == kPreserve && o.eStencilFormat == kPreserve;
    if (both && !listed(combo.depthStencilFormats, depth)) return false;
    auto anyWith = [&](UINT (*bits)(D3DFORMAT)) {
      for (D3DFORMAT f : combo.depthStencilFormats)
        if (bits(f) == bits(depth)) return true;
      return false;
    };
    if (o.eDepthFormat == kPreserve && !anyWith(DepthBits)) return false;
    if (o.eStencilFormat == kPreserve && !anyWith(StencilBits)) return false;
  }
  if (o.eRefreshRate == kPreserve && !modeWithRate(combo, in.pp.FullScreen_RefreshRateInHz))
    return false;
  if (o.ePresentInterval == kPreserve &&
      !listed(combo.presentIntervals, in.pp.PresentationInterval))
    return false;
  return true;
}

// The weights form tiers. Everything below the window mode adds up to at most 8.4, so a match of
// the window mode (10) outweighs all of it, the device type (100) outweighs that sum, and the
// adapter (1000) outweighs the lot. A new criterion must keep the small scores together below 10,
// or it starts to override the window mode.
float rank(const DeviceCombo& combo, const DeviceSettings& best, const D3DDISPLAYMODE& desktop) {
  float ranking = 0.0f;
  if (combo.AdapterOrdinal == best.AdapterOrdinal) ranking += 1000.0f;
  if (combo.DeviceType == best.DeviceType) ranking += 100.0f;
  if (combo.DeviceType == D3DDEVTYPE_HAL) ranking += 0.1f;
  if (combo.Windowed == (best.pp.Windowed != 0)) ranking += 10.0f;
  ranking += formatCloseness(combo.AdapterFormat, best.AdapterFormat);
  // Full-screen combinations get a small bonus for keeping the desktop's format. Windowed ones
  // need none, because FindValidSettings has already dropped those whose format differs from the
  // desktop's.
  if (!combo.Windowed) {
    const bool lowDesktop = ColorChannelBits(desktop.Format) < 8;
    if (combo.AdapterFormat == desktop.Format ||
        (lowDesktop && combo.AdapterFormat == D3DFMT_X8R8G8B8))
      ranking += 0.1f;
  }
  const bool wantsHardware = (best.BehaviorFlags & (D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                                    D3DCREATE_MIXED_VERTEXPROCESSING)) != 0;
  // Hardware transform is worth a full point when the ideal asks for hardware or mixed processing,
  // and otherwise just breaks ties.
  if (hasHardwareTnL(combo)) ranking += wantsHardware ? 1.1f : 0.1f;
  if (modeWith(combo, best.pp.BackBufferWidth, best.pp.BackBufferHeight)) ranking += 1.0f;
  ranking += formatCloseness(combo.BackBufferFormat, best.pp.BackBufferFormat);
  if (combo.BackBufferFormat == combo.AdapterFormat) ranking += 0.1f;
  if (multiSampleWith(combo, best.pp.MultiSampleType, best.pp.MultiSampleQuality)) ranking += 1.0f;
  if (listed(combo.depthStencilFormats, best.pp.AutoDepthStencilFormat)) ranking += 1.0f;
  if (modeWithRate(combo, best.pp.FullScreen_RefreshRateInHz)) ranking += 1.0f;
  if (listed(combo.presentIntervals, best.pp.PresentationInterval)) ranking += 1.0f;
  return ranking;
}

// Preserve hands back the input flags whole. Ignore drops them all and returns the single flag
// that fits the device. Closest starts from the input and changes only the processing flags.
DWORD validBehavior(const DeviceCombo& combo, const DeviceSettings& in, const MatchOptions& o) {
  const bool tnl = hasHardwareTnL(combo);
  if (o.eVertexProcessing == kPreserve) return in.BehaviorFlags;
  if (o.eVertexProcessing == kIgnore)
    return tnl ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  DWORD flags = in.BehaviorFlags;
  // A device without hardware transform cannot do hardware or mixed processing, so both flags give
  // way to software.
  if (!tnl && (flags & (D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING))) {
    flags &= ~(D3DCREATE_HARDWARE_VERTEXPROCESSING | D3DCREATE_MIXED_VERTEXPROCESSING);
    flags |= D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  }
  if ((flags & kProcessingFlags) == 0)
    flags |= tnl ? D3DCREATE_HARDWARE_VERTEXPROCESSING : D3DCREATE_SOFTWARE_VERTEXPROCESSING;
  return flags;
}

// A preserved size is copied without a search, because passesPreserve has already found a mode for
// it. Otherwise the wanted size is the input, 640 by 480 for a window, or the desktop's size.
void validResolution(const DeviceCombo& combo, const DeviceSettings& in, const MatchOptions& o,
                     const D3DDISPLAYMODE& desktop, D3DPRESENT_PARAMETERS& pp) {
  if (o.eResolution == kPreserve) {
    pp.BackBufferWidth = in.pp.BackBufferWidth;
    pp.BackBufferHeight = in.pp.BackBufferHeight;
    return;
  }
  UINT width, height;
  if (o.eResolution == kClosest) {
    width = in.pp.BackBufferWidth, height = in.pp.BackBufferHeight;
  } else if (combo.Windowed) {
    width = 640, height = 480;
  } else {
    width = desktop.Width, height = desktop.Height;
  }
  pp.BackBufferWidth = width;
  pp.BackBufferHeight = height;
  // A window may have any size, so the wanted one stands; full screen must use a listed mode.
  if (combo.Windowed) return;
  int bestRanking = 100000;
  for (const D3DDISPLAYMODE& mode : combo.adapterInfo->displayModes) {
    if (mode.Format != combo.AdapterFormat) continue;
    // The distance is the sum of both differences. For 1000 by 700, the mode 800 by 600 costs 200
    // + 100 = 300 and 1024 by 768 costs 24 + 68 = 92, so the latter wins. The casts to int keep
    // the unsigned subtraction from wrapping. If no mode has the format, the wanted size remains.
    const int ranking =
        std::abs(int(mode.Width) - int(width)) + std::abs(int(mode.Height) - int(height));
    if (ranking < bestRanking) {
      bestRanking = ranking;
      pp.BackBufferWidth = mode.Width;
      pp.BackBufferHeight = mode.Height;
      if (ranking == 0) break;
    }
  }
}

void validMultiSample(const DeviceCombo& combo, const DeviceSettings& in, const MatchOptions& o,
                      D3DPRESENT_PARAMETERS& pp) {
  pp.MultiSampleType = D3DMULTISAMPLE_NONE;
  pp.MultiSampleQuality = 0;
  // Direct3D 9 multisamples only with the discard swap effect, so for any other input effect the
  // "none" set above stands. It also stands when the option is Ignore.
  if (in.pp.SwapEffect != D3DSWAPEFFECT_DISCARD) return;
  if (o.eMultiSample == kPreserve) {
    pp.MultiSampleType = in.pp.MultiSampleType;
    pp.MultiSampleQuality = in.pp.MultiSampleQuality;
  } else if (o.eMultiSample == kClosest) {
    int bestDistance = 100000;
    for (size_t i = 0; i < combo.multiSampleTypes.size(); ++i) {
      const int distance = std::abs(int(combo.multiSampleTypes[i]) - int(in.pp.MultiSampleType));
      if (distance < bestDistance) {
        bestDistance = distance;
        pp.MultiSampleType = combo.multiSampleTypes[i];
        // The stored quality less one is the ceiling: with 4 stored, a request for 7 becomes 3 and
        // a request for 2 stays 2.
        pp.MultiSampleQuality =
            std::min<DWORD>(combo.multiSampleQualities[i] - 1, in.pp.MultiSampleQuality);
      }
    }
  }
}

// Gives every listed format a penalty and keeps the lowest, the earlier one on a tie. An empty
// list leaves automatic depth-stencil switched off.
void validDepthStencil(const DeviceCombo& combo, const DeviceSettings& in, const MatchOptions& o,
                       D3DPRESENT_PARAMETERS& pp) {
  const D3DFORMAT wanted = in.pp.AutoDepthStencilFormat;
  const UINT colorBits = ColorChannelBits(combo.BackBufferFormat);
  UINT bestPenalty = 100000;
  pp.EnableAutoDepthStencil = FALSE;
  pp.AutoDepthStencilFormat = D3DFMT_UNKNOWN;
  for (D3DFORMAT format : combo.depthStencilFormats) {
    const int depth = int(DepthBits(format)), stencil = int(StencilBits(format));
    // A missed Preserve costs 10000, more than differences in bits can add up to, yet still below
    // the starting 100000. Ignored depth aims at four times the channel bits, and ignored stencil
    // prefers none: for 8-bit channels the target is 32, so 24 depth bits without stencil cost 8
    // and 16 bits cost 16.
    UINT penalty = 0;
    if (o.eDepthFormat == kPreserve)
      penalty += depth != int(DepthBits(wanted)) ? 10000 : 0;
    else if (o.eDepthFormat == kClosest)
      penalty += std::abs(depth - int(DepthBits(wanted)));
    else
      penalty += std::abs(depth - int(4 * colorBits));
    if (o.eStencilFormat == kPreserve)
      penalty += stencil != int(StencilBits(wanted)) ? 10000 : 0;
    else if (o.eStencilFormat == kClosest)
      penalty += std::abs(stencil - int(StencilBits(wanted)));
    else
      penalty += stencil;
    if (penalty < bestPenalty) {
      bestPenalty = penalty;
      pp.EnableAutoDepthStencil = TRUE;
      pp.AutoDepthStencilFormat = format;
    }
  }
}

// Looks only at modes of the size already in pp, so validResolution must have run. A window gets
// 0, as Direct3D 9 demands. For a target of 75 and modes at 60 and 85, the distances 15 and 10
// select 85; without a matching mode the result is 0.
UINT validRefreshRate(const DeviceCombo& combo, const DeviceSettings& in, const MatchOptions& o,
                      const D3DDISPLAYMODE& desktop, const D3DPRESENT_PARAMETERS& pp) {
  if (combo.Windowed) return 0;
  if (o.eRefreshRate == kPreserve) return in.pp.FullScreen_RefreshRateInHz;
  const UINT target =
      o.eRefreshRate == kClosest ? in.pp.FullScreen_RefreshRateInHz : desktop.RefreshRate;
  if (target == 0) return 0;
  UINT chosen = 0;
  int bestDistance = 100000;
  for (const D3DDISPLAYMODE& mode : combo.adapterInfo->displayModes) {
    if (mode.Format != combo.AdapterFormat || mode.Width != pp.BackBufferWidth ||
        mode.Height != pp.BackBufferHeight)
      continue;
    const int distance = std::abs(int(mode.RefreshRate) - int(target));
    if (distance < bestDistance) {
      bestDistance = distance;
      chosen = mode.RefreshRate;
      if (distance == 0) break;
    }
  }
  return chosen;
}

// The order of the steps counts: the size must be set before the refresh rate is looked up, and
// the depth format before the present flags are chosen.
DeviceSettings validSettings(const DeviceCombo& combo, const DeviceSettings& in,
                             const MatchOptions& o, const D3DDISPLAYMODE& desktop, HWND window) {
  DeviceSettings valid;
  valid.AdapterOrdinal = combo.AdapterOrdinal;
  valid.DeviceType = combo.DeviceType;
  valid.AdapterFormat = combo.AdapterFormat;
  valid.BehaviorFlags = validBehavior(combo, in, o);
  D3DPRESENT_PARAMETERS& pp = valid.pp;
  pp.Windowed = combo.Windowed ? TRUE : FALSE;
  validResolution(combo, in, o, desktop, pp);
  pp.BackBufferFormat = combo.BackBufferFormat;
  // Closest holds the count between 1 and 3, so 0 becomes 1 and 5 becomes 3.
  if (o.eBackBufferCount == kPreserve)
    pp.BackBufferCount = in.pp.BackBufferCount;
  else if (o.eBackBufferCount == kClosest)
    pp.BackBufferCount = std::clamp<UINT>(in.pp.BackBufferCount, 1, 3);
  else
    pp.BackBufferCount = 2;
  validMultiSample(combo, in, o, pp);
  if (o.eSwapEffect == kPreserve)
    pp.SwapEffect = in.pp.SwapEffect;
  else if (o.eSwapEffect == kClosest)
    pp.SwapEffect = in.pp.SwapEffect == D3DSWAPEFFECT_DISCARD ||
                            in.pp.SwapEffect == D3DSWAPEFFECT_FLIP ||
                            in.pp.SwapEffect == D3DSWAPEFFECT_COPY
                        ? in.pp.SwapEffect
                        : D3DSWAPEFFECT_DISCARD;
  else
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  validDepthStencil(combo, in, o, pp);
  // The discard flag concerns the automatic depth-stencil buffer, so it is offered only when
  // validDepthStencil has switched that on.
  const DWORD discard = pp.EnableAutoDepthStencil ? D3DPRESENTFLAG_DISCARD_DEPTHSTENCIL : 0;
  if (o.ePresentFlags == kPreserve)
    pp.Flags = in.pp.Flags;
  else if (o.ePresentFlags == kClosest)
    pp.Flags = in.pp.Flags | discard;
  else
    pp.Flags = discard;
  pp.FullScreen_RefreshRateInHz = validRefreshRate(combo, in, o, desktop, pp);
  // Closest has no notion of a near interval here: the input is kept if the combination lists it,
  // and otherwise the default is used.
  if (o.ePresentInterval == kPreserve)
    pp.PresentationInterval = in.pp.PresentationInterval;
  else if (o.ePresentInterval == kClosest &&
           listed(combo.presentIntervals, in.pp.PresentationInterval))
    pp.PresentationInterval = in.pp.PresentationInterval;
  else
    pp.PresentationInterval = D3DPRESENT_INTERVAL_DEFAULT;
  pp.hDeviceWindow = window;
  return valid;
}

}  // namespace

// Writes to out only on success, and only after the settings are complete, so a failed search
// leaves the caller's structure as it was.
HRESULT FindValidSettings(const CD3DEnumeration& enumeration, HWND window, DeviceSettings* out,
                          const DeviceSettings& in, const MatchOptions* options) {
  if (out == nullptr) return 1;
  const MatchOptions o = options != nullptr ? *options : MatchOptions{};
  const DeviceSettings best = optimalSettings(enumeration, in, o);
  // Rankings are never negative, so the first combination that passes beats this start value.
  float bestRanking = -1.0f;
  const DeviceCombo* chosen = nullptr;
  D3DDISPLAYMODE chosenDesktop{};
  for (const AdapterInfo& adapter : enumeration.adapters()) {
    const D3DDISPLAYMODE desktop = desktopOf(enumeration, adapter.AdapterOrdinal);
    for (const DeviceInfo& device : adapter.deviceInfos) {
      for (const DeviceCombo& combo : device.deviceCombos) {
        // A window shares the desktop's display mode, so its adapter format must be the one the
        // desktop has now.
        if (combo.Windowed && combo.AdapterFormat != desktop.Format) continue;
        if (!passesPreserve(combo, in, o)) continue;
        const float ranking = rank(combo, best, desktop);
        // The desktop is stored with the winner because each adapter has its own, and
        // validSettings needs the one that belongs to the chosen adapter.
        if (ranking > bestRanking) {
          bestRanking = ranking;
          chosen = &combo;
          chosenDesktop = desktop;
        }
      }
    }
  }
  if (chosen == nullptr) return kD3DAppErrNoCompatibleDevices;
  *out = validSettings(*chosen, in, o, chosenDesktop, window);
  return 0;
}

}  // namespace orvix::glrender
