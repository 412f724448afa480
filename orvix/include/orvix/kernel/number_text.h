#pragma once
// Numbers read from configuration and data texts the way atoi and atof read
// them (leading blanks and sign, digits up to the first other character, 0
// without digits), but without their undefined cases: a value beyond the
// target type is held at its nearest limit.
#include <cstdint>

namespace orvix::kernel {

int32_t ParseIntegerText(const char* text);
// Values beyond the float range become infinities.
float ParseFloatText(const char* text);

}  // namespace orvix::kernel
