// The ground under the mouse: the pointer ray against the level's
// collision space.
#include "client/shell/pointer_ray_wiring.h"

#include <array>
#include <cmath>

#include "client/view/my_view.h"
#include "orvix/engine/collide_property.h"
#include "orvix/engine/collide_ray.h"

namespace client::shell {

namespace {

// The surfaces that are not ground for the pointer.
constexpr uint32_t kNotGround = orvix::engine::COLLIDE_PASS_CAMERA | orvix::engine::COLLIDE_WATER |
                                orvix::engine::COLLIDE_AIR_WALL;

}  // namespace

// Goes through the contacts in the order CollideRay gives them and takes the first one that counts
// as ground. On false, hit and distance keep their old values.
bool GroundAlongRay(orvix::engine::Node* level, const orvix::math::Vector3f& origin,
                    const orvix::math::Vector3f& direction, float length,
                    orvix::math::Vector3f& hit, float& distance) {
  // Written as a negated comparison so that a length that is not a number is refused along with
  // zero and negative ones.
  if (level == nullptr || !(length > 0.0f) || !std::isfinite(length)) return false;
  orvix::engine::CollideRayParam ray{
      {origin.x, origin.y, origin.z}, {direction.x, direction.y, direction.z}, length};
  // Three floats per contact: contact 2 occupies elements 6 to 8.
  std::array<float, 3 * kPointerRayContacts> positions{}, normals{};
  std::array<orvix::engine::CollideProperty*, kPointerRayContacts> properties{};
  const uint32_t count = orvix::engine::CollideRay(&ray, level, positions.data(), normals.data(),
                                                   properties.data(), kPointerRayContacts);
  for (uint32_t i = 0; i < count; ++i) {
    const orvix::math::Vector3f point(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
    const orvix::math::Vector3f normal(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]);
    // A contact without a property gets mask 0, so it can still count as ground.
    const uint32_t mask = properties[i] != nullptr ? properties[i]->getCollideMask(point) : 0;
    // A face seen from behind is no ground the pointer meets.
    if ((mask & kNotGround) != 0 || !(normal.Dot(direction) < 0.0f)) continue;
    hit = point;
    // Measured between the two points, so the result does not depend on the direction having unit
    // length.
    const orvix::math::Vector3f along(point.x - origin.x, point.y - origin.y, point.z - origin.z);
    distance = along.length();
    return true;
  }
  return false;
}

// The ray must be rebuilt first, because pickRay only hands out the stored one. When its length is
// not positive the three outputs are left untouched.
bool PointerRay(client::view::MyView& view, orvix::math::Vector3f& origin,
                orvix::math::Vector3f& direction, float& length) {
  view.buildPickRay();
  const client::view::Ray& ray = view.pickRay();
  if (!(ray.length > 0.0f)) return false;
  origin = ray.origin;
  direction = ray.direction;
  length = ray.length;
  return true;
}

}  // namespace client::shell
