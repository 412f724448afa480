#pragma once
// The text of a floating combat number from a format of the data files:
// the first bare "%d" or "%i" is filled with the value, "%%" shows one
// "%", and every other conversion (flags, widths, a second "%d", "%s",
// "%n") shows as written. An empty or null format gives the value alone.
// Never longer than 63 bytes.
#include <cstdint>
#include <string>

namespace client::characters {

inline constexpr size_t kEffectTextMax = 63;

std::string formatEffectText(const char* format, int32_t value);

}  // namespace client::characters
