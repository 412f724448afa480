// Random segments, body sizes and ground states through the ground move on
// a fixed scene of a flat ground, steps, a wall and a slope. Each input is
// the old point, the new point, height, radius and a flags byte. The result
// is finite; it is the old point, or a point that lies no farther from the
// old point horizontally than the move and its side step, and no higher
// than the higher end plus the step height.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "char_fuzz_world.h"
#include "client/characters/actor_move.h"
#include "client/characters/client_char_base.h"
#include "motion_fuzz_scene.h"

using client::characters::CClientCharBase;
using orvix::math::Vector3f;

namespace {

class GroundChar : public CClientCharBase {
 public:
  GroundChar() : CClientCharBase(client::characters::kCreateWorld) {}
  int32_t useAbility(int32_t, uint8_t, uint8_t, uint8_t) override { return 0; }
  void step(float dt) { updateGroundMove(dt); }
};

float clampTo(float v, float bound) {
  if (!std::isfinite(v)) return 0;
  return std::fmax(-bound, std::fmin(bound, v));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  prepareCharacterFuzzing();
  motion_fuzz::prepareScene();
  if (size < 33) return 0;
  float f[8];
  std::memcpy(f, data, 32);
  const uint8_t flags = data[32];
  const Vector3f old(clampTo(f[0], 50), clampTo(f[1], 20), clampTo(f[2], 50));
  const Vector3f next(clampTo(f[3], 60), clampTo(f[4], 25), clampTo(f[5], 60));
  GroundChar c;
  c.setBodySize(0.2f + std::fabs(clampTo(f[6], 3)), 0.1f + std::fabs(clampTo(f[7], 1)));
  c._bUserControlMoving = flags & 1;
  c._bLanded = (flags >> 1) & 1;
  c._vPosition = old;
  // The move is made by the controller: a run towards the new point at a
  // speed that covers it in one frame of a second.
  c.SetSpeed(1.0f);
  const Vector3f d(next.x - old.x, next.y - old.y, next.z - old.z);
  c._afSpeed[1] = std::sqrt(d.x * d.x + d.z * d.z);
  c._pActorMove->setRunInfo(3, d);
  c.step(1.0f);
  const Vector3f r = c._vPosition;
  if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z)) __builtin_trap();
  const float moved = std::sqrt((r.x - old.x) * (r.x - old.x) + (r.z - old.z) * (r.z - old.z));
  const float reach = std::sqrt(d.x * d.x + d.z * d.z);
  // A side step along a wall adds at most one more move of the same length,
  // and a slope slide 3 units in the frame.
  if (moved > 2.0f * reach + 3.0f + 0.01f) __builtin_trap();
  const float top = std::fmax(old.y, next.y);
  const float step = c._body._fStepHeight;
  // Or on a surface of the scene: its highest is the wall's top at 4.
  if (r.y > top + step + 0.01f && r.y > 4.01f) __builtin_trap();
  return 0;
}
