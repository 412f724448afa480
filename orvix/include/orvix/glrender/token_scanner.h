#pragma once
// The scanner the engine's small text formats share (texture scripts, the
// shader text, texture-map texts and skin scripts): blanks and comments
// (from a format's comment character to the line end) skipped, line feeds
// counted, fixed keywords, single-character punctuation, integers (decimal
// or "0x" hexadecimal, cut to 32 bits with a warning) and floats where the
// format has numbers, and double-quoted strings. At each position the
// longest match wins, the earlier rule on equal length; there is no
// identifier rule, so letters after a keyword are scanned on their own. A
// character no rule takes is logged with the line and skipped. The scanner
// reads the caller's text in place (the text must outlive it: every parse
// runs within one call); its state is its own, so every parse has a fresh
// one.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  // The format also takes the character itself, as a text after the line.
  bool formatNamesCharacter = false;
  // A comment runs from this character to the end of its line.
  char commentStart = '#';
  // Without numbers, digits (and a sign) are characters no rule takes.
  bool numbers = true;
};

class TokenScanner {
 public:
  TokenScanner(std::string_view text, const ScannerRules& rules);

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

  std::string_view text_;
  const ScannerRules& rules_;
  // The keywords grouped by their first byte, each group in table order:
  // the group of byte b is byFirst_[firstStart_[b] .. firstStart_[b + 1]).
  std::vector<int32_t> byFirst_;
  std::array<uint32_t, 257> firstStart_{};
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

// The steps of the hand-written parsers of these formats: a look-ahead
// token, shifts and reductions counted on the symbol stack, and the tokens
// a grammar expects. A step that meets anything else reports through
// error() (or overflow() when the stack limit is passed) and gives false.
class ParserSteps {
 public:
  ParserSteps(std::string_view text, const ScannerRules& rules) : scanner_(text, rules) {}
  virtual ~ParserSteps() = default;
  int line() const { return scanner_.line(); }

 protected:
  // Logs the syntax error; false.
  virtual bool error() = 0;
  virtual bool overflow() { return error(); }

  void advance() { look_ = scanner_.next(); }
  bool isKeyword(int32_t keyword) const {
    return look_.type == TOKEN_KEYWORD && look_.keyword == keyword;
  }
  bool isPunct(char c) const { return look_.type == TOKEN_PUNCT && look_.punct == c; }
  // Shifts the look-ahead onto the stack and reads the next token.
  bool shift() {
    if (!stack_.push()) return overflow();
    advance();
    return true;
  }
  bool keyword(int32_t k) { return isKeyword(k) ? shift() : error(); }
  bool punct(char c) { return isPunct(c) ? shift() : error(); }
  // The symbols of a construct become one.
  bool reduce(size_t symbols) {
    stack_.pop(symbols);
    return stack_.push() || overflow();
  }
  bool string(std::string& out) {
    if (look_.type != TOKEN_STRING) return error();
    out = look_.text;
    return shift();
  }
  bool integer(int32_t& out) {
    if (look_.type != TOKEN_INTEGER) return error();
    out = look_.integer;
    return shift();
  }

  TokenScanner scanner_;
  SymbolStack stack_;
  Token look_;
};

}  // namespace orvix::glrender::text
