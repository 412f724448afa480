#pragma once
// Numbers the player types into the trade, shop and gift boxes.
#include <cstdint>
#include <optional>
#include <string_view>

namespace client::dialogs {

struct TypedNumber {
  int32_t value = 0;
  // False when the digits name a value beyond the 32-bit range.
  bool fits = true;
};

// Read as atoi reads a box's text (leading blanks and one sign, the digits
// up to the first other character, 0 without digits), except that a value
// beyond the 32-bit range counts as 0 and is told apart by `fits`.
TypedNumber ReadTypedNumber(std::string_view text);

// A box that takes only digits: its whole text read as a number of at most
// `most`; nothing for an empty text, any other character or a larger value.
std::optional<uint64_t> ReadDigits(std::string_view text, uint64_t most);

}  // namespace client::dialogs
