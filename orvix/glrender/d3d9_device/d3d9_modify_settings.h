#pragma once
// The render device's adjustment of device settings before every device
// change: behaviour flags, the automatic depth-stencil format, swap effect,
// presentation interval and multisampling; with the process-wide vertical
// sync switch and anti-alias level that the scene graph's script interface
// sets.
#include "d3d_enumeration.h"
#include "orvix/glrender/presentation_settings.h"

namespace orvix::glrender {

// Adjusts the settings for the device's capabilities; always true. Reads
// the configuration integer "GFXDebug" (software vertex processing when
// non-zero) and RenderConfig's maxMultisampleLevel.
bool ModifyD3D9DeviceSettings(IDirect3D9* d3d, DeviceSettings& settings, const D3DCAPS9& caps);

}  // namespace orvix::glrender
