#pragma once
// The scanner the engine's small text formats share (texture scripts and
// the shader text): blanks and "#" comments skipped, line feeds counted,
// fixed keywords, single-character punctuation, integers (decimal or "0x"
// hexadecimal, cut to 32 bits with a warning), floats and double-quoted
// strings. At each position the longest match wins, the earlier rule on
// equal length; there is no identifier rule, so letters after a keyword are
// scanned on their own. A character no rule takes is logged with the line
// and skipped. The scanner keeps a private copy of the text; its state is
// its own, so every parse has a fresh one.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvix::glrender::text {

enum TokenType {
  TOKEN_END,
  TOKEN_KEYWORD,  // keyword: index in the rules' table
  TOKEN_PUNCT,    // punct: the character
  TOKEN_INTEGER,  // integer
  TOKEN_FLOAT,    // number
  TOKEN_STRING,   // text: the characters between the quotes
};

struct Token {
  TokenType type = TOKEN_END;
  int32_t keyword = -1;
  char punct = 0;
  int32_t integer = 0;
  double number = 0.0;
  std::string text;
};

struct ScannerRules {
  std::span<const std::string_view> keywords;
  std::string_view punctuation;
  // Logged (Info) with the line number for a character no rule takes.
  const char* unknownCharacterFormat;
};

class TokenScanner {
 public:
  TokenScanner(std::string_view text, const ScannerRules& rules) : text_(text), rules_(rules) {}

  Token next();
  // The line of the scanner's position (1 first).
  int line() const { return line_; }

 private:
  bool skipBlankOrComment();
  size_t keywordLength(int32_t& keyword) const;
  size_t hexLength() const;
  size_t numberLength(bool& isFloat) const;
  size_t stringLength() const;
  Token hexToken(size_t length);

  std::string text_;
  const ScannerRules& rules_;
  size_t position_ = 0;
  int line_ = 1;
};

// The symbols a shift-reduce parser of these formats holds: room for 200 at
// first, doubled as needed up to 10000; a text that needs more is refused.
class SymbolStack {
 public:
  static constexpr size_t kInitialDepth = 200;
  static constexpr size_t kMaxDepth = 10000;
  // False when the depth would pass the limit.
  bool push(size_t count = 1);
  void pop(size_t count = 1) { depth_ = count > depth_ ? 0 : depth_ - count; }
  size_t depth() const { return depth_; }
  size_t capacity() const { return capacity_; }

 private:
  size_t depth_ = 0;
  size_t capacity_ = kInitialDepth;
};

}  // namespace orvix::glrender::text
