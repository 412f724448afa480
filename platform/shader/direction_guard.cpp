// Parameter directions refused outside parameter lists and structures.
#include "direction_guard.h"

#include <string_view>
#include <vector>

#include "hlsl_tokens.h"

namespace platform::shader {

std::string TopLevelDirectionFault(const std::string& text) {
  int braces = 0, parentheses = 0;
  for (const std::string_view token : HlslTokens(text)) {
    if (token == "{") ++braces;
    // An unmatched closer leaves the count at 0: after a stray "}", a count of -1 would let a
    // top-level "out" pass the test below.
    if (token == "}" && braces > 0) --braces;
    if (token == "(") ++parentheses;
    if (token == ")" && parentheses > 0) --parentheses;
    // Both counts must be 0, so either enclosure alone admits a direction.
    if (braces == 0 && parentheses == 0 && (token == "in" || token == "out" || token == "inout"))
      return "\"" + std::string(token) + "\" stands outside a parameter list";
  }
  return "";
}

}  // namespace platform::shader
