#pragma once
// The tokens of preprocessed HLSL for the checks that run before glslang.
#include <string>
#include <string_view>
#include <vector>

namespace platform::shader {

// Words and numbers whole, every other character alone; blanks, comments,
// string literals and directive lines (#line, #pragma) give none. The
// views point into `text`.
std::vector<std::string_view> HlslTokens(const std::string& text);

}  // namespace platform::shader
