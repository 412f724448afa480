#include "text_numbers.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace orvix::glrender {

namespace {

// A whole number the readers would take as a 32-bit integer token: one
// beyond that range would wrap, and negative zero would lose its sign, so
// those are written as reals.
std::string KeptAsReal(std::string text, float value) {
  if (text.find('.') != std::string::npos) return text;
  if (std::signbit(value) && value == 0.0f) return text + ".0";
  if (std::fabs(value) >= 2147483648.0f) return text + ".0";
  return text;
}

}  // namespace

std::string FormatFloat(float value) {
  char text[64];
  const int length = std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  if (std::memchr(text, 'e', static_cast<size_t>(length)) == nullptr)
    return KeptAsReal(std::string(text), value);
  const std::to_chars_result fixed =
      std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed);
  return KeptAsReal(std::string(text, fixed.ptr), value);
}

float TextFloat(double value) {
  if (value > static_cast<double>(FLT_MAX)) return FLT_MAX;
  if (value < -static_cast<double>(FLT_MAX)) return -FLT_MAX;
  return static_cast<float>(value);
}

int32_t KeyMilliseconds(float seconds) {
  const float ms = std::trunc(seconds * 1000.0f);
  // 2147483520 is the largest float below 2^31.
  if (ms >= 2147483520.0f) return INT32_MAX;
  if (ms <= -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(ms);
}

uint32_t PutText(const std::string& text, char* buffer, uint32_t size) {
  const auto needed = static_cast<uint32_t>(text.size() + 1);
  if (buffer == nullptr || size == 0) return needed;
  const uint32_t copied = size >= needed ? needed - 1 : size - 1;
  std::memcpy(buffer, text.data(), copied);
  buffer[copied] = '\0';
  return needed;
}

}  // namespace orvix::glrender
