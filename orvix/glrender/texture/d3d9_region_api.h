#pragma once
// The region copy's entry points over Direct3D 9 textures (the textures
// are passed as IDirect3DTexture9*), with the device's presenting flag and
// the kernel clock for the lock retry.
#include "orvix/basic/region_copy_d3d9.h"

namespace orvix::glrender {

orvix::basic::D3D9RegionApi D3D9TextureRegionApi();

}  // namespace orvix::glrender
