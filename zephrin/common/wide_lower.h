#pragma once
// Lowering of the letters A to Z through the text's UTF-16 form, as the C
// runtime's wide lowering does in its default locale: a text in the
// internal code page is converted to UTF-16, the units 'A'..'Z' become
// 'a'..'z', and the result is converted back. Other letters, and bytes of
// double-byte characters that look like letters, stay as they are. One
// helper serves every case-blind comparison and lowering of game texts.
#include <string>

namespace zephrin {

// The lowered copy of a zero-terminated text (null gives ""). A text that
// does not convert in the internal code page is returned unchanged.
std::string lowerWideAtoZ(const char* text);

}  // namespace zephrin
