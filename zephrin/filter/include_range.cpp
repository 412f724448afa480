// The two written forms of a name filter's character range.
#include "include_range.h"

#include <cstring>
#include <string_view>

#include "zephrin/wide_text.h"

namespace zephrin {
namespace {

// Digits only, at least one, value within 16 bits.
bool parseUnit(std::string_view digits, char16_t* unit) {
  // Refuses a missing number, as in "#-#57".
  if (digits.empty()) return false;
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint32_t>(c - '0');
    // Checked after each digit, so value is at most 65535 before the next step and 655359 after
    // it, which cannot overflow 32 bits.
    if (value > 0xFFFF) return false;
  }
  *unit = static_cast<char16_t>(value);
  return true;
}

char16_t unitOfByte(char byte) {
  const std::u16string wide = toWide(std::string_view(&byte, 1));
  return wide.empty() ? u'\0' : wide[0];
}

}  // namespace

IncludeRangeParse parseIncludeRange(const char* value, FilterKeyword::IncludeRange* range) {
  const std::string_view text(value);
  if (text.empty() || text[0] != '#') {
    // Without a leading '#', the two bytes are the ends themselves: "az" covers a to z.
    if (text.size() != 2) return IncludeRangeParse::Malformed;
    *range = {unitOfByte(text[0]), unitOfByte(text[1])};
    return IncludeRangeParse::Ok;
  }
  // For "#48-#57" the dash is at 3, so the numbers are the text from 1 to 2 and from 5 on, giving
  // 48 to 57.
  const size_t dash = text.find('-');
  if (dash == std::string_view::npos) return IncludeRangeParse::NoDash;
  if (dash + 1 >= text.size() || text[dash + 1] != '#') return IncludeRangeParse::Malformed;
  // Parsed into a local first, so a malformed value leaves the caller's range untouched.
  FilterKeyword::IncludeRange parsed{};
  if (!parseUnit(text.substr(1, dash - 1), &parsed.first) ||
      !parseUnit(text.substr(dash + 2), &parsed.last))
    return IncludeRangeParse::Malformed;
  *range = parsed;
  return IncludeRangeParse::Ok;
}

}  // namespace zephrin
