// Ntransform in the visibility pass: the collector's world matrix, cameras
// and own frustum carried into the node's space for its subtree and given
// back afterwards.
#include <algorithm>

#include "orvix/engine/ntransform.h"
#include "orvix/engine/render_collector.h"

namespace orvix::engine {

using orvix::math::Vector4f;

namespace {

Matrix44 matrixOf(const float* values) {
  Matrix44 out;
  std::copy_n(values, 16, out.data());
  return out;
}

// camera seen from a space: worldToLocal × its camera-to-world matrix.
void placeCopy(PassCamera& copy, const PassCamera& camera, const Matrix44& worldToLocal) {
  copy = camera;
  Matrix44 placed;
  Matrix44::Multiply(placed, worldToLocal, matrixOf(camera.getViewMatrix()));
  copy.setViewMatrix(placed.data());
}

}  // namespace

// Restores the collector when the subtree's visit ends, on every way out.
class TransformSpaceScope {
 public:
  TransformSpaceScope(Ntransform& node, RenderCollector& collector)
      : node_(node), collector_(collector) {
    node_.pushTransform(collector_);
    saved_ = node_.pushCameraSpace(collector_);
  }
  ~TransformSpaceScope() {
    node_.popCameraSpace(collector_, saved_);
    node_.popTransform(collector_);
  }
  TransformSpaceScope(const TransformSpaceScope&) = delete;
  TransformSpaceScope& operator=(const TransformSpaceScope&) = delete;

 private:
  Ntransform& node_;
  RenderCollector& collector_;
  Ntransform::SavedCameras saved_;
};

void Ntransform::cullAndCollect(orvix::glrender::IRenderDevice* device,
                                RenderCollector* collector) {
  if (collector == nullptr || getShow() == 0) return;
  TransformSpaceScope scope(*this, *collector);
  Group::cullAndCollect(device, collector);
}

void Ntransform::pushTransform(RenderCollector& collector) {
  savedWorldMatrix_ = collector._world;
  collector._world = getWorldMatrix();
}

void Ntransform::popTransform(RenderCollector& collector) { collector._world = savedWorldMatrix_; }

Ntransform::SavedCameras Ntransform::pushCameraSpace(RenderCollector& collector) {
  SavedCameras saved{collector._overrideCamera, collector._cullCamera2, false};
  PassCamera* main = collector._mainCamera;
  if (collector._cullFlags & RenderCollector::kCullOwnFrustum) {
    saved.frustumCarried = true;
    savedFrustum_ = collector._frustum;
    for (FrustumPlane& plane : collector._frustum.planes) {
      const Vector4f local = planeToLocal(Vector4f(plane.a, plane.b, plane.c, plane.d));
      plane.a = local.x;
      plane.b = local.y;
      plane.c = local.z;
      plane.d = local.w;
      plane.signsDirty = true;
    }
  }
  if (main == nullptr) return saved;
  const Matrix44 toLocal =
      worldToLocal(collector._cameraRelative != 0, matrixOf(main->getViewMatrix()));
  placeCopy(localCamera_, *main, toLocal);
  collector._overrideCamera = &localCamera_;
  if ((collector._cullFlags & RenderCollector::kCullWithCullCamera) &&
      collector._cullCamera != nullptr) {
    placeCopy(localSecondCamera_, *collector._cullCamera, toLocal);
    collector._cullCamera2 = &localSecondCamera_;
  }
  return saved;
}

// The saved pointers themselves come back, so a collector that had an
// override or second cull camera of its own before this node keeps it.
void Ntransform::popCameraSpace(RenderCollector& collector, const SavedCameras& saved) {
  if (saved.frustumCarried) collector._frustum = savedFrustum_;
  collector._overrideCamera = saved.overrideCamera;
  collector._cullCamera2 = saved.cullCamera2;
}

}  // namespace orvix::engine
