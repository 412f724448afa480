// Pixel positions to clip space.
#include "orvix/glrender/clip_space.h"

#include "orvix/glrender/render_config.h"

namespace orvix::glrender {

bool PixelToClip(int x, int y, int width, int height, float* out) {
  if (out == nullptr || width < 1 || height < 1) return false;
  double px = x;
  double py = y;
  if (GetRenderConfig()->topLeftPixelOrigin != 0) {
    px -= 0.5;
    py -= 0.5;
  }
  out[0] = static_cast<float>(2.0 * px / width - 1.0);
  // Pixel rows count downwards and clip space upwards, hence the turned sign: for a height of 600,
  // y = 0 gives 1 and y = 600 gives -1.
  out[1] = static_cast<float>(1.0 - 2.0 * py / height);
  return true;
}

}  // namespace orvix::glrender
