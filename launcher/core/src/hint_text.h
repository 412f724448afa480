#pragma once
// The worker's hint texts: a format with one "%s", filled with a text value
// (thousands of them per update check, so without printf's parsing).
#include <string>
#include <string_view>

namespace launcher::core {

inline std::string HintText(std::string_view format, const std::string& value) {
  const size_t at = format.find("%s");
  if (at == std::string_view::npos) return std::string(format);
  std::string text;
  text.reserve(format.size() + value.size());
  text.append(format.substr(0, at)).append(value).append(format.substr(at + 2));
  return text;
}

}  // namespace launcher::core
