#pragma once
// The process-wide presentation settings that scripts change: the vertical
// sync switch and the anti-alias level. A device reads them when it builds
// (or resets) its presentation.
#include <cstdint>

namespace orvix::glrender {

void SetD3D9VerticalSync(bool on);
bool GetD3D9VerticalSync();
void SetD3D9AntiAliasLevel(int32_t level);
int32_t GetD3D9AntiAliasLevel();

}  // namespace orvix::glrender
