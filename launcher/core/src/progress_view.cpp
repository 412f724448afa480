// The loading window's speed text, bar layout and bar animation.
#include "launcher/core/progress_view.h"

#include <cstdio>

namespace launcher::core {

namespace {

constexpr float kStageStart[4] = {0.0f, 0.3f, 0.9f, 1.0f};
constexpr float kStageSpan[3] = {0.3f, 0.6f, 0.1f};

}  // namespace

std::string FormatSpeed(uint32_t bytesPerSecond) {
  char text[32];
  if (bytesPerSecond < 1000)
    std::snprintf(text, sizeof text, "%u ", bytesPerSecond);
  else if (bytesPerSecond < 1000000)
    std::snprintf(text, sizeof text, "%u.%03u K", bytesPerSecond / 1000, bytesPerSecond % 1000);
  else
    std::snprintf(text, sizeof text, "%u.%03u M", bytesPerSecond / 1000000,
                  bytesPerSecond / 1000 % 1000);
  return text;
}

ProgressLayout LayOutProgress(int width, int height, float ratio) {
  ProgressLayout layout;
  layout.x1 = static_cast<int>(width * 0.1);
  layout.x2 = static_cast<int>(width * 0.9);
  layout.y = height < 60 ? 20 : height - 40;
  layout.fillRight =
      layout.x1 + static_cast<int>(static_cast<float>(layout.x2 - layout.x1) * ratio);
  return layout;
}

int ProgressAnimator::StageOfState(int state) {
  if (state >= 0 && state <= 2) return 0;
  if (state == 3) return 1;
  if (state == 4) return 2;
  return 3;
}

void ProgressAnimator::setStage(int stage) {
  stage_ = stage;
  elapsed_ = 0;
}

bool ProgressAnimator::step(float dt) {
  if (stage_ >= 3) return false;
  const float start = kStageStart[stage_];
  const float upper = kStageStart[stage_ + 1];
  float increment;
  if (progress_ < start) {
    increment = start - progress_;
  } else {
    elapsed_ += dt;
    increment = kStageSpan[stage_] * elapsed_ / durations_[stage_];
  }
  if (increment <= 0.001f || progress_ + increment > upper) return false;
  elapsed_ = 0;
  progress_ += increment;
  return true;
}

}  // namespace launcher::core
