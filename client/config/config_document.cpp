// The number reader, the text conversion and the declared code page of
// config.xml's pages.
#include "client/config/config_document.h"

#include <tinyxml.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/codepage.h"

namespace client::config {
// Turns the raw strings of a configuration document into usable values. The integer reader accepts
// a text only when nothing but blanks follows the digits. The converter goes through UTF-16 with
// two calls per direction, one to learn the size and one to fill the buffer, and hands back its
// input unchanged when either size comes out as zero or less. The code page lookup reads the
// document's first node and answers in the same numbers the converter takes.
bool parseInteger(const char* text, int& out) {
  if (text == nullptr) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = std::strtoll(text, &end, 10);
  if (end == text) return false;
  while (*end != '\0' && std::isspace(static_cast<unsigned char>(*end))) ++end;
  if (*end != '\0') return false;
  // strtoll already stops at the long long limits, so one clamp covers every length: "99999999999"
  // gives 2147483647.
  out = static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
  return true;
}

std::string convertText(const std::string& text, int from, int to, size_t maxUnits, bool* cut) {
  if (cut != nullptr) *cut = false;
  if (text.empty()) return text;
  const int length = static_cast<int>(text.size());
  int wideSize = platform::codePageToUtf16(from, text.data(), length, nullptr, 0);
  if (wideSize <= 0) return text;
  std::u16string wide(static_cast<size_t>(wideSize), u'\0');
  platform::codePageToUtf16(from, text.data(), length, wide.data(), wideSize);
  if (wide.size() > maxUnits) {
    // With maxUnits 3 and two surrogate pairs, the third unit opens the second pair, so keep drops
    // to 2.
    size_t keep = maxUnits;
    // A surrogate pair is one character: it stays whole or goes whole.
    if (keep > 0 && wide[keep - 1] >= 0xD800 && wide[keep - 1] <= 0xDBFF) --keep;
    wide.resize(keep);
    wideSize = static_cast<int>(keep);
    if (cut != nullptr) *cut = true;
    // A cut to nothing must end here, because the fallback below would return the whole uncut
    // text.
    if (keep == 0) return {};
  }
  const int size = platform::utf16ToCodePage(to, wide.data(), wideSize, nullptr, 0);
  if (size <= 0) return text;
  std::string out(static_cast<size_t>(size), '\0');
  platform::utf16ToCodePage(to, wide.data(), wideSize, out.data(), size);
  return out;
}

int documentCodePage(const TiXmlDocument& document) {
  const TiXmlNode* first = document.FirstChild();
  // Only the very first node counts: a document that opens with a comment is taken as UTF-8.
  const TiXmlDeclaration* declaration = first != nullptr ? first->ToDeclaration() : nullptr;
  const char* encoding = declaration != nullptr ? declaration->Encoding() : nullptr;
  if (encoding == nullptr || *encoding == '\0') return platform::CodePageUtf8;
  std::string name = encoding;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (name == "utf-8" || name == "utf8") return platform::CodePageUtf8;
  if (name == "gb2312" || name == "gbk" || name == "936") return platform::CodePageGbk;
  if (name == "big5") return 950;
  return 0;
}

}  // namespace client::config
