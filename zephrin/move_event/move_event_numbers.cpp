// Bounded number parsing for the move-event file.
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "zephrin/move_event.h"

namespace zephrin {

// Turns attribute text into numbers that fit their fields, with null giving 0. The text is read as
// far as it forms a number, so "12abc" gives 12 and "abc" gives 0; integers out of range are
// clamped, so 3000000000 becomes 2147483647, and oversized floats become infinities.
int32_t parseMoveEventInt(const char* text) {
  if (text == nullptr) return 0;
  errno = 0;
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

float parseMoveEventFloat(const char* text) {
  if (text == nullptr) return 0;
  const double value = std::strtod(text, nullptr);
  if (std::isnan(value)) return static_cast<float>(value);
  // Tested before the cast, since converting a double outside the float range is undefined; 1e39
  // becomes infinity.
  if (value > FLT_MAX) return INFINITY;
  if (value < -FLT_MAX) return -INFINITY;
  return static_cast<float>(value);
}

}  // namespace zephrin
