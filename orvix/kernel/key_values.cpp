/*
 * Splits text such as "A=1;B=2" into a map, with ASCII-lowercased keys and with blanks trimmed
 * around keys and values.
 */
#include "orvix/kernel/key_values.h"

#include <string_view>

namespace orvix::kernel {
namespace {

// Cuts only the space character, so tabs and line ends stay; text of nothing but blanks gives an
// empty view.
std::string_view trimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string lowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

}  // namespace

bool SplitKeyValues(const char* text, std::map<std::string, std::string>& out, char pairSeparator,
                    char keyValueSeparator) {
  if (text == nullptr) return true;
  const std::string_view all(text);
  size_t position = all.find_first_not_of(pairSeparator);
  while (position != std::string_view::npos) {
    const size_t separator = all.find(keyValueSeparator, position);
    // A rest without a key-value separator ends the scan, and the pairs stored so far stay in out.
    if (separator == std::string_view::npos) break;
    const size_t valueStart = separator + 1;
    const size_t pairEnd = all.find(pairSeparator, valueStart);
    const size_t valueEnd = pairEnd == std::string_view::npos ? all.size() : pairEnd;
    const std::string key = lowerAscii(trimBlanks(all.substr(position, separator - position)));
    // Assignment lets a later duplicate replace an earlier value, including one the caller already
    // had in out.
    out[key] = std::string(trimBlanks(all.substr(valueStart, valueEnd - valueStart)));
    if (pairEnd == std::string_view::npos) break;
    position = pairEnd + 1;
  }
  return true;
}

}  // namespace orvix::kernel
