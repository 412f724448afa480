#include "text_numbers.h"

#include <charconv>
#include <cstdio>
#include <cstring>

namespace orvix::glrender {

std::string FormatFloat(float value) {
  char text[64];
  const int length = std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
  if (std::memchr(text, 'e', static_cast<size_t>(length)) == nullptr) return std::string(text);
  const std::to_chars_result fixed =
      std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed);
  return std::string(text, fixed.ptr);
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
