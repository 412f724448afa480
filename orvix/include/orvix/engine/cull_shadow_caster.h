#pragma once
// The shadow casters of the dynamic shadow maps' widest cascade: the
// culler that leaves out a node whose shadow cannot fall where the viewer
// looks (its light-space box, stretched away from the light, misses the
// viewer's frustum, or the frustum of the portal it is collected through),
// and the routing of every batch that cascade collects to the two nearer
// cascades by where it lies in light space.
//
// Light space looks down -z: a caster throws its shadow toward -z.
//
// Threads: all on the main thread, inside the cascade's collection.
#include <cstdint>

#include "orvix/engine/cull_object.h"
#include "orvix/engine/frustum.h"
#include "orvix/geometry/aabb.h"
#include "orvix/math/matrix44f.h"
#include "orvix/math/vector3f.h"

namespace orvix::engine {

class Camera;
class RenderQueue;
class RenderQueueEntry;

// A light-space box: centre and half extent.
struct ShadowCasterBox {
  orvix::math::Vector3f centre{0.0f, 0.0f, 0.0f};
  orvix::math::Vector3f halfExtent{0.0f, 0.0f, 0.0f};
};

// Where a rectangle lies against a region, both (min x, max x, min y,
// max y): wholly inside, outside (touching edges count as outside) or
// across its border.
enum RectPlace : int { kRectInside = 0, kRectOutside = 1, kRectCrossing = 2 };
int classifyRect(const float region[4], const float rect[4]);

class CullShadowCaster : public CullBase {
 public:
  static constexpr float kDefaultExtension = 25.0f;

  // True when the node's box (in the collector's current space), moved into
  // light space and stretched by extension toward -z, lies wholly outside
  // the frustum: the viewer's, or while the collector collects through a
  // portal (a stamp other than 0) the portal's, whose corners then also
  // test the box axis by axis. Writes the light-space box into casterBox.
  bool isCulled(const RenderCollector& collector, const orvix::math::Matrix44f& world,
                const orvix::geometry::Aabb<float>& localBox, const Node& node) override;

  // The owner's data for a collection of the cascade: world to light space,
  // the viewer's frustum (world space; kept here in light space) and the
  // light-space rectangles of the first and second cascades. The portal
  // frustum is made again at the next stamp, and the union box is empty:
  // the first caster routed replaces it.
  void beginFrame(const orvix::math::Matrix44f& light, const Frustum& viewerFrustum,
                  const float firstRegion[4], const float secondRegion[4]);

  // How far a caster reaches away from the light.
  float extension = kDefaultExtension;
  // Boxes the owner keeps; both must be set before the culler is used.
  ShadowCasterBox* unionBox = nullptr;   // every caster routed since beginFrame
  ShadowCasterBox* casterBox = nullptr;  // the node tested last
  // The cascades the routing hands casters on to (their collecting side).
  Camera* firstCamera = nullptr;
  Camera* secondCamera = nullptr;

  const orvix::math::Matrix44f& lightMatrix() const { return light_; }
  const Frustum& viewFrustum() const { return viewFrustum_; }
  const float* firstRegion() const { return firstRegion_; }
  const float* secondRegion() const { return secondRegion_; }
  bool unionEmpty() const { return unionEmpty_; }
  // The stamp of the portal whose frustum is held, and how often a portal
  // frustum was made.
  uint32_t portalStamp() const { return portalStamp_; }
  uint32_t portalRebuilds() const { return portalRebuilds_; }
  // Whether the held portal frustum has its eight corners (not when three
  // of its planes meet in no single point).
  bool hasPortalCorners() const { return portalCornersValid_; }
  const float (&portalCorners() const)[8][3] { return portalCorners_; }

  // Widens the union box by the caster box (the first caster since
  // beginFrame replaces it).
  void addCasterToUnion();

 private:
  // A frustum's planes laid out for the box test: each component of the
  // six planes side by side (two more planes of zeros, outside of which
  // nothing lies), and the normals' absolute values.
  struct TestPlanes {
    alignas(32) float a[8] = {};
    alignas(32) float b[8] = {};
    alignas(32) float c[8] = {};
    alignas(32) float d[8] = {};
    alignas(32) float absA[8] = {};
    alignas(32) float absB[8] = {};
    alignas(32) float absC[8] = {};
    void take(const Frustum& frustum);
    // The box (centre, half-size) lies wholly outside one of the planes.
    bool outside(float x, float y, float z, float hx, float hy, float hz) const;
  };

  void rebuildPortal(const RenderCollector& collector, const orvix::math::Matrix44f& toLight);

  orvix::math::Matrix44f light_;
  // light_ times the world matrix of the last node, kept for the next.
  orvix::math::Matrix44f productWorld_;
  orvix::math::Matrix44f toLight_;
  float absToLight_[9] = {};  // the absolute values of its 3 × 3 part
  bool productValid_ = false;
  Frustum viewFrustum_;
  TestPlanes viewPlanes_;
  TestPlanes portalPlanes_;
  uint32_t portalStamp_ = 0;
  uint32_t portalRebuilds_ = 0;
  Frustum portalFrustum_;
  float portalCorners_[8][3] = {};
  bool portalCornersValid_ = false;
  float firstRegion_[4] = {};
  float secondRegion_[4] = {};
  bool unionEmpty_ = true;
};

// The entry filter of both collectors of the widest cascade (whose camera
// holds the culler): queues the entry in the first cascade when its
// light-space rectangle reaches the first region, in the second when it
// reaches the second region but not wholly the first one, and keeps it in
// the widest cascade unless the second region holds it wholly. A collector
// whose camera has no such culler keeps every entry.
bool routeShadowCaster(RenderQueue& queue, int bucket, int kind, RenderQueueEntry& entry);

// The frustum's planes in the space that toSpace maps it into (each plane
// as a row vector times the inverse of toSpace). False, with every plane
// (0, 0, 0, 0), when toSpace has no inverse.
bool frustumInSpace(const Frustum& frustum, const orvix::math::Matrix44f& toSpace, Frustum& out);

// The point where three planes meet; false when two of them are parallel
// or nearly so, or the point is not finite.
bool meetingPoint(const FrustumPlane& a, const FrustumPlane& b, const FrustumPlane& c,
                  float out[3]);

}  // namespace orvix::engine
