#pragma once
// The worker's hint texts: a printf format with one text value.
#include <cstdio>
#include <string>

namespace launcher::core {

inline std::string HintText(const char* format, const std::string& value) {
  const int length = std::snprintf(nullptr, 0, format, value.c_str());
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  std::snprintf(text.data(), text.size() + 1, format, value.c_str());
  return text;
}

}  // namespace launcher::core
