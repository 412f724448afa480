// The nesting of an HLSL text, counted before the grammar reads it.
#include "nesting_bound.h"

#include <string_view>
#include <vector>

#include "hlsl_tokens.h"

namespace platform::shader {

namespace {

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
  const std::vector<std::string_view> tokens = HlslTokens(text);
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
