#pragma once
// glslang's HLSL grammar reads through a null pointer on a parameter's
// direction at the top level followed by a type and a brace ("out float
// {}"). A direction ("in", "out", "inout") belongs in a parameter list or
// a structure; outside both it is refused before glslang reads the text.
#include <string>

namespace platform::shader {

// "" when every direction of the preprocessed text stands inside
// parentheses or braces, else the error text.
std::string TopLevelDirectionFault(const std::string& text);

}  // namespace platform::shader
