/*
 * Turns decimal text into numbers without reporting errors: null or text with no leading number
 * gives 0, and values out of range become the nearest limit or infinity.
 */
#include "orvix/kernel/number_text.h"

#include <cfloat>
#include <cstdlib>
#include <limits>

namespace orvix::kernel {

int32_t ParseIntegerText(const char* text) {
  if (text == nullptr) return 0;
  // strtoll saturates on overflow, so even longer digit strings end in the clamps below.
  const long long value = std::strtoll(text, nullptr, 10);
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

float ParseFloatText(const char* text) {
  if (text == nullptr) return 0;
  const double value = std::strtod(text, nullptr);
  if (value > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (value < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

}  // namespace orvix::kernel
