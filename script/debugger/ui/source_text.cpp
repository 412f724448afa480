/*
 * Turns script files into shown text and back, and answers line questions about that text without
 * touching a widget. DecodeSource reports whether the bytes carried a signature, and passing that
 * flag on to EncodeSource keeps the same form when saving. FunctionIndex and SearchLines both cut
 * lines with LimitLine, so they agree on how much of a long line counts. Line indexes are 0-based
 * and offsets count bytes, not characters.
 */
#include "source_text.h"

#include <glib.h>

#include <vector>

#include "orvix/kernel/codepage.h"
#include "platform/codepage.h"

namespace orvix::script::debugger::ui {
namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isIdentifier(char c) { return isLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

constexpr std::string_view kSignature = "\xEF\xBB\xBF";

// Text from one code page to another through UTF-16; empty for empty text.
std::string convert(std::string_view text, int from, int to) {
  if (text.empty()) return {};
  const int length = static_cast<int>(text.size());
  // The first call, without a buffer, only asks for the length; the second fills a buffer of just
  // that size.
  const int units = platform::codePageToUtf16(from, text.data(), length, nullptr, 0);
  if (units <= 0) return {};
  std::vector<char16_t> wide(static_cast<size_t>(units));
  platform::codePageToUtf16(from, text.data(), length, wide.data(), units);
  const int bytes = platform::utf16ToCodePage(to, wide.data(), units, nullptr, 0);
  if (bytes <= 0) return {};
  std::string out(static_cast<size_t>(bytes), '\0');
  platform::utf16ToCodePage(to, wide.data(), units, out.data(), bytes);
  return out;
}

std::string validUtf8(std::string_view text) {
  // A NUL byte fails this check too, because the length is given; it is then replaced like other
  // bad bytes and cannot cut the copy below short.
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    return std::string(text);
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

}  // namespace

std::string_view LimitLine(std::string_view line) {
  size_t at = 0;
  for (int characters = 0; at < line.size() && characters < kMaxLineCharacters; ++characters) {
    const auto lead = static_cast<unsigned char>(line[at]);
    // The lead byte gives the length of the character: an ASCII letter followed by a two-byte one
    // moves at to 1, then to 3.
    at += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  }
  // A character cut short at the end can carry at past the line, hence the clamp.
  return line.substr(0, at < line.size() ? at : line.size());
}

std::map<std::string, int> FunctionIndex(std::string_view text) {
  std::map<std::string, int> index;
  int number = 0;
  // The <= lets in a last line that is empty, so empty text counts as one line; start is one past
  // the size when the loop ends.
  for (size_t start = 0; start <= text.size(); ++number) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = LimitLine(text.substr(start, end - start));
    const size_t at = line.find("function");
    if (at != std::string_view::npos) {
      const size_t after = at + 8;
      const bool alone = (at == 0 || !(isLetter(line[at - 1]) || line[at - 1] == '_')) &&
                         (after >= line.size() || !isIdentifier(line[after]));
      if (alone) index[std::string(line)] = number;
    }
    start = end + 1;
  }
  return index;
}

std::string WordAt(std::string_view line, size_t caret) {
  if (caret > line.size()) caret = line.size();
  size_t from = caret;
  // On a non-identifier the byte before the caret decides: in "foo(bar" caret 3 gives "foo" and
  // caret 4 gives "bar".
  if (from >= line.size() || !isIdentifier(line[from])) {
    if (from == 0 || !isIdentifier(line[from - 1])) return {};
    --from;
  }
  size_t begin = from;
  while (begin > 0 && isIdentifier(line[begin - 1])) --begin;
  size_t end = from;
  while (end < line.size() && isIdentifier(line[end])) ++end;
  return std::string(line.substr(begin, end - begin));
}

LineHit SearchLines(int lineCount, const std::function<std::string(int)>& lineAt, int startLine,
                    size_t startOffset, std::string_view text) {
  if (text.empty() || lineCount <= 0) return {};
  if (startLine < 0 || startLine >= lineCount) startLine = 0, startOffset = 0;
  auto search = [&](int line, size_t from) -> LineHit {
    const std::string whole = lineAt(line);
    const std::string_view limited = LimitLine(whole);
    if (from > limited.size()) return {};
    const size_t at = limited.find(text, from);
    return at == std::string_view::npos ? LineHit{} : LineHit{line, at};
  };
  for (int line = startLine; line < lineCount; ++line) {
    LineHit hit = search(line, line == startLine ? startOffset : 0);
    if (hit.line >= 0) return hit;
  }
  // The start line is searched again, now whole, to reach hits before startOffset: with the single
  // line "ab ab" and offset 4, "ab" is found here at 0.
  for (int line = 0; line <= startLine; ++line) {
    LineHit hit = search(line, 0);
    if (hit.line >= 0) return hit;
  }
  return {};
}

int ErrorLineIndex(std::string_view message) {
  const size_t at = message.find("]:");
  if (at == std::string_view::npos) return -1;
  int number = 0;
  // The cap keeps number within an int: at most 99999999 * 10 + 9 is reached. A message with
  // "]:12:" gives 12, returned as 11; a 0 or no digits give -1.
  for (size_t i = at + 2;
       i < message.size() && message[i] >= '0' && message[i] <= '9' && number < 100000000; ++i)
    number = number * 10 + (message[i] - '0');
  return number > 0 ? number - 1 : -1;
}

std::string ShownText(std::string_view text, int codePage) {
  if (codePage == platform::CodePageUtf8) return validUtf8(text);
  return validUtf8(convert(text, codePage, platform::CodePageUtf8));
}

std::string DecodeSource(std::string_view bytes, bool* utf8) {
  *utf8 = bytes.size() > 3 && bytes.substr(0, 3) == kSignature;
  if (*utf8) return validUtf8(bytes.substr(3));
  return ShownText(bytes, kernel::GetSystemCodePage());
}

std::string EncodeSource(std::string_view text, bool utf8) {
  if (utf8) return std::string(kSignature) + std::string(text);
  const int page = kernel::GetSystemCodePage();
  // The shown text is UTF-8 already, so it needs no conversion.
  if (page == platform::CodePageUtf8) return std::string(text);
  return convert(text, platform::CodePageUtf8, page);
}

}  // namespace orvix::script::debugger::ui
