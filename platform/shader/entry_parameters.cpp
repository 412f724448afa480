// The entry point's parameters, checked for names.
#include "entry_parameters.h"

#include <cctype>
#include <string_view>
#include <vector>

#include "hlsl_tokens.h"

namespace platform::shader {

namespace {

bool IsWord(std::string_view token) {
  return !token.empty() && (std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_');
}

// Words of a parameter that are neither its type nor its name.
bool IsQualifier(std::string_view word) {
  static const char* const kQualifiers[] = {
      "in",     "out",      "inout",           "uniform",       "const",     "precise",
      "linear", "centroid", "nointerpolation", "noperspective", "sample",    "point",
      "line",   "triangle", "lineadj",         "triangleadj",   "row_major", "column_major"};
  for (const char* qualifier : kQualifiers)
    if (word == qualifier) return true;
  return false;
}

// Whether the parameter's tokens, up to its semantic or default value, hold
// a type and a name: two words past the qualifiers, outside a template's
// angle brackets and an array's size.
bool Named(const std::vector<std::string_view>& tokens, size_t begin, size_t end) {
  int words = 0;
  int angles = 0;
  int brackets = 0;
  for (size_t at = begin; at < end; ++at) {
    const std::string_view t = tokens[at];
    if (angles == 0 && brackets == 0 && (t == ":" || t == "=")) break;
    if (t == "<") ++angles;
    if (t == ">" && angles > 0) --angles;
    if (t == "[") ++brackets;
    if (t == "]" && brackets > 0) --brackets;
    if (angles == 0 && brackets == 0 && IsWord(t) && !IsQualifier(t)) ++words;
  }
  return words >= 2;
}

// The fault of the parameter list whose "(" is at `open`, or "".
std::string ListFault(const std::vector<std::string_view>& tokens, size_t open) {
  size_t close = open + 1;
  int depth = 1;
  for (; close < tokens.size(); ++close) {
    if (tokens[close] == "(") ++depth;
    if (tokens[close] == ")" && --depth == 0) break;
  }
  if (close >= tokens.size()) return "";  // the grammar reports it
  if (close == open + 1 || (close == open + 2 && tokens[open + 1] == "void")) return "";
  size_t begin = open + 1;
  depth = 0;
  for (size_t at = open + 1; at <= close; ++at) {
    const std::string_view t = tokens[at];
    if (t == "(" || t == "<" || t == "[") ++depth;
    if ((t == ")" || t == ">" || t == "]") && depth > 0 && at != close) --depth;
    if ((t == "," && depth == 0) || at == close) {
      if (!Named(tokens, begin, at)) return "a parameter of the entry point has no name";
      begin = at + 1;
    }
  }
  return "";
}

}  // namespace

std::string EntryParameterFault(const std::string& text, const std::string& entry) {
  const std::vector<std::string_view> tokens = HlslTokens(text);
  int braces = 0;
  for (size_t at = 0; at + 1 < tokens.size(); ++at) {
    if (tokens[at] == "{") ++braces;
    if (tokens[at] == "}" && braces > 0) --braces;
    if (braces != 0 || tokens[at] != entry || tokens[at + 1] != "(") continue;
    if (std::string fault = ListFault(tokens, at + 1); !fault.empty()) return fault;
  }
  return "";
}

}  // namespace platform::shader
