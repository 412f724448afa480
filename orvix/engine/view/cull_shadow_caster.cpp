// The shadow-caster culler of the widest cascade, the routing of its
// casters to the nearer cascades, and the frustum steps they share.
#include "orvix/engine/cull_shadow_caster.h"

#include <cmath>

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

// The box's hull under an affine matrix: the centre moved, each half-size
// the sum of the absolute matrix row times the half-sizes.
void transformBox(const Matrix44f& m, const orvix::geometry::Aabb<float>& box, float centre[3],
                  float half[3]) {
  const float* e = m.data();
  for (int row = 0; row < 3; ++row) {
    const float* r = e + row * 4;
    centre[row] = r[0] * box.center[0] + r[1] * box.center[1] + r[2] * box.center[2] + r[3];
    half[row] = std::fabs(r[0]) * box.extent[0] + std::fabs(r[1]) * box.extent[1] +
                std::fabs(r[2]) * box.extent[2];
  }
}

void clearPlanes(Frustum& frustum) {
  for (FrustumPlane& plane : frustum.planes) plane = FrustumPlane();
}

bool sameMatrix(const Matrix44f& a, const Matrix44f& b) {
  const float* x = a.data();
  const float* y = b.data();
  bool same = true;
  for (int i = 0; i < 16; ++i) same &= x[i] == y[i];
  return same;
}

}  // namespace

// The planes as the box test reads them: (a, b, c, d) and (|a|, |b|, |c|).
void CullShadowCaster::TestPlanes::take(const Frustum& frustum) {
  for (int i = 0; i < 6; ++i) {
    const FrustumPlane& p = frustum.planes[i];
    plane[i][0] = p.a;
    plane[i][1] = p.b;
    plane[i][2] = p.c;
    plane[i][3] = p.d;
    absolute[i][0] = std::fabs(p.a);
    absolute[i][1] = std::fabs(p.b);
    absolute[i][2] = std::fabs(p.c);
  }
}

// The frustum's box test in its centre and half-size form: for each plane
// the box's farthest point along the normal, n·c + |n|·h, decides (the
// corner the sign caches pick). Touching a plane from inside is inside.
bool CullShadowCaster::TestPlanes::outside(const float centre[3], const float half[3]) const {
  bool out = false;
  for (int i = 0; i < 6; ++i) {
    const float far = plane[i][0] * centre[0] + plane[i][1] * centre[1] + plane[i][2] * centre[2] +
                      plane[i][3] + absolute[i][0] * half[0] + absolute[i][1] * half[1] +
                      absolute[i][2] * half[2];
    out |= far < 0.0f;
  }
  return out;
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
    productValid_ = true;
  }
  const Matrix44f& toLight = toLight_;
  float centre[3], half[3];
  transformBox(toLight, localBox, centre, half);
  if (casterBox != nullptr) {
    casterBox->centre = orvix::math::Vector3f(centre[0], centre[1], centre[2]);
    casterBox->halfExtent = orvix::math::Vector3f(half[0], half[1], half[2]);
  }
  // Stretched away from the light: the face toward +z stays.
  centre[2] -= extension;
  half[2] += extension;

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
  if (planes->outside(centre, half)) return true;
  if (!corners) return false;
  const float low[3] = {centre[0] - half[0], centre[1] - half[1], centre[2] - half[2]};
  const float high[3] = {centre[0] + half[0], centre[1] + half[1], centre[2] + half[2]};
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
