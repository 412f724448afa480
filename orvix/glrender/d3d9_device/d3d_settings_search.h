#pragma once
// The settings search: from wanted settings and how each field may be
// matched, rank every enumerated combination and build complete, valid
// settings from the best one (the first of equal rankings wins).
#include "d3d_enumeration.h"

namespace orvix::glrender {

enum MatchType : uint32_t {
  D3DDEVICESETTINGS_MATCH_IGNORE = 0,    // the input value does not matter
  D3DDEVICESETTINGS_MATCH_PRESERVE = 1,  // the result equals the input
  D3DDEVICESETTINGS_MATCH_CLOSEST = 2,   // the supported value nearest the input
};

struct MatchOptions {
  MatchType eAdapterOrdinal = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eDeviceType = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eWindowed = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eAdapterFormat = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eVertexProcessing = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eResolution = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eBackBufferFormat = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eBackBufferCount = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eMultiSample = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eSwapEffect = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eDepthFormat = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eStencilFormat = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType ePresentFlags = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType eRefreshRate = D3DDEVICESETTINGS_MATCH_IGNORE;
  MatchType ePresentInterval = D3DDEVICESETTINGS_MATCH_IGNORE;
};

// The failure code of a search that finds nothing: no compatible devices.
constexpr HRESULT kD3DAppErrNoCompatibleDevices = static_cast<HRESULT>(0x80040902u);

// 0 with complete settings in out; 1 for a null out; 0x80040902 when no
// adapter or combination passes. options null counts as all Ignore; window
// becomes the settings' device window.
HRESULT FindValidSettings(const CD3DEnumeration& enumeration, HWND window, DeviceSettings* out,
                          const DeviceSettings& in, const MatchOptions* options);

}  // namespace orvix::glrender
