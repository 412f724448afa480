#pragma once
// Numbers in the engine's text forms: floats as the standard stream writes
// them by default (six significant digits, the shortest general form),
// except that a number the default would write with an exponent is written
// in plain fixed notation with enough digits to read back the same float,
// since the readers take no exponents.
#include <cstdint>
#include <string>

namespace orvix::glrender {

std::string FormatFloat(float value);

// The copy rule of the text writers: length plus one is returned whatever
// the size; as much as fits is copied, always zero-terminated when size is
// not 0; a null buffer only asks for the length.
uint32_t PutText(const std::string& text, char* buffer, uint32_t size);

}  // namespace orvix::glrender
