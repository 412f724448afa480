#pragma once
// The numbers that are no numbers, as outside text and scripts give them:
// every way in that stores a number refuses each of them.
#include <array>
#include <cstdlib>

namespace orvix::test {

inline constexpr std::array<const char*, 5> kNonFiniteTexts = {"nan", "-nan", "inf", "-inf",
                                                               "1e999"};

// The value the text reads as: "1e999" lies beyond every float and reads as
// an infinity, as a script's 1e999 does.
inline float NonFiniteValue(const char* text) {
  return static_cast<float>(std::strtod(text, nullptr));
}

}  // namespace orvix::test
