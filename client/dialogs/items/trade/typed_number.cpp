// The bounded reading of a typed number.
#include "client/dialogs/items/typed_number.h"

#include <limits>

namespace client::dialogs {

// Reads typed numbers in two ways: ReadTypedNumber stops at the first character that does not fit,
// so "12ab" gives 12, while ReadDigits refuses such a text whole.
TypedNumber ReadTypedNumber(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  // The magnitude stops growing once it is past the range.
  constexpr int64_t kPastRange = int64_t{std::numeric_limits<int32_t>::max()} + 2;
  int64_t magnitude = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
    if (magnitude < kPastRange) magnitude = magnitude * 10 + (text[at] - '0');
  const int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    return {0, false};
  return {static_cast<int32_t>(value), true};
}

std::optional<uint64_t> ReadDigits(std::string_view text, uint64_t most) {
  if (text.empty()) return std::nullopt;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<uint64_t>(c - '0');
    // Checks value * 10 + digit against most without overflowing; digit > most comes first so the
    // subtraction cannot wrap. With most 4294967295 and value 429496729, digit 5 passes, but 6 is
    // refused because 4294967289 / 10 is 429496728.
    if (digit > most || value > (most - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace client::dialogs
