#pragma once
// The texts and macros a caller hands in: text without NUL bytes, and
// macro names that are identifiers.
#include <string>
#include <vector>

#include "platform/shader/shader_program.h"

namespace platform::shader {

bool ValidMacroName(const std::string& name);

// "" when every name is valid, else the error text for the first that is not.
std::string MacroNameFault(const std::vector<Macro>& macros);

// "" for text, else why not: a NUL byte ends text for the preprocessors
// (one of them loops on it).
std::string TextFault(const std::string& what, const std::string& text);

// The first fault of the source and the macros, or "".
std::string InputFault(const std::string& source, const std::vector<Macro>& macros);

}  // namespace platform::shader
