#pragma once
// What the loading window paints, worked out without a display: the speed
// text, the bar's place, and the bar's own movement between the states.
#include <array>
#include <cstdint>
#include <string>

namespace launcher::core {

// Bytes per second as the hint line shows them: "999 ", "1.005 K",
// "2.500 M".
std::string FormatSpeed(uint32_t bytesPerSecond);

struct ProgressLayout {
  int x1 = 0;         // the bar's left end: 10 % of the width
  int x2 = 0;         // its right end: 90 %
  int y = 0;          // its line: 40 above the bottom, or 20 below 60 pixels
  int fillRight = 0;  // the filled part ends here
};
ProgressLayout LayOutProgress(int width, int height, float ratio);

// The bar moves by itself within the stage of the controller's state:
// states 0 to 2 stage 0, 3 stage 1, 4 stage 2, others stage 3 (stopped).
class ProgressAnimator {
 public:
  static int StageOfState(int state);

  void setDurations(const std::array<float, 3>& seconds) { durations_ = seconds; }
  // Resets the stage's elapsed time.
  void setStage(int stage);
  int stage() const { return stage_; }
  bool running() const { return stage_ < 3; }
  // One step of dt seconds; true when the shown progress moved, which is
  // then progress() (the window is told p × 10,000).
  bool step(float dt);
  float progress() const { return progress_; }

 private:
  std::array<float, 3> durations_{50, 100, 15};
  int stage_ = 0;
  float elapsed_ = 0;
  float progress_ = 0;
};

}  // namespace launcher::core
