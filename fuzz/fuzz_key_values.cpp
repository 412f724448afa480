// SplitKeyValues on arbitrary text with both separator pairs the program
// uses; every key must come out trimmed and folded to lower case.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "orvix/kernel/key_values.h"
#include "quiet_log.h"

namespace {

void check(const std::string& text, char pairSeparator, char keyValueSeparator) {
  std::map<std::string, std::string> pairs;
  if (!orvix::kernel::SplitKeyValues(text.c_str(), pairs, pairSeparator, keyValueSeparator))
    std::abort();
  for (const auto& [key, value] : pairs) {
    for (char c : key)
      if (c >= 'A' && c <= 'Z') std::abort();
    if (!key.empty() && (key.front() == ' ' || key.back() == ' ')) std::abort();
    if (!value.empty() && (value.front() == ' ' || value.back() == ' ')) std::abort();
    if (key.size() + value.size() > text.size()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text ends at its first zero byte, as the C string it stands for.
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string asCString(text.c_str());
  check(asCString, ';', '=');
  check(asCString, '+', '@');
  return 0;
}
