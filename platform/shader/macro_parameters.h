#pragma once
// The parameter lists of function-like macros in assembly text, read before
// the assembler's preprocessor: a list that ends in a comma ("M(a,)") stops
// the whole process inside it, so such a text is refused instead.
#include <string>

namespace platform::shader {

// "" when no #define of the text has a parameter list ending in a comma
// (spaces, comments and line splices between the two count as nothing),
// else the error "name(line): error: ..." for the first.
std::string MacroParameterFault(const std::string& name, const std::string& text);

}  // namespace platform::shader
