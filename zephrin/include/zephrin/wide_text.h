#pragma once
// Whole-text conversions between multi-byte text and UTF-16 through the
// kernel's code pages, and the A-to-Z lowering of UTF-16 text. The lowering
// changes the 26 ASCII capitals only, whatever the process locale is, and
// never touches the locale.
#include <string>
#include <string_view>

namespace zephrin {

// The internal code page in the kernel's convention.
inline constexpr int kInternalCodePage = -1;

// The whole text in UTF-16 (bytes that do not convert become U+FFFD); empty
// for an empty text.
std::u16string toWide(std::string_view text, int codePage = kInternalCodePage);
// The whole text in the code page (units that do not convert become "?").
std::string toMultiByte(std::u16string_view text, int codePage = kInternalCodePage);

constexpr char16_t lowerAsciiLetter(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}
void lowerAsciiLetters(std::u16string& text);
// A text in the internal code page with its A to Z lowered through UTF-16,
// as the C runtime's wide lowering does in its default locale: other
// letters, and bytes of double-byte characters that look like letters, stay
// as they are. Serves every case-blind comparison of game texts.
std::string lowerWideAtoZ(std::string_view text);

}  // namespace zephrin
