#pragma once
// Line splices of HLSL text joined ahead of glslang's preprocessor.
#include <string>

namespace platform::shader {

// The text with its line splices (a backslash ending a line) joined, as a
// preprocessor's first step does: glslang's own joining throws on some
// placements.
std::string JoinSplices(const std::string& text);

}  // namespace platform::shader
