// Refusing macro parameter lists that end in a comma.
#include "macro_parameters.h"

#include <cctype>

namespace platform::shader {
namespace {

// A reader over the text that steps over what a preprocessor reads as
// nothing inside a line: blanks, comments and line splices.
class Reader {
 public:
  explicit Reader(const std::string& text) : text_(text) {}

  bool atEnd() const { return at_ >= text_.size(); }
  char peek() const { return atEnd() ? '\0' : text_[at_]; }
  int line() const { return line_; }

  void step() {
    if (peek() == '\n') ++line_;
    ++at_;
  }

  // Steps over blanks, /* */ comments (which may span lines) and line
  // splices; stops at a newline or anything else.
  void skipNothing() {
    while (!atEnd()) {
      const char c = peek();
      if (c == ' ' || c == '\t' || c == '\f' || c == '\v' || c == '\r') {
        step();
      } else if (c == '\\' && splice()) {
        continue;
      } else if (c == '/' && next() == '*') {
        skipBlockComment();
      } else {
        return;
      }
    }
  }

  // Steps over a // comment up to its newline.
  void skipLineComment() {
    while (!atEnd() && peek() != '\n') step();
  }

  // The identifier here (line splices inside it joined), or "".
  std::string identifier() {
    std::string out;
    while (!atEnd()) {
      const char c = peek();
      if (c == '\\' && splice()) continue;
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') break;
      out += c;
      step();
    }
    return out;
  }

  // Steps over the line splices here only.
  void skipSplices() {
    while (peek() == '\\' && splice()) {
    }
  }

  char next() const { return at_ + 1 < text_.size() ? text_[at_ + 1] : '\0'; }

 private:
  // Steps over a backslash ending the line (before "\n" or "\r\n"); false,
  // stepping over nothing, for any other backslash.
  bool splice() {
    size_t after = at_ + 1;
    if (after < text_.size() && text_[after] == '\r') ++after;
    if (after >= text_.size() || text_[after] != '\n') return false;
    at_ = after + 1;
    ++line_;
    return true;
  }

  void skipBlockComment() {
    step();
    step();
    while (!atEnd() && !(peek() == '*' && next() == '/')) step();
    if (!atEnd()) {
      step();
      step();
    }
  }

  const std::string& text_;
  size_t at_ = 0;
  int line_ = 1;
};

// After the "#" of a directive: the name of a function-like macro whose
// parameter list ends in a comma, else "".
std::string CommaEndedDefinition(Reader& in) {
  in.skipNothing();
  if (in.identifier() != "define") return "";
  in.skipNothing();
  const std::string macro = in.identifier();
  in.skipSplices();
  if (macro.empty() || in.peek() != '(') return "";
  in.step();
  bool afterComma = false;
  for (;;) {
    in.skipNothing();
    const char c = in.peek();
    if (in.atEnd() || c == '\n' || (c == '/' && in.next() == '/')) return "";
    if (c == ')') return afterComma ? macro : "";
    afterComma = c == ',';
    in.step();
  }
}

}  // namespace

std::string MacroParameterFault(const std::string& name, const std::string& text) {
  Reader in(text);
  bool lineStart = true;
  while (!in.atEnd()) {
    in.skipNothing();
    if (in.atEnd()) break;
    const char c = in.peek();
    if (c == '\n') {
      lineStart = true;
      in.step();
      continue;
    }
    if (c == '/' && in.next() == '/') {
      in.skipLineComment();
      continue;
    }
    if (c == '#' && lineStart) {
      const int line = in.line();
      in.step();
      if (const std::string macro = CommaEndedDefinition(in); !macro.empty())
        return name + "(" + std::to_string(line) + "): error: the parameters of macro " + macro +
               " end in a comma";
      lineStart = false;
      continue;
    }
    lineStart = false;
    in.step();
  }
  return "";
}

}  // namespace platform::shader
