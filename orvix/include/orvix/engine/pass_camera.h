#pragma once
// What a render collector reads of a camera beyond its geometry: the pass
// kind it renders, the extra cull object its collectors apply after the
// frustum test, and its occlusion-query slot. The full camera derives it;
// tests and tools set the fields directly.
#include <cstdint>

#include "orvix/engine/camera_base.h"

namespace orvix::engine {

class CullBase;
class PostEffectSteps;

class PassCamera : public CameraBase {
 public:
  // 16 marks the own camera of an interface widget: its collectors measure
  // cull distances from their own view instead of the frame's camera.
  static constexpr uint32_t kWidgetCamera = 16;

  // 0 main view, 1 water reflection, 2 water refraction, 4 dynamic shadow
  // map, 16 interface widget.
  uint32_t renderFlags = 0;
  // Not owned; the owner writes it directly. Null hides nothing.
  CullBase* cullObject = nullptr;
  // The node occlusion record this camera uses; negative for none.
  int32_t occlusionSlot = -1;

  // The post-effect queue the queue's drawing runs; none here.
  virtual PostEffectSteps* postEffectSteps() { return nullptr; }
};

}  // namespace orvix::engine
