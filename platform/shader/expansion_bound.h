#pragma once
// How large HLSL text grows through its preprocessor, bounded before
// glslang's preprocessor runs: it has no budget of its own, and a short
// text of macros that each use the one before twice makes it expand for
// minutes through gigabytes. The size is estimated without expanding
// anything, from the definitions and the text.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/shader/shader_program.h"

namespace platform::shader {

// Far above any real program: the preprocessed text, in bytes.
inline constexpr size_t kLargestPreprocessedHlsl = size_t{1} << 20;

// The deepest chain of macros whose definitions name each other.
inline constexpr int kDeepestMacroChain = 256;

// "" when the source (its line splices joined), with `macros` defined ahead
// of it and its includes opened through `includes`, cannot expand past
// kLargestPreprocessedHlsl; else the error text. The estimate is an upper
// bound: every conditional branch counts, every definition a name is
// given counts as the largest of them, an argument counts once for each
// use of it in the definition, calls inside arguments multiply, and a
// pasted token counts as the largest macro. A text that no bound is found
// for within a fixed amount of work is refused too.
std::string ExpansionFault(const std::string& source, const std::vector<Macro>& macros,
                           const IncludeHandler& includes);

}  // namespace platform::shader
