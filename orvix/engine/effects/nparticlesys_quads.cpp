// The particle emitter's squares: one textured square of two triangles per
// living particle, in the camera's frame (facing it) or flat in its XY
// plane, queued with the effect's material.
#include <algorithm>
#include <cmath>

#include "orvix/engine/effects/effect_draws.h"
#include "orvix/engine/effects/nparticlesys.h"
#include "orvix/engine/render_collector.h"
#include "orvix/engine/scene_skin.h"
#include "particle_squares.h"

namespace orvix::engine {

using orvix::math::Vector3f;

using particles::squareCorners;
using particles::writeSquare;

namespace {

// Turns the particle list into squares and queues them for drawing. collectRenderDatas reloads the
// streams or the material when needed, lets one of two writers fill the buffers, and submits them
// with a transform that suits that writer. Facing squares get their corners in camera space, while
// planar ones use the particle's x and y as they stand. Both writers pack the squares from the
// start of the streams and return their number, which sets the primitive count.
constexpr int kFacingPassGroup = 1;
constexpr int kPlanarPassGroup = 4;
constexpr int kParticleBucket = 4;

// A static, so the reference handed to the collector does not dangle after the call.
const Matrix44& processIdentity() {
  static const Matrix44 identity;
  return identity;
}

}  // namespace

void Nparticlesys::getMatrices(Matrix44 out[2], RenderCollector& collector) {
  out[0] = particles::cameraPlacement(collector);
  if (!planar_) out[1] = *collector.getTransform();
}

// The centre is brought into camera space and the corners are laid around it there, which makes
// the square face the camera. Absolute particles are already in world space and need only the
// view; local ones need world and view; global-effect ones are used unchanged.
uint32_t Nparticlesys::writeFacingSquares(RenderCollector& collector, const Matrix44& camera) {
  Matrix44 view = camera;
  view.invertAffine();
  const Matrix44& world = collector._world;
  Matrix44 viewWorld;
  Matrix44::Multiply(viewWorld, view, world);
  const float scale = particles::largestAxisScale(world);
  uint32_t written = 0;
  Vector3f corners[4];
  for (const Particle& p : particles_) {
    // The list can be longer than the capacity after CountMax was lowered; the surplus is not
    // drawn.
    if (written >= static_cast<uint32_t>(capacity_)) break;
    const Vector3f position(p.position[0], p.position[1], p.position[2]);
    Vector3f centre = position;
    if (absPosition_)
      Matrix44::TransformPoint(centre, view, position);
    else if (!globalEffect_)
      Matrix44::TransformPoint(centre, viewWorld, position);
    if (followPath_) {
      const float angle = particles::facingPathAngle(
          Vector3f(p.velocity[0], p.velocity[1], p.velocity[2]), world, camera, followAngle_);
      squareCorners(corners, p.size * scale, angle, true);
    } else {
      squareCorners(corners, p.size * scale, p.angle, p.angle != 0.0f);
    }
    const size_t first = static_cast<size_t>(written) * kVerticesPerParticle;
    writeSquare(&_positions[first], centre, corners);
    std::fill_n(&_colors[first], kVerticesPerParticle, packColor(p.colour));
    ++written;
  }
  return written;
}

// The depth is flattened to zero for drawing only; the particle keeps its own z. No world scale is
// applied to the size here.
uint32_t Nparticlesys::writePlanarSquares() {
  uint32_t written = 0;
  Vector3f corners[4];
  for (const Particle& p : particles_) {
    if (written >= static_cast<uint32_t>(capacity_)) break;
    // The angle is in radians. With the registered follow angle of 1.57, a particle flying
    // straight up has atan2(1, 0), about 1.5708, so its square is turned by almost nothing.
    if (followPath_)
      squareCorners(corners, p.size, std::atan2(p.velocity[1], p.velocity[0]) - followAngle_, true);
    else
      squareCorners(corners, p.size, p.angle, p.angle != 0.0f);
    const size_t first = static_cast<size_t>(written) * kVerticesPerParticle;
    writeSquare(&_positions[first], Vector3f(p.position[0], p.position[1], 0.0f), corners);
    std::fill_n(&_colors[first], kVerticesPerParticle, packColor(p.colour));
    ++written;
  }
  return written;
}

void Nparticlesys::collectRenderDatas(orvix::glrender::IRenderDevice* device,
                                      RenderCollector* collector) {
  if (collector == nullptr) return;
  if (rebuild_ || materialChanged()) load(device, nullptr);
  const bool plainSkin = skin() != nullptr;
  if (!plainSkin && skin2() == nullptr) return;
  if (plainSkin && skin()->updateLoadState() != 3) return;
  // Also keeps a negative capacity from becoming a huge unsigned number in the min below.
  if (capacity_ <= 0) return;
  // Streams sized for a smaller capacity (CountMax raised while not yet
  // loaded) hold only what fits.
  const uint32_t room = static_cast<uint32_t>(_positions.size() / kVerticesPerParticle);
  const int32_t kept = capacity_;
  // The writers stop at capacity_, so it is lowered around their call and put back afterwards for
  // emit. Streams sized for 40 with a capacity of 60 yield at most 40 squares.
  capacity_ = static_cast<int32_t>(std::min(room, static_cast<uint32_t>(kept)));
  const Matrix44 camera = particles::cameraPlacement(*collector);
  const uint32_t written = planar_ ? writePlanarSquares() : writeFacingSquares(*collector, camera);
  capacity_ = kept;
  // Two triangles a square, so 15 particles give 30. It is set before the early return, so an
  // empty frame does not keep the previous count.
  _primitiveCount = 2 * written;
  _positionDirty = true;
  _colorDirty = true;
  _ready = false;
  _boxStale = true;
  if (written == 0) return;
  const int group = planar_ ? kPlanarPassGroup : kFacingPassGroup;
  const Matrix44& transform = planar_ ? processIdentity() : *collector->getTransform();
  if (plainSkin)
    collector->addRenderDatas(device, group, this, camera, transform, this,
                              renderSkinOf(skin().get()), kParticleBucket);
  else
    collector->addSkin2RenderDatas(device, group, this, camera, transform, this, skin2().get(),
                                   kParticleBucket);
}

}  // namespace orvix::engine
