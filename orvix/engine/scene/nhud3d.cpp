// Nhud3d: the main pass's interface group, never frustum-culled and
// practically unbounded.
#include "orvix/engine/nhud3d.h"

#include <algorithm>

#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"

namespace orvix::engine {

namespace {

// Collects a group whose box is made huge around the origin, and does so only when the collector's
// layer mask is zero. cullAndCollect keeps the frustum test off while Group::collectRenderDatas
// runs. pushTransform puts the main camera's view matrix in place of the collector's world matrix
// and popTransform puts the old one back; they share one saved copy, so a push needs its pop
// before the next push.
void makeUnbounded(Box& box) {
  for (int axis = 0; axis < 3; ++axis) {
    box.center[axis] = 0.0f;
    box.extent[axis] = Nhud3d::kUnboundedExtent;
  }
}

// Puts the collector's culling-option word back on every way out.
class FrustumTestOff {
 public:
  explicit FrustumTestOff(RenderCollector& collector)
      : collector_(collector), saved_(collector._cullFlags) {
    collector_._cullFlags |= RenderCollector::kCullNoFrustum;
  }
  ~FrustumTestOff() { collector_._cullFlags = saved_; }
  FrustumTestOff(const FrustumTestOff&) = delete;
  FrustumTestOff& operator=(const FrustumTestOff&) = delete;

 private:
  RenderCollector& collector_;
  uint32_t saved_;
};

}  // namespace

void Nhud3d::cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) {
  if (collector == nullptr || collector->_layerMask != 0) return;
  FrustumTestOff scope(*collector);
  Group::collectRenderDatas(device, collector);
}

bool Nhud3d::updateBounds() {
  makeUnbounded(box());
  return true;
}

const Box& Nhud3d::getParentSpaceBox(bool refresh) { return getBoundingBox(refresh); }

void Nhud3d::pushTransform(RenderCollector& collector) {
  // Saved before the camera check, so popTransform has the right matrix to restore even when no
  // main camera is set.
  savedTransform_ = collector._world;
  if (collector._mainCamera == nullptr) return;
  std::copy_n(collector._mainCamera->getViewMatrix(), 16, collector._world.data());
}

void Nhud3d::popTransform(RenderCollector& collector) { collector._world = savedTransform_; }

}  // namespace orvix::engine
