#pragma once
// The text of a floating combat number from a format of the data files:
// at most one integer conversion is filled with the value; every other
// conversion shows as written. Never longer than 63 bytes.
#include <cstdint>
#include <string>

namespace client::characters {

inline constexpr size_t kEffectTextMax = 63;

std::string formatEffectText(const char* format, int32_t value);

}  // namespace client::characters
