#pragma once
// Text conversion between UTF-16 (char16_t, this machine's byte order) and
// the multi-byte code pages the engine names by number: 65001 UTF-8, 936 GBK,
// 950 BIG5, 932, 949 and the 125x pages, and any other number as "CP<n>".
//
// Both directions behave alike:
// - length: units of input to convert; a negative length converts through
//   the terminating zero, which is then part of the output and of the count;
//   0 converts nothing and gives 0.
// - out null or outSize 0: nothing is written, the result is the size the
//   output needs.
// - result: units written (bytes, or UTF-16 units); 0 on failure: null input,
//   a code page this system cannot convert, or an output too small for the
//   whole text (then the output's content is unspecified).
// - input that is not valid in its code page does not fail: each bad unit
//   becomes "?" (to a code page) or U+FFFD (to UTF-16).
// No terminator is added beyond what the input holds. Safe on any thread.
#include <string>

namespace platform {

constexpr int CodePageUtf8 = 65001;
constexpr int CodePageGbk = 936;

int utf16ToCodePage(int codePage, const char16_t* text, int length, char* out, int outSize);
int codePageToUtf16(int codePage, const char* text, int length, char16_t* out, int outSize);

// The converter's name of a code page ("UTF-8", "GBK", "CP1252", ...).
std::string codePageName(int codePage);

}  // namespace platform
