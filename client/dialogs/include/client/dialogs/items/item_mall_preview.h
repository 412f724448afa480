#pragma once
// The item mall's preview camera and its frame step, without the engine:
// the orthographic box and eye of the binding (scale 1.3, eye (2.5, h,
// 2.5) looking at (0, h, 0)), the scale from the model's values, the
// action replayed every 10 s, the 0.4 s countdown after a look change,
// the projection of each frame and the turn of ±3 rad/s.
#include <array>
#include <cstdint>

namespace client::dialogs {

struct MallOrthoBox {
  float left = 0, right = 0, bottom = 0, top = 0, nearPlane = 0, farPlane = 0;
};

class MallPreviewCamera {
 public:
  static constexpr float kBindScale = 1.3f;
  static constexpr float kEyeDistance = 2.5f;
  static constexpr float kBindNear = 0.01f;
  static constexpr float kBindFar = 1000.0f;
  static constexpr float kFrameNear = 0.1f;
  static constexpr float kFrameFar = 100.0f;
  static constexpr uint32_t kActionPeriodMs = 10000;
  static constexpr int32_t kIdleAction = 1;
  static constexpr float kRefreshSeconds = 0.4f;
  static constexpr float kTurnRate = 3.0f;
  static constexpr float kSizeFloor = 1e-5f;

  // The binding: scale 1.3 and the control's aspect (1 for an empty
  // height); h is the model's second value.
  void bind(int32_t width, int32_t height, float modelHeight);
  MallOrthoBox bindBox() const;
  std::array<float, 3> eye() const { return {kEyeDistance, height_, kEyeDistance}; }
  std::array<float, 3> target() const { return {0.0f, height_, 0.0f}; }
  // (fourth + fifth + sixth) x 0.7 x 1.2 when the fourth is at least 1e-5.
  void recomputeScale(const std::array<float, 6>& model);
  // The look or the mount changed: the scale follows for 0.4 s.
  void lookChanged() { countdown_ = kRefreshSeconds; }

  struct Step {
    bool playAction = false;
    bool rescale = false;
    MallOrthoBox box;
    float turn = 0;  // radians about the vertical axis
  };
  // One frame of `elapsed` seconds at the monotonic time nowMs: while the
  // countdown runs the scale follows the model's values when its look is
  // changing; then the frame's box with the scale.
  Step step(float elapsed, uint32_t nowMs, bool lookChanging, const std::array<float, 6>& model,
            bool turnLeft, bool turnRight);

  float scale() const { return scale_; }
  float aspect() const { return aspect_; }
  float countdown() const { return countdown_; }

 private:
  float scale_ = 1.0f;
  float aspect_ = 1.0f;
  float height_ = 0.0f;
  float countdown_ = 0.0f;
  uint32_t lastActionMs_ = 0;
  bool actionStarted_ = false;
};

}  // namespace client::dialogs
