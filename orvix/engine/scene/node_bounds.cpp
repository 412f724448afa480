// Node bounding boxes, distances, picking and the sort key.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "orvix/engine/node.h"
#include "orvix/engine/tree_limits.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/render_device.h"
#include "orvix/kernel/finite_numbers.h"
#include "orvix/kernel/flat_objects.h"
#include "orvix/math/ray_shape.h"

namespace orvix::engine {

namespace {

float g_configuredCullDistance = 50.0f;

// Clips p + s·v against the box for s in [0, limit]; false when it misses.
bool clipToBox(const float p[3], const float v[3], float limit, const Box& box, float& enter,
               float& exit) {
  const float low[3] = {box.minimum(0), box.minimum(1), box.minimum(2)};
  const float high[3] = {box.maximum(0), box.maximum(1), box.maximum(2)};
  return orvix::math::clipRayToBox(p, v, limit, low, high, enter, exit);
}

}  // namespace

float getConfiguredCullDistance() { return g_configuredCullDistance; }
void setConfiguredCullDistance(float distance) { g_configuredCullDistance = distance; }

void Node::setBoundsDirty(bool dirty) {
  boundsDirty_ = dirty;
  for (Node* up = parent_; up != nullptr; up = up->parent_) up->boundsDirty_ = true;
}

// A dirty box is recomputed at most once per frame tick, and only for a
// caller that asks for a fresh one.
const Box& Node::getBoundingBox(bool refresh) {
  if (boundsDirty_ && refresh && boundsRefreshTick_ != orvix::glrender::g_FrameTick) {
    boundsRefreshTick_ = orvix::glrender::g_FrameTick;
    if (updateBounds()) setBoundsDirty(false);
    updateMaxScale();
  }
  return box_;
}

const Box& Node::getParentSpaceBox(bool) { return getBoundingBox(true); }

Box& Node::getWorldBox(Box& out, bool refresh) {
  out = getBoundingBox(refresh).transformed(worldMatrix_);
  return out;
}

bool Node::updateBounds() {
  orvix::kernel::AutorefObject found = q5Kernel_FindObject("$RenderDevice");
  auto* device = dynamic_cast<orvix::glrender::IRenderDevice*>(found.get());
  loaded_ = load(device, nullptr);
  return true;
}

void Node::updateMaxScale() {
  const float* e = box_.extent;
  if (e[0] < 0.0001f && e[1] < 0.0001f && e[2] < 0.0001f)
    maxScale_ = 10.0f;
  else
    maxScale_ = std::max({e[0], e[1], e[2]});
}

float Node::getCullDistance(bool forceDefault) const {
  if (!forceDefault && (cullDistance_ < 0.0f || cullDistance_ > 0.0001f)) return cullDistance_;
  return getConfiguredCullDistance() * maxScale_;
}

void Node::setAttribCullDistance(const float& distance) {
  if (kernel::RefuseNonFinite("Node::setAttribCullDistance", {distance})) return;
  setCullDistance(distance);
}

float Node::getLodDistance() const {
  if (lodDistance_ != 0.0f) return lodDistance_;
  return getConfiguredCullDistance() * maxScale_;
}

// Hits carry the distance from the origin along the ray in world units, for
// unbounded rays (range 0) as well.
void Node::pickRay(PickQuery& query) {
  const Box& box = getBoundingBox(true);
  const float* ray = query.ray;
  const float length = std::sqrt(ray[3] * ray[3] + ray[4] * ray[4] + ray[5] * ray[5]);
  if (!(length > 0.0f)) return;
  const float range = ray[6];
  const bool bounded = range != 0.0f;
  float v[3];
  for (int axis = 0; axis < 3; ++axis)
    v[axis] = bounded ? ray[3 + axis] * range / length : ray[3 + axis] / length;
  float enter = 0.0f, exit = 0.0f;
  const float limit = bounded ? 1.0f : std::numeric_limits<float>::infinity();
  if (!clipToBox(ray, v, limit, box, enter, exit)) return;
  float t = enter;
  if (!(enter > 0.0f)) {
    if (bounded && !(exit < 1.0f)) return;  // the whole segment lies inside the box
    t = exit;
  }
  query.hits.push_back({orvix::kernel::AutorefObject(this), bounded ? t * range : t});
}

// Nearer nodes get larger keys: priority + 4096 at the eye, priority at
// distance 500. The distance term is clamped to the 32-bit range and the
// key is computed in 64 bits, so far nodes and large priorities neither
// overflow nor turn undefined.
void Node::updateSortKey() {
  const float* m = worldMatrix_.data();
  const auto& eye = orvix::glrender::g_CurrentEyePosition;
  const double dx = m[3] - eye.x, dy = m[7] - eye.y, dz = m[11] - eye.z;
  double s = 0.0;
  s += dx * dx;
  s += dy * dy;
  s += dz * dz;
  double t = (250000.0 - s) * -4096.0 / 250000.0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  if (std::isnan(t)) t = 0.0;
  const int64_t term = static_cast<int64_t>(std::clamp(t, kLow, kHigh));
  const int64_t key = static_cast<int64_t>(priority_) - term;
  sortKey_ = static_cast<int32_t>(std::clamp<int64_t>(key, INT32_MIN, INT32_MAX));
}

}  // namespace orvix::engine
