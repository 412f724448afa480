// The "camerapos" text of a look entry. Every value it leaves is finite,
// a 0 never replaces the height or the distance, no more items are
// taken than the text has, and the camera written back as a text of its
// own reads as the same camera.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "client/shell/portrait_3d.h"
#include "quiet_log.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

std::string item(char letter, double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%c%.17g;", letter, value);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (silenceLogForFuzzing(), true);
  (void)quiet;
  using client::shell::PortraitCamera;
  const std::string text(reinterpret_cast<const char*>(data), size);
  PortraitCamera camera;
  const int taken = client::shell::ApplyCameraPos(text, camera);
  size_t items = 1;
  for (char c : text) items += c == ';';
  if (taken < 0 || static_cast<size_t>(taken) > items) std::abort();
  for (double value :
       {camera.height, camera.distance, camera.baseAngle, camera.viewWidth, camera.targetX})
    if (!std::isfinite(value)) std::abort();
  if (camera.height == 0.0 || camera.distance == 0.0) std::abort();

  // The same camera, written back.
  const double degrees = (camera.baseAngle / kPi - 0.5) * 180.0;
  std::string again = item('H', camera.height) + item('d', camera.distance) +
                      item('W', camera.viewWidth) + item('x', camera.targetX);
  const bool angleWritten = degrees != 0.0 && std::isfinite(degrees);
  if (angleWritten) again += item('r', degrees);
  PortraitCamera read;
  if (client::shell::ApplyCameraPos(again, read) != (angleWritten ? 5 : 4)) std::abort();
  if (read.height != camera.height || read.distance != camera.distance ||
      read.viewWidth != camera.viewWidth || read.targetX != camera.targetX)
    std::abort();
  if (angleWritten && !near(read.baseAngle, camera.baseAngle)) std::abort();
  return 0;
}
