// Whole-text code-page conversions and the A-to-Z lowering.
#include "zephrin/wide_text.h"

#include <climits>

#include "orvix/kernel/codepage.h"

namespace zephrin {

std::u16string toWide(std::string_view text, int codePage) {
  if (text.empty() || text.size() > INT_MAX) return {};
  const int length = static_cast<int>(text.size());
  const int needed = orvix::kernel::MultiByteToWide(text.data(), nullptr, length, 0, codePage);
  if (needed <= 0) return {};
  std::u16string wide(static_cast<size_t>(needed), u'\0');
  const int written =
      orvix::kernel::MultiByteToWide(text.data(), wide.data(), length, needed, codePage);
  wide.resize(static_cast<size_t>(written > 0 ? written : 0));
  return wide;
}

std::string toMultiByte(std::u16string_view text, int codePage) {
  if (text.empty() || text.size() > INT_MAX / 4) return {};
  const int length = static_cast<int>(text.size());
  const int needed = orvix::kernel::WideToMultiByte(text.data(), nullptr, length, 0, codePage);
  if (needed <= 0) return {};
  std::string bytes(static_cast<size_t>(needed), '\0');
  const int written =
      orvix::kernel::WideToMultiByte(text.data(), bytes.data(), length, needed, codePage);
  bytes.resize(static_cast<size_t>(written > 0 ? written : 0));
  return bytes;
}

void lowerAsciiLetters(std::u16string& text) {
  for (char16_t& unit : text) unit = lowerAsciiLetter(unit);
}

std::string lowerWideAtoZ(std::string_view text) {
  std::u16string wide = toWide(text);
  lowerAsciiLetters(wide);
  return toMultiByte(wide);
}

}  // namespace zephrin
