// The node's visibility pass (layer mask, show switch, culling by the
// render collector, lazy loading, the distance fade) and its occlusion test.
#include <algorithm>
#include <cmath>

#include "orvix/engine/node.h"
#include "orvix/engine/pass_camera.h"
#include "orvix/engine/render_collector.h"
#include "orvix/glrender/frame_values.h"
#include "orvix/glrender/occlusion_query.h"
#include "orvix/glrender/render_device.h"

namespace orvix::engine {

namespace {

constexpr float kFadeUnits = 5.0f;

}  // namespace

void Node::cullAndCollect(orvix::glrender::IRenderDevice* device, RenderCollector* collector) {
  if (collector == nullptr) return;
  const uint32_t mask = collector->_layerMask;
  if (mask != 0 && (flags_ & mask) == 0) return;
  if (show_ == 0) return;
  if (collector->cullNode(*this) != RenderCollector::kVisible) return;
  if (!loadSelf(device)) return;  // tried again on the next visit
  // Passes with a layer mask (reflection, shadow) leave the fade alone.
  if (mask == 0) applyDistanceFade(collector->_cullMargin);
  collectRenderDatas(device, collector);
}

bool Node::loadSelf(orvix::glrender::IRenderDevice* device) {
  loaded_ = load(device, getResourceName());
  return loaded_;
}

void Node::applyDistanceFade(float margin) {
  const float fade = margin < kFadeUnits ? margin * (1.0f / kFadeUnits) : 1.0f;
  if (std::fabs(fade - fadeFactor_) > 0.01f || (fade == 1.0f && fadeFactor_ != 1.0f)) {
    fadeFactor_ = fade;
    updateColor();
  }
}

namespace {

constexpr uint32_t kUnknownSamples = orvix::glrender::IHardwareOccludeQuery::kUnknownPixels;

// The unit box (corners at ±0.5) scaled onto the node's box, at least 1.1
// units high so that flat things still cover pixels.
Matrix44 occlusionBoxMatrix(const Box& box) {
  Matrix44 out;
  out.set(0, 0, 2.0f * box.extent[0]);
  out.set(1, 1, 2.0f * std::max(box.extent[1], 0.5f) + 0.1f);
  out.set(2, 2, 2.0f * box.extent[2]);
  for (int axis = 0; axis < 3; ++axis) out.set(axis, 3, box.center[axis]);
  return out;
}

}  // namespace

void Node::testOcclusion(orvix::glrender::IRenderDevice* device, RenderCollector* collector,
                         RenderQueueEntry* entry) {
  if (device == nullptr || collector == nullptr || entry == nullptr) return;
  const PassCamera* camera = collector->_mainCamera;
  if (camera == nullptr || camera->occlusionSlot < 0) return;
  OcclusionRecord* record = getOcclusionRecord(camera->occlusionSlot);
  if (record == nullptr) return;
  if (record->lastTestFrame == orvix::glrender::g_OcclusionFrame) return;
  record->lastTestFrame = orvix::glrender::g_OcclusionFrame;
  // The box as it was queued: the node's own may be changing for the next
  // frame on the main thread while this one is drawn.
  const Box& box = entry->nodeBox;

  const float nearPlane = collector->_nearPlane;
  if (entry->distance > nearPlane) {
    orvix::math::Vector3f half(box.extent[0], box.extent[1], box.extent[2]);
    Matrix44::transformPoint(half, entry->queuedWorld, half);
    const float gap = entry->distance - nearPlane;
    if (half.LengthSquared() >= gap * gap) {
      // The box may reach the near plane, where a query would miss pixels.
      record->pending = false;
      record->visibleSamples = kUnknownSamples;
      return;
    }
  }
  if (record->query == nullptr) {
    record->query = device->CreateOcclusionQuery();
    record->pending = false;
    record->visibleSamples = kUnknownSamples;
  }
  if (record->query == nullptr) return;  // a device without queries draws everything

  record->query->Begin();
  Matrix44 boxWorld = occlusionBoxMatrix(box);
  Matrix44::Multiply(boxWorld, collector->worldFor(*entry, false), boxWorld);
  collector->drawUnitBox(device, boxWorld);
  record->query->End();
  record->pending = true;
}

}  // namespace orvix::engine
