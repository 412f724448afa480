// The placement rule of layout files and their number lists.
#include <cmath>
#include <cstdlib>
#include <limits>

#include "orvix/engine/gui/dialog_layout.h"
#include "orvix/engine/gui/gui_services.h"

namespace orvix::engine {
namespace {

// NaN has no integer form and becomes 0. Both limits are exact as doubles and are tested before
// the cast, because converting an out-of-range double to int32_t is undefined behaviour.
int32_t truncateClamped(double value) {
  if (std::isnan(value)) return 0;
  constexpr double kLow = std::numeric_limits<int32_t>::min();
  constexpr double kHigh = std::numeric_limits<int32_t>::max();
  if (value <= kLow) return std::numeric_limits<int32_t>::min();
  if (value >= kHigh) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// Bit 4 wins over bit 8 and reads the value as ten-thousandths of the parent size: 2500 of 800
// gives 200. The product is 64-bit, so it cannot overflow.
double amount(int32_t value, uint32_t flags, int32_t size) {
  if ((flags & 4) != 0) return static_cast<double>(static_cast<int64_t>(value) * size / 10000);
  if ((flags & 8) != 0) return value;
  return static_cast<double>(value) * static_cast<double>(GetGUIScale());
}

// Selectors 2 and 3 both mean the middle.
double origin(uint32_t flags, int32_t size) {
  switch (flags & 3) {
    case 0: return 0.0;
    case 1: return size;
    default: return size >> 1;
  }
}

}  // namespace

// Selector 1 on a size entry adds the parent's size, so a negative value there works as a margin;
// the middle selector adds nothing to sizes.
void AnchorRect(const int32_t values[4], const uint32_t flags[4], int32_t parentWidth,
                int32_t parentHeight, int32_t rect[4]) {
  rect[0] =
      truncateClamped(origin(flags[0], parentWidth) + amount(values[0], flags[0], parentWidth));
  rect[1] =
      truncateClamped(origin(flags[1], parentHeight) + amount(values[1], flags[1], parentHeight));
  rect[2] = truncateClamped(((flags[2] & 3) == 1 ? parentWidth : 0) +
                            amount(values[2], flags[2], parentWidth));
  rect[3] = truncateClamped(((flags[3] & 3) == 1 ? parentHeight : 0) +
                            amount(values[3], flags[3], parentHeight));
}

// Thousandths of a fixed 800 by 600 screen: 500 gives 400 across and 300 down.
void PercentRect(const int32_t values[4], int32_t rect[4]) {
  static constexpr int64_t kScreen[4] = {800, 600, 800, 600};
  for (int i = 0; i < 4; ++i)
    rect[i] = static_cast<int32_t>(static_cast<int64_t>(values[i]) * kScreen[i] / 1000);
}

// Entries past the returned count stay untouched: "10,20," fills two and returns 2.
int32_t ReadFourInts(const char* text, int32_t out[4]) {
  if (text == nullptr) return 0;
  int32_t count = 0;
  const char* at = text;
  while (count < 4) {
    char* end = nullptr;
    const long long value = std::strtoll(at, &end, 10);
    if (end == at) break;
    out[count++] = static_cast<int32_t>(value);
    at = end;
    if (*at != ',') break;
    ++at;
  }
  return count;
}

}  // namespace orvix::engine
