#pragma once
// Numbers in the engine's text forms: floats as the standard stream writes
// them by default (six significant digits, the shortest general form),
// except that a number the default would write with an exponent is written
// in plain fixed notation with enough digits to read back the same float,
// since the readers take no exponents; a whole number that a reader would
// take for a 32-bit integer other than itself (beyond that range, or
// negative zero) ends in ".0".
#include <cstdint>
#include <string>

namespace orvix::glrender {

std::string FormatFloat(float value);

// A number read from a text as a float: beyond the float range it stays at
// the largest float of its sign.
float TextFloat(double value);

// A key time given in seconds as whole milliseconds, truncated toward zero;
// beyond the 32-bit range it stays at the range's end.
int32_t KeyMilliseconds(float seconds);

// The copy rule of the text writers: length plus one is returned whatever
// the size; as much as fits is copied, always zero-terminated when size is
// not 0; a null buffer only asks for the length.
uint32_t PutText(const std::string& text, char* buffer, uint32_t size);

}  // namespace orvix::glrender
