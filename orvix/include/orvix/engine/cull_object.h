#pragma once
// Camera cull objects: a test that a camera's render collector asks, node by
// node, whether a node that passed the view frustum is to be skipped all the
// same. A camera holds a plain pointer to its cull object; whoever made the
// object owns it, and one object may serve several cameras.
#include "orvix/geometry/aabb.h"
#include "orvix/math/matrix44f.h"

namespace orvix::engine {

class Node;
class RenderCollector;

class CullBase {
 public:
  virtual ~CullBase() = default;
  // True: leave the node out of this collector's pass. world is the
  // collector's current world matrix (the one transform nodes push while
  // their subtree is visited), localBox the node's box in its own space.
  // Changes none of its arguments.
  virtual bool isCulled(const RenderCollector& collector, const orvix::math::Matrix44f& world,
                        const orvix::geometry::Aabb<float>& localBox, const Node& node) = 0;
};

// Skips nodes whose whole world box lies strictly on the side of the plane
// that its normal points into. The owner writes plane (a, b, c, d) directly;
// the normal need not be of unit length.
class CullClipPlane : public CullBase {
 public:
  bool isCulled(const RenderCollector& collector, const orvix::math::Matrix44f& world,
                const orvix::geometry::Aabb<float>& localBox, const Node& node) override;
  // The test itself on a box already in world space.
  bool isWorldBoxCulled(const orvix::geometry::Aabb<float>& worldBox) const;

  // The horizontal plane through the origin, normal up (+y).
  float plane[4] = {0.0f, 1.0f, 0.0f, 0.0f};
};

}  // namespace orvix::engine
