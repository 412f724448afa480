// The update speed of the frame pass, set by the scripts.
#include <cmath>

#include "client/view/engine_services.h"
#include "orvix/kernel/logger.h"

namespace client::view {
namespace {

float& updateSpeed() {
  static float speed = 1.0f;
  return speed;
}

}  // namespace

float UpdateSpeed() { return updateSpeed(); }

void SetUpdateSpeed(float speed) {
  if (!std::isfinite(speed) || speed < 0.0f) {
    orvix::kernel::LogInfo("[SetUpdateSpeed] %g is no update speed; it stays %g.\r\n", speed,
                           updateSpeed());
    return;
  }
  updateSpeed() = speed;
}

}  // namespace client::view
