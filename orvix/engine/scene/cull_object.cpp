// The clip-plane cull object.
#include "orvix/engine/cull_object.h"

namespace orvix::engine {

bool CullClipPlane::isCulled(const RenderCollector&, const orvix::math::Matrix44f& world,
                             const orvix::geometry::Aabb<float>& localBox, const Node&) {
  return isWorldBoxCulled(localBox.transformed(world));
}

// The corner with the smallest a·x + b·y + c·z decides: when even it lies
// strictly on the normal's side, the whole box does.
bool CullClipPlane::isWorldBoxCulled(const orvix::geometry::Aabb<float>& box) const {
  float corner[3];
  for (int axis = 0; axis < 3; ++axis) {
    const float sign = plane[axis] > 0.0f ? -1.0f : 1.0f;
    corner[axis] = box.center[axis] + sign * box.extent[axis];
  }
  const float t = plane[1] * corner[1] + plane[0] * corner[0] + plane[2] * corner[2] + plane[3];
  return t > 0.0f;
}

}  // namespace orvix::engine
