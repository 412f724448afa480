// The effect nodes' random draws and colour packing.
#include "orvix/engine/effects/effect_draws.h"

#include <algorithm>

#include "orvix/glrender/render_display.h"
#include "orvix/kernel/random.h"

namespace orvix::engine {

float randomRange(float lo, float hi) {
  // Equal ends return before CRand is called, so a fixed range uses up no random number and leaves
  // the later draws as they were.
  if (lo == hi) return lo;
  const float r = static_cast<float>(orvix::kernel::CRand());
  return lo + (hi - lo) * r / static_cast<float>(orvix::kernel::kCRandMax);
}

orvix::math::Vector3f randomVector3(const orvix::kernel::AttribVec3& lo,
                                    const orvix::kernel::AttribVec3& hi) {
  orvix::math::Vector3f out;
  // Drawn z first and x last. The order decides which number of the sequence each component gets,
  // so reordering changes the result for a given seed.
  out.z = randomRange(lo.v[2], hi.v[2]);
  out.y = randomRange(lo.v[1], hi.v[1]);
  out.x = randomRange(lo.v[0], hi.v[0]);
  return out;
}

void randomVector4(float out[4], const orvix::kernel::AttribVec4& lo,
                   const orvix::kernel::AttribVec4& hi) {
  for (int i = 3; i >= 0; --i) out[i] = randomRange(lo.v[i], hi.v[i]);
}

uint32_t colorByte(float value) {
  // Not a number fails the comparison and becomes 0, as negatives do. The cast below truncates:
  // 0.5 gives 127.5, stored as 127.
  const float clamped = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
  return static_cast<uint32_t>(clamped * 255.0f);
}

uint32_t packColor(const float rgba[4]) {
  uint32_t bytes[4];
  for (int i = 0; i < 4; ++i) bytes[i] = colorByte(rgba[i]);
  const uint32_t r = bytes[0], g = bytes[1], b = bytes[2], a = bytes[3];
  // Red sits in bits 16 to 23 for Direct3D 9 and in the low byte otherwise: opaque red is
  // 0xFFFF0000 or 0xFF0000FF. Alpha is the top byte in both, which Ndynatape::writeStrip relies
  // on.
  if (orvix::glrender::useDirect3D9 != 0) return (a << 24) | (r << 16) | (g << 8) | b;
  return (a << 24) | (b << 16) | (g << 8) | r;
}

}  // namespace orvix::engine
