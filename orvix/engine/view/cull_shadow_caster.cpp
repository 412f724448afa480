// The shadow-caster culler of the widest cascade, the routing of its
// casters to the nearer cascades, and the frustum steps they share.
#include "orvix/engine/cull_shadow_caster.h"

#include <cmath>
#include <cstring>

#include "orvix/engine/camera.h"
#include "orvix/engine/render_collector.h"

namespace orvix::engine {

using orvix::math::Matrix44f;

namespace {

// Three planes whose normals span less than this (relative to the product
// of their lengths) are taken as meeting in no point.
constexpr float kParallelLimit = 1e-5f;

// The planes of the corners, in corner order: far or near, top or bottom,
// left or right.
constexpr int kCornerPlanes[8][3] = {{4, 3, 1}, {4, 3, 0}, {4, 2, 1}, {4, 2, 0},
                                     {5, 3, 1}, {5, 3, 0}, {5, 2, 1}, {5, 2, 0}};

void clearPlanes(Frustum& frustum) {
  for (FrustumPlane& plane : frustum.planes) plane = FrustumPlane();
}

bool sameMatrix(const Matrix44f& a, const Matrix44f& b) {
  return std::memcmp(a.data(), b.data(), 16 * sizeof(float)) == 0;
}

}  // namespace

// The planes as the box test reads them.
void CullShadowCaster::TestPlanes::take(const Frustum& frustum) {
  for (int i = 0; i < 6; ++i) {
    const FrustumPlane& p = frustum.planes[i];
    a[i] = p.a;
    b[i] = p.b;
    c[i] = p.c;
    d[i] = p.d;
    absA[i] = std::fabs(p.a);
    absB[i] = std::fabs(p.b);
    absC[i] = std::fabs(p.c);
  }
}

// The frustum's box test in its centre and half-size form: for each plane
// the box's farthest point along the normal, n·c + |n|·h, decides (the
// corner the sign caches pick). Touching a plane from inside is inside.
// All eight lanes at once, with no early way out.
inline bool CullShadowCaster::TestPlanes::outside(float x, float y, float z, float hx, float hy,
                                                  float hz) const {
  int out = 0;
  for (int i = 0; i < 8; ++i) {
    const float far =
        a[i] * x + b[i] * y + c[i] * z + d[i] + absA[i] * hx + absB[i] * hy + absC[i] * hz;
    out |= far < 0.0f ? 1 : 0;
  }
  return out != 0;
}

int classifyRect(const float region[4], const float rect[4]) {
  bool inside[2];
  for (int k = 0; k < 2; ++k) {
    const float rMin = region[2 * k], rMax = region[2 * k + 1];
    const float qMin = rect[2 * k], qMax = rect[2 * k + 1];
    // Touching edges fail the strict comparisons: outside.
    if (rMin > qMin) {
      if (!(qMax > rMin)) return kRectOutside;
      inside[k] = false;
    } else {
      if (!(qMin < rMax)) return kRectOutside;
      inside[k] = rMax >= qMax;
    }
  }
  return inside[0] && inside[1] ? kRectInside : kRectCrossing;
}

bool frustumInSpace(const Frustum& frustum, const Matrix44f& toSpace, Frustum& out) {
  Matrix44f back = toSpace;
  if (!back.invert()) {
    clearPlanes(out);
    return false;
  }
  const float* m = back.data();
  for (int i = 0; i < 6; ++i) {
    const FrustumPlane& in = frustum.planes[i];
    const float p[4] = {in.a, in.b, in.c, in.d};
    float q[4];
    for (int column = 0; column < 4; ++column)
      q[column] =
          p[0] * m[column] + p[1] * m[4 + column] + p[2] * m[8 + column] + p[3] * m[12 + column];
    FrustumPlane& plane = out.planes[i];
    plane.a = q[0];
    plane.b = q[1];
    plane.c = q[2];
    plane.d = q[3];
    plane.signsDirty = true;
  }
  return true;
}

bool meetingPoint(const FrustumPlane& a, const FrustumPlane& b, const FrustumPlane& c,
                  float out[3]) {
  const float na[3] = {a.a, a.b, a.c}, nb[3] = {b.a, b.b, b.c}, nc[3] = {c.a, c.b, c.c};
  auto cross = [](const float* u, const float* v, float* w) {
    w[0] = u[1] * v[2] - u[2] * v[1];
    w[1] = u[2] * v[0] - u[0] * v[2];
    w[2] = u[0] * v[1] - u[1] * v[0];
  };
  auto dot = [](const float* u, const float* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
  float bc[3], ca[3], ab[3];
  cross(nb, nc, bc);
  cross(nc, na, ca);
  cross(na, nb, ab);
  const float det = dot(na, bc);
  const float scale = std::sqrt(dot(na, na) * dot(nb, nb) * dot(nc, nc));
  // Also false for a plane without direction and for values that are no
  // number: the comparison fails.
  if (!(std::fabs(det) > kParallelLimit * scale)) return false;
  for (int k = 0; k < 3; ++k) {
    out[k] = -(a.d * bc[k] + b.d * ca[k] + c.d * ab[k]) / det;
    if (!std::isfinite(out[k])) return false;
  }
  return true;
}

void CullShadowCaster::beginFrame(const Matrix44f& light, const Frustum& viewerFrustum,
                                  const float firstRegion[4], const float secondRegion[4]) {
  light_ = light;
  frustumInSpace(viewerFrustum, light, viewFrustum_);
  viewPlanes_.take(viewFrustum_);
  productValid_ = false;
  for (int k = 0; k < 4; ++k) {
    firstRegion_[k] = firstRegion[k];
    secondRegion_[k] = secondRegion[k];
  }
  portalStamp_ = 0;
  unionEmpty_ = true;
}

void CullShadowCaster::rebuildPortal(const RenderCollector& collector, const Matrix44f& toLight) {
  ++portalRebuilds_;
  // Transform nodes carry the portal frustum into their space while the
  // collector tests by it; otherwise it stays in world space.
  const bool local = (collector._cullFlags & RenderCollector::kCullOwnFrustum) != 0;
  frustumInSpace(collector._frustum, local ? toLight : light_, portalFrustum_);
  portalPlanes_.take(portalFrustum_);
  portalCornersValid_ = true;
  for (int n = 0; n < 8 && portalCornersValid_; ++n) {
    const int* p = kCornerPlanes[n];
    portalCornersValid_ = meetingPoint(portalFrustum_.planes[p[0]], portalFrustum_.planes[p[1]],
                                       portalFrustum_.planes[p[2]], portalCorners_[n]);
  }
}

bool CullShadowCaster::isCulled(const RenderCollector& collector, const Matrix44f& world,
                                const orvix::geometry::Aabb<float>& localBox, const Node&) {
  // Nodes below one transform share the product.
  if (!productValid_ || !sameMatrix(world, productWorld_)) {
    productWorld_ = world;
    Matrix44f::Multiply(toLight_, light_, world);
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 3; ++column)
        absToLight_[row * 3 + column] = std::fabs(toLight_.data()[row * 4 + column]);
    productValid_ = true;
  }
  const Matrix44f& toLight = toLight_;
  // Kept in scalars: the box test reads them right after they are made.
  const float* m = toLight.data();
  const float* a = absToLight_;
  const float* c = localBox.center;
  const float* e = localBox.extent;
  const float x = m[0] * c[0] + m[1] * c[1] + m[2] * c[2] + m[3];
  const float y = m[4] * c[0] + m[5] * c[1] + m[6] * c[2] + m[7];
  const float z = m[8] * c[0] + m[9] * c[1] + m[10] * c[2] + m[11];
  const float hx = a[0] * e[0] + a[1] * e[1] + a[2] * e[2];
  const float hy = a[3] * e[0] + a[4] * e[1] + a[5] * e[2];
  const float hz = a[6] * e[0] + a[7] * e[1] + a[8] * e[2];
  if (casterBox != nullptr) {
    casterBox->centre = orvix::math::Vector3f(x, y, z);
    casterBox->halfExtent = orvix::math::Vector3f(hx, hy, hz);
  }
  // Stretched away from the light: the face toward +z stays.
  const float sz = z - extension;
  const float shz = hz + extension;

  const TestPlanes* planes = &viewPlanes_;
  bool corners = false;
  if (const uint32_t stamp = collector._portalStamp; stamp != 0) {
    if (stamp != portalStamp_) {
      portalStamp_ = stamp;
      rebuildPortal(collector, toLight);
    }
    planes = &portalPlanes_;
    corners = portalCornersValid_;
  }
  if (planes->outside(x, y, sz, hx, hy, shz)) return true;
  if (!corners) return false;
  const float low[3] = {x - hx, y - hy, sz - shz};
  const float high[3] = {x + hx, y + hy, sz + shz};
  // The portal's volume wholly beyond the box on one axis.
  for (int k = 0; k < 3; ++k) {
    const float c0 = portalCorners_[0][k];
    if (c0 > high[k]) {
      bool beyond = true;
      for (int n = 1; n < 8 && beyond; ++n) beyond = portalCorners_[n][k] >= high[k];
      if (beyond) return true;
    } else if (c0 < low[k]) {
      bool beyond = true;
      for (int n = 1; n < 8 && beyond; ++n) beyond = portalCorners_[n][k] <= low[k];
      if (beyond) return true;
    }
  }
  return false;
}

void CullShadowCaster::addCasterToUnion() {
  if (unionBox == nullptr || casterBox == nullptr) return;
  if (unionEmpty_) {
    *unionBox = *casterBox;
    unionEmpty_ = false;
    return;
  }
  orvix::geometry::Aabb<float> a, b;
  for (int axis = 0; axis < 3; ++axis) {
    a.center[axis] = (&unionBox->centre.x)[axis];
    a.extent[axis] = (&unionBox->halfExtent.x)[axis];
    b.center[axis] = (&casterBox->centre.x)[axis];
    b.extent[axis] = (&casterBox->halfExtent.x)[axis];
  }
  const orvix::geometry::Aabb<float> both = orvix::geometry::Aabb<float>::unite(a, b);
  unionBox->centre = orvix::math::Vector3f(both.center[0], both.center[1], both.center[2]);
  unionBox->halfExtent = orvix::math::Vector3f(both.extent[0], both.extent[1], both.extent[2]);
}

bool routeShadowCaster(RenderQueue& queue, int bucket, int kind, RenderQueueEntry& entry) {
  RenderCollector* collector = queue.owner();
  PassCamera* camera = collector != nullptr ? collector->_mainCamera : nullptr;
  auto* culler = camera != nullptr ? dynamic_cast<CullShadowCaster*>(camera->cullObject) : nullptr;
  if (culler == nullptr || culler->casterBox == nullptr) return true;
  culler->addCasterToUnion();
  const ShadowCasterBox& box = *culler->casterBox;
  const float rect[4] = {box.centre.x - box.halfExtent.x, box.centre.x + box.halfExtent.x,
                         box.centre.y - box.halfExtent.y, box.centre.y + box.halfExtent.y};
  const int second = classifyRect(culler->secondRegion(), rect);
  if (second == kRectOutside) return true;
  auto queueIn = [&](Camera* target) {
    if (target != nullptr) target->getRenderCollector()->queueEntry(bucket, kind, entry);
  };
  const int first = classifyRect(culler->firstRegion(), rect);
  if (first != kRectOutside) queueIn(culler->firstCamera);
  if (second == kRectCrossing || first != kRectInside) queueIn(culler->secondCamera);
  return second == kRectCrossing;
}

}  // namespace orvix::engine
