// Postfix steps of bare names put in parentheses.
#include "postfix_guard.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "hlsl_tokens.h"

namespace platform::shader {

namespace {

bool IsName(std::string_view token) {
  return !token.empty() && (std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_');
}

// "++" or "--" right after the name at `at`, its two characters adjacent.
bool StepFollows(const std::vector<std::string_view>& tokens, size_t at) {
  if (at + 2 >= tokens.size()) return false;
  const std::string_view first = tokens[at + 1];
  const std::string_view second = tokens[at + 2];
  return (first == "+" || first == "-") && second == first && first.data() + 1 == second.data() &&
         tokens[at].data() + tokens[at].size() <= first.data();
}

}  // namespace

std::string ParenthesizePostfixSteps(const std::string& text) {
  const std::vector<std::string_view> tokens = HlslTokens(text);
  std::string out;
  size_t copied = 0;  // of the text
  for (size_t at = 0; at + 2 < tokens.size(); ++at) {
    if (!IsName(tokens[at]) || !StepFollows(tokens, at)) continue;
    if (at > 0 && tokens[at - 1] == ".") continue;  // a member's step reads as it is
    const size_t begin = static_cast<size_t>(tokens[at].data() - text.data());
    const size_t end = static_cast<size_t>(tokens[at + 2].data() - text.data()) + 1;
    out.append(text, copied, begin - copied);
    out += '(';
    out.append(text, begin, end - begin);
    out += ')';
    copied = end;
    at += 2;
  }
  out.append(text, copied, std::string::npos);
  return out;
}

}  // namespace platform::shader
