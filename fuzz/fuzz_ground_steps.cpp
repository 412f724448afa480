// Random segments, body sizes and ground states through the ground move on
// a fixed scene of a flat ground, steps, a wall, a slope and water. Each
// input is the old point, the new point, height, radius and a flags byte
// (player-steered, landed). The result is finite, and it is
//  - the old point (a refused move), or
//  - a point reached along the move: horizontally on the moved segment (a
//    player-steered body may leave it by the wall slide's side steps, one
//    move's length at most, and the slope slide's 3 units and its own side
//    steps), and
//  - raised by no more than the step height: never above the old height or
//    the surface under the end (within the body's radius; for a steered
//    body, which keeps the height of a ledge it ran off, the highest
//    surface it may have climbed), plus the step height.
#include <ode/ode.h>

#include <algorithm>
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

// The highest surface of the scene (water included) under x, z, or
// -infinity where there is none.
float surfaceTop(float x, float z) {
  dGeomID ray = dCreateRay(nullptr, 2000);
  dGeomRaySet(ray, x, 1000, z, 0, -1, 0);
  struct Top {
    dGeomID ray;
    float y;
  } top{ray, -INFINITY};
  dSpaceCollide2(ray, reinterpret_cast<dGeomID>(client::characters::charCollisionSpace()), &top,
                 [](void* data, dGeomID a, dGeomID b) {
                   auto* t = static_cast<Top*>(data);
                   dContactGeom found[16];
                   const int n = dCollide(a, b, 16, found, sizeof(dContactGeom));
                   for (int i = 0; i < n; ++i)
                     t->y = std::max(t->y, static_cast<float>(found[i].pos[1]));
                 });
  dGeomDestroy(ray);
  return top.y;
}

// The highest surface within the radius of x, z: the centre and eight
// points on the circle.
float surfaceTopWithin(float x, float z, float radius) {
  float top = surfaceTop(x, z);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 0.785398f;
    top = std::max(top, surfaceTop(x + radius * std::cos(a), z + radius * std::sin(a)));
  }
  return top;
}

// The highest surface of the whole scene (a grid of one unit over the
// region the inputs reach), found once.
float sceneTop() {
  static const float top = [] {
    float highest = -INFINITY;
    for (int x = -61; x <= 61; ++x)
      for (int z = -61; z <= 61; ++z)
        highest = std::max(highest, surfaceTop(static_cast<float>(x), static_cast<float>(z)));
    return highest;
  }();
  return top;
}

// The horizontal distance from p to the segment from a to b.
float distanceToSegment(const Vector3f& p, const Vector3f& a, const Vector3f& b) {
  const float dx = b.x - a.x, dz = b.z - a.z;
  const float length = dx * dx + dz * dz;
  float t = length > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / length : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - p.x, ez = a.z + t * dz - p.z;
  return std::sqrt(ex * ex + ez * ez);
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
  // The old point: the move was refused.
  if (std::fabs(r.x - old.x) <= 1e-3f && std::fabs(r.y - old.y) <= 1e-3f &&
      std::fabs(r.z - old.z) <= 1e-3f)
    return 0;
  // Along the move: the controller's run ends at old + the level part of d.
  const Vector3f end(old.x + d.x, old.y, old.z + d.z);
  const float reach = std::sqrt(d.x * d.x + d.z * d.z);
  const float aside = c._bUserControlMoving ? reach + 6.0f : 0.0f;
  if (distanceToSegment(r, old, end) > aside + 2e-3f * (1.0f + reach)) __builtin_trap();
  // Raised by no more than the step height: above the surface the body
  // stands on at the end (the ground ray, the sweep and the probe of a body
  // that is not steered), or, for a steered body, which keeps the height of
  // a ledge it ran off, above the highest surface it may have climbed.
  const float step = c._body._fStepHeight;
  const float under =
      c._bUserControlMoving ? sceneTop() : surfaceTopWithin(r.x, r.z, c._body._fBodyRadius);
  if (r.y > std::max(old.y, under) + step + 0.01f) __builtin_trap();
  return 0;
}
