// glslang's HLSL grammar: the patched copy of Debian's source that the build
// writes (see platform/shader/CMakeLists.txt and glslang/patches/series).
#include "hlslGrammar.cpp"

#include "hlsl_grammar.h"

namespace platform::shader {

void LinkPatchedHlslGrammar() {}

}  // namespace platform::shader
