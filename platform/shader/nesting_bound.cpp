// The nesting of an HLSL text, counted before the grammar reads it.
#include "nesting_bound.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace platform::shader {

namespace {

bool InWord(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The end of what starts at `at` and counts nothing: blanks, comments,
// string literals and directive lines (the preprocessed text keeps #line
// and #pragma). `at` itself when it starts a token.
size_t SkipQuiet(const std::string& text, size_t at, bool& lineStart) {
  while (at < text.size()) {
    const char c = text[at];
    if (c == '\n') {
      lineStart = true;
      ++at;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++at;
    } else if (c == '#' && lineStart) {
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
      at = text.find_first_of("\"\n", at + 1);
      if (at == std::string::npos) return text.size();
      if (text[at] == '"') ++at;
    } else {
      return at;
    }
  }
  return at;
}

// The text's tokens: words and numbers whole, every other character alone.
std::vector<std::string_view> Tokens(const std::string& text) {
  std::vector<std::string_view> tokens;
  bool lineStart = true;
  for (size_t at = SkipQuiet(text, 0, lineStart); at < text.size();
       at = SkipQuiet(text, at, lineStart)) {
    lineStart = false;
    size_t end = at + 1;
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

bool OpensStatement(std::string_view word) {
  return word == "if" || word == "else" || word == "for" || word == "while" || word == "do" ||
         word == "switch";
}

bool IsOperator(std::string_view token) {
  return token.size() == 1 && std::string_view("+-*/%<>=!&|^~?:.").find(token[0]) != token.npos;
}

// The open brackets, each with the statements opened in it and the
// operators of its current expression; running totals over all of them.
class NestingCount {
 public:
  NestingCount() : frames_(1) {}

  void open() { frames_.emplace_back(); }
  // A closed group is one more operand of the expression around it.
  void close(bool block, bool elseFollows) {
    if (frames_.size() == 1) return;
    chains_ -= frames_.back().chain;
    operators_ -= frames_.back().operators;
    frames_.pop_back();
    if (block) {
      endStatement(elseFollows);
    } else {
      addOperator();
    }
  }
  void openStatement() {
    ++frames_.back().chain;
    ++chains_;
  }
  void addOperator() {
    ++frames_.back().operators;
    ++operators_;
  }
  void endExpression() {
    operators_ -= frames_.back().operators;
    frames_.back().operators = 0;
  }
  // An `else` after the end continues the statement that ended.
  void endStatement(bool elseFollows) {
    endExpression();
    if (elseFollows) return;
    chains_ -= frames_.back().chain;
    frames_.back().chain = 0;
  }
  size_t depth() const { return frames_.size() - 1 + chains_; }
  size_t operators() const { return operators_; }

 private:
  struct Frame {
    size_t chain = 0;
    size_t operators = 0;
  };
  std::vector<Frame> frames_;
  size_t chains_ = 0;
  size_t operators_ = 0;
};

}  // namespace

std::string NestingFault(const std::string& text) {
  const std::vector<std::string_view> tokens = Tokens(text);
  NestingCount count;
  for (size_t at = 0; at < tokens.size(); ++at) {
    const std::string_view token = tokens[at];
    const bool elseFollows = at + 1 < tokens.size() && tokens[at + 1] == "else";
    if (token == "(" || token == "[" || token == "{") {
      count.open();
    } else if (token == ")" || token == "]" || token == "}") {
      count.close(token == "}", elseFollows);
    } else if (token == ";") {
      count.endStatement(elseFollows);
    } else if (token == ",") {
      count.endExpression();
    } else if (OpensStatement(token)) {
      count.openStatement();
    } else if (IsOperator(token)) {
      count.addOperator();
    }
    if (count.depth() > static_cast<size_t>(kDeepestHlslNesting))
      return "the text nests deeper than " + std::to_string(kDeepestHlslNesting) + " levels";
    if (count.operators() > static_cast<size_t>(kLongestHlslExpression))
      return "an expression holds more than " + std::to_string(kLongestHlslExpression) +
             " operators";
  }
  return "";
}

}  // namespace platform::shader
