// Bounded reading of the numbers in region files.
#include "region/region_numbers.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zephrin::region_numbers {

bool readInt(const char*& text, int32_t& value) {
  const char* p = text;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  // Accumulated in 64 bits and clamped once past the i32 range.
  constexpr int64_t kLimit = static_cast<int64_t>(std::numeric_limits<int32_t>::max()) + 1;
  int64_t magnitude = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    if (magnitude <= kLimit) magnitude = magnitude * 10 + (*p - '0');
  if (negative)
    value = magnitude >= kLimit ? std::numeric_limits<int32_t>::min()
                                : static_cast<int32_t>(-magnitude);
  else
    value =
        magnitude >= kLimit ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(magnitude);
  text = p;
  return true;
}

int32_t leadingInt(const char* text) {
  int32_t value = 0;
  if (text == nullptr || !readInt(text, value)) return 0;
  return value;
}

bool readFloat(const char*& text, float& value) {
  char* end = nullptr;
  errno = 0;
  const float read = std::strtof(text, &end);
  if (end == text) return false;
  value = read;
  // An overflow gives an infinity with ERANGE; the number is clamped to the
  // largest finite one of its sign. An underflow's tiny result stays.
  if (errno == ERANGE && std::isinf(read)) value = std::copysign(FLT_MAX, read);
  text = end;
  return true;
}

}  // namespace zephrin::region_numbers
