// The node's visibility pass: layer mask, show switch, culling by the
// render collector, lazy loading and the distance fade.
#include <cmath>

#include "orvix/engine/node.h"
#include "orvix/engine/render_collector.h"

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

}  // namespace orvix::engine
