#pragma once
// Numbers the scripts hand back, read as the 32-bit integers the inventory
// keeps: held at the 32-bit range, and 0 for a value that is no number
// (NaN), so that no script value makes the conversion undefined.
#include <cstdint>

namespace client::dialogs {

inline int32_t ScriptInteger(double value) {
  if (!(value == value)) return 0;
  if (value >= 2147483647.0) return INT32_MAX;
  if (value <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace client::dialogs
