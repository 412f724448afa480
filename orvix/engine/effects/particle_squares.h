#pragma once
// What the particle emitters share: the capacity from CountMax and the
// density (held within 1 and the cap), the alpha curve from its pairs, and
// the squares of two triangles they write for the collector.
#include <cmath>
#include <cstdint>
#include <vector>

#include "orvix/kernel/attrib_types.h"
#include "orvix/math/dynamic_value.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {
class RenderCollector;
class RenderDatas;
}  // namespace orvix::engine

namespace orvix::engine::particles {

// Particles one node holds at most.
inline constexpr int32_t kMaxCapacity = 65536;
inline constexpr int kVerticesPerParticle = 6;

// trunc(value) as an int within [lo, hi]; not a number gives lo.
inline int32_t truncWithin(double value, int32_t lo, int32_t hi) {
  if (!(value > lo)) return lo;
  if (value >= hi) return hi;
  return static_cast<int32_t>(value);
}

// max(1, trunc(countMax × density)), at most kMaxCapacity; a larger ask is
// held there with an Info line naming the node's class and name.
int32_t capacityFor(int32_t countMax, const char* className, const char* node);
// CountMax as it is, within [0, kMaxCapacity]: below 1 none, a larger ask
// held at the cap with the same Info line.
int32_t capacityWithoutDensity(int32_t countMax, const char* className, const char* node);

// The curve emptied, then one key per pair in order: (trunc(age × 1000)
// milliseconds, alpha), each before the first key whose time is not
// smaller.
void loadAlphaCurve(orvix::math::DynamicValue<float>& curve,
                    const std::vector<orvix::kernel::AttribVec2>& pairs);
// The curve's value at trunc(age × 1000) milliseconds.
float alphaAt(orvix::math::DynamicValue<float>& curve, float age);

// Attribute vectors of the given components.
orvix::kernel::AttribVec3 vec3(float x, float y, float z);
orvix::kernel::AttribVec4 vec4(float x, float y, float z, float w);

// The streams of one square per particle, built anew: every stream emptied
// and the device arrays released, then positions, packed colours and
// texture set 0 sized for six vertices a particle, the coordinates written
// once (a margin of 0.01 round an upright texture); a triangle list with
// nothing to draw yet.
void buildSquareStreams(RenderDatas& data, int32_t capacity);

// The collector's camera placement (camera to world); the identity without
// a camera.
orvix::math::Matrix44f cameraPlacement(RenderCollector& collector);

// What the camera-facing squares of one collection share, computed once:
// the camera's placement C, its affine inverse V, the collector's world
// matrix T, V × T and the largest axis scale of T.
struct FacingFrame {
  explicit FacingFrame(RenderCollector& collector);
  orvix::math::Matrix44f camera;
  orvix::math::Matrix44f view;
  orvix::math::Matrix44f world;
  orvix::math::Matrix44f viewWorld;
  float scale;
};

// The streams built anew for the capacity (buildSquareStreams); with room
// for any particle the emission remainder and the live count start again.
void rebuildSquares(RenderDatas& data, int32_t capacity, float& remainder, int32_t& liveCount);

// One step of a particle record's velocity: += gravity × dt, then
// × (1 − resistance × dt), not clamped.
template <class P>
void accelerate(P& p, const orvix::kernel::AttribVec3& gravity, float resistance, float dt) {
  const float damping = 1.0f - resistance * dt;
  for (int i = 0; i < 3; ++i) {
    p.velocity[i] += gravity.v[i] * dt;
    p.velocity[i] *= damping;
  }
}

// One step of a particle record's colour, size and angle.
template <class P>
void changeLooks(P& p, const orvix::kernel::AttribVec4& colourChange, float sizeChange, float dt) {
  for (int i = 0; i < 4; ++i) p.colour[i] += colourChange.v[i] * dt;
  p.size += sizeChange * dt;
  p.angle += p.spinSpeed * dt;
}

// The corners c0 to c3 of a square of half-size s, turned by angle about z
// when turn is set.
void squareCorners(orvix::math::Vector3f out[4], float s, float angle, bool turn);
// The six vertices c0, c1, c2, c2, c3, c0 about the centre.
void writeSquare(orvix::math::Vector3f* out, const orvix::math::Vector3f& centre,
                 const orvix::math::Vector3f c[4]);
// The angle a camera-facing square following its path turns by: the
// velocity turned by the world matrix (no translation), its parts along the
// camera's right and up axes (0 for an axis of no length), atan2 of the two
// less followAngle.
float facingPathAngle(const orvix::math::Vector3f& velocity, const orvix::math::Matrix44f& world,
                      const orvix::math::Matrix44f& camera, float followAngle);
// The length of a column of the upper 3 × 3 block.
float columnLength(const orvix::math::Matrix44f& m, int column);
// The largest of the three.
float largestAxisScale(const orvix::math::Matrix44f& m);

}  // namespace orvix::engine::particles
