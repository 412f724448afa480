// Checking macro names.
#include "macro_names.h"

#include <cctype>

namespace platform::shader {

// Checks the source and the macros a caller hands in, each check giving "" or the text of the
// first fault it meets, with InputFault chaining them in the order names, source, definitions.
bool ValidMacroName(const std::string& name) {
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

std::string MacroNameFault(const std::vector<Macro>& macros) {
  for (const Macro& macro : macros)
    if (!ValidMacroName(macro.name)) return "macro name \"" + macro.name + "\" is not valid";
  return "";
}

std::string TextFault(const std::string& what, const std::string& text) {
  if (text.find('\0') != std::string::npos) return what + " contains a NUL byte";
  return "";
}

std::string InputFault(const std::string& source, const std::vector<Macro>& macros) {
  std::string fault = MacroNameFault(macros);
  if (fault.empty()) fault = TextFault("the source", source);
  // Once a fault is set the remaining turns do nothing, so the first one stands; a name put into
  // the message here has already passed ValidMacroName.
  for (const Macro& macro : macros)
    if (fault.empty()) fault = TextFault("macro " + macro.name, macro.definition);
  return fault;
}

}  // namespace platform::shader
