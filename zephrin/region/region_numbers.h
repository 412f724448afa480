#pragma once
// Numbers of region files read as the C library's atoi and "%d" / "%f" would
// read ordinary texts, but bounded: a number too large for its type is
// clamped instead of overflowing.
#include <cstdint>

namespace zephrin::region_numbers {

// Leading blanks, a sign and decimal digits; 0 when there are no digits.
int32_t leadingInt(const char* text);

// The same, reporting where the number ended; false (text unchanged) when
// there are no digits.
bool readInt(const char*& text, int32_t& value);
// Leading blanks, then a floating-point number as strtof reads it, clamped
// to the largest finite float when it overflows; false when there is none.
bool readFloat(const char*& text, float& value);

}  // namespace zephrin::region_numbers
