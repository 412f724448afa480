// A to Z lowered through UTF-16.
#include "common/wide_lower.h"

#include <cstring>
#include <vector>

#include "orvix/kernel/codepage.h"

namespace zephrin {

std::string lowerWideAtoZ(const char* text) {
  using orvix::kernel::MultiByteToWide;
  using orvix::kernel::WideToMultiByte;
  if (text == nullptr || *text == '\0') return std::string();
  const std::string original(text);
  // A negative code page is the internal one.
  constexpr int kInternal = -1;
  const int length = static_cast<int>(original.size());
  const int units = MultiByteToWide(text, nullptr, length, 0, kInternal);
  if (units <= 0) return original;
  std::vector<char16_t> wide(static_cast<size_t>(units));
  if (MultiByteToWide(text, wide.data(), length, units, kInternal) != units) return original;
  for (char16_t& unit : wide)
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
  const int bytes = WideToMultiByte(wide.data(), nullptr, units, 0, kInternal);
  if (bytes <= 0) return original;
  std::string lowered(static_cast<size_t>(bytes), '\0');
  if (WideToMultiByte(wide.data(), lowered.data(), units, bytes, kInternal) != bytes)
    return original;
  return lowered;
}

}  // namespace zephrin
