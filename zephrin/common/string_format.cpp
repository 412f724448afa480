#include "zephrin/string_format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace zephrin {

bool StringFormat(std::string& out, const char* format, ...) {
  out.clear();
  if (format == nullptr) return false;
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int needed = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (needed > 0) {
    std::vector<char> text(static_cast<size_t>(needed) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    out.assign(text.data());
  }
  va_end(again);
  return true;
}

}  // namespace zephrin
