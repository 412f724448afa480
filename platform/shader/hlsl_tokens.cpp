// Tokens of preprocessed HLSL.
#include "hlsl_tokens.h"

#include <cctype>

namespace platform::shader {

namespace {

// The cast keeps a char with its high bit set from reaching isalnum as a negative int, which is
// undefined.
bool InWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The end of what starts at `at` and counts nothing: blanks, comments,
// string literals and directive lines (the preprocessed text keeps #line
// and #pragma). `at` itself when it starts a token.
size_t SkipQuiet(const std::string& text, size_t at, bool& lineStart) {
  // Only a newline sets lineStart and blanks leave it alone, so an indented # still opens a
  // directive.
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      lineStart = true;
      ++at;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++at;
    } else if (c == '#' && lineStart) {
      // Stops on the newline, not past it, so the next round sets lineStart again.
      at = text.find('\n', at);
      if (at == std::string::npos) return text.size();
    } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '/') {
      at = text.find('\n', at);
      if (at == std::string::npos) return text.size();
    } else if (c == '/' && at + 1 < text.size() && text[at + 1] == '*') {
      at = text.find("*/", at + 2);
      if (at == std::string::npos) return text.size();
      at += 2;
    } else if (c == '"') {
      // A string left open ends at the newline, which stays for the loop to handle.
      at = text.find_first_of("\"\n", at + 1);
      if (at == std::string::npos) return text.size();
      if (text[at] == '"') ++at;
    } else {
      return at;
    }
  }
  return at;
}

}  // namespace

std::vector<std::string_view> HlslTokens(const std::string& text) {
  std::vector<std::string_view> tokens;
  bool lineStart = true;
  for (size_t at = SkipQuiet(text, 0, lineStart); at < text.size();
       at = SkipQuiet(text, at, lineStart)) {
    lineStart = false;
    size_t end = at + 1;
    // A dot joins only numbers: 1.5f and .5 are one token each, while a.xy gives a, the dot and
    // xy.
    const bool number = std::isdigit(static_cast<unsigned char>(text[at])) ||
                        (text[at] == '.' && end < text.size() &&
                         std::isdigit(static_cast<unsigned char>(text[end])));
    if (number || InWord(text[at])) {
      while (end < text.size() && (InWord(text[end]) || (number && text[end] == '.'))) ++end;
    }
    tokens.emplace_back(text.data() + at, end - at);
    at = end;
  }
  return tokens;
}

}  // namespace platform::shader
