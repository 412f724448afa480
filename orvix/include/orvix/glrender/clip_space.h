#pragma once
// Pixel positions of the render target as clip-space coordinates, for
// drawing in screen space.

namespace orvix::glrender {

// out[0] = 2x / width - 1 and out[1] = 1 - 2y / height, computed in double
// precision; on a device whose pixels have their origin at the top-left
// corner (RenderConfig's topLeftPixelOrigin) both positions are first moved
// by half a pixel. False, with out untouched, for a width or height below 1
// or a null out.
bool PixelToClip(int x, int y, int width, int height, float* out);

}  // namespace orvix::glrender
