// Object-like macros replaced in a text without directives.
#include "macro_expansion.h"

#include <cctype>
#include <map>

namespace platform::shader {

namespace {

bool StartsIdentifier(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool InIdentifier(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }
bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The end of the number that starts at `at` (the preprocessor's number:
// digits, letters, '_', '.', and a sign after an exponent's letter), so
// that "2X" or "0x1F" gives no identifier.
size_t NumberEnd(const std::string& text, size_t at) {
  ++at;
  while (at < text.size()) {
    const char c = text[at];
    if ((c == '+' || c == '-') && std::string("eEpP").find(text[at - 1]) != std::string::npos) {
      ++at;
      continue;
    }
    if (!InIdentifier(c) && c != '.') break;
    ++at;
  }
  return at;
}

// The identifiers of a definition that are macro names, or the characters
// that need the preprocessor.
bool NeedsThePreprocessor(const std::string& definition,
                          const std::map<std::string, std::string>& names) {
  if (definition.find_first_of("#\\\"'") != std::string::npos) return true;
  // Letters after digits count as a name here: the compiler's preprocessor
  // reads "05G" as a number and the name "G", so a definition that names
  // its own macro that way would be put in place again by it.
  for (size_t at = 0; at < definition.size();) {
    if (!StartsIdentifier(definition[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < definition.size() && InIdentifier(definition[end])) ++end;
    if (names.count(definition.substr(at, end - at)) != 0) return true;
    at = end;
  }
  return false;
}

}  // namespace

bool ExpandObjectMacros(const std::string& text, const std::vector<Macro>& macros,
                        const std::vector<std::string>& reserved, std::string& expanded) {
  if (text.find_first_of("#\\\"'") != std::string::npos) return false;
  std::map<std::string, std::string> definitions;
  for (const Macro& macro : macros) {
    if (macro.name.compare(0, 3, "GL_") == 0 || macro.name.compare(0, 2, "__") == 0) return false;
    for (const std::string& name : reserved)
      if (macro.name == name) return false;
    std::string definition = macro.definition;
    for (char& c : definition)
      if (c == '\n' || c == '\r') c = ' ';
    if (!definitions.emplace(macro.name, " " + definition + " ").second) return false;
  }
  for (const Macro& macro : macros)
    if (NeedsThePreprocessor(macro.definition, definitions)) return false;

  std::string out;
  out.reserve(text.size());
  for (size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '/' && at + 1 < text.size() && (text[at + 1] == '/' || text[at + 1] == '*')) {
      const bool line = text[at + 1] == '/';
      size_t end = line ? text.find('\n', at) : text.find("*/", at + 2);
      end = end == std::string::npos ? text.size() : end + (line ? 0 : 2);
      out.append(text, at, end - at);
      at = end;
      continue;
    }
    if (IsDigit(c) || (c == '.' && at + 1 < text.size() && IsDigit(text[at + 1]))) {
      const size_t end = NumberEnd(text, at);
      out.append(text, at, end - at);
      at = end;
      continue;
    }
    if (!StartsIdentifier(c)) {
      out += c;
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && InIdentifier(text[end])) ++end;
    const std::string word = text.substr(at, end - at);
    const auto found = definitions.find(word);
    out += found != definitions.end() ? found->second : word;
    at = end;
  }
  expanded = std::move(out);
  return true;
}

}  // namespace platform::shader
